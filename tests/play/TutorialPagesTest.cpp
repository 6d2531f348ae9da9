/*
 * Checks the table that ties each tutorial page number to a text id, a seen flag in the player's
 * profile and the help that pulses once the page is closed. The tests walk the range from the
 * first to the last tutorial page, or try numbers outside it, and compare Find, IsSeen, MarkSeen
 * and SeenFlagOf with the profile's flag array.
 */
#include "game/play/TutorialPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/shell/save/PlayerProfile.h"

namespace {

std::string ReadSourceStrings()
{
    // A file that cannot be opened leaves the text empty, which the caller asserts against before
    // it searches.
    std::ifstream in(std::string(BRAMBLEWAY_FIXTURES) + "/../../data/strings.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(TutorialPages, EveryTutorialPageHasItsOwnFlagAndAStringInTheDataSet)
{
    const std::string strings = ReadSourceStrings();
    ASSERT_FALSE(strings.empty());
    std::set<int> flags;
    for (int page = StoryPageFirstTutorial; page <= StoryPageLastTutorial; ++page) {
        const TutorialPage* entry = TutorialPages::Find(page);
        ASSERT_NE(entry, nullptr) << page;
        EXPECT_EQ(entry->page, page);
        // The leading "<" and the trailing " value=" make the whole id match, so a longer id with
        // the same beginning does not count.
        EXPECT_NE(strings.find(std::string("<") + entry->textId + " value="), std::string::npos) << entry->textId;
        // insert reports false in second when the flag is already in the set, which means an
        // earlier page uses it.
        EXPECT_TRUE(flags.insert(entry->seenFlag).second) << "flag shared by page " << page;
        EXPECT_GE(entry->seenFlag, 0);
        EXPECT_LT(entry->seenFlag, kTutorialCount - 1) << "the last flag stays unused";
    }
}

TEST(TutorialPages, StoryPagesAndStrayNumbersHaveNoFlag)
{
    PlayerProfile profile("Ann");
    // 4 and 22 lie just outside the tutorial pages, which run from 5 to 21.
    for (const int page : {-1, 0, 1, 2, 3, 4, 22, 100}) {
        EXPECT_FALSE(TutorialPages::IsTutorialPage(page)) << page;
        EXPECT_EQ(TutorialPages::Find(page), nullptr) << page;
        EXPECT_EQ(TutorialPages::SeenFlagOf(page), -1) << page;
        TutorialPages::MarkSeen(profile, page);
        EXPECT_FALSE(TutorialPages::IsSeen(profile, page)) << page;
    }
    // MarkSeen was called for each stray number, so this shows that none of those calls wrote to
    // the array.
    for (const bool seen : profile.tutorialSeen)
        EXPECT_FALSE(seen);
}

TEST(TutorialPages, MarkingAPageSetsOnlyItsOwnFlag)
{
    // Pages 11 and 12 use each other's neighbouring flags; the survivor page uses 16.
    const struct {
        int page;
        int flag;
    } cases[] = {{5, 0}, {11, 7}, {12, 6}, {15, 14}, {17, 10}, {20, 13}, {21, 16}};
    for (const auto& c : cases) {
        PlayerProfile profile("Ann");
        TutorialPages::MarkSeen(profile, c.page);
        EXPECT_TRUE(TutorialPages::IsSeen(profile, c.page)) << c.page;
        // Compares the whole array, so a second flag set by mistake fails as well as a wrong one.
        for (int flag = 0; flag < kTutorialCount; ++flag)
            EXPECT_EQ(profile.tutorialSeen[static_cast<size_t>(flag)], flag == c.flag)
                << "page " << c.page << " flag " << flag;
    }
}

TEST(TutorialPages, ClosedPagesPulseTheHelpTheyPointAt)
{
    for (int page = StoryPageFirstTutorial; page <= StoryPageLastTutorial; ++page) {
        const TutorialPulse expected = page <= 16   ? TutorialPulse::Elements
                                       : page <= 19 ? TutorialPulse::Backpack
                                                    : TutorialPulse::None;
        EXPECT_EQ(TutorialPages::Find(page)->pulseAfterClose, expected) << page;
    }
}
