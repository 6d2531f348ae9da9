/*
 * Shows an options menu over a fake application and checks what its sliders, checkboxes and
 * buttons change there. Each test sets the values it needs on app, calls Open, and then works the
 * controls either by mouse presses or by calling the menu's handlers directly. The controls take
 * their state when they are built, so app values must be in place before Open. Results are read
 * back from app.options and from the sounds, volumes, mute count and screen calls that the fake
 * records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/shell/OptionsMenu.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/support/ScreenOnFakes.h"

namespace {

struct OptionsFixture : ScreenOnFakes<OptionsMenu> {
    // Centres the 415 by 500 menu on an 800 by 600 screen: x is 385 / 2 = 192 after integer
    // division and y is 50, the 50 that the position checks add.
    void Open() { Show(new OptionsMenu(), Quor::Rect((800 - 415) / 2, (600 - 500) / 2, 415, 500)); }
    // A press alone toggles a box, so no release follows; (5, 5) is relative to the box and lies
    // inside its 24 by 24 area.
    static void Click(CustomOptionsCheckbox* box) { box->MouseDown(5, 5, 1); }
};

}  // namespace

TEST_F(OptionsFixture, ControlsShowTheOptionsAndWriteThemBack)
{
    GameOptions& o = app.options;
    o.musicVolume = 0.25;
    o.soundVolume = 0.75;
    o.animalNames = false;
    o.hint = true;
    o.scanLines = true;
    o.tutorialTips = false;
    o.muteOnPause = true;
    Open();
    EXPECT_DOUBLE_EQ(menu->mMusicSlider->mVal, 0.25);
    EXPECT_DOUBLE_EQ(menu->mSoundSlider->mVal, 0.75);
    // The slider is 240 wide and centred in the menu: 175 / 2 = 87, so it starts at 192 + 87 =
    // 279.
    EXPECT_EQ(menu->mMusicSlider->mX, menu->mX + (415 - 240) / 2);
    EXPECT_EQ(menu->mSoundSlider->mY, 50 + 190);
    EXPECT_EQ(menu->mDoneButton->mY, 50 + 500 - 70);
    EXPECT_EQ(menu->mCreditsButton->mLabel, "error::not found BTN_CREDITS");

    struct Case {
        CustomOptionsCheckbox* box;
        // A pointer to member lets one loop compare each box with its own option, so a box wired
        // to the wrong option fails.
        bool GameOptions::*field;
        int x, y;
    };
    const Case cases[] = {
        {menu->mAnimalNamesBox, &GameOptions::animalNames, 220, 260},
        {menu->mHintBox, &GameOptions::hint, 40, 300},
        {menu->mScanLinesBox, &GameOptions::scanLines, 220, 300},
        {menu->mTutorialTipsBox, &GameOptions::tutorialTips, 40, 340},
        {menu->mMuteOnPauseBox, &GameOptions::muteOnPause, 220, 340},
    };
    for (const Case& c : cases) {
        const bool before = o.*c.field;
        EXPECT_EQ(c.box->mChecked, before);
        EXPECT_EQ(c.box->GetRect(), Quor::Rect(menu->mX + c.x, menu->mY + c.y, 24, 24));
        Click(c.box);
        EXPECT_EQ(o.*c.field, !before);
    }
    // Two of the clicks turn an option on and three turn one off; each plays sound 43 once.
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), 43), 5);

    // Moving the slider must update both the stored option and the volume in use.
    menu->OnSliderMoved(OptionsMenu::MusicSliderId, 0.6);
    EXPECT_DOUBLE_EQ(o.musicVolume, 0.6);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.6);

    // Leaving and entering the tree builds the controls again from the current values.
    app.widgetManager.RemoveWidget(menu);
    EXPECT_EQ(menu->mHintBox, nullptr);
    app.Flush();
    app.widgetManager.AddWidget(menu);
    // Hint started on and was clicked once, animal names started off; the rebuilt controls show
    // these new values, not those from the first Open.
    EXPECT_FALSE(menu->mHintBox->mChecked);
    EXPECT_TRUE(menu->mAnimalNamesBox->mChecked);
    EXPECT_DOUBLE_EQ(menu->mMusicSlider->mVal, 0.6);
}

TEST_F(OptionsFixture, TestSoundPlaysOnlyWhenTheThumbIsReleased)
{
    Open();
    // The drag flag is set by hand because no press on the slider precedes the moves; MouseUp then
    // ends the drag and plays the sound.
    menu->mSoundSlider->mDragging = true;
    menu->OnSliderMoved(OptionsMenu::SoundSliderId, 0.3);
    menu->OnSliderMoved(OptionsMenu::SoundSliderId, 0.4);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.4);
    EXPECT_DOUBLE_EQ(app.options.soundVolume, 0.4);
    EXPECT_TRUE(app.sounds.empty());
    menu->mSoundSlider->MouseUp(10, 10);
    EXPECT_EQ(app.sounds, std::vector<int>{41});
}

TEST_F(OptionsFixture, TutorialTipsOnForgetsTheSeenPagesOffKeepsThem)
{
    auto profile = std::make_unique<PlayerProfile>("Ann");
    profile->MarkTutorialSeen(3);
    app.profiles.AddProfile(std::move(profile));
    app.profiles.SetCurrentIndex(0);
    app.options.tutorialTips = true;
    Open();

    // The option was on before Open, so the first click turns it off and only the second one
    // reaches the clearing of seen pages.
    Click(menu->mTutorialTipsBox);  // off
    EXPECT_FALSE(app.options.tutorialTips);
    EXPECT_TRUE(app.profiles.GetCurrentProfile()->tutorialSeen[3]);
    Click(menu->mTutorialTipsBox);  // on
    EXPECT_TRUE(app.options.tutorialTips);
    EXPECT_FALSE(app.profiles.GetCurrentProfile()->tutorialSeen[3]);
}

TEST_F(OptionsFixture, MuteOnPauseFollowsThePauseMenuOfARunningGame)
{
    struct Case {
        bool gameRunning, pauseOpen, checked;
        // Starting from 1 makes a step in either direction visible: ticking with the pause menu
        // open gives 2, unticking in a running game gives 0.
        int muteCountAfter;  // from 1
    };
    const Case cases[] = {
        {false, false, false, 1}, {false, false, true, 1}, {true, false, false, 0},
        {true, false, true, 1},   {true, true, true, 2},   {true, true, false, 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameRunning << c.pauseOpen << c.checked);
        app.gameRunning = c.gameRunning;
        app.pauseMenuOpen = c.pauseOpen;
        // Set again for each row, since the same menu and app serve them all and the count would
        // otherwise carry over.
        app.muteCount = 1;
        menu->OnCheckboxToggled(OptionsMenu::MuteOnPauseId, c.checked);
        EXPECT_EQ(app.options.muteOnPause, c.checked);
        EXPECT_EQ(app.muteCount, c.muteCountAfter);
    }
}

TEST_F(OptionsFixture, ScreenModeChangesOnDoneAndACreditsRoundTripResetsTheBox)
{
    app.windowed = true;
    Open();
    EXPECT_FALSE(menu->mFullScreenBox->mChecked);
    // The click only changes the box; the screen mode waits for OnDone.
    Click(menu->mFullScreenBox);
    EXPECT_EQ(app.screenModeChanges, 0);

    menu->OnCredits();
    EXPECT_FALSE(app.widgetManager.HasWidget(menu));
    EXPECT_EQ(menu->mFullScreenBox, nullptr);
    app.Flush();
    menu->ReturnFromCredits();
    EXPECT_TRUE(app.widgetManager.HasWidget(menu));
    // The box is rebuilt from app.windowed, which is still true, so the tick made before the
    // credits is lost and OnDone finds nothing to change.
    EXPECT_FALSE(menu->mFullScreenBox->mChecked);
    menu->OnDone();
    EXPECT_EQ(app.screenModeChanges, 0);
    EXPECT_EQ(app.screenCalls, (std::vector<std::string>{"ShowCreditsMenu", "HideCreditsMenu", "HideOptionsMenu"}));

    Click(menu->mFullScreenBox);
    menu->OnDone();
    EXPECT_EQ(app.screenModeChanges, 1);
    EXPECT_FALSE(app.windowed);
}

TEST_F(OptionsFixture, CheckBoxHitTestBoundsYByTheWidth)
{
    Open();
    CustomOptionsCheckbox* box = menu->mHintBox;
    box->Resize(box->mX, box->mY, 24, 40);  // taller than wide
    const bool before = box->mChecked;
    // (12, 30) is within the height of 40 but beyond the width of 24, and (25, 5) is one past the
    // right edge; both are ignored without a sound.
    box->MouseDown(12, 30, 1);
    box->MouseDown(25, 5, 1);
    EXPECT_EQ(box->mChecked, before);
    EXPECT_TRUE(app.sounds.empty());
    box->MouseDown(24, 24, -1);  // any button, edges included
    EXPECT_NE(box->mChecked, before);
}
