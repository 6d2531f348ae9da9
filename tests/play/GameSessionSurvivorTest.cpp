/*
 * Tests the survivor event step by step: the roll that starts it when a chain resolves, its timed
 * intro, the first infection, the rescue clicks and the tally that pays out and ends the level.
 * Each test builds a SessionRulesFixture, sets the session, board or profile fields directly,
 * calls one session or board step and checks the state, sounds, popups and score it leaves. The
 * random state lives outside the fixture, so the tests that depend on a draw seed it themselves.
 */
#include <gtest/gtest.h>

#include "game/play/TutorialPages.h"
#include "game/screens/PanicGameTally.h"
#include <functional>

#include "tests/play/SessionRulesFixture.h"

namespace {

// Sets the first goal so that the level reports `percent` done (of 10).
void SetPercentDone(SessionRulesFixture& f, int percent)
{
    // The snapshot has to come between the two counts: it fixes 10 as the starting amount that the
    // lower count is measured against. For 70 percent the count drops to 10 - 70 / 10 = 3. Only
    // multiples of ten work, since 65 would also leave 4 and report 60.
    f.session->mLevel.goals[0].count = 10;
    f.session->mLevel.SnapshotInitialCounts();
    f.session->mLevel.goals[0].count = 10 - percent / 10;
    ASSERT_EQ(f.session->mLevel.GetAveragePercentDone(), percent);
}

// The next GameRandom (99) draw from the current state, without making it.
int NextRoll()
{
    // The draw advances this local copy, so the session's own roll afterwards still gets the same
    // number.
    unsigned state = GameRandomState();
    return static_cast<int>(GameRandom(99, state));
}

}  // namespace

TEST(SessionSurvivor, TheStartRollNeedsMoreThanSixtyPercentAndALuckyDraw)
{
    const struct {
        int percentDone;
        int survivorPercent;
        bool starts;
    } cases[] = {
        {60, 100, false},                  // exactly 60 is not enough
        {70, 100, true},  {70, 0, false},  // the draw is at most 99, never above 100
        {100, 100, true}, {0, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percentDone) + "% done, chance " + std::to_string(c.survivorPercent));
        SessionRulesFixture f(kFiller, FoodChain);
        SetPercentDone(f, c.percentDone);
        f.session->mLevel.survivorPercent = c.survivorPercent;
        // Seeded again for every row, because the previous row's roll moved the shared state on.
        GameRandomState() = 12345;
        // With a draw from 1 to 99, a chance of 100 is a sure hit and a chance of 0 a sure miss,
        // so each row's result depends only on its own two numbers.
        ASSERT_GT(NextRoll(), 0) << "a seed whose draw can start the event";
        f.session->RollSurvivorStart();
        EXPECT_NE(GameRandomState(), 12345u) << "the draw is made either way";
        EXPECT_EQ(f.session->mState, c.starts ? SessionSurvivorIntro : SessionPlaying);
        EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_SPOOKY_ID), c.starts ? 1 : 0);
    }
}

