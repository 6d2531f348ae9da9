/*
 * Presses the done button of the game over screen and steps its darkening, checking scores,
 * profile, call order and drawing. The fixture opens a main menu first and the game over menu
 * after it, because the high score table that Done may open is reached through the main menu.
 * WriteWatchingSession notes the write counter at the moment of closing, which turns a question of
 * order into a number. The last test runs the same press through the application shell and reads
 * the result back from the saved bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/screens/GameOverMenu.h"
#include "game/screens/MainMenu.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/save/HighScoreLists.h"
#include "tests/game/TestGameShell.h"
#include "tests/screens/InLevelScreenFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Fills the eight letter slots in reading order, so images[i] is the letter expected at place i of
// the drawing. The two E's have slots of their own. The destructor empties the slots before the
// pictures go.
struct Letters {
    Letters()
    {
        Quor::Image** slots[8] = {&IMAGE_GAME_LETTER_G,  &IMAGE_GAME_LETTER_A, &IMAGE_GAME_LETTER_M,
                                  &IMAGE_GAME_LETTER_E1, &IMAGE_GAME_LETTER_O, &IMAGE_GAME_LETTER_V,
                                  &IMAGE_GAME_LETTER_E2, &IMAGE_GAME_LETTER_R};
        for (int i = 0; i < 8; ++i)
            *slots[i] = &images[i];
    }
    ~Letters()
    {
        IMAGE_GAME_LETTER_G = IMAGE_GAME_LETTER_A = IMAGE_GAME_LETTER_M = IMAGE_GAME_LETTER_E1 = nullptr;
        IMAGE_GAME_LETTER_O = IMAGE_GAME_LETTER_V = IMAGE_GAME_LETTER_E2 = IMAGE_GAME_LETTER_R = nullptr;
    }
    // The expected positions come from this size: 50 is the step from letter to letter, and half
    // of 61, rounded down to 30, is the shift that centres a letter vertically.
    RecordingImage images[8] = {{50, 61}, {50, 61}, {50, 61}, {50, 61}, {50, 61}, {50, 61}, {50, 61}, {50, 61}};
};

struct GameOverMenuTest : InLevelScreenFixture {
    Letters letters;
    MainMenu* mainMenu = nullptr;
    GameOverMenu* menu = nullptr;

    GameOverMenuTest()
    {
        mainMenu = new MainMenu();
        mainMenu->Resize(0, 0, 800, 600);
        // The application must know the main menu before Done is pressed, since the tests look for
        // the score table there.
        app.mainMenu = mainMenu;
        Open(mainMenu);
        app.highScores.GetList().SetDefaults();  // scores 550 down to 100
        menu = new GameOverMenu();
        menu->Resize(0, 0, 800, 600);
        Open(menu);
    }
    // Runs before the base fixture is torn down, so the application no longer points at the main
    // menu by then.
    ~GameOverMenuTest() override { app.mainMenu = nullptr; }

    // The calls of the application that end the game, in order.
    Calls EndingCalls() const
    {
        // Other screen calls are left out, so a test can compare the order of these two without
        // listing everything else.
        Calls out;
        for (const std::string& call : app.screenCalls)
            if (call == "CloseGameSession" || call == "ReturnToMainMenu")
                out.push_back(call);
        return out;
    }
};

// The session's log, with what had been written when it was told to close the game over.
struct WriteWatchingSession : FakeSessionPort {
    FakeGameServices* app = nullptr;
    // -1 means the session was never told to close, which keeps that apart from "closed before any
    // write", which is 0.
    int profileWritesWhenClosed = -1;
    void CloseGameOverMenu() override
    {
        // Taken before the call is passed on to the base class, which logs it.
        profileWritesWhenClosed = app->profileWrites;
        FakeSessionPort::CloseGameOverMenu();
    }
};

}  // namespace

TEST_F(GameOverMenuTest, DoneEntersAWinningScoreAndShowsItsRow)
{
    struct Case {
        int score;
        int row;  // -1: beats no row
    };
    // The defaults run from 550 to 100: 600 beats the top row, 101 only the last, and 100 merely
    // equals the last and so enters nowhere.
    for (const Case c : {Case{600, 0}, Case{101, 9}, Case{100, -1}}) {
        SCOPED_TRACE(c.score);
        // The previous case may have pushed a row into the list, which would shift the row
        // expected here.
        app.highScores.GetList().SetDefaults();
        // A copy, because pressing Done may change the list itself.
        const std::vector<HighScoreEntry> before = app.highScores.GetList().rows;
        // A table left open by the previous case would make the check for no table fail in the
        // case that beats no row.
        mainMenu->CloseHighScores();
        app.Flush();
        profile->score = c.score;
        profile->finishedHabitat = 4;
        // Done ends the game, so the session and, if it has left the tree, the menu are put back
        // before each press. The same menu object serves all three cases.
        app.sessionPort = &session;
        if (!InTree(menu))
            app.widgetManager.AddWidget(menu);

        Press(menu->mDoneButton);

        const auto& rows = app.highScores.GetList().rows;
        HighScoresDisplayWidget* table = mainMenu->GetHighScores();
        if (c.row < 0) {
            EXPECT_EQ(table, nullptr);
            for (size_t r = 0; r < rows.size(); ++r)
                EXPECT_EQ(rows[r].score, before[r].score);
        } else {
            EXPECT_EQ(rows[c.row].name, "Robin");
            EXPECT_EQ(rows[c.row].score, c.score);
            // The row also carries the finished habitat from the profile.
            EXPECT_EQ(rows[c.row].value, 4);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->mHighlightedRow, c.row);
        }
    }
}

TEST_F(GameOverMenuTest, DoneResetsTheAdventureClosesTheGameAndThenWritesBothFiles)
{
    WriteWatchingSession watched;
    watched.app = &app;
    app.sessionPort = &watched;
    profile->score = 50;  // no row
    profile->finishedHabitat = 3;
    profile->adventuresStarted = 2;
    profile->stats.websBurnt = 7;
    profile->awards[0] = true;

    Press(menu->mDoneButton);

    EXPECT_EQ(profile->score, 0);
    // Back to -1, the value for no finished habitat; 0 would not be a reset.
    EXPECT_EQ(profile->finishedHabitat, -1);
    EXPECT_EQ(profile->adventuresStarted, 0);  // nothing left to continue
    EXPECT_EQ(profile->stats.websBurnt, 7);    // the totals and awards stay
    EXPECT_TRUE(profile->awards[0]);
    EXPECT_EQ(watched.calls, Calls{"CloseGameOverMenu"});
    // No profile write had happened at closing, yet one is counted at the end, so the write comes
    // after the close.
    EXPECT_EQ(watched.profileWritesWhenClosed, 0);
    EXPECT_EQ(EndingCalls(), (Calls{"CloseGameSession", "ReturnToMainMenu"}));
    EXPECT_EQ(app.profileWrites, 1);
    // The score list is written even though 50 points entered no row.
    EXPECT_EQ(app.highScoreWrites, 1);
}

// Even letters come down from 100 and odd ones up from 500, one pixel per tick, both less the 30
// for half a letter. At tick 200 they meet at 270. The tick stops at 201, so after 500 frames they
// stand one pixel past each other, at 271 and 269.
TEST_F(GameOverMenuTest, DarkensByTheTickAndBringsTheLettersTogether)
{
    EXPECT_EQ(menu->mDoneButton->GetRect(), Quor::Rect((800 - 176) / 2, 540, 176, 40));
    EXPECT_EQ(menu->mDoneButton->mOverlayPriority, 110);
    struct Case {
        int frames;
        int tick;
        int letterAlpha;
        int oddY, evenY;
    };
    // 61 pixels high: half is 30.
    const Case cases[] = {
        {100, 100, 127, 500 - 100 - 30, 100 + 100 - 30},
        {200, 200, 255, 300 - 30, 300 - 30},
        {500, 201, 255, 299 - 30, 301 - 30},
    };
    // Carried from case to case: the frame numbers are totals since the menu opened, so the second
    // case adds 100 frames and the third 300.
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        for (; run < c.frames; ++run)
            menu->UpdateSmooth(run % 2 ? 2.0f : 0.5f);  // one tick per drawn frame, whatever its length
        EXPECT_EQ(menu->mTick, c.tick);
        RecordingImage dest(800, 600);
        Quor::Graphics g(&dest);
        menu->DrawOverlay(&g);
        // One fill for the darkness and then eight letters, which lets the loop below address
        // letter i as call 1 + i.
        ASSERT_EQ(dest.mCalls.size(), 9u);
        EXPECT_EQ(dest.mCalls[0].op, "FillRect");
        // The tick itself is the alpha, so the screen never gets darker than 201 of 255.
        EXPECT_EQ(dest.mCalls[0].color, Quor::Color(0, 0, 0, c.tick));
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const DrawCall& letter = dest.mCalls[1 + i];
            EXPECT_EQ(letter.source, &letters.images[i]);
            EXPECT_EQ(letter.color.mAlpha, c.letterAlpha);
            // Four 50-pixel letters end at 360; the second word starts at 400.
            EXPECT_EQ(letter.x1, 160 + 50 * i + (i >= 4 ? 40 : 0));
            EXPECT_EQ(letter.y1, i % 2 ? c.oddY : c.evenY);
        }
    }
}

// Through the real application: the dead game and the entered score are on disk at once, so a
// run that ends without a clean exit neither offers the game again nor enters the score twice.
TEST(GameOverMenuOnDisk, DoneLeavesTheResetProfileAndTheNewScoreInTheSaveFolder)
{
    // Declared before the shell and therefore destroyed after it, so the resources stay bound
    // while the shell shuts down.
    BoundScreenResources bound;
    TestGameShell shell;
    shell.GetHighScores().GetList().SetDefaults();
    auto player = std::make_unique<PlayerProfile>("Robin");
    player->score = 9000;
    // Marks a game that could be continued; the profile read back must have 0 here.
    player->adventuresStarted = 1;
    shell.GetProfiles().AddProfile(std::move(player));
    shell.GetProfiles().SetCurrentIndex(0);
    auto* menu = new GameOverMenu();
    menu->Resize(0, 0, 800, 600);
    shell.widgetManager.AddWidget(menu);

    InLevelScreenFixture::Press(menu->mDoneButton);

    // Both checks read into fresh objects, so they see what was saved and not what the shell still
    // holds in memory.
    HighScoreList stored;
    ASSERT_TRUE(stored.FromBytes(shell.saves.files["save/scoreslists.dat"]));
    EXPECT_EQ(stored.rows[0].name, "Robin");
    // 9000 is above the default best of 550, so the score lands in row 0.
    EXPECT_EQ(stored.rows[0].score, 9000);
    ProfileList reread;
    ASSERT_EQ(reread.ReadProfiles(shell.saves, shell.SaveFolder(), shell.GetHabitats()), SaveFileState::Loaded);
    ASSERT_NE(reread.GetCurrentProfile(), nullptr);
    EXPECT_EQ(reread.GetCurrentProfile()->adventuresStarted, 0);
    EXPECT_EQ(reread.GetCurrentProfile()->score, 0);

    shell.widgetManager.RemoveWidget(menu);
    shell.DeferDelete(menu);
}
