#include <gtest/gtest.h>

#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/PauseMenu.h"
#include "tests/play/GameSessionFixture.h"

TEST(GameSession, InstallsItselfAsTheSessionHostForItsLifetime)
{
    SessionFixture f;
    EXPECT_EQ(GetSessionHost(), nullptr);
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    EXPECT_EQ(GetSessionHost(), &session);
    f.Close();
    EXPECT_EQ(GetSessionHost(), nullptr);
}

TEST(GameSession, ANewGameRunsFromTheMapThroughTheNewBoardToPlay)
{
    SessionFixture f;
    const int canyon = f.IndexOf("Grand Canyon");
    GameSession& session = f.Open(0, canyon);
    EXPECT_EQ(f.Profile().adventuresStarted, 1);
    EXPECT_EQ(f.Profile().levelIndex, 0);
    EXPECT_EQ(session.GetLevel().index, 0);

    f.Frames(1);
    ASSERT_NE(session.mTravelMap, nullptr);
    EXPECT_EQ(session.GetSessionState(), SessionMapShown);
    EXPECT_EQ(session.mPanelAlpha, 255);  // outside the first habitat the panels show at once
    f.Frames(3);
    EXPECT_EQ(session.GetSessionState(), SessionMapShown);  // until the map's done button

    session.SetSessionState(SessionMapClosed);
    f.Frames(1);
    EXPECT_EQ(session.mTravelMap, nullptr);
    EXPECT_TRUE(session.mMapClosed);
    EXPECT_EQ(session.GetSessionState(), SessionStartLevel);
    f.Frames(1);
    ASSERT_NE(session.GetBoard(), nullptr);
    EXPECT_NE(session.mPauseButton, nullptr);
    EXPECT_EQ(session.GetSessionState(), SessionNewBoard);
    f.Frames(1);
    EXPECT_EQ(session.GetSessionState(), SessionNewBoardSettling);
    EXPECT_NE(session.mElementsButton, nullptr);
    EXPECT_NE(session.mBackpackButton, nullptr);
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionPlaying; }));
    EXPECT_TRUE(session.GetBoard()->IsSettled());
    EXPECT_EQ(session.GetBoard()->GetBoardState(), BoardIdle);
}

TEST(GameSession, TheFirstLevelOfTheFirstHabitatOpensTheFirstStoryPageWithThePanelsHidden)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Amazon"));
    f.Frames(1);
    EXPECT_EQ(session.mPanelAlpha, 0);
    session.SetSessionState(SessionMapClosed);
    f.Frames(2);
    ASSERT_EQ(f.app.storyPages, std::vector<int>{0});
    EXPECT_EQ(session.GetSessionState(), SessionPanelsFadeIn);
    EXPECT_EQ(session.GetBoard()->GetBoardState(), BoardFrozen);
    EXPECT_EQ(session.mPauseButton, nullptr);  // the page's close creates the controls

    // The page fades the panels in while it is open.
    session.SetFadePanelIn(true);
    f.Frames(3);
    EXPECT_GT(session.mPanelAlpha, 0);
    EXPECT_EQ(session.mInventoryAlpha, 0);

    // Play waits for the page, however long it stays open.
    f.Frames(3);
    EXPECT_TRUE(session.IsFrozen());
    EXPECT_EQ(session.GetSessionState(), SessionPanelsFadeIn);

    // Its close, as the story screen does it.
    session.CreateControls();
    session.SetSessionState(SessionNewBoard);
    f.app.HideStoryScreens();
    session.Unfreeze();
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionPlaying; }));
    EXPECT_NE(session.mPauseButton, nullptr);
}

TEST(GameSession, AContinuedGameWithoutAStartedAdventureIsANewGame)
{
    SessionFixture f;
    f.Profile().adventuresStarted = 0;
    f.Profile().habitatName = "Alaska";
    GameSession& session = f.Open(1, f.IndexOf("Grand Canyon"));
    EXPECT_FALSE(session.IsContinued());
    EXPECT_EQ(session.GetHabitat()->name, "Grand Canyon");
    EXPECT_EQ(f.Profile().adventuresStarted, 1);
}

