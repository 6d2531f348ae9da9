// The application's side of a running game: opening and closing it, the pause menu around the
// options, the window's focus and what the exit saves.
#include <gtest/gtest.h>

#include "game/play/GameSession.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/shell/content/HabitatBuilder.h"
#include "tests/game/ContentFakes.h"
#include "tests/game/ScreenFakes.h"
#include "tests/game/TestGameShell.h"
#include "tests/play/BoardTestSupport.h"

namespace {

class CountingShell : public TestGameShell {
public:
    bool WriteProfiles() override
    {
        ++profileWrites;
        return TestGameShell::WriteProfiles();
    }
    int profileWrites = 0;
};

class ShellFixture {
public:
    ShellFixture()
    {
        SeedRuntimeRand(7);
        GameRandomState() = 11;
        BuildHabitatDatabase(HabitatSources{strings, images, shell.GetHabitats()});
        shell.GetProfiles().AddProfile(std::make_unique<PlayerProfile>("tester"));
        shell.GetProfiles().SetCurrentIndex(0);
        shell.GetOptions().tutorialTips = false;
    }
    GameSession* Session() { return shell.GetGameSession(); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            shell.RunFrame(1.0f);
            shell.Flush();
        }
    }
    // Opens a game outside the first habitat and plays to its first settled board.
    void OpenAndPlay()
    {
        shell.OpenGameSession(0, shell.GetHabitats().GetHabitatIndex("Grand Canyon"));
        Frames(1);
        Session()->SetSessionState(SessionMapClosed);
        for (int i = 0; i < 3000 && Session()->GetSessionState() != SessionPlaying; ++i)
            Frames(1);
        ASSERT_EQ(Session()->GetSessionState(), SessionPlaying);
    }

    // The running habitat's last level won, as its last chain leaves the game: every goal met,
    // no level left, the habitat's end counting down to its story page.
    void WinLastLevel()
    {
        GameSession& session = *Session();
        session.mLevel = session.GetHabitat()->levels.back();
        session.mLevel.ClearGoalCounts();
        session.GetHabitat()->MarkLevelDone(session.mLevel.index);
        session.mFrameCounter = 0;
        session.SetSessionState(SessionHabitatGoalsMet);
    }
    // The program ends: what it leaves in the save folder.
    MemorySaveFiles CloseProgram()
    {
        shell.SaveAtExit();
        return shell.saves;
    }
    // A second run on the first one's save files, its profile read back.
    PlayerProfile& ReadSaves(const MemorySaveFiles& files)
    {
        shell.saves = files;
        shell.GetProfiles() = ProfileList();
        EXPECT_TRUE(shell.ReadProfiles());
        shell.GetProfiles().SetCurrentIndex(0);
        return *shell.GetProfiles().GetCurrentProfile();
    }

    BoundScreenResources screenPictures;
    BoundBoardResources boardPictures;
    FakeStrings strings;
    RecordingImages images;
    CountingShell shell;
};

}  // namespace

TEST(GameSessionShell, OpeningAGameAddsItFullScreenAndClosingItCarriesItsScore)
{
    ShellFixture f;
    EXPECT_FALSE(f.shell.IsGameRunning());
    EXPECT_EQ(f.shell.GetSessionPort(), nullptr);
    f.shell.CloseGameSession();  // nothing to close

    f.shell.OpenGameSession(0, f.shell.GetHabitats().GetHabitatIndex("Alaska"));
    GameSession* session = f.Session();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(f.shell.IsGameRunning());
    EXPECT_EQ(f.shell.GetSessionPort(), session);
    EXPECT_TRUE(f.shell.widgetManager.HasWidget(session));
    EXPECT_EQ(session->GetRect().mWidth, 800);
    EXPECT_EQ(session->GetRect().mHeight, 600);
    EXPECT_EQ(f.shell.music.log.front(), "stop all");

    session->AddScore(777);
    f.shell.CloseGameSession();
    EXPECT_FALSE(f.shell.IsGameRunning());
    EXPECT_FALSE(f.shell.widgetManager.HasWidget(session));
    f.shell.Flush();
    EXPECT_EQ(f.shell.GetCarriedScore(), 777);
    EXPECT_EQ(GetSessionHost(), nullptr);
}

