/*
 * Picks the tutorial page that fits the state of the running level. FirstHoldingPage walks a
 * constant table from the top, matches habitat and level index, and asks Holds about the remaining
 * condition. Nothing is remembered between calls, so equal facts give the same page each time.
 */
#include "game/play/TutorialTriggers.h"

namespace {

enum class LevelOf { Session, Profile };

enum class Condition {
    NoPlayerChain,
    OnePlayerChain,
    ChainsAndProgress,  // more than one player chain and some goal progress
    NoCombo,
    WaterItem,
    ShuffleItem,
    Hunter,
    PowerItem,
};

// One row of the table. The level index is compared with either the session's or the profile's
// index, as levelOf says.
struct Trigger {
    int page;
    const char* habitat;  // compared by exact name
    LevelOf levelOf;
    int levelIndex;
    Condition condition;
};

// Tested in this order. An early trigger that still holds (no chain yet on a level) keeps the
// later ones of that level from opening, even when its page was read long ago.
constexpr Trigger kTriggers[] = {
    {5, "Amazon", LevelOf::Profile, 0, Condition::NoPlayerChain},
    {6, "Amazon", LevelOf::Session, 2, Condition::NoPlayerChain},
    {7, "Amazon", LevelOf::Session, 0, Condition::OnePlayerChain},
    {12, "Amazon", LevelOf::Profile, 0, Condition::ChainsAndProgress},
    {8, "Amazon", LevelOf::Profile, 1, Condition::NoPlayerChain},
    {10, "Amazon", LevelOf::Profile, 3, Condition::NoPlayerChain},
    {9, "Amazon", LevelOf::Profile, 4, Condition::NoPlayerChain},
    {13, "Amazon", LevelOf::Profile, 5, Condition::NoPlayerChain},
    {11, "Amazon", LevelOf::Profile, 6, Condition::NoPlayerChain},
    {14, "Grand Canyon", LevelOf::Profile, 1, Condition::NoPlayerChain},
    {15, "Alaska", LevelOf::Session, 5, Condition::NoCombo},
    {16, "Arctic", LevelOf::Session, 2, Condition::NoCombo},
    {18, "Amazon", LevelOf::Session, 5, Condition::WaterItem},
    {17, "Amazon", LevelOf::Session, 3, Condition::ShuffleItem},
    {20, "Grand Canyon", LevelOf::Session, 1, Condition::Hunter},
    {19, "Grand Canyon", LevelOf::Session, 2, Condition::PowerItem},
};

// Tests the condition alone; habitat and level are matched by the caller.
bool Holds(const Condition condition, const TutorialFacts& f)
{
    switch (condition) {
    case Condition::NoPlayerChain:
        return f.levelPlayerChains == 0;
    case Condition::OnePlayerChain:
        return f.levelPlayerChains == 1;
    case Condition::ChainsAndProgress:
        return f.levelPlayerChains > 1 && f.averagePercentDone > 0;
    case Condition::NoCombo:
        return f.levelCombos == 0;
    case Condition::WaterItem:
        return f.waterItems > 0;
    case Condition::ShuffleItem:
        return f.shuffleItems > 0;
    case Condition::Hunter:
        return f.hunters > 0;
    case Condition::PowerItem:
        return f.powerItems > 0;
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return false;
}

}  // namespace

namespace TutorialTriggers {

int FirstHoldingPage(const TutorialFacts& facts)
{
    for (const Trigger& trigger : kTriggers) {
        const int level = trigger.levelOf == LevelOf::Session ? facts.sessionLevelIndex : facts.profileLevelIndex;
        // All three parts must match. In Amazon with both indexes 0 and one player chain, page 5
        // fails because it wants no chain, page 6 wants session level 2, and page 7 is returned.
        // With two chains and 10 percent done, page 7 fails too and page 12 is returned. The
        // default index -1 matches no row.
        if (facts.habitatName == trigger.habitat && level == trigger.levelIndex && Holds(trigger.condition, facts))
            return trigger.page;
    }
    // 0 cannot be mistaken for a hit, because the pages in the table start at 5.
    return 0;
}

}  // namespace TutorialTriggers
