/*
 * Presses the buttons of a real PauseMenu against fake services and compares what those fakes
 * logged. Calls are logged as text, such as "ClosePauseMenu 1", so matching a whole list checks
 * the order and also that nothing extra was called. A test runs OpenMenu before it touches a
 * button, after setting up any state the menu should find on opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/screens/PauseMenu.h"
#include "tests/screens/InLevelScreenFixture.h"

namespace {

using Calls = std::vector<std::string>;

struct PauseMenuTest : InLevelScreenFixture {
    PauseMenu* menu = nullptr;

    void OpenMenu()
    {
        menu = new PauseMenu();
        Open(menu);
    }
    // Looks the button up anew each time, because the menu replaces its items when it leaves and
    // re-enters the tree. A missing index throws instead of reading past the end.
    MenuItem* Button(size_t i) { return menu->mMenuItems.at(i); }
};

// The session's log, with the number of profile writes at the moment the pause menu closed.
struct SaveWatchingSession : FakeSessionPort {
    FakeGameServices* app = nullptr;
    // -1 means the menu was never closed, which 0, closed before any write, would not show.
    int writesWhenClosed = -1;
    void ClosePauseMenu(bool quit) override
    {
        writesWhenClosed = app->profileWrites;
        FakeSessionPort::ClosePauseMenu(quit);
    }
};

}  // namespace

TEST_F(PauseMenuTest, BuildsFourButtonsInTheirRowsAboveThePanel)
{
    app.strings.texts["BTN_SAVEEXIT"] = "Save and exit";
    OpenMenu();
    ASSERT_EQ(menu->mMenuItems.size(), 4u);
    // In creation order, not top to bottom: restart (150) sits above options (205).
    const int rows[4] = {95, 205, 150, 260};  // resume, options, restart, save and exit
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Centred with whole-number division: (415 - 176) / 2 is 119, so x is 311, and resume
        // lands at y 145.
        EXPECT_EQ(Button(i)->GetRect(), Quor::Rect(192 + (415 - 176) / 2, 50 + rows[i], 176, 40));
        EXPECT_EQ(Button(i)->mOverlayPriority, 51);
        EXPECT_TRUE(InTree(Button(i)));
    }
    EXPECT_EQ(Button(3)->mLabel, "Save and exit");
}

TEST_F(PauseMenuTest, SaveAndExitWritesTheProfilesBeforeTheSessionCloses)
{
    SaveWatchingSession watched;
    watched.app = &app;
    app.sessionPort = &watched;
    OpenMenu();
    Press(Button(3));
    EXPECT_TRUE(app.alreadySaved);
    EXPECT_EQ(watched.calls, (Calls{"SaveProgress", "ClosePauseMenu 1"}));
    // One write at the close and still one afterwards: the save came first and was not repeated.
    EXPECT_EQ(watched.writesWhenClosed, 1);
    EXPECT_EQ(app.profileWrites, 1);
}

TEST_F(PauseMenuTest, RestartClosesAnOpenFoodWebFirstThenTheMenuThenRestarts)
{
    struct Case {
        bool foodWebOpen;
        Calls calls;
    };
    const Case cases[] = {
        {true, {"CloseFoodWebScreen", "ClosePauseMenu 0", "RestartLevel"}},
        {false, {"ClosePauseMenu 0", "RestartLevel"}},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foodWebOpen);
        // Both cases press the same menu, so the first one's calls must go.
        session.calls.clear();
        session.foodWebOpen = c.foodWebOpen;
        Press(Button(2));
        EXPECT_EQ(session.calls, c.calls);
    }
}

TEST_F(PauseMenuTest, ResumeOverTheFoodWebLeavesItOpen)
{
    session.foodWebOpen = true;
    OpenMenu();
    Press(Button(0));
    EXPECT_EQ(session.calls, Calls{"ClosePauseMenu 0"});
    EXPECT_TRUE(session.foodWebOpen);
}

TEST_F(PauseMenuTest, OptionsAndBackBringFreshButtons)
{
    OpenMenu();
    Press(Button(1));
    EXPECT_EQ(app.screenCalls, Calls{"ShowOptionsMenu"});

    // The options panel takes the menu out of the tree while it is open.
    const std::vector<MenuItem*> before = menu->mMenuItems;
    // Removal empties mMenuItems, hence the copy taken beforehand.
    app.widgetManager.RemoveWidget(menu);
    EXPECT_TRUE(menu->mMenuItems.empty());
    for (MenuItem* item : before)
        EXPECT_FALSE(InTree(item));
    app.Flush();

    app.widgetManager.AddWidget(menu);
    ASSERT_EQ(menu->mMenuItems.size(), 4u);
    for (MenuItem* item : menu->mMenuItems)
        EXPECT_TRUE(InTree(item));
    Press(Button(0));
    EXPECT_EQ(session.calls, Calls{"ClosePauseMenu 0"});
}

TEST_F(PauseMenuTest, DarkensTheScreenAndDrawsThePanel)
{
    OpenMenu();
    RecordingImage dest(800, 600);
    Quor::Graphics g(&dest);
    g.Translate(menu->mX, menu->mY);
    menu->DrawOverlay(&g);
    // Stops here if the entries indexed below do not exist. The fill must precede the panel, or it
    // would darken the panel too.
    ASSERT_GE(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[0].op, "FillRect");
    EXPECT_EQ(dest.mCalls[0].rect, Quor::Rect(0, 0, 800, 600));
    EXPECT_EQ(dest.mCalls[0].color, Quor::Color(0, 0, 0, 75));
    EXPECT_EQ(dest.mCalls[1].source, &bound.panel);
}
