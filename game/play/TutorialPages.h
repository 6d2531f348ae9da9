// The pages the story screen shows, by page number: story pages below 5, tutorial pages 5..21.
// A tutorial page has its text and the profile flag that remembers the player has read it; the
// session's triggers and the story screen both read this one table, so a page and its flag can
// never disagree between opening and closing.
#pragma once

class PlayerProfile;

// Story pages (below 5).
enum StoryPage : int {
    StoryPageOpening = 0,         // the opening story of a new game, three items to collect
    StoryPagePortrait = 1,        // the portrait alone; never opened by the game
    StoryPageBeforeMiniGame = 2,  // the habitat's story before its mini-game
    StoryPageInventoryHelp = 3,   // behind the backpack button
    StoryPageSamplingHelp = 4,    // behind the elements button
    StoryPageFirstTutorial = 5,
    StoryPageSurvivor = 21,  // opened by the survivor intro, not by a trigger
    StoryPageLastTutorial = 21,
};

// The help pulse a closed tutorial page starts.
enum class TutorialPulse { None, Elements, Backpack };

struct TutorialPage {
    int page;
    const char* textId;  // string table id of the page's text
    int seenFlag;        // index into PlayerProfile::tutorialSeen
    TutorialPulse pulseAfterClose;
};

namespace TutorialPages {

bool IsTutorialPage(int page);
// Null for story pages and numbers outside 0..21.
const TutorialPage* Find(int page);
// -1 for a page that is not a tutorial page.
int SeenFlagOf(int page);
// Whether the profile has read the page; false for a page that is not a tutorial page.
bool IsSeen(const PlayerProfile& profile, int page);
// Remembers that the player closed the page; does nothing for a story page.
void MarkSeen(PlayerProfile& profile, int page);

}  // namespace TutorialPages
