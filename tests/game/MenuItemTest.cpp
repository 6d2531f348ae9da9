/*
 * Checks a single menu button: when a press counts, when it makes a sound, how it fades, how it
 * animates under the mouse and what it draws. Time passes through UpdateSmooth, while MouseEnter
 * and MouseLeave switch the hover state that the sound, the animation and the choice of picture
 * depend on. The fade state links the parts, since a button that is fading ignores presses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/MenuItem.h"
#include "tests/game/FakeGameServices.h"
#include "tests/support/ImageFakes.h"

namespace {

// Stands in for a screen; the button calls Press through a member pointer, so the object has to
// outlive its use by the button.
struct Counter {
    int presses = 0;
    void Press() { ++presses; }
};

}  // namespace

TEST(MenuItem, PressOfAnyButtonActsOnlyWhileIdleWithItsClickSound)
{
    FakeGameServices app;
    Counter screen;
    MenuItem item;
    item.SetAction(&screen, &Counter::Press);
    item.mClickSound = 12;

    // Left, double left, right, middle: every press acts while the item is idle.
    for (const int clickCount : {1, 2, -1, 3})
        item.MouseDown(0, 0, clickCount);
    EXPECT_EQ(screen.presses, 4);
    EXPECT_EQ(app.sounds, std::vector<int>(4, 12));

    // During a fade neither the action nor the click sound may happen, so both counts stay at 4.
    for (const int fade : {FadingIn, FadingOut}) {
        item.mFadeState = fade;
        item.MouseDown(0, 0, 1);
    }
    EXPECT_EQ(screen.presses, 4);
    EXPECT_EQ(app.sounds.size(), 4u);
}

TEST(MenuItem, HoverSoundPlaysOncePerEntry)
{
    FakeGameServices app;
    MenuItem item;
    item.mHoverSound = 5;
    item.UpdateSmooth(1.0f);  // mouse not over: silent
    item.MouseEnter();
    for (int i = 0; i < 3; ++i)
        item.UpdateSmooth(1.0f);
    // Three updates during one stay give one sound. Leaving makes the button ready to sound again,
    // so the second entry adds another.
    EXPECT_EQ(app.sounds, std::vector<int>{5});
    item.MouseLeave();
    item.MouseEnter();
    item.UpdateSmooth(1.0f);
    EXPECT_EQ(app.sounds, (std::vector<int>{5, 5}));
}

TEST(MenuItem, FadeOutEndsHiddenAndDisabled)
{
    MenuItem item;
    item.mFadeState = FadingOut;
    item.mAlpha = 10.0f;
    // The first update leaves the button enabled; the second completes the fade. Alpha has to stop
    // at exactly 0, and only then is the button disabled and hidden.
    item.UpdateSmooth(2.0f);
    EXPECT_FALSE(item.mDisabled);
    item.UpdateSmooth(2.0f);
    EXPECT_EQ(item.mAlpha, 0.0f);
    EXPECT_EQ(item.mFadeState, FadeIdle);
    EXPECT_TRUE(item.mDisabled);
    EXPECT_FALSE(item.mVisible);

    item.mFadeState = FadingIn;
    item.mAlpha = 250.0f;
    // The upper end is limited in the same way: from 250 one update reaches 255 and the fade is
    // over.
    item.UpdateSmooth(2.0f);
    EXPECT_EQ(item.mAlpha, 255.0f);
    EXPECT_EQ(item.mFadeState, FadeIdle);
}

TEST(MenuItem, OverAnimationCountsThresholdsFromEntryAndParksOnTheLastFrame)
{
    MenuItem item;
    item.mOverFrameDelays = {1, 3};
    item.MouseEnter();
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        item.UpdateSmooth(1.0f);
        frames.push_back(item.mOverFrame);
    }
    // Two delays mean two frames: the first update shows frame 0, the second moves on to frame 1,
    // and there the animation stays instead of starting over.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 1, 1}));
    item.MouseLeave();
    // Leaving resets both the frame and the tick counter, so the next entry plays from the
    // beginning.
    EXPECT_EQ(item.mOverFrame, 0);
    EXPECT_EQ(item.mOverTickCounter, 0);

    // Without over delays the frame parks at -1 and stays there, frame after frame.
    MenuItem still;
    still.MouseEnter();
    for (int i = 0; i < 3; ++i)
        still.UpdateSmooth(1.0f);
    EXPECT_EQ(still.mOverFrame, -1);
}

TEST(MenuItem, DrawsNormalOrOverImageMirroredAndTheLabelInItsColours)
{
    RecordingImage normal(40, 20);
    RecordingImage over(40, 20);
    FixedFont font;
    MenuItem item;
    item.SetImage(&normal);
    item.SetOverImage(&over);
    item.mImageX = 3;
    item.mFacing = -1.0f;
    // The fraction is dropped when drawing: 128.4 becomes 128, for the picture and for the label,
    // whose own colours ask for 255.
    item.mAlpha = 128.4f;
    item.mLabelFont = &font;
    item.mLabel = "Go";
    item.mLabelJustify = 0;
    item.SetLabelCenterY(10);
    item.SetTextColor(Quor::Color(66, 36, 0, 255));
    item.SetTextHoverColor(Quor::Color(116, 0, 0, 255));

    RecordingImage dest(100, 100);
    Quor::Graphics g(&dest);
    item.Draw(&g);
    // Nothing but the mouse position changes between the two draws, so it alone accounts for the
    // other picture and the other label colour.
    item.MouseEnter();
    item.Draw(&g);
    ASSERT_EQ(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[0].op, "BltMirror");
    EXPECT_EQ(dest.mCalls[0].source, &normal);
    EXPECT_EQ(dest.mCalls[0].color.mAlpha, 128);
    EXPECT_EQ(dest.mCalls[1].op, "BltMirror");
    EXPECT_EQ(dest.mCalls[1].source, &over);
    EXPECT_EQ(dest.mCalls[1].rect.mX, 3);
    ASSERT_EQ(font.mDrawn.size(), 2u);
    EXPECT_EQ(font.mDrawn[0].text, "Go");
    EXPECT_EQ(font.mDrawn[0].color, Quor::Color(66, 36, 0, 128));
    EXPECT_EQ(font.mDrawn[1].color, Quor::Color(116, 0, 0, 128));
    // "Go" is 20 wide in an image of 40, so it starts at 10; the image offset of 3 is not added to
    // the label.
    EXPECT_EQ(font.mDrawn[0].x, (40 - 20) / 2);  // centred in the image's width
}