TEST(GameSession, WhileFrozenNoStateRunsAndThePhysicsStepStays)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    ASSERT_TRUE(f.PlayToFirstBoard());
    session.OnPauseClicked();
    ASSERT_NE(session.mPauseMenu, nullptr);
    // Frozen before the menu opened, so the pause really stops play.
    EXPECT_TRUE(session.IsFrozen());
    EXPECT_TRUE(session.GetBoard()->mDisabled);
    EXPECT_EQ(f.app.muteCount, 1);

    f.app.physicsStep = 0.125f;
    const int counter = session.GetFrameCounter();
    f.Frames(5);
    EXPECT_EQ(session.GetSessionState(), SessionPlaying);
    EXPECT_EQ(session.GetFrameCounter(), counter);
    EXPECT_FLOAT_EQ(f.app.physicsStep, 0.125f);

    // Closing the menu resumes play on the second frame after.
    session.ClosePauseMenu(false);
    EXPECT_EQ(session.mPauseMenu, nullptr);
    EXPECT_EQ(f.app.muteCount, 0);
    EXPECT_FALSE(session.GetBoard()->mDisabled);
    f.Frames(1);
    EXPECT_TRUE(session.IsFrozen());
    f.Frames(1);
    EXPECT_FALSE(session.IsFrozen());
    EXPECT_EQ(session.GetFrameCounter(), counter);
    EXPECT_FLOAT_EQ(f.app.physicsStep, 0.125f);
    f.Frames(1);
    EXPECT_EQ(session.GetFrameCounter(), counter + 1);
    EXPECT_FLOAT_EQ(f.app.physicsStep, 1.0f);
}

TEST(GameSession, PauseIsRefusedOutsideSettledPlayOrWithAnotherScreenOpen)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    session.OnPauseClicked();  // still on the map
    EXPECT_EQ(session.mPauseMenu, nullptr);
    ASSERT_TRUE(f.PlayToFirstBoard());

    session.mSurvivorActive = true;
    session.OnPauseClicked();
    EXPECT_EQ(session.mPauseMenu, nullptr);
    session.mSurvivorActive = false;

    BoardTile* sliding = session.GetBoard()->TileAtIndex(0);
    sliding->SetState(TileSliding);  // a tile still moving
    session.OnPauseClicked();
    EXPECT_EQ(session.mPauseMenu, nullptr);
    EXPECT_FALSE(session.IsFrozen());
    sliding->SetState(TileIdle);

    session.OnPauseClicked();
    ASSERT_NE(session.mPauseMenu, nullptr);
    // The food web cannot open over the pause menu.
    session.OnFoodWebClicked();
    EXPECT_EQ(session.mFoodWebScreen, nullptr);
}

TEST(GameSession, RestartingALevelCostsItsPenaltyButNeverLeavesANegativeScore)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    ASSERT_TRUE(f.PlayToFirstBoard());
    LevelInfo& level = session.GetLevel();
    ASSERT_GT(level.goals[0].count, 1);
    const int firstCount = level.goals[0].count;
    level.goals[0].count -= 1;
    session.GetHabitat()->goalProgress += 1;

    session.mScore = 150000;
    session.RestartLevel();
    EXPECT_EQ(session.GetScore(), 0);
    EXPECT_EQ(session.GetSessionState(), SessionGoalsMetNextLevel);
    EXPECT_EQ(session.GetLevel().index, 0);
    EXPECT_EQ(session.GetLevel().goals[0].count, firstCount);
    EXPECT_EQ(session.GetHabitat()->goalProgress, 0);
    EXPECT_TRUE(session.GetBoard()->mKeepCellStatus);
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionPlaying; }));

    session.mScore = 250000;
    session.RestartLevel();
    EXPECT_EQ(session.GetScore(), 50000);
}

