/*
 * Steps an animated widget update by update and checks which frame it shows, when it finishes and
 * what it draws. Sheet builds a recording image with a given number of rows, and Play drives
 * Update and collects the frame after each call. The draw test points a Graphics at a second
 * recording image and reads back the calls that image received. Widgets get raw pointers to their
 * sheets, so each sheet is declared before its widget and outlives it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/shell/AnimatedWidget.h"
#include "game/shell/DegreesToRadians.h"
#include "tests/support/ImageFakes.h"

namespace {

std::unique_ptr<RecordingImage> Sheet(int rows, int celHeight = 10)
{
    // Size and row count are set separately and must agree: Sheet(5, 8) is 20 by 40 with five
    // rows, so one cel is 20 by 8.
    auto image = std::make_unique<RecordingImage>(20, rows * celHeight);
    image->mNumRows = rows;
    return image;
}

// Frames seen after each update.
std::vector<int> Play(AnimatedWidget& w, int updates)
{
    // The frame before the first update is not recorded, so a list that begins with 1 means the
    // first update already stepped from 0.
    std::vector<int> frames;
    for (int i = 0; i < updates; ++i) {
        w.Update();
        frames.push_back(w.mCurrentFrame);
    }
    return frames;
}

}  // namespace

TEST(DegreesToRadians, HalfTurnIsPi)
{
    // EXPECT_FLOAT_EQ accepts a difference of four units in the last place, so rounding in the
    // conversion does not fail the check.
    EXPECT_FLOAT_EQ(DegreesToRadians(180.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(DegreesToRadians(-90.0f), -1.57079633f);
}

TEST(AnimatedWidget, PlayModesStepWrapAndFinish)
{
    struct Case {
        int mode;
        int startFrame;
        std::vector<int> framesPerStep;  // after each frame step (delay 0: one step per update)
        int endState;
    };
    // With three frames the loops wrap (2 to 0 forward, 0 to 2 backward), while the once modes
    // stop on their last frame and report Finished. OnceBackward has to start at 2 to have frames
    // left to play.
    const Case cases[] = {
        {AnimatedWidget::LoopForward, 0, {1, 2, 0, 1}, AnimatedWidget::Stepping},
        {AnimatedWidget::OnceForward, 0, {1, 2, 2, 2}, AnimatedWidget::Finished},
        {AnimatedWidget::LoopBackward, 0, {2, 1, 0, 2}, AnimatedWidget::Stepping},
        {AnimatedWidget::OnceBackward, 2, {1, 0, 0, 0}, AnimatedWidget::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto sheet = Sheet(3);
        AnimatedWidget w;
        w.SetImage(sheet.get());
        w.AddFrameDelays({0, 0, 0});
        w.mPlayMode = c.mode;
        w.mPlayState = AnimatedWidget::Started;
        w.mCurrentFrame = c.startFrame;
        EXPECT_EQ(Play(w, 4), c.framesPerStep);
        EXPECT_EQ(w.mPlayState, c.endState);
    }
}

TEST(AnimatedWidget, FrameStaysOneUpdateLongerThanItsDelayAndHonoursTheLimit)
{
    auto sheet = Sheet(4);
    AnimatedWidget w;
    w.SetImage(sheet.get());
    w.AddFrameDelays({3, 3, 3, 3});
    // A delay of 3 holds a frame for four updates. Frame 0 appears only three times because the
    // fourth update already shows 1, and the sixteenth, 4 x 4, wraps to 0. Mode and state are left
    // alone, so this also relies on a new widget looping forward.
    EXPECT_EQ(Play(w, 16), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0}));

    AnimatedWidget limited;
    limited.SetImage(sheet.get());
    limited.AddFrameDelays({0, 0, 0, 0});
    // The limit cuts the four frames to the first two, so the loop goes from 1 back to 0 and never
    // reaches 2.
    limited.mFrameLimit = 2;
    EXPECT_EQ(Play(limited, 4), (std::vector<int>{1, 0, 1, 0}));
}

TEST(AnimatedWidget, SetUpFromImageTakesDelaysFromTheAnimationOrSixUpdates)
{
    auto plain = Sheet(5, 8);
    AnimatedWidget a;
    a.SetUpFromImage(plain.get());
    // This sheet carries no animation info, so each of its five rows gets the fallback delay of 6.
    EXPECT_EQ(a.mFrameDelays, std::vector<int>(5, 6));
    EXPECT_EQ(a.mPlayMode, AnimatedWidget::OnceForward);
    EXPECT_EQ(a.mPlayState, AnimatedWidget::Started);
    // The widget takes the size of one cel, 20 by 8, not of the whole 20 by 40 sheet.
    EXPECT_EQ(a.GetRect(), Quor::Rect(0, 0, 20, 8));

    struct Case {
        int type;
        int mode;
    };
    // Only the loop type gives a looping mode; ping-pong is played once forward, just like the
    // once type.
    for (const Case c : {Case{Quor::AnimType_Loop, AnimatedWidget::LoopForward},
                         Case{Quor::AnimType_Once, AnimatedWidget::OnceForward},
                         Case{Quor::AnimType_PingPong, AnimatedWidget::OnceForward}}) {
        auto sheet = Sheet(4);
        sheet->mAnimInfo = std::make_unique<Quor::CelAnimInfo>();
        sheet->mAnimInfo->mAnimType = c.type;
        sheet->mAnimInfo->mFrameDelay = 9;
        AnimatedWidget w;
        w.SetUpFromImage(sheet.get());
        EXPECT_EQ(w.mFrameDelays, std::vector<int>(4, 9));
        EXPECT_EQ(w.mPlayMode, c.mode);
    }
}

TEST(AnimatedWidget, FrameOutsideTheDelayListSkipsTheStep)
{
    // Four rows but only two delays: the frame count is two, and a frame set past the list
    // (or a widget rewound without an image, at -1) must not read beyond it.
    auto sheet = Sheet(4);
    AnimatedWidget w;
    w.SetImage(sheet.get());
    w.AddFrameDelays({0, 0});
    EXPECT_EQ(w.GetFrameCount(), 2);
    w.mCurrentFrame = 3;
    // The delays are zero, so a frame inside the list would have moved at the first update. Still
    // being at 3 after three updates means the step was skipped, not merely delayed.
    Play(w, 3);
    EXPECT_EQ(w.mCurrentFrame, 3);

    AnimatedWidget bare;
    bare.AddFrameDelay(0);
    bare.Rewind();
    EXPECT_EQ(bare.mCurrentFrame, -1);
    Play(bare, 3);
    EXPECT_EQ(bare.mCurrentFrame, -1);
    bare.SetImage(nullptr);  // ignored
    EXPECT_EQ(bare.mImage, nullptr);
}

TEST(AnimatedWidget, DrawsTheCurrentCelCentredWithShadowAndAdditivePass)
{
    auto sheet = Sheet(3, 10);
    RecordingImage dest(100, 100);
    Quor::Graphics g(&dest);
    AnimatedWidget w;
    w.SetUpFromImage(sheet.get());
    w.mCurrentFrame = 2;
    w.mShadowOn = true;
    w.mShadowOffsetX = 3.7f;
    w.mShadowOffsetY = -2.2f;
    w.mShadowColor = Quor::Color(1, 2, 3, 100);
    w.mAdditivePass = true;
    w.Draw(&g);
    ASSERT_EQ(dest.mCalls.size(), 3u);
    for (const DrawCall& call : dest.mCalls) {
        EXPECT_EQ(call.op, "BltTransformed");
        // Frame 2 of cels 10 high starts at y = 2 x 10 = 20.
        EXPECT_EQ(call.src, Quor::Rect(0, 20, 20, 10));
    }
    // The offsets lose their fraction toward zero, 3.7 to 3 and -2.2 to -2. The added 10 and 5 are
    // half the cel, because the blit is placed by its centre. The shadow comes first so that the
    // cel covers it, and the additive pass comes last.
    EXPECT_EQ(dest.mCalls[0].x1, 3 + 10);
    EXPECT_EQ(dest.mCalls[0].y1, -2 + 5);
    EXPECT_EQ(dest.mCalls[0].color, Quor::Color(1, 2, 3, 100));
    EXPECT_EQ(dest.mCalls[1].x1, 10);
    EXPECT_EQ(dest.mCalls[1].color, Quor::Color(255, 255, 255, 255));
    EXPECT_EQ(dest.mCalls[1].mode, Quor::DrawModeNormal);
    EXPECT_EQ(dest.mCalls[2].mode, Quor::DrawModeAdditive);
    // Draw must put the draw mode and blending back, or later drawing with the same Graphics would
    // inherit the additive mode.
    EXPECT_EQ(g.mDrawMode, Quor::DrawModeNormal);
    EXPECT_FALSE(g.mLinearBlend);
}
