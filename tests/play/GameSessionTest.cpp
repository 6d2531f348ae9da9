#include <gtest/gtest.h>

#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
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

    // Its close, as the story screen does it.
    session.CreateControls();
    session.SetSessionState(SessionNewBoard);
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
