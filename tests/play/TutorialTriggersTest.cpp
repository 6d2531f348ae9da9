/*
 * Checks which tutorial page the current state of play calls for, and what the session does about
 * it. The first test feeds hand-made facts to FirstHoldingPage and needs no session. The others
 * run TestTutorialTriggers on a real session from the fixture, which gathers its facts from the
 * level, profile, statistics and board, and then look at the pages opened and the state left
 * behind.
 */
#include "game/play/TutorialTriggers.h"

#include <gtest/gtest.h>

#include "game/play/TutorialPages.h"
#include "game/screens/PanicGameTally.h"
#include "tests/play/SessionRulesFixture.h"

namespace {

// Sets the session's and the profile's level index alike, as in normal play, and leaves the other
// facts at their defaults. Indices start at 0, so At("Amazon", 3) is the fourth level.
TutorialFacts At(const std::string& habitat, int level)
{
    TutorialFacts f;
    f.habitatName = habitat;
    f.sessionLevelIndex = level;
    f.profileLevelIndex = level;
    return f;
}

// Takes the facts by value and returns the changed copy, so a case can be written as one
// expression on top of At.
template <typename Change>
TutorialFacts With(TutorialFacts f, Change change)
{
    change(f);
    return f;
}

}  // namespace

TEST(TutorialTriggers, TheFirstHoldingTriggerNamesItsPage)
{
    // The inner lambda copies n, because it runs after the call that made it has returned.
    const auto chains = [](int n) { return [n](TutorialFacts& f) { f.levelPlayerChains = n; }; };
    const auto combos = [](int n) { return [n](TutorialFacts& f) { f.levelCombos = n; }; };
    const struct {
        const char* name;
        TutorialFacts facts;
        // 0 stands for no page: no trigger holds for these facts.
        int page;
    } cases[] = {
        {"first level, no chain yet", At("Amazon", 0), 5},
        {"first level, first chain", With(At("Amazon", 0), chains(1)), 7},
        {"first level, goals moving",
         With(At("Amazon", 0),
              [](TutorialFacts& f) {
                  // The two chains alone give no page, as the next case shows; it is the progress
                  // of 10 that brings up page 12.
                  f.levelPlayerChains = 2;
                  f.averagePercentDone = 10;
              }),
         12},
        {"first level, chains but no progress", With(At("Amazon", 0), chains(2)), 0},
        {"second level", At("Amazon", 1), 8},
        {"third level", At("Amazon", 2), 6},
        {"fourth level", At("Amazon", 3), 10},
        {"fourth level with a shuffle item, before a chain",
         With(At("Amazon", 3), [](TutorialFacts& f) { f.shuffleItems = 1; }), 10},
        {"fourth level with a shuffle item, after a chain",
         With(At("Amazon", 3),
              [](TutorialFacts& f) {
                  // The item without a chain still gives page 10, as the case before this one
                  // shows. Once a chain is made, page 17 takes its place.
                  f.shuffleItems = 1;
                  f.levelPlayerChains = 1;
              }),
         17},
        {"fifth level", At("Amazon", 4), 9},
        {"sixth level, before a chain", At("Amazon", 5), 13},
        {"sixth level, water after a chain",
         With(At("Amazon", 5),
              [](TutorialFacts& f) {
                  // The same pattern as on the fourth level: page 13 comes before a chain, and the
                  // item's page 18 after one.
                  f.waterItems = 2;
                  f.levelPlayerChains = 3;
              }),
         18},
        {"seventh level", At("Amazon", 6), 11},
        {"eighth level", At("Amazon", 7), 0},
        {"Grand Canyon second level", At("Grand Canyon", 1), 14},
        {"Grand Canyon second level, hunter after a chain",
         With(At("Grand Canyon", 1),
              [](TutorialFacts& f) {
                  // Without the hunter and the chain the same level gives page 14.
                  f.hunters = 1;
                  f.levelPlayerChains = 1;
              }),
         20},
        {"Grand Canyon third level, power item",
         With(At("Grand Canyon", 2), [](TutorialFacts& f) { f.powerItems = 1; }), 19},
        {"Alaska sixth level, no combo", At("Alaska", 5), 15},
        {"Alaska sixth level, a combo made", With(At("Alaska", 5), combos(1)), 0},
        {"Arctic third level", At("Arctic", 2), 16},
        {"names are exact", At("amazon", 0), 0},
        {"the profile's level, not the session's, picks page 8",
         With(At("Amazon", 0), [](TutorialFacts& f) { f.profileLevelIndex = 1; }), 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TutorialTriggers::FirstHoldingPage(c.facts), c.page) << c.name;
}

TEST(SessionTutorials, ATriggerOpensItsPageOverAFrozenBoard)
{
    // A plain board on the first Amazon level with no chain made meets the trigger of page 5, the
    // first case in the table above.
    SessionRulesFixture f(BoardWith({}), FoodChain);
    f.app.options.tutorialTips = true;
    // An armed tool and a started chain are set up here so that the checks below can show that
    // opening a page drops both.
    f.session->mToolArmed = true;
    f.board->TryAddToChain(f.board->TileAt(0, 0), FoodChain);
    f.session->TestTutorialTriggers();
    EXPECT_EQ(f.app.storyPages, std::vector<int>{5});
    EXPECT_EQ(f.session->mState, SessionPanelsFadeIn);
    // The board is frozen while the page is up, so no move can be made behind it.
    EXPECT_EQ(f.board->GetBoardState(), BoardFrozen);
    EXPECT_TRUE(f.board->GetChain().empty());
    EXPECT_FALSE(f.session->mToolArmed);
}

TEST(SessionTutorials, NothingOpensWithTipsOffOrAReadPageFirstInLineOrTheTallyOpen)
{
    const struct {
        const char* name;
        bool tips;
        int chains;
        bool page10Seen;
        bool tallyOpen;
        // An empty list means that no page opens, and the session must then still be in its
        // playing state.
        std::vector<int> pages;
    } cases[] = {
        {"tips off", false, 0, false, false, {}},
        {"page 10 unread", true, 0, false, false, {10}},
        {"page 10 read still blocks page 17", true, 0, true, false, {}},
        {"after a chain page 17 opens", true, 1, true, false, {17}},
        {"survivor tally open", true, 1, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The S token puts the shuffle item on the board that page 17 asks for on the fourth
        // level.
        SessionRulesFixture f(BoardWith({{4, 4, "S"}}), FoodChain);
        f.app.options.tutorialTips = c.tips;
        // Index 3 is the fourth level. Session and profile are both moved, since the triggers are
        // given both numbers.
        f.session->mLevel.index = 3;
        f.profile->levelIndex = 3;
        f.session->mStats->levelPlayerChains = c.chains;
        // With no chain made, page 10 is still the first trigger that holds. Being read, it does
        // not open, and the search does not move on to page 17. After one chain page 17 is first
        // in line and opens.
        if (c.page10Seen)
            TutorialPages::MarkSeen(*f.profile, 10);
        // The facts here are those of the case before, which opened page 17, so the open tally is
        // the one thing that holds the page back.
        if (c.tallyOpen)
            f.session->mSurvivorTally = new PanicGameTally();
        f.session->TestTutorialTriggers();
        EXPECT_EQ(f.app.storyPages, c.pages);
        EXPECT_EQ(f.session->mState, c.pages.empty() ? SessionPlaying : SessionPanelsFadeIn);
        // The test made the tally, so it deletes it, and nulls the pointer before the fixture
        // deletes the session. In the cases without a tally this deletes null, which does nothing.
        delete f.session->mSurvivorTally;
        f.session->mSurvivorTally = nullptr;
    }
}
