/*
 * Holds a habitat's creatures, food web and levels, hands out levels in play order and chooses
 * creatures for new tiles. Set-up adds creatures, links and levels first and then calls
 * FinishSetUp, which derives the eater lists and the goal total from them. StartNextLevel sets the
 * inPlay marks and the two pickers read them, so a level has to be started before tiles are
 * picked. Counted goals feed both goalTotal and goalProgress, whose quotient is the progress
 * ratio.
 */
#include "game/shell/content/Habitat.h"

#include <algorithm>

#include "game/shell/content/BoardView.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/HabitatResources.h"
#include "game/shell/content/HabitatTable.h"

namespace {

// Draws of the random pick before it settles for the first creature.
constexpr int kRandomPickTries = 51;
constexpr int kBoardBottomRow = 5;
// A kind of power item is not added while this many tiles of its food level are on the board.
constexpr int kMaxItemsOfLevel = 3;

// Negative counts stand for goals that are not counted, so counts 5, -1 and 3 give 8.
int CountedSum(const LevelInfo& level)
{
    int sum = 0;
    for (const Goal& goal : level.goals)
        if (goal.count >= 0)
            sum += goal.count;
    return sum;
}

// The table of the habitat whose resource group has exactly this name, null for other groups.
const HabitatTable* FindTableOfGroup(const std::string& group)
{
    for (int i = 0; i < kHabitatCount; ++i)
        if (group == HabitatTableAt(i).group)
            return &HabitatTableAt(i);
    return nullptr;
}

}  // namespace

Habitat::Habitat(const std::string& name_) : name(name_) {}

// The returned pointer survives later growth of mOwned, because only the unique_ptr moves, not the
// creature.
Creature* Habitat::Adopt(std::unique_ptr<Creature> creature)
{
    mOwned.push_back(std::move(creature));
    return mOwned.back().get();
}

// A second add of the same creature is ignored. The index has to equal the list position, since
// PickCreatureForBoard uses it as a subscript into both counts and creatures.
void Habitat::AddCreature(Creature* const creature)
{
    if (std::find(creatures.begin(), creatures.end(), creature) != creatures.end())
        return;
    creature->index = static_cast<int>(creatures.size());
    creatures.push_back(creature);
}

void Habitat::AddLink(const Creature* const eater, const Creature* const eaten)
{
    links.push_back(FoodLink{eater, eaten});
}

bool Habitat::AreLinked(const Creature* const a, const Creature* const b) const
{
    for (const FoodLink& link : links)
        if ((link.eater == a && link.eaten == b) || (link.eater == b && link.eaten == a))
            return true;
    return false;
}

// Keeps, for each creature, the links where it is the eaten side. Clearing first lets this run
// again without doubling entries.
void Habitat::CollectEaters()
{
    for (Creature* const creature : creatures) {
        creature->eaters.clear();
        creature->eaterNames.clear();
        for (const FoodLink& link : links) {
            if (link.eaten != creature)
                continue;
            if (!creature->eaters.empty())
                creature->eaterNames += ", ";
            creature->eaterNames += link.eater->name;
            creature->eaters.push_back(link.eater);
        }
    }
}

void Habitat::ComputeGoalTotal()
{
    goalTotal = 0;
    for (const LevelInfo& level : levels)
        goalTotal += CountedSum(level);
}

void Habitat::FinishSetUp()
{
    CollectEaters();
    ComputeGoalTotal();
}

// The snapshot is taken here, before play lowers any count, as percentages are measured against
// it.
void Habitat::AddLevel(const LevelInfo& level)
{
    LevelInfo copy = level;
    copy.index = static_cast<int>(levels.size());
    copy.available = true;
    copy.SnapshotInitialCounts();
    levels.push_back(std::move(copy));
}

// Gives out a copy of the first available level, so play does not lower the stored counts. A
// second call returns the same level until MarkLevelDone closes it. With none left, outLevel and
// the marks stay untouched.
bool Habitat::StartNextLevel(LevelInfo& outLevel)
{
    for (const LevelInfo& level : levels) {
        if (!level.available)
            continue;
        outLevel = level;
        ClearInPlayMarks();
        outLevel.MarkGoalCreatures();
        return true;
    }
    return false;
}

void Habitat::ClearInPlayMarks()
{
    for (Creature* const creature : creatures)
        creature->inPlay = false;
}

void Habitat::MarkLevelDone(const int index)
{
    for (LevelInfo& level : levels) {
        if (level.index == index) {
            level.available = false;
            return;
        }
    }
}

