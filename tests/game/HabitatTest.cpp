/*
 * Exercises Habitat: its creature list, the food web, the progress through its levels and the
 * choice of creatures for the board. The tests build small habitats with Make and Level, link them
 * where needed and call FinishSetUp before they read derived data such as eater lists and goal
 * totals. The picker tests share a fixture and steer the outcome through the game's global random
 * state, either fixing it at 0 or running through many seeds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "tests/game/ContentFakes.h"

namespace {

// Adopt takes ownership and AddCreature then enters the creature in the habitat's list, so the
// returned pointer is a plain reference into the habitat and must not be deleted. Creatures are
// numbered in the order of these calls, which the tie rules below depend on.
Creature* Make(Habitat& h, const std::string& name, int foodLevel, int itemPercent = 0)
{
    Creature* const c = h.Adopt(std::make_unique<Creature>(nullptr, name, foodLevel, nullptr));
    c->itemPercent = itemPercent;
    h.AddCreature(c);
    return c;
}

// The goals keep the argument order, so a becomes goal 0 and b goal 1.
LevelInfo Level(Creature* a, int countA, Creature* b, int countB)
{
    LevelInfo level;
    level.AddGoal(a, countA);
    level.AddGoal(b, countB);
    return level;
}

}  // namespace

TEST(Habitat, AddCreatureTwiceChangesNothing)
{
    Habitat h("Test");
    Creature* const a = Make(h, "a", 1);
    Creature* const b = Make(h, "b", 2);
    // Adding a creature again must neither grow the list nor renumber it, as index serves as its
    // position there.
    h.AddCreature(a);
    EXPECT_EQ(h.GetCreatureCount(), 2);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
}

TEST(Habitat, FoodWebQueriesAndEaterLists)
{
    // bear > fox > hare > grass, bear > hare, owl > hare
    Habitat h("Test");
    Creature* const bear = Make(h, "Bear", 5);
    Creature* const fox = Make(h, "Fox", 4);
    Creature* const hare = Make(h, "Hare", 2);
    Creature* const grass = Make(h, "Grass", 1);
    Creature* const owl = Make(h, "Owl", 3);
    // The first argument eats the second. The order of these calls matters: it decides the order
    // of the eater lists checked further down.
    h.AddLink(bear, fox);
    h.AddLink(fox, hare);
    h.AddLink(hare, grass);
    h.AddLink(bear, hare);
    h.AddLink(owl, hare);
    h.FinishSetUp();

    struct Case {
        const Creature* a;
        const Creature* b;
        bool linked;
    };
    const Case cases[] = {
        {bear, fox, true},    {fox, hare, true},   {hare, grass, true}, {bear, hare, true},
        {bear, grass, false}, {fox, grass, false}, {owl, fox, false},   {grass, grass, false},
    };
    for (const Case& c : cases) {
        // A link is found from either side, but only when it is direct: bear reaches grass through
        // hare, and that does not count as linked.
        EXPECT_EQ(h.AreLinked(c.a, c.b), c.linked) << c.a->name << " / " << c.b->name;
        EXPECT_EQ(h.AreLinked(c.b, c.a), c.linked) << c.b->name << " / " << c.a->name;
    }

    // The names follow the order in which the links were added, not the order of the creatures:
    // Bear was made first, yet its link to Hare came after Fox's.
    EXPECT_EQ(hare->eaterNames, "Fox, Bear, Owl");
    ASSERT_EQ(hare->eaters.size(), 3u);
    EXPECT_EQ(hare->eaters[1], bear);
    EXPECT_EQ(bear->eaterNames, "");
    EXPECT_TRUE(bear->eaters.empty());

    // Collecting again replaces rather than appends.
    h.CollectEaters();
    EXPECT_EQ(hare->eaterNames, "Fox, Bear, Owl");
}

TEST(Habitat, FindCreatureByNameIsExact)
{
    Habitat h("Test");
    Creature* const fox = Make(h, "Red Fox", 4);
    EXPECT_EQ(h.FindCreatureByName("Red Fox"), fox);
    EXPECT_EQ(h.FindCreatureByName("red fox"), nullptr);
    EXPECT_EQ(h.FindCreatureByName("Red Fo"), nullptr);
}

TEST(Habitat, LevelProgressThroughAGame)
{
    Habitat h("Test");
    Creature* const a = Make(h, "a", 2);
    Creature* const b = Make(h, "b", 1);
    Creature* const torch = Make(h, "torch", -1, 80);
    h.AddLevel(Level(a, 4, torch, kOnBoardOnly));
    h.AddLevel(Level(b, 3, a, 2));
    h.FinishSetUp();
    // 4 + 3 + 2 = 9. The torch entry is on-board only and adds nothing to the total.
    EXPECT_EQ(h.goalTotal, 9);
    EXPECT_EQ(h.levels[1].index, 1);
    EXPECT_TRUE(h.levels[1].available);
    EXPECT_EQ(h.levels[1].initialCounts, (std::vector<int>{3, 2}));

    // Put in play by hand to show that starting a level also clears creatures left over from
    // before. The first level has a and torch as its goals, so b has to drop out.
    b->inPlay = true;
    LevelInfo running;
    ASSERT_TRUE(h.StartNextLevel(running));
    EXPECT_EQ(running.index, 0);
    EXPECT_TRUE(a->inPlay);
    EXPECT_TRUE(torch->inPlay);
    EXPECT_FALSE(b->inPlay);  // only the level's goal creatures stay in play

    // The first level contributes its 4 wanted creatures, giving 4 of 9.
    h.AddLevelProgress(running);
    EXPECT_FLOAT_EQ(h.GetProgressRatio(), 4.0f / 9.0f);

    // StartNextLevel gives the first level that is still available, so a level has to be marked
    // done before the next one can start.
    h.MarkLevelDone(0);
    ASSERT_TRUE(h.StartNextLevel(running));
    EXPECT_EQ(running.index, 1);
    h.MarkLevelDone(1);
    h.MarkLevelDone(7);  // no such level: nothing happens

    // A marker value: if the failed call below wrote to its output, the mode would no longer be
    // MatchPairs.
    running.mode = MatchPairs;
    EXPECT_FALSE(h.StartNextLevel(running));
    EXPECT_EQ(running.index, 1);  // left as it was
    EXPECT_EQ(running.mode, MatchPairs);

    // Restoring to level 1 closes the levels before it, opens that level again although it was
    // marked done, and sets the progress back to 0.
    h.RestoreProgress(1);
    EXPECT_FALSE(h.levels[0].available);
    EXPECT_TRUE(h.levels[1].available);
    EXPECT_EQ(h.goalProgress, 0);

    h.ResetLevels();
    EXPECT_TRUE(h.levels[0].available);
    // The total is still 9 after the reset, so the goals were not added a second time.
    EXPECT_EQ(h.goalTotal, 9);
}

TEST(Habitat, ProgressRatioWithoutGoalsIsZero)
{
    Habitat h("Empty");
    // Progress without a goal total would mean dividing 3 by 0; the ratio has to be a plain 0
    // instead.
    h.goalProgress = 3;
    EXPECT_EQ(h.GetProgressRatio(), 0.0f);
}

// Makes six creatures whose indexes follow the order of creation, none of them put in play here,
// so each test switches on what it needs. The random state is global and outlives a test, so it is
// saved in SetUp and put back in TearDown to keep these tests from changing the results of others.
class HabitatPickers : public ::testing::Test {
protected:
    // index 0..2 animals and a plant, 3 torch, 4 water, 5 hunter
    HabitatPickers()
    {
        eagle = Make(h, "eagle", 5);
        hare = Make(h, "hare", 2);
        grass = Make(h, "grass", 1);
        torch = Make(h, "torch", -1, 100);
        water = Make(h, "water", -1, 100);
        hunter = Make(h, "hunter", -2, 100);
    }
    void SetUp() override
    {
        savedState = GameRandomState();
        SeedRuntimeRand(1);
    }
    void TearDown() override { GameRandomState() = savedState; }

    Habitat h{"Test"};
    Creature* eagle = nullptr;
    Creature* hare = nullptr;
    Creature* grass = nullptr;
    Creature* torch = nullptr;
    Creature* water = nullptr;
    Creature* hunter = nullptr;
    unsigned int savedState = 0;
};

TEST_F(HabitatPickers, NoBoardGivesNoCreature) { EXPECT_EQ(h.PickCreatureForBoard(0, nullptr, true), nullptr); }

TEST_F(HabitatPickers, RarestInPlayAnimalWinsWhenTheRandomPickStaysOut)
{
    // State 0 makes every GameRandom draw 0, so the random pick never replaces the choice.
    eagle->inPlay = hare->inPlay = grass->inPlay = torch->inPlay = true;
    ScriptedBoard board;
    GameRandomState() = 0;
    // With no tiles every count is 0, so the tie goes to the eagle at index 0.
    EXPECT_EQ(h.PickCreatureForBoard(0, &board, true), eagle);  // empty board: lowest index

    struct Case {
        int eagles;
        int hares;
        int grasses;
        const Creature* expected;
    };
    const Case cases[] = {
        {2, 1, 0, grass},  // the rarest
        {1, 1, 3, eagle},  // tie between eagle and hare: the lower index
        {3, 2, 2, hare},   // tie between hare and grass
    };
    for (const Case& c : cases) {
        // A new board for each case, so counts do not add up from one case to the next.
        ScriptedBoard b;
        b.Add(eagle, c.eagles);
        b.Add(hare, c.hares);
        b.Add(grass, c.grasses);
        b.Add(torch, 5);  // items never count towards rarity
        // Set again before each pick, so that no case depends on the draws made in the one before
        // it.
        GameRandomState() = 0;
        EXPECT_EQ(h.PickCreatureForBoard(2, &b, false), c.expected) << c.expected->name;
    }
}

TEST_F(HabitatPickers, TilesOutOfPlayDoNotCount)
{
    eagle->inPlay = hare->inPlay = true;
    ScriptedBoard board;
    board.Add(eagle, 4);
    board.Add(grass, 9);                // grass is not in play: neither counted nor chosen
    board.tiles.push_back({hare, -1});  // a tile showing no food level does not count
    board.tiles.push_back({hare, -1});
    board.Add(hare, 1);
    GameRandomState() = 0;
    // The count that matters is 4 eagles against 1 hare, so the hare is the rarer one.
    EXPECT_EQ(h.PickCreatureForBoard(0, &board, false), hare);
}

TEST_F(HabitatPickers, NothingInPlayStillGivesACreature)
{
    // No creature is in play here, so there is no rarest one to choose. The test asks just for
    // some creature, not for a certain one, and tries several states so that the result does not
    // rest on one lucky draw.
    ScriptedBoard board;
    board.Add(eagle, 2);
    for (const unsigned int seed : {0u, 1u, 99u, 4242u}) {
        GameRandomState() = seed;
        EXPECT_NE(h.PickCreatureForBoard(1, &board, false), nullptr) << "seed " << seed;
    }
}

// Runs the random picker many times per case and notes which kinds of item turn up. Items have
// negative food levels: -1 for torch and water, -2 for the hunter. Both flags are needed because
// three tiles of level -1 block torch and water but still let the hunter through, while a hunter
// on the board blocks all three.
TEST_F(HabitatPickers, PowerItemRules)
{
    for (Creature* c : {eagle, hare, grass, torch, water, hunter})
        c->inPlay = true;

    struct Case {
        const char* what;
        int levelMinusOneTiles;
        bool hunterOnBoard;
        // Row 5 is the bottom row. It refuses items just while a new board is being built; a later
        // refill of the same row may hold them.
        int row;
        bool initialBuild;
        bool itemsExpected;          // some item (torch, water or hunter) is ever placed
        bool levelMinusOneExpected;  // torch or water is ever placed
    };
    const Case cases[] = {
        {"open board", 0, false, 2, false, true, true},
        {"three level -1 tiles", 3, false, 2, false, true, false},
        {"two level -1 tiles", 2, false, 2, false, true, true},
        {"hunter on board", 0, true, 2, false, false, false},
        {"bottom row of a new board", 0, false, 5, true, false, false},
        {"bottom row refill", 0, false, 5, false, true, true},
    };
    for (const Case& c : cases) {
        ScriptedBoard board;
        board.Add(torch, c.levelMinusOneTiles);
        board.hunterOnBoard = c.hunterOnBoard;
        bool sawItem = false;
        bool sawLevelMinusOne = false;
        // An expected item has to appear at least once in 300 picks, and an unwanted one not at
        // all. The items are set to 100 percent, which makes them likely enough for that.
        for (unsigned int seed = 1; seed <= 300; ++seed) {
            // The unsigned product wraps around, which turns neighbouring seeds into states that
            // lie far apart.
            GameRandomState() = seed * 2654435761u;
            const Creature* const got = h.PickRandomCreature(&board, c.row, c.initialBuild);
            ASSERT_NE(got, nullptr);
            sawItem = sawItem || got->foodLevel < 0;
            sawLevelMinusOne = sawLevelMinusOne || got->foodLevel == -1;
            // A pick that is not an item must be a creature in play with a food level above 0.
            if (got->foodLevel >= 0) {
                EXPECT_TRUE(got->inPlay && got->foodLevel > 0) << c.what;
            }
        }
        EXPECT_EQ(sawItem, c.itemsExpected) << c.what;
        EXPECT_EQ(sawLevelMinusOne, c.levelMinusOneExpected) << c.what;
    }
}

TEST_F(HabitatPickers, ItemsOutOfPlayAreNotPlaced)
{
    // Torch, water and hunter have an item percentage of 100 but are not in play, so the eagle is
    // left as the single possible answer for each of the 200 seeds.
    eagle->inPlay = true;
    ScriptedBoard board;
    for (unsigned int seed = 1; seed <= 200; ++seed) {
        GameRandomState() = seed * 2654435761u;
        EXPECT_EQ(h.PickRandomCreature(&board, 0, false), eagle);
    }
}

TEST(HabitatPickersEmpty, HabitatWithoutCreaturesGivesNone)
{
    const Habitat h("Empty");
    ScriptedBoard board;
    // With an empty creature list there is nothing to fall back on, so both pickers have to return
    // null rather than index into the list.
    EXPECT_EQ(h.PickRandomCreature(&board, 0, false), nullptr);
    EXPECT_EQ(h.PickCreatureForBoard(0, &board, false), nullptr);
}
