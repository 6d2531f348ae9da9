/*
 * Checks the main menu: where its buttons sit, what happens when a label is empty and what the
 * options, high score and quit buttons do. The menu runs on fake game services that record
 * requested screens and quit requests. Label texts must be set before Open, since the buttons are
 * made from them there, and a button has to be idle before a press on it takes effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/screens/MainMenu.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "tests/support/ScreenOnFakes.h"

namespace {

struct MainMenuFixture : ScreenOnFakes<MainMenu> {
    void Open()
    {
        app.mainMenu = new MainMenu();
        Show(app.mainMenu, Quor::Rect(0, 0, 800, 600));
    }
};

}  // namespace

TEST_F(MainMenuFixture, LaysOutTheSixButtonColumnWithQuitFacingBack)
{
    app.strings.texts["BTN_OPTIONS"] = "Options";
    Open();
    ASSERT_EQ(menu->mMenuItems.size(), 7u);
    for (size_t r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const MenuItem* item = menu->mMenuItems[r];
        // The column is centred at x = 312 and goes down in steps of 40, from y = 215 to 415 for
        // quit, the one button that faces back.
        EXPECT_EQ(item->GetRect(), Quor::Rect((800 - 176) / 2, 215 + static_cast<int>(r) * 40, 176, 40));
        EXPECT_EQ(item->mFacing < 0.0f, r == 5);
        EXPECT_TRUE(app.widgetManager.HasWidget(item));
        EXPECT_EQ(item->mFadeState, FadingIn);
    }
    EXPECT_EQ(menu->mMenuItems[2]->mLabel, "Options");
    // The seventh item stands outside the column and has a size of its own.
    EXPECT_EQ(menu->mMenuItems[6]->GetRect(), Quor::Rect(28, 309, 130, 30));
}

TEST_F(MainMenuFixture, AnEmptyLabelLeavesNoGapAndKeepsTheActions)
{
    app.strings.texts["BTN_VIEWMYAWARDS"] = "";
    Open();
    ASSERT_EQ(menu->mMenuItems.size(), 6u);
    // Options moves up from position 2 to 1, so it now sits at 255.
    EXPECT_EQ(menu->mMenuItems[1]->mY, 215 + 40);
    menu->mMenuItems[1]->mFadeState = FadeIdle;
    // The action belongs to the button and not to its position, so the press still opens the
    // options.
    menu->mMenuItems[1]->MouseDown(1, 1, 1);  // options, the third action
    EXPECT_EQ(app.screenCalls, std::vector<std::string>{"ShowOptionsMenu"});
}

TEST_F(MainMenuFixture, OptionsHighScoresAndQuitWork)
{
    Open();
    // Freshly opened buttons are still fading in and would ignore the presses below.
    for (MenuItem* item : menu->mMenuItems)
        item->mFadeState = FadeIdle;

    menu->mMenuItems[2]->MouseDown(1, 1, 1);
    EXPECT_EQ(app.screenCalls, std::vector<std::string>{"ShowOptionsMenu"});
    EXPECT_FALSE(menu->mMenuItems[0]->mVisible);
    EXPECT_EQ(menu->mMenuItems[0]->mImage, nullptr);
    // Opening the options hid the buttons and took their images away; this brings them back so
    // that the menu can be used again.
    menu->RestoreButtonImages();

    menu->mMenuItems[4]->mFadeState = FadeIdle;
    menu->mMenuItems[4]->MouseDown(1, 1, 1);
    HighScoresDisplayWidget* scores = menu->GetHighScores();
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(app.widgetManager.HasWidget(scores));
    EXPECT_EQ(scores->GetRect(), Quor::Rect((800 - 415) / 2, (600 - 500) / 2, 415, 500));
    EXPECT_EQ(scores->mFadeState, FadingIn);
    EXPECT_EQ(scores->mAlpha, 0.0f);
    scores->mBackButton->mFadeState = FadeIdle;
    scores->mBackButton->MouseDown(1, 1, 1);
    EXPECT_EQ(menu->GetHighScores(), nullptr);
    // The panel is closed by now, so its pointer serves only as an address to look up and is not
    // followed.
    EXPECT_FALSE(app.widgetManager.HasWidget(scores));
    EXPECT_TRUE(menu->mMenuItems[0]->mVisible);
    // Closing the panel gives the buttons back their click sound as well as their visibility.
    EXPECT_EQ(menu->mMenuItems[0]->mClickSound, 41);
    app.Flush();

    menu->mMenuItems[5]->mFadeState = FadeIdle;
    menu->mMenuItems[5]->MouseDown(1, 1, 1);
    EXPECT_EQ(app.quitRequests, 1);
}
