/*
 * Checks the bookkeeping of a level's goals and the roll for feature events. A LevelInfo holds
 * goals that count down from the number wanted to 0, along with a snapshot of the starting counts;
 * percentages and collected totals come from the difference between the two. A count of -1 marks a
 * creature that is merely on the board, and such an entry must stay out of every sum.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/LevelInfo.h"

namespace {

// Both numbers are -1 for an on-board entry, which has neither a start nor a progress.
struct GoalCase {
    int initial;
    int current;
};

// A level whose goals started at the given counts and stand at the given ones now.
LevelInfo LevelWith(const std::vector<GoalCase>& goals, std::vector<Creature>& creatures)
{
    // Refilling the vector leaves the goals of a level built earlier from it with stale creature
    // pointers, so such a level should not follow them afterwards.
    creatures.clear();
    // The goals keep pointers to the elements, so the vector must not grow and move them while it
    // is being filled.
    creatures.reserve(goals.size());
    LevelInfo level;
    for (const GoalCase& g : goals) {
        creatures.emplace_back(nullptr, "c", 1, nullptr);
        level.AddGoal(&creatures.back(), g.initial);
    }
    // The snapshot has to be taken while the counts still hold their starting values; the loop
    // below then replaces them with the current ones.
    level.SnapshotInitialCounts();
    for (size_t i = 0; i < goals.size(); ++i)
        level.goals[i].count = goals[i].current;
    return level;
}

}  // namespace

TEST(LevelInfo, AveragePercentDone)
{
    struct Case {
        std::vector<GoalCase> goals;
        int expected;
    };
    const Case cases[] = {
        {{{6, 2}, {4, 4}}, 33},     // 66.67 and 0 averaged, truncated
        {{{4, 0}, {-1, -1}}, 100},  // on-board entries are not counted
        {{{-1, -1}}, 0},            // nothing counted: 0, not a division by zero
        {{{0, 0}, {10, 5}}, 50},    // a goal that started at 0 has no share
        {{}, 0},
    };
    std::vector<Creature> creatures;
    for (const Case& c : cases) {
        const LevelInfo level = LevelWith(c.goals, creatures);
        EXPECT_EQ(level.GetAveragePercentDone(), c.expected) << "first expected " << c.expected;
    }
}

TEST(LevelInfo, ClearedOnBoardEntriesStayUncounted)
{
    std::vector<Creature> creatures;
    LevelInfo level = LevelWith({{4, 3}, {-1, -1}}, creatures);
    // The counted goal drops from 3 to 0, so all 4 of its creatures count as collected, while the
    // on-board entry keeps its -1.
    level.ClearGoalCounts();
    EXPECT_EQ(level.goals[1].count, -1);  // never a goal: the goal panel leaves it out
    EXPECT_EQ(level.GetInitialCount(1), -1);
    EXPECT_EQ(level.GetAveragePercentDone(), 100);
    EXPECT_EQ(level.GetCollectedTotal(), 4);
    EXPECT_TRUE(level.AllGoalsMet());
}

TEST(LevelInfo, CollectedTotalAndAllGoalsMet)
{
    std::vector<Creature> creatures;
    const LevelInfo level = LevelWith({{6, 2}, {4, 4}, {-1, -1}}, creatures);
    // 6 - 2 from the first goal, 0 from the second and nothing from the on-board entry.
    EXPECT_EQ(level.GetCollectedTotal(), 4);
    EXPECT_FALSE(level.AllGoalsMet());
    EXPECT_TRUE(LevelWith({{3, 0}, {-1, -1}}, creatures).AllGoalsMet());
}

TEST(LevelInfo, DecrementGoalTakesTheFirstCountedGoalOfTheCreature)
{
    Creature fox(nullptr, "fox", 3, nullptr);
    Creature owl(nullptr, "owl", 2, nullptr);
    LevelInfo level;
    level.AddGoal(&fox, kOnBoardOnly);
    level.AddGoal(&fox, 2);
    level.AddGoal(&owl, kOnBoardOnly);

    // The first goal for the fox is an on-board entry and is passed over, so the second one goes
    // from 2 to 1. The result tells whether a count really went down.
    EXPECT_TRUE(level.DecrementGoal(&fox));
    EXPECT_EQ(level.goals[0].count, -1);
    EXPECT_EQ(level.goals[1].count, 1);
    EXPECT_TRUE(level.DecrementGoal(&fox));
    EXPECT_FALSE(level.DecrementGoal(&fox));  // at 0 it stays 0
    EXPECT_EQ(level.goals[1].count, 0);
    EXPECT_FALSE(level.DecrementGoal(&owl));  // only an on-board entry
    EXPECT_EQ(level.goals[2].count, -1);
}

TEST(LevelInfo, CopiesCarryEveryList)
{
    Creature fox(nullptr, "fox", 3, nullptr);
    LevelInfo a;
    a.AddGoal(&fox, 5);
    a.AddFeature(FeatureGoldenMonkey, 12);
    a.SnapshotInitialCounts();
    a.toolSetting = 400;
    LevelInfo b;
    // The target starts with two goals of its own, so the copy has to replace the lists: appending
    // would give 3 goals instead of 1.
    b.AddGoal(&fox, 1);
    b.AddGoal(&fox, 2);
    b = a;
    EXPECT_EQ(b.GetGoalCount(), 1);
    EXPECT_EQ(b.GetGoal(0).count, 5);
    EXPECT_EQ(b.GetInitialCount(0), 5);
    EXPECT_EQ(b.featurePercents, std::vector<int>{12});
    EXPECT_EQ(b.toolSetting, 400);
}

TEST(LevelInfo, MarkGoalCreaturesSkipsGoalsWithoutCreature)
{
    Creature fox(nullptr, "fox", 3, nullptr);
    Creature torch(nullptr, "torch", -1, nullptr);
    LevelInfo level;
    level.AddGoal(&fox, 3);
    // A goal without a creature must be stepped over without ending the walk, since the torch
    // behind it still has to be marked.
    level.AddGoal(nullptr, 2);
    level.AddGoal(&torch, kOnBoardOnly);
    level.MarkGoalCreatures();
    EXPECT_TRUE(fox.inPlay);
    EXPECT_TRUE(torch.inPlay);
}

// Both arguments are read and written by the call: the state decides whether a roll happens at
// all, and it changes when an event starts. While playing, kind becomes -1 if no event comes up.
TEST(LevelInfo, RollFeatureEvent)
{
    LevelInfo level;
    int state = 3;
    int kind = 77;
    level.RollFeatureEvent(state, kind);  // not playing: untouched
    EXPECT_EQ(state, 3);
    EXPECT_EQ(kind, 77);

    state = kSessionPlaying;
    level.RollFeatureEvent(state, kind);  // no features: no event
    EXPECT_EQ(state, kSessionPlaying);
    EXPECT_EQ(kind, -1);

    LevelInfo sure;
    sure.AddFeature(FeatureGoldenSpider, 100);
    // With 100 percent the event has to come whatever the draw, so the seed merely makes the run
    // repeatable.
    SeedRuntimeRand(7);
    sure.RollFeatureEvent(state, kind);
    EXPECT_EQ(state, kSessionFeatureEvent);
    EXPECT_EQ(kind, FeatureGoldenSpider);

    LevelInfo never;
    never.AddFeature(FeatureGoldenMonkey, 0);
    for (int seed = 0; seed < 50; ++seed) {
        SeedRuntimeRand(static_cast<unsigned int>(seed));
        // The earlier event left the state at kSessionFeatureEvent, where no roll takes place, so
        // it must be set back or the loop would test nothing.
        state = kSessionPlaying;
        never.RollFeatureEvent(state, kind);
        EXPECT_EQ(state, kSessionPlaying);
    }
}