TEST(GameSessionShell, SaveAndExitThenShutdownSavesOnceButALaterGameIsSavedAgain)
{
    ShellFixture f;
    f.OpenAndPlay();
    f.Session()->AddScore(500);

    // The pause menu's save and exit.
    f.shell.MarkAlreadySaved();
    f.shell.GetSessionPort()->SaveProgress();
    f.shell.WriteProfiles();
    f.shell.GetSessionPort()->ClosePauseMenu(true);
    EXPECT_FALSE(f.shell.IsGameRunning());
    f.shell.Flush();
    EXPECT_EQ(f.shell.profileWrites, 1);
    f.shell.SaveAtExit();
    EXPECT_EQ(f.shell.profileWrites, 1);

    // A game opened afterwards in the same run is the player's latest: the exit keeps it.
    f.OpenAndPlay();
    f.Session()->AddScore(900);
    f.shell.SaveAtExit();
    EXPECT_EQ(f.shell.profileWrites, 2);
    EXPECT_EQ(f.shell.GetProfiles().GetCurrentProfile()->score, 900);
}

TEST(GameSessionShell, TheOptionsTakeThePauseMenuAsideAndGiveItBack)
{
    ShellFixture f;
    f.OpenAndPlay();
    // Losing the focus pauses as the pause button does.
    f.shell.OnWindowDeactivated();
    PauseMenu* menu = f.Session()->mPauseMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(f.shell.IsPauseMenuOpen());
    // Getting it back does not resume under the open menu.
    f.shell.OnWindowActivated();
    EXPECT_TRUE(f.Session()->IsFrozen());

    f.shell.ShowOptionsMenu();
    EXPECT_FALSE(f.shell.widgetManager.HasWidget(menu));
    f.shell.HideOptionsMenu();
    EXPECT_TRUE(f.shell.widgetManager.HasWidget(menu));
    EXPECT_EQ(f.Session()->mPauseMenu, menu);
}

