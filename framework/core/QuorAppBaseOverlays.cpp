// The on-screen overlays of the debug keys: the frame rate or the mouse position, and during a
// playback the time left in the demo, drawn into small images that the redraw puts at the
// screen's bottom right.
#include <algorithm>
#include <cstdio>

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"

namespace Quor {

namespace {

// Text is rendered into small cached images first and copied to the screen in a separate pass.
// RefreshOverlays runs at the start of each redraw and renews an image only when its text is due,
// while DrawOverlaysOnScreen runs only when a frame is about to be presented. New text therefore
// does not cause a present by itself. The frame rate and the mouse position share one image, so
// only one of them shows at a time.
constexpr int kOverlayWidth = 50;
constexpr int kOverlayMargin = 10;

}  // namespace

// The request flag makes the next DrawFpsOverlay show 0 at once, instead of leaving the old rate
// up for another second.
void QuorAppBase::RestartFpsMeasurement()
{
    mFpsStopwatchStart = plat::TickCount();
    mFpsFrames = 0;
    mFpsRate = 0;
    mFpsResetRequested = true;
}

void QuorAppBase::DrawOverlayText(std::unique_ptr<DDImage>& image, const std::string& text)
{
    if (!mOverlayFont)
        mOverlayFont = std::make_unique<SysFont>("Tahoma", 8);
    // The image is made once and reused, so it is filled with black each time to remove the
    // previous text.
    if (!image) {
        image = std::make_unique<DDImage>(mDisplay.get());
        image->CreateBlank(kOverlayWidth, mOverlayFont->GetHeight() + 4);
    }
    Graphics g(image.get());
    g.SetColor(Color::Black);
    g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
    g.SetFont(mOverlayFont.get());
    g.SetColor(Color::White);
    g.DrawString(text, 2, mOverlayFont->GetAscent());
}

void QuorAppBase::DrawFpsOverlay()
{
    // Counts redraw attempts, including those that end up presenting nothing.
    mFpsFrames++;
    const uint32_t elapsed = plat::TickDelta(plat::TickCount(), mFpsStopwatchStart);
    if (elapsed < 1000 && !mFpsResetRequested)
        return;
    mFpsStopwatchStart = plat::TickCount();
    // Adding 0.5 rounds to the nearest whole: 60 frames in 1005 ms show as 60. The test for zero
    // avoids a division by zero.
    mFpsRate = mFpsResetRequested || elapsed == 0 ? 0 : int(mFpsFrames * 1000.0 / elapsed + 0.5);
    mFpsResetRequested = false;
    mFpsFrames = 0;
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %d", mFpsRate);
    mFpsOverlayText = text;
    DrawOverlayText(mFpsOverlayImage, mFpsOverlayText);
}

void QuorAppBase::DrawMousePosOverlay(const int x, const int y)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", x, y);
    mFpsOverlayText = text;
    DrawOverlayText(mFpsOverlayImage, mFpsOverlayText);
}

void QuorAppBase::DrawDemoClockOverlay()
{
    const uint32_t now = plat::TickCount();
    // The clock counts recorded seconds, so at double speed it is redrawn every 500 ms.
    const double period = mUpdateMultiplier > 0.0 ? 1000.0 / mUpdateMultiplier : 1000.0;
    if (mDemoClockOverlayImage && plat::TickDelta(now, mDemoClockDrawnAt) < period)
        return;
    mDemoClockDrawnAt = now;
    // With 10 ms updates, 366500 updates left are 3665 seconds, shown as 01:01:05. Running past
    // the total shows zero.
    const int64_t left = std::max<int64_t>(0, int64_t(mDemoTotalUpdates) - mUpdateCount) * mFrameTime / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(left / 3600), int(left / 60 % 60), int(left % 60));
    mDemoClockText = text;
    DrawOverlayText(mDemoClockOverlayImage, mDemoClockText);
}

void QuorAppBase::RefreshOverlays()
{
    if (!mOverlaysOn || !mDisplay)
        return;
    if (mOverlayKind == 0)
        DrawFpsOverlay();
    else
        DrawMousePosOverlay(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    if (mPlayingDemo)
        DrawDemoClockOverlay();
}

void QuorAppBase::DrawOverlaysOnScreen()
{
    Image* const screen = mDisplay ? mDisplay->GetScreenImage() : nullptr;
    if (!mOverlaysOn || !screen)
        return;
    Graphics g(screen);
    int fpsHeight = 0;
    if (mFpsOverlayImage) {
        fpsHeight = mFpsOverlayImage->GetHeight();
        g.DrawImage(mFpsOverlayImage.get(), mWidth - mFpsOverlayImage->GetWidth() - kOverlayMargin,
                    mHeight - fpsHeight - kOverlayMargin);
    }
    if (mPlayingDemo && mDemoClockOverlayImage) {
        // The clock sits 5 pixels above the other overlay. On a 600 pixel high screen with images
        // 17 high, that one starts at 573 and the clock at 551.
        g.DrawImage(mDemoClockOverlayImage.get(), mWidth - mDemoClockOverlayImage->GetWidth() - kOverlayMargin,
                    mHeight - fpsHeight - mDemoClockOverlayImage->GetHeight() - 15);
    }
}

}  // namespace Quor