TEST(GameSession, NoMoveLeftSavesAndWritesTheGameBeforeTheGameOverMenuOpens)
{
    SessionFixture f;
    // A food-chain level on a board of one plant: nothing can eat anything.
    f.StoreSavedGame("Grand Canyon", 0);
    f.StoreUniformBoard("GRASS");
    f.Profile().score = 4321;
    GameSession& session = f.Open(1, f.IndexOf("Grand Canyon"));
    ASSERT_TRUE(session.IsContinued());
    bool menuOpenAtWrite = true;
    f.app.onWriteProfiles = [&] { menuOpenAtWrite = session.mGameOverMenu != nullptr; };
    f.Frames(1);
    session.SetSessionState(SessionMapClosed);
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionGameOver; }));

    EXPECT_EQ(f.app.profileWrites, 1);
    EXPECT_FALSE(menuOpenAtWrite);
    EXPECT_NE(session.mGameOverMenu, nullptr);
    EXPECT_EQ(f.Profile().score, 4321);
    EXPECT_TRUE(session.IsFrozen());
    EXPECT_EQ(session.GetResumeCountdown(), 3);
    // It stays over: no frame unfreezes it.
    f.Frames(5);
    EXPECT_TRUE(session.IsFrozen());
    EXPECT_EQ(f.app.profileWrites, 1);
}

TEST(GameSession, ALevelEndSavesTheNextLevelWithFreshPlatesWhileARestartKeepsThem)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Africa"));
    ASSERT_TRUE(f.PlayToFirstBoard());
    ASSERT_EQ(session.GetLevel().plateKind, 0);  // copper under every cell
    GameBoard& board = *session.GetBoard();
    board.mCellStatus[3] = -2;
    board.mCellStatus[4] = -2;
    board.mPlateBonusGiven[0] = true;

    f.MeetGoalsOfLevel();
    ASSERT_EQ(session.GetLevel().plateKind, -1);
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionNewBoardSettling; }));
    EXPECT_EQ(f.app.profileWrites, 1);
    EXPECT_EQ(f.Profile().levelIndex, 1);
    for (int32_t status : f.Profile().cellStatuses)
        EXPECT_EQ(status, -1);
    EXPECT_FALSE(f.Profile().plateBonusGiven[0]);

    // A restart keeps what was cleared under the cells.
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionPlaying; }));
    board.mCellStatus.fill(2);
    board.mCellStatus[7] = -2;
    board.mPlateBonusGiven[2] = true;
    session.RestartLevel();
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionNewBoardSettling; }));
    EXPECT_EQ(f.Profile().cellStatuses[7], -2);
    EXPECT_EQ(f.Profile().cellStatuses[8], 2);
    EXPECT_TRUE(f.Profile().plateBonusGiven[2]);
}

TEST(GameSession, AContinuedGameStartsWithoutTheSurvivorGame)
{
    SessionFixture f;
    f.StoreSavedGame("Grand Canyon", 1);
    f.StoreUniformBoard("EAGLE");
    f.Profile().survivor = true;
    GameSession& session = f.Open(1, 0);
    EXPECT_FALSE(session.IsSurvivorActive());
    EXPECT_EQ(session.GetHabitat()->name, "Grand Canyon");
    EXPECT_EQ(session.GetHabitatIndex(), f.IndexOf("Grand Canyon"));
    EXPECT_EQ(session.mPanelAlpha, 255);
}

TEST(GameSession, WithTheSurvivorTallyOpenPlayNeitherOpensPagesNorAwardsAndTheTallyEndsTheLevel)
{
    SessionFixture f;
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    ASSERT_TRUE(f.PlayToFirstBoard());
    // What would open a tutorial page (the first Grand Canyon chain is yet to come once the
    // profile stands on level 1) and an award, were the tally not open.
    f.Profile().levelIndex = 1;
    f.app.options.tutorialTips = true;
    session.GetStats().combosCreated = 500;
    session.ShowSurvivorTally();
    ASSERT_NE(session.mSurvivorTally, nullptr);
    f.Frames(5);
    EXPECT_TRUE(f.app.storyPages.empty());
    EXPECT_EQ(session.mNewAwardTransition, nullptr);
    EXPECT_EQ(session.GetSessionState(), SessionPlaying);

    session.OnSurvivorTallyClosed(1);
    EXPECT_EQ(session.GetSessionState(), SessionGoalsMetNextLevel);
    EXPECT_EQ(session.GetLevel().index, 1);

    // Back in play the award is shown, and closing its screen returns to play.
    ASSERT_TRUE(f.RunUntil([&] { return session.GetSessionState() == SessionNewAwardShown; }));
    EXPECT_NE(session.mNewAwardTransition, nullptr);
    EXPECT_TRUE(session.IsFrozen());
    f.Profile().awards[10] = true;  // the awards screen marks it
    session.CloseNewAwardTransition();
    EXPECT_EQ(session.GetSessionState(), SessionPlaying);
    EXPECT_FALSE(session.IsFrozen());
}

