/*
 * Looks up tutorial pages by number in a constant table and reads or sets their read flags in a
 * profile. Find checks the range and indexes the table, SeenFlagOf takes the flag from the entry
 * found, and IsSeen and MarkSeen go through SeenFlagOf. The only state changed is the profile
 * passed in.
 */
#include "game/play/TutorialPages.h"

#include <array>

#include "game/shell/save/PlayerProfile.h"

namespace {

// Flag 17 of the profile is never used; pages 11 and 12 keep their crossed flags because
// stored profiles hold them that way.
constexpr std::array<TutorialPage, StoryPageLastTutorial - StoryPageFirstTutorial + 1> kPages = {{
    {5, "TUTORIAL_BASIC", 0, TutorialPulse::Elements},
    {6, "TUTORIAL_FOODCHAIN", 1, TutorialPulse::Elements},
    {7, "TUTORIAL_FOODCHAIN_FRAME", 2, TutorialPulse::Elements},
    {8, "TUTORIAL_HINT", 3, TutorialPulse::Elements},
    {9, "TUTORIAL_STRATEGY", 4, TutorialPulse::Elements},
    {10, "TUTORIAL_MATCHINGANIMALS", 5, TutorialPulse::Elements},
    {11, "TUTORIAL_STAGEPROGRESS", 7, TutorialPulse::Elements},
    {12, "TUTORIAL_PROGRESS", 6, TutorialPulse::Elements},
    {13, "TUTORIAL_COMBOS", 8, TutorialPulse::Elements},
    {14, "TUTORIAL_SEPARATE_FRAMES", 9, TutorialPulse::Elements},
    {15, "TUTORIAL_MATCHPAIRS", 14, TutorialPulse::Elements},
    {16, "TUTORIAL_FINDINFECTED", 15, TutorialPulse::Elements},
    {17, "TUTORIAL_POWERSHUFFLE", 10, TutorialPulse::Backpack},
    {18, "TUTORIAL_POWERWATER", 11, TutorialPulse::Backpack},
    {19, "TUTORIAL_POWERTORCH", 12, TutorialPulse::Backpack},
    {20, "TUTORIAL_HUNTER", 13, TutorialPulse::None},
    {21, "TUTORIAL_SURVIVOR", 16, TutorialPulse::None},
}};

}  // namespace

namespace TutorialPages {

bool IsTutorialPage(int page) { return page >= StoryPageFirstTutorial && page <= StoryPageLastTutorial; }

const TutorialPage* Find(int page)
{
    // The row is found by position, not by searching, so the rows must stay in page order without
    // gaps: page 12 gives index 12 - 5 = 7, the row with flag 6.
    return IsTutorialPage(page) ? &kPages[static_cast<size_t>(page - StoryPageFirstTutorial)] : nullptr;
}

int SeenFlagOf(int page)
{
    const TutorialPage* entry = Find(page);
    return entry ? entry->seenFlag : -1;
}

bool IsSeen(const PlayerProfile& profile, int page)
{
    const int flag = SeenFlagOf(page);
    // The sign test must come first, as -1 cast to size_t would become a huge index.
    return flag >= 0 && profile.tutorialSeen[static_cast<size_t>(flag)];
}

void MarkSeen(PlayerProfile& profile, int page)
{
    const int flag = SeenFlagOf(page);
    if (flag >= 0)
        profile.MarkTutorialSeen(flag);
}

}  // namespace TutorialPages