void Habitat::ResetLevels()
{
    for (LevelInfo& level : levels)
        level.available = true;
    ComputeGoalTotal();
    goalProgress = 0;
}

// Index 3 closes levels 0 to 2 and opens level 3 and the later ones.
void Habitat::RestoreProgress(const int index)
{
    goalProgress = 0;
    for (LevelInfo& level : levels)
        level.available = level.index >= index;
    ComputeGoalTotal();
}

float Habitat::GetProgressRatio() const
{
    // A habitat without counted goals has no progress to show (and no division by zero).
    if (goalTotal == 0)
        return 0.0f;
    return static_cast<float>(goalProgress) / static_cast<float>(goalTotal);
}

// Uses the counts the level holds now; one whose goals were already decremented adds only the
// remainder.
void Habitat::AddLevelProgress(const LevelInfo& level) { goalProgress += CountedSum(level); }

Creature* Habitat::FindCreatureByName(const std::string& creatureName) const
{
    for (Creature* const creature : creatures)
        if (creature->name == creatureName)
            return creature;
    return nullptr;
}

Creature* Habitat::PickCreatureForBoard(const int row, const BoardView* const board, const bool initialBuild) const
{
    if (!board)
        return nullptr;

    std::vector<int> counts(creatures.size(), 0);
    for (int i = 0; i < board->GetTileCount(); ++i) {
        const Creature* const creature = board->GetTileCreature(i);
        if (!creature || !creature->inPlay || board->GetTileFoodLevel(i) < 0)
            continue;
        if (creature->index >= 0 && static_cast<size_t>(creature->index) < counts.size())
            ++counts[static_cast<size_t>(creature->index)];
    }

    // The rarest in-play animal or plant on the board; the lower index on a tie.
    int best = 1000;
    int choice = -1;
    for (const Creature* const creature : creatures) {
        if (!creature->inPlay || creature->foodLevel < 0)
            continue;
        const int count = counts[static_cast<size_t>(creature->index)];
        if (count < best) {
            best = count;
            choice = creature->index;
        }
    }

    // The draw is 0 to 99: 31 to 99 choose the random pick (69 of 100), 0 to 30 the rarest
    // creature.
    const bool randomPick = GameRandom(99, GameRandomState()) > 30;
    // With no animal or plant in play there is no rarest one: the random pick decides.
    if (randomPick || choice < 0)
        return PickRandomCreature(board, row, initialBuild);
    return creatures[static_cast<size_t>(choice)];
}

Creature* Habitat::PickRandomCreature(const BoardView* const board, const int row, const bool initialBuild) const
{
    if (creatures.empty())
        return nullptr;
    const unsigned int last = static_cast<unsigned int>(creatures.size() - 1);

    // This single draw is the only chance for a power item. An animal or plant drawn here is
    // dropped, and the loop below draws afresh.
    Creature* const c = creatures[GameRandom(last, GameRandomState())];
    if (c->foodLevel < 0) {
        // The count goes by food level, so torch, water and shuffle share the limit: two torches
        // and one water block a shuffle.
        bool allowed = !board || board->CountTilesOfLevel(c->foodLevel) < kMaxItemsOfLevel;
        if (row == kBoardBottomRow && initialBuild)
            allowed = false;
        if (c->inPlay && allowed) {
            const int r = RuntimeRand() % 100;
            if (r <= c->itemPercent && !(board && board->HasHunterTile()))
                return c;
        }
    }

    for (int attempt = 0; attempt < kRandomPickTries; ++attempt) {
        Creature* const d = creatures[GameRandom(last, GameRandomState())];
        if (d->foodLevel > 0 && d->inPlay)
            return d;
    }
    // Last resort, given without regard to inPlay or food level, so callers still get a creature.
    return creatures.front();
}

// Binding has to follow LoadGroup and precede FindImage, which looks up bound names. A group
// without a table counts as loaded and leaves the pictures as they were.
bool Habitat::LoadResources(HabitatResourceLoader& loader)
{
    if (!loader.LoadGroup(groupName)) {
        loader.ReportLoadFailure();
        return false;
    }
    const HabitatTable* const table = FindTableOfGroup(groupName);
    if (!table)
        return true;
    if (!loader.BindHabitatResources(groupName)) {
        loader.ReportLoadFailure();
        return false;
    }
    backgroundImage = loader.FindImage(table->backgroundImage);
    topImage = loader.FindImage(table->topImage);
    return true;
}

void Habitat::UnloadResources(HabitatResourceLoader& loader) const { loader.DeleteGroup(groupName); }
