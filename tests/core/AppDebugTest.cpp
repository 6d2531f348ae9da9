// The facilities for developers and testers: the overlays and the image dump.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/VideoDevice.h"
#include "platform/VideoSurface.h"

namespace Quor::test {
namespace {

// A real application with a display, on the scripted clock.
class DebugApp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::StartVideo());
        mApp = std::make_unique<QuorAppBase>();
        mApp->mWidth = 320;
        mApp->mHeight = 240;
        mApp->mColorDepth = 32;
        mApp->CreateMainWindow();
        ASSERT_NE(mApp->GetDisplay(), nullptr);
    }
    void TearDown() override { mApp.reset(); }

    ScriptedTime mTime;
    ScriptedClock mClock{mTime};
    const plat::ScopedMessageBoxScript mBoxes;
    std::unique_ptr<QuorAppBase> mApp;
};

TEST_F(DebugApp, TheFrameRateIsMeasuredOverASecondAndRounded) {
    QuorAppBase& app = *mApp;
    app.HandleDebugKey(KEYCODE_F3);
    ASSERT_TRUE(app.mOverlaysOn);
    app.DrawFpsOverlay();  // switching on shows 0 at once
    EXPECT_EQ(app.mFpsOverlayText, "FPS: 0");

    struct Case {
        uint32_t frameMs;
        int framesToMeasure;
        const char* shown;
    };
    const Case kCases[] = {
        {25, 40, "FPS: 40"},
        {400, 3, "FPS: 3"},  // 3 frames in 1.2 s: 2.5 rounds up
        {1500, 1, "FPS: 1"},  // 0.67 rounds up
    };
    for (const Case& c : kCases) {
        const std::string before = app.mFpsOverlayText;
        for (int frame = 1; frame < c.framesToMeasure; frame++) {
            mTime.now += c.frameMs;
            app.DrawFpsOverlay();
            EXPECT_EQ(app.mFpsOverlayText, before) << c.shown << " frame " << frame;
        }
        mTime.now += c.frameMs;
        app.DrawFpsOverlay();
        EXPECT_EQ(app.mFpsOverlayText, c.shown);
    }

    // Shift+F3 turns to the mouse position, redrawn at every frame.
    app.GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = true;
    app.HandleDebugKey(KEYCODE_F3);
    app.GetWidgetManager()->mKeyDown[KEYCODE_SHIFT] = false;
    app.GetWidgetManager()->mLastMouseX = 12;
    app.GetWidgetManager()->mLastMouseY = 345;
    app.RefreshOverlays();
    EXPECT_EQ(app.mFpsOverlayText, "12,345");
}

TEST_F(DebugApp, TheOverlayIsDrawnAtTheScreensBottomRight) {
    QuorAppBase& app = *mApp;
    app.HandleDebugKey(KEYCODE_F3);
    app.mForcePresent = true;
    ASSERT_TRUE(app.RedrawScreen());
    ASSERT_NE(app.GetFpsOverlayImage(), nullptr);
    DDImage& overlay = *app.GetFpsOverlayImage();
    ASSERT_EQ(overlay.GetWidth(), 50);
    const uint32_t* const bits = overlay.GetBits();
    const plat::VideoSurface* const screen = app.GetDisplay()->GetDrawSurface();
    ASSERT_NE(screen, nullptr);
    const int left = 320 - 50 - 10;
    const int top = 240 - overlay.GetHeight() - 10;
    int lit = 0;
    for (int y = 0; y < overlay.GetHeight(); y++) {
        for (int x = 0; x < overlay.GetWidth(); x++) {
            uint32_t shown = 0;
            std::memcpy(&shown, screen->GetPixels() + (top + y) * screen->GetPitch() + (left + x) * 4, 4);
            const uint32_t drawn = bits[y * overlay.GetWidth() + x];
            ASSERT_EQ(shown & 0xFFFFFF, drawn & 0xFFFFFF) << x << "," << y;
            lit += (drawn & 0xFFFFFF) != 0;
        }
    }
    EXPECT_GT(lit, 30);  // the text, white on black
}

TEST_F(DebugApp, TheDemoClockShowsTheTimeLeftOncePerSecondOfPlayback) {
    QuorAppBase& app = *mApp;
    app.mPlayingDemo = true;
    app.mDemoTotalUpdates = 372300;  // 1 h 2 min 3 s of 10 ms updates
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:02:03");
    app.mUpdateCount = 100;
    mTime.now += 999;
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:02:03");
    mTime.now += 1;
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:02:02");
    // At four times the speed, four times a second.
    app.mUpdateMultiplier = 4.0;
    app.mUpdateCount = 400;
    mTime.now += 250;
    app.DrawDemoClockOverlay();
    EXPECT_EQ(app.mDemoClockText, "01:01:59");
}

}  // namespace
}  // namespace Quor::test