TEST(SessionSurvivor, AResolutionStartsTheEventButNeverAgainWhileItsIntroPlaysOrItRuns)
{
    const struct {
        const char* name;
        bool active;
        int state;
        bool starts;
        int stateAfter;
    } cases[] = {
        {"playing", false, SessionPlaying, true, SessionSurvivorIntro},
        {"intro playing", false, SessionSurvivorIntro, false, SessionSurvivorIntro},
        {"event running", true, SessionPlaying, false, SessionPlaying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRulesFixture f(BoardWith({{0, 0, "T"}}), MatchPairs, {{'H', 10}});
        SetPercentDone(f, 70);
        // At 70 percent done and a chance of 100 the roll would succeed, so only the running event
        // or its intro can hold it back.
        f.session->mLevel.survivorPercent = 100;
        // Two separate conditions block a restart: during the intro the flag is still false and
        // the state tells, while in the running event the state is back to playing and only the
        // flag tells.
        f.session->mSurvivorActive = c.active;
        f.session->mState = c.state;
        // A marker value: starting the intro resets the counter to 0, and a resolution that starts
        // nothing leaves the 50 alone.
        f.session->mFrameCounter = 50;
        GameRandomState() = 12345;
        f.board->TryAddToChain(f.board->TileAt(0, 0), MatchPairs);
        f.session->ResolveChain(true, false, true);
        EXPECT_EQ(f.session->mState, c.stateAfter);
        EXPECT_EQ(f.session->mFrameCounter, c.starts ? 0 : 50);
        EXPECT_EQ(std::count(f.app.sounds.begin(), f.app.sounds.end(), SOUND_SPOOKY_ID), c.starts ? 1 : 0);
    }
}

TEST(SessionSurvivor, TheIntroLasts199FramesThenInfectsOrOpensItsPage)
{
    const struct {
        const char* name;
        bool tips;
        bool seen;
        bool pageOpens;
    } cases[] = {
        {"tips off", false, false, false},
        {"tips on, page unread", true, false, true},
        {"tips on, page read", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRulesFixture f(kFiller, FoodChain);
        f.app.options.tutorialTips = c.tips;
        if (c.seen)
            TutorialPages::MarkSeen(*f.profile, StoryPageSurvivor);
        // Armed beforehand to show that the end of the intro disarms the tool.
        f.session->mToolArmed = true;
        f.session->StartSurvivorIntro();
        // Runs 198 updates, one short of the end, so the next single call is the one that starts
        // the event.
        for (int frame = 1; frame < 199; ++frame)
            f.session->UpdateSurvivorIntro();
        EXPECT_EQ(f.session->mState, SessionSurvivorIntro);
        EXPECT_FALSE(f.session->mSurvivorActive);
        f.session->UpdateSurvivorIntro();
        EXPECT_EQ(f.session->mFrameCounter, 199);
        EXPECT_TRUE(f.session->mSurvivorActive);
        EXPECT_FALSE(f.session->mToolArmed);
        if (c.pageOpens) {
            EXPECT_EQ(f.app.storyPages, std::vector<int>{StoryPageSurvivor});
            EXPECT_EQ(f.session->mState, SessionPanelsFadeIn);
            // The event already counts as active here, but the board stays frozen and healthy
            // while the page is up.
            EXPECT_EQ(f.board->GetBoardState(), BoardFrozen);
            EXPECT_EQ(f.board->CountInfectedTiles(), 0) << "the page's close infects";
        } else {
            EXPECT_TRUE(f.app.storyPages.empty());
            EXPECT_EQ(f.session->mState, SessionPlaying);
            EXPECT_EQ(f.board->CountInfectedTiles(), 1);
        }
    }
}

TEST(SessionSurvivor, OnlyAHealthyFreeUnrescuedCreatureCanStillFallIll)
{
    const struct {
        const char* name;
        const char* token;
        std::function<void(SessionRulesFixture&, BoardTile&)> change;
        bool noneLeft;
    } cases[] = {
        {"healthy animal", "Z", nullptr, false},
        {"plant", "G", nullptr, false},
        {"under a web", "Z#", nullptr, true},
        {"power item", "T", nullptr, true},
        {"infected", "Z", [](SessionRulesFixture&, BoardTile& t) { t.mInfected = true; }, true},
        {"lost", "Z", [](SessionRulesFixture&, BoardTile& t) { t.mLost = true; }, true},
        {"rescued cell", "Z",
         [](SessionRulesFixture& f, BoardTile&) {
             // The tile stays healthy and in place, so the cell's rescued mark alone has to rule
             // it out.
             f.board->mRescued[static_cast<size_t>(BoardGeometry::Cell(2, 3))] = true;
         },
         true},
        {"empty board", ".", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every other cell is empty, so the one token at column 2, row 3 decides the answer.
        std::vector<std::string> rows(6, ". . . . . .");
        rows[3] = std::string(". . ") + c.token + " . . .";
        SessionRulesFixture g(rows, FoodChain);
        if (c.change)
            c.change(g, *g.board->TileAt(2, 3));
        EXPECT_EQ(g.session->NoInfectableTileLeft(), c.noneLeft);
    }
}

TEST(SessionSurvivor, TheTallyPaysAThousandPerRescueOnContinueAndEndsTheLevel)
{
    const struct {
        int choice;
        int rescued;
        bool lastLevel;
        int score;
        int state;
    } cases[] = {
        {0, 5, false, 5000, SessionGoalsMetNextLevel},
        {0, 12, true, 12000, SessionHabitatGoalsMet},
        {1, 5, false, 0, SessionGoalsMetNextLevel},
        {0, 0, false, 0, SessionGoalsMetNextLevel},
    };
    // Choice 0 pays 1000 for each rescued cell, so 5 rescues give 5000; choice 1 pays nothing for
    // the same 5. Both end the level in the same way, and the next state depends only on whether a
    // level is left in the habitat.
    for (const auto& c : cases) {
        SCOPED_TRACE("choice " + std::to_string(c.choice) + ", rescued " + std::to_string(c.rescued));
        SessionRulesFixture f(kFiller, FoodChain, {{'H', 5}, {'Z', 2}});
        if (c.lastLevel)
            f.habitat.MarkLevelDone(1);
        // Marks cells 0 to rescued - 1 directly, without playing the rescues.
        for (int k = 0; k < c.rescued; ++k)
            f.board->mRescued[static_cast<size_t>(k)] = true;
        f.profile->survivor = true;
        // Any nonzero count will do; it shows that closing the tally clears the level's chains.
        f.session->mStats->levelPlayerChains = 4;
        f.session->ShowSurvivorTally();
        PanicGameTally* tally = f.session->mSurvivorTally;
        ASSERT_NE(tally, nullptr);
        EXPECT_EQ(tally->mX, 192);  // IMAGE_GAME_SUBMENU centred
        EXPECT_EQ(tally->mY, 50);

        f.session->OnSurvivorTallyClosed(c.choice);
        EXPECT_EQ(f.session->mScore, c.score);
        EXPECT_EQ(f.session->mSurvivorTally, nullptr);
        // The closed tally is handed to the app's deferred list, and the pointer is compared by
        // address only.
        EXPECT_NE(std::find(f.app.deferred.begin(), f.app.deferred.end(), tally), f.app.deferred.end());
        EXPECT_FALSE(f.session->mSurvivorActive);
        EXPECT_FALSE(f.profile->survivor);
        EXPECT_EQ(f.session->mState, c.state);
        EXPECT_EQ(f.habitat.goalProgress, 7) << "the open goals count toward the habitat";
        EXPECT_EQ(f.session->mStats->levelPlayerChains, 0);
        if (c.choice == 0) {
            // Even a reward of 0 is spelled out, in three places.
            std::string digits = std::to_string(c.score);
            // Pads with leading zeros to the row's width: a score of 0 becomes "000", hence
            // BIG_PLUS and three BIG_0 popups. The width must not be smaller than the number's own
            // length, or the unsigned subtraction wraps around.
            digits.insert(0, ScoreDigits::SurvivorRowDigits(c.score) - digits.size(), '0');
            std::vector<std::string> expected = {"BIG_PLUS"};
            for (char digit : digits)
                expected.push_back(std::string("BIG_") + digit);
            EXPECT_EQ(f.PopupNames(), expected);
            EXPECT_FLOAT_EQ(f.session->mPopups[0]->y, 280.0f);
        } else {
            EXPECT_TRUE(f.session->mPopups.empty());
        }
    }
}

TEST(SessionSurvivor, ARescueLeavesAHoleAndDrawsNothing)
{
    SessionRulesFixture f(BoardWith({{2, 2, "Z"}}), FoodChain, {{'Z', 5}});
    f.session->mSurvivorActive = true;
    f.session->mToolArmed = true;
    // The start roll draws even when it fails, so an unchanged state at the end proves that no
    // roll took place.
    GameRandomState() = 777;
    f.board->MouseDown(BoardFixture::CellX(2), BoardFixture::CellY(2), 0, 1);
    EXPECT_EQ(f.board->TileAt(2, 2), nullptr) << "nothing falls into a rescued cell";
    // The next tile in the same column keeps its place beside the hole.
    EXPECT_NE(f.board->TileAt(2, 1), nullptr);
    EXPECT_TRUE(f.board->IsCellRescued(BoardGeometry::Cell(2, 2)));
    EXPECT_FALSE(f.session->mToolArmed);
    EXPECT_EQ(f.app.sounds, std::vector<int>{SOUND_CAGE_RELEASE_ID});
    EXPECT_EQ(f.session->mScore, 0);
    EXPECT_EQ(f.GoalCount(0), 5) << "rescues count no goals";
    EXPECT_EQ(f.session->mStats->levelPlayerChains, 0);
    EXPECT_EQ(GameRandomState(), 777u) << "no start roll and no new tile";
    EXPECT_EQ(f.board->GetBoardState(), BoardClearing);
}