// A habitat's award and its end reach the file when the ceremony closes or the program ends,
// and Continue in the next run starts the next habitat, not the finished habitat's last level.
TEST(GameSessionShell, AQuitDuringTheAwardCeremonyOrOnTheNextMapContinuesAtTheNextHabitatsStart)
{
    enum Quit { BeforeTheAwardPage, AfterTheAwardPage, OnTheNextMap };
    for (const Quit quit : {BeforeTheAwardPage, AfterTheAwardPage, OnTheNextMap}) {
        SCOPED_TRACE(quit == BeforeTheAwardPage  ? "in the ceremony's dialogue"
                     : quit == AfterTheAwardPage ? "on the ceremony's awards screen"
                                                 : "on the next habitat's map");
        MemorySaveFiles files;
        int writesAtClose = 0;
        int carried = 0;
        {
            ShellFixture f;
            f.OpenAndPlay();  // Grand Canyon, habitat number 2
            PlayerProfile& profile = *f.shell.GetProfiles().GetCurrentProfile();
            // The game as the last level end left it: saved in the habitat's last level.
            f.Session()->SaveProgress();
            f.Session()->AddScore(31000);
            // The mini-game's done button ends the habitat; its report closes the session.
            f.Session()->FinishLevel();
            ASSERT_NE(f.Session()->mLevelCompleteMenu, nullptr);
            f.Session()->mLevelCompleteMenu->OnDone();
            f.Frames(1);
            ReceivingAwardsScreen* ceremony = f.shell.GetReceivingAwardsScreen();
            ASSERT_NE(ceremony, nullptr);
            carried = f.shell.GetCarriedScore();
            EXPECT_GE(carried, 31000);
            if (quit == BeforeTheAwardPage) {
                ceremony->OnContinue();
                ASSERT_FALSE(profile.awards[1]);
            } else {
                for (int i = 0; i < 3; ++i)
                    ceremony->OnContinue();  // to the awards screen, which marks the award
                ASSERT_TRUE(profile.awards[1]);
            }
            if (quit == OnTheNextMap) {
                const int before = f.shell.profileWrites;
                f.shell.HideAwardsScreen();
                ceremony->OnContinue();
                writesAtClose = f.shell.profileWrites - before;
                f.Frames(2);
                ASSERT_NE(f.Session(), nullptr);
                EXPECT_EQ(f.Session()->GetSessionState(), SessionMapShown);
                EXPECT_EQ(f.Session()->GetScore(), carried);
            }
            f.shell.SaveAtExit();
            files = f.shell.saves;
        }

        // The next run.
        ShellFixture next;
        next.shell.saves = files;
        next.shell.GetProfiles() = ProfileList();
        ASSERT_TRUE(next.shell.ReadProfiles());
        next.shell.GetProfiles().SetCurrentIndex(0);
        const PlayerProfile& profile = *next.shell.GetProfiles().GetCurrentProfile();
        EXPECT_TRUE(profile.awards[1]);
        EXPECT_EQ(profile.finishedHabitat, 2);
        EXPECT_EQ(profile.habitatName, "Alaska");
        if (quit == OnTheNextMap) {
            EXPECT_EQ(writesAtClose, 1);  // written as the ceremony closed
        }

        next.shell.OpenGameSession(1, 0);
        GameSession& session = *next.Session();
        EXPECT_TRUE(session.IsContinued());
        EXPECT_EQ(session.GetHabitat()->name, "Alaska");
        EXPECT_EQ(session.GetLevel().index, 0);
        EXPECT_EQ(session.GetScore(), carried);
        EXPECT_EQ(session.GetHabitat()->goalProgress, 0);
        next.Frames(1);
        session.SetSessionState(SessionMapClosed);
        for (int i = 0; i < 3000 && session.GetSessionState() != SessionPlaying; ++i)
            next.Frames(1);
        ASSERT_EQ(session.GetSessionState(), SessionPlaying);
        for (int k = 0; k < BoardGeometry::kCells; ++k)
            EXPECT_NE(session.GetBoard()->TileAtIndex(k), nullptr) << k;  // a fresh, full board
    }
}

