/*
 * Keeps a level's goals and feature events. Goal counts run down through DecrementGoal, while
 * SnapshotInitialCounts holds the starting values in a list parallel to goals; the percentage and
 * the collected total compare the two by position, so the snapshot must come after the last
 * AddGoal. Goals with a negative count only mark creatures for the board and do not take part in
 * completion.
 */
#include "game/shell/content/LevelInfo.h"

#include <cstddef>

#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"

void LevelInfo::AddGoal(Creature* const creature, const int count) { goals.push_back(Goal{creature, count}); }

void LevelInfo::AddFeature(const int kind, const int percent)
{
    featureKinds.push_back(kind);
    featurePercents.push_back(percent);
}

Goal LevelInfo::GetGoal(const int i) const { return goals.at(static_cast<size_t>(i)); }

int LevelInfo::GetInitialCount(const int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= initialCounts.size())
        return kOnBoardOnly;
    return initialCounts[static_cast<size_t>(i)];
}

// Lowers the first counted goal of this creature. False means nothing was lowered: that goal was
// at 0 already, or the creature has no counted goal.
bool LevelInfo::DecrementGoal(const Creature* const creature)
{
    for (Goal& goal : goals) {
        if (goal.creature != creature || goal.count < 0)
            continue;
        if (goal.count == 0)
            return false;
        --goal.count;
        return true;
    }
    return false;
}

bool LevelInfo::AllGoalsMet() const
{
    int sum = 0;
    for (const Goal& goal : goals)
        if (goal.count >= 0)
            sum += goal.count;
    return sum == 0;
}

// Negative counts stay as they are; AllGoalsMet then returns true.
void LevelInfo::ClearGoalCounts()
{
    for (Goal& goal : goals)
        if (goal.count > 0)
            goal.count = 0;
}

void LevelInfo::MarkGoalCreatures() const
{
    for (const Goal& goal : goals)
        if (goal.creature)
            goal.creature->inPlay = true;
}

void LevelInfo::SnapshotInitialCounts()
{
    initialCounts.clear();
    for (const Goal& goal : goals)
        initialCounts.push_back(goal.count);
}

int LevelInfo::GetAveragePercentDone() const
{
    // Only goals that started above 0 have a share to report; a goal that started at 0 would
    // divide by zero, and with no such goal there is nothing done yet.
    float sum = 0.0f;
    int counted = 0;
    for (int i = 0; i < GetGoalCount(); ++i) {
        const int initial = GetInitialCount(i);
        if (initial <= 0)
            continue;
        // Goals of 10 with 4 left and 5 with 5 left give 60 and 0, so the result is 30.
        const float done = static_cast<float>(initial - goals[static_cast<size_t>(i)].count);
        sum += done / static_cast<float>(initial) * 100.0f;
        ++counted;
    }
    if (counted == 0)
        return 0;
    return static_cast<int>(sum / static_cast<float>(counted));
}

int LevelInfo::GetCollectedTotal() const
{
    int total = 0;
    for (int i = 0; i < GetGoalCount(); ++i) {
        const int initial = GetInitialCount(i);
        if (initial != kOnBoardOnly)
            total += initial - goals[static_cast<size_t>(i)].count;
    }
    return total;
}

// outKind keeps its old value unless the session is playing.
void LevelInfo::RollFeatureEvent(int& sessionState, int& outKind) const
{
    if (sessionState != kSessionPlaying)
        return;
    outKind = -1;
    if (featureKinds.empty())
        return;
    // The first draw picks the feature, the second decides whether it fires: with percent 20, r
    // from 80 to 99 does, 0 to 79 does not.
    const size_t i = static_cast<size_t>(RuntimeRand()) % featureKinds.size();
    const int r = RuntimeRand() % 100;
    const int percent = i < featurePercents.size() ? featurePercents[i] : 0;
    if (r < 100 - percent)
        return;
    sessionState = kSessionFeatureEvent;
    outKind = featureKinds[i];
}