// The food web, a help page and an award each freeze play until they close: no state runs
// under them, however many frames pass, and neither regaining the window's focus nor a pause
// opened and closed over them resumes it. The pause has its own checks: it opens over the food
// web (play goes on there), not over a help page or an award.
TEST(GameSession, AScreenThatFreezesPlayHoldsItUntilItCloses)
{
    struct Case {
        const char* what;
        std::function<void(GameSession&)> open;
        std::function<void(SessionFixture&, GameSession&)> close;
        int stateWhileOpen;
        bool pauseOpens;
    };
    const Case cases[] = {
        {"food web", [](GameSession& s) { s.OnFoodWebClicked(); },
         [](SessionFixture&, GameSession& s) { s.CloseFoodWebScreen(); }, SessionPlaying, true},
        {"backpack help page", [](GameSession& s) { s.OnBackpackClicked(); },
         [](SessionFixture& f, GameSession& s) {
             // The page's close, as the story screen does it.
             s.SetSessionState(SessionPlaying);
             s.GetBoard()->SetBoardState(BoardIdle);
             f.app.HideStoryScreens();
             s.Unfreeze();
         },
         SessionPanelsFadeIn, false},
        {"new award",
         [](GameSession& s) {
             s.GetStats().combosCreated = 500;
             s.UpdatePlaying();
         },
         [](SessionFixture& f, GameSession& s) {
             f.Profile().awards[10] = true;  // the awards screen marks it
             s.CloseNewAwardTransition();
         },
         SessionNewAwardShown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionFixture f;
        GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
        ASSERT_TRUE(f.PlayToFirstBoard());
        c.open(session);
        ASSERT_TRUE(session.IsFrozen());
        ASSERT_EQ(session.GetSessionState(), c.stateWhileOpen);
        const int counter = session.GetFrameCounter();
        f.app.physicsStep = 0.125f;
        f.Frames(10);
        session.Unfreeze();  // the window gets its focus back
        f.Frames(10);
        EXPECT_TRUE(session.IsFrozen());
        EXPECT_EQ(session.GetSessionState(), c.stateWhileOpen);
        EXPECT_EQ(session.GetFrameCounter(), counter);
        EXPECT_FLOAT_EQ(f.app.physicsStep, 0.125f);
        EXPECT_EQ(session.mGameOverMenu, nullptr);
        // The pause button, or the window losing its focus.
        session.OnPauseClicked();
        EXPECT_EQ(session.mPauseMenu != nullptr, c.pauseOpens);
        if (session.mPauseMenu != nullptr) {
            EXPECT_TRUE(f.app.widgetManager.HasWidget(session.mPauseMenu));
            session.ClosePauseMenu(false);
            f.Frames(10);
            EXPECT_TRUE(session.IsFrozen());
            EXPECT_EQ(session.GetSessionState(), c.stateWhileOpen);
            EXPECT_EQ(session.GetFrameCounter(), counter);
            EXPECT_FLOAT_EQ(f.app.physicsStep, 0.125f);
        }

        c.close(f, session);
        EXPECT_FALSE(session.IsFrozen());
        EXPECT_FALSE(session.GetBoard()->mDisabled);
        f.Frames(1);
        EXPECT_EQ(session.GetSessionState(), SessionPlaying);
        EXPECT_EQ(session.GetFrameCounter(), counter + 1);
    }
}

// The intro's six grasshopper offsets are the shared generator's next six draws, so every later
// shared draw follows them in sequence.
TEST(GameSession, TheIntroJitterTakesTheNextSixDrawsOfTheSharedGenerator)
{
    SessionFixture f;
    SeedRuntimeRand(1234);
    std::vector<float> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(static_cast<float>(RuntimeRand() % 1000 - 500) / 10.0f);
    const int seventh = RuntimeRand();

    SeedRuntimeRand(1234);
    GameSession& session = f.Open(0, f.IndexOf("Grand Canyon"));
    EXPECT_EQ(session.mJitter, expected);
    EXPECT_EQ(RuntimeRand(), seventh);
}