// Before the mini-game's result is handed in, the habitat's last level is won but nothing of the
// mini-game is kept: Continue brings back the habitat's end (its story page, then the mini-game)
// from the score and counters the mini-game started with, never the won level to play again.
TEST(GameSessionShell, AQuitBeforeTheMiniGamesResultContinuesAtTheHabitatsEndAsTheMiniGameFoundIt)
{
    enum Quit { OnTheStoryPage, AfterTheMiniGamesBonus };
    for (const Quit quit : {OnTheStoryPage, AfterTheMiniGamesBonus}) {
        SCOPED_TRACE(quit == OnTheStoryPage ? "on the habitat's story page" : "in the mini-game after its bonus");
        MemorySaveFiles files;
        int scoreBefore = 0;
        int wonBefore = 0;
        int lastLevel = -1;
        {
            ShellFixture f;
            f.OpenAndPlay();  // Grand Canyon
            f.Session()->AddScore(31000);
            f.WinLastLevel();
            lastLevel = f.Session()->GetLevel().index;
            f.Frames(150);
            ASSERT_TRUE(f.shell.IsStoryScreenOpen());
            scoreBefore = f.Session()->GetScore();
            wonBefore = f.Session()->GetStats().miniGamesWon;
            if (quit == AfterTheMiniGamesBonus) {
                // The page's continue button: the mini-game starts.
                f.shell.HideStoryScreens();
                f.Session()->SetSessionState(SessionStartMiniGame);
                f.Session()->Unfreeze();
                f.Frames(1);
                ASSERT_NE(f.Session()->mMiniGame, nullptr);
                // Its bonus, paid as a won mini-game pays it, before its done button.
                f.Session()->AddScore(100000);
                f.Session()->GetStats().miniGamesWon += 1;
            }
            files = f.CloseProgram();
        }

        ShellFixture next;
        const PlayerProfile& profile = next.ReadSaves(files);
        EXPECT_EQ(profile.habitatName, "Grand Canyon");
        EXPECT_EQ(profile.score, scoreBefore);
        EXPECT_EQ(profile.stats.miniGamesWon, wonBefore);
        EXPECT_EQ(profile.finishedHabitat, -1);
        EXPECT_FALSE(profile.awards[1]);

        next.shell.OpenGameSession(1, 0);
        GameSession& session = *next.Session();
        EXPECT_EQ(session.GetLevel().index, lastLevel);
        EXPECT_EQ(session.GetScore(), scoreBefore);
        next.Frames(1);
        session.SetSessionState(SessionMapClosed);
        bool played = false;
        for (int i = 0; i < 3000 && !next.shell.IsStoryScreenOpen(); ++i) {
            next.Frames(1);
            played = played || session.GetSessionState() == SessionPlaying;
        }
        EXPECT_FALSE(played);  // no chain on a won level, so no points for it
        ASSERT_TRUE(next.shell.IsStoryScreenOpen());
        EXPECT_EQ(session.GetSessionState(), SessionPanelsFadeIn);  // the habitat's story page
        EXPECT_EQ(session.GetScore(), scoreBefore);
    }
}

// Once the mini-game's done button has handed its score in, the habitat is over: a quit at the
// report saves what the report's done button and the ceremony would, so Continue starts the
// next habitat and neither the mini-game, its bonus nor its win is paid a second time.
TEST(GameSessionShell, AQuitAtTheReportSavesTheFinishedHabitatAsItsDoneButtonWould)
{
    enum Quit { AtTheReport, InTheCeremony };
    for (const Quit quit : {AtTheReport, InTheCeremony}) {
        SCOPED_TRACE(quit == AtTheReport ? "at the report" : "in the ceremony");
        MemorySaveFiles files;
        int expectedScore = 0;
        {
            ShellFixture f;
            f.OpenAndPlay();  // Grand Canyon, habitat number 2
            GameSession& session = *f.Session();
            session.AddScore(31000);
            // The mini-game's hits and its bonus, then its done button.
            session.GetStats().miniGameScore = 700;
            session.GetStats().miniGamesWon += 1;
            session.AddScore(700 + 100000);
            session.FinishLevel();
            ASSERT_NE(session.mLevelCompleteMenu, nullptr);
            expectedScore = session.GetScore() + session.mLevelCompleteMenu->TotalPoints();
            if (quit == InTheCeremony) {
                session.mLevelCompleteMenu->OnDone();
                f.Frames(1);
                ASSERT_NE(f.shell.GetReceivingAwardsScreen(), nullptr);
            }
            files = f.CloseProgram();
        }

        ShellFixture next;
        const PlayerProfile& profile = next.ReadSaves(files);
        EXPECT_EQ(profile.habitatName, "Alaska");
        EXPECT_EQ(profile.score, expectedScore);
        EXPECT_EQ(profile.finishedHabitat, 2);
        EXPECT_TRUE(profile.awards[1]);
        EXPECT_EQ(profile.stats.miniGamesWon, 1);

        next.shell.OpenGameSession(1, 0);
        EXPECT_EQ(next.Session()->GetHabitat()->name, "Alaska");
        EXPECT_EQ(next.Session()->GetLevel().index, 0);
        EXPECT_EQ(next.Session()->GetScore(), expectedScore);
        EXPECT_EQ(next.Session()->GetStats().miniGamesWon, 1);
    }
}
