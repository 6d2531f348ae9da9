// The cursor the application shows for each kind: the system's shape, none, or the kind's image
// drawn by the display.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/VideoDevice.h"
#include "platform/VideoWindow.h"
#include "tests/support/ShownPicture.h"

namespace Quor::test {
namespace {

class CursorApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plat::StartVideo());
        mApp.mWidth = 320;
        mApp.mHeight = 240;
        mApp.CreateMainWindow();
        ASSERT_NE(mApp.GetDisplay(), nullptr);
        mApp.mMouseInWindow = true;
        for (auto& image : mImages) {
            image = std::make_unique<DDImage>(mApp.GetDisplay());
            image->CreateBlank(8, 8);
        }
    }

    // The system cursor's kind (-1 hidden) and the image the display draws, after choosing kind.
    std::pair<int, Image*> Show(const int kind)
    {
        mApp.SetCursorKind(kind);
        return {mApp.mSystemCursorKind, mApp.GetDisplay()->GetCursorImage()};
    }

    void TearDown() override
    {
        // The images go before the display, which must not hold one of them as its cursor.
        for (int kind = 0; kind < kCursorKindCount; kind++)
            mApp.SetCursorImage(kind, nullptr);
    }

    const plat::ScopedMessageBoxScript mBoxes;
    QuorAppBase mApp;
    std::unique_ptr<DDImage> mImages[kCursorKindCount];
};

TEST_F(CursorApp, EveryKindWithoutImagesShowsItsSystemCursor)
{
    // 11 and 12 show nothing; a kind outside the table shows the arrow.
    const int kExpected[][2] = {{0, 0}, {1, 1}, {2, 2},   {3, 3},   {4, 4},   {5, 5},  {6, 6},  {7, 7},
                                {8, 8}, {9, 9}, {10, 10}, {11, -1}, {12, -1}, {13, 0}, {-1, 0}, {99, 0}};
    for (const auto& row : kExpected) {
        const auto shown = Show(row[0]);
        EXPECT_EQ(shown.first, row[1]) << "kind " << row[0];
        EXPECT_EQ(shown.second, nullptr) << "kind " << row[0];
        EXPECT_TRUE(mApp.mSystemCursorShown) << "kind " << row[0];
    }
}

TEST_F(CursorApp, ImagesShowWithCustomCursorsOnAndTheCustomKindAlways)
{
    for (int kind = 0; kind < kCursorKindCount; kind++)
        mApp.SetCursorImage(kind, mImages[kind].get());
    for (const bool custom : {false, true}) {
        mApp.UseCustomCursors(custom);
        for (int kind = 0; kind < kCursorKindCount; kind++) {
            const bool drawn = custom || kind == 12;
            const auto shown = Show(kind);
            EXPECT_EQ(shown.second, drawn ? mImages[kind].get() : nullptr) << "kind " << kind << " custom " << custom;
            EXPECT_EQ(shown.first, drawn ? -1 : (kind == 11 ? -1 : kind)) << "kind " << kind << " custom " << custom;
            EXPECT_EQ(mApp.mSystemCursorShown, !drawn) << "kind " << kind << " custom " << custom;
        }
    }
}

TEST_F(CursorApp, PlaybackCrashAndALeavingMouseOverrideTheKind)
{
    mApp.SetCursorImage(1, mImages[1].get());
    // A playback draws the replayed cursor's image; the real mouse, outside here, is the arrow.
    mApp.mPlayingDemo = true;
    EXPECT_EQ(Show(1), std::make_pair(0, static_cast<Image*>(mImages[1].get())));
    mApp.mPlayingDemo = false;

    mApp.UseCustomCursors(true);
    mApp.mMouseInWindow = false;
    EXPECT_EQ(Show(1), std::make_pair(0, static_cast<Image*>(nullptr)));
    mApp.mMouseInWindow = true;
    EXPECT_EQ(Show(1), std::make_pair(-1, static_cast<Image*>(mImages[1].get())));
    mApp.OnCrash();
    EXPECT_EQ(Show(1), std::make_pair(0, static_cast<Image*>(nullptr)));
}

// The cursor thread follows the (replayed) mouse: between frames it draws the cursor at once;
// while frames come it leaves it to the next present, which draws it at the new place.
TEST_F(CursorApp, TheCursorThreadMovesTheCursorAtOnceBetweenFramesAndWithTheNextPresentDuringThem)
{
    DDInterface* const display = mApp.GetDisplay();
    mApp.mPlayingDemo = true;
    mApp.mDrawCount = 1;
    const auto drawnAt = [display](int x, int y) {
        int drawnX = -1;
        int drawnY = -1;
        display->GetDrawnCursorPos(drawnX, drawnY);
        return drawnX == x && drawnY == y;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    mApp.mLastPresentTime = plat::TickCount();
    mApp.StartCursorThread();

    // Frames come every few milliseconds: only a present draws the cursor.
    mApp.mDemoMouseX = 60;
    mApp.mDemoMouseY = 45;
    bool presented = false;
    while (!presented && std::chrono::steady_clock::now() < deadline) {
        mApp.mLastPresentTime = plat::TickCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        ASSERT_FALSE(drawnAt(60, 45)) << "drawn by the cursor thread during frames";
        ASSERT_TRUE(display->Redraw());
        presented = drawnAt(60, 45);
    }
    EXPECT_TRUE(presented) << "a present never drew the cursor where the mouse went";

    // No frame for a second: the cursor thread draws it itself.
    mApp.mLastPresentTime = plat::TickCount() - 1000;
    mApp.mDemoMouseX = 20;
    mApp.mDemoMouseY = 15;
    while (!drawnAt(20, 15) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(drawnAt(20, 15)) << "not drawn between frames";
}

// The game paused (F10 with the debug keys): the loop runs but draws no frame. The cursor thread
// follows the mouse, and the window shows the cursor at its new place at once, with nothing left
// at the old one; in a window and in full screen.
class CursorAppPaused : public CursorApp, public ::testing::WithParamInterface<bool> {};

TEST_P(CursorAppPaused, TheWindowShowsTheMovedCursorAtOnceWhileNoFrameComes)
{
    if (!GetParam()) {
        mApp.mWantWindowed = false;
        mApp.CreateMainWindow();
    }
    ASSERT_EQ(mApp.mIsWindowed, GetParam());
    DDInterface* const display = mApp.GetDisplay();
    ASSERT_TRUE(display->IsReady());
    const int width = display->GetDrawWidth();
    const int height = display->GetDrawHeight();
    display->GetScreenImage()->FillRect(Rect(0, 0, width, height), Color(0, 0, 0), 0);
    ASSERT_TRUE(display->Redraw());

    // An 8 x 8 white cursor: drawn at (x - 4, y - 4) for the mouse at (x, y).
    MemoryImage cursor;
    const std::vector<uint32_t> white(64, 0xFFFFFFFFu);
    cursor.SetBits(white.data(), 8, 8, true);
    ASSERT_TRUE(display->SetCursorImage(&cursor));
    struct Stop {
        QuorAppBase& app;
        ~Stop()
        {
            app.Shutdown();  // joins the cursor thread before the image goes
            app.GetDisplay()->SetCursorImage(nullptr);
        }
    } const stop{mApp};

    mApp.mPlayingDemo = true;  // the mouse the cursor thread follows
    mApp.mDemoMouseX = 200;
    mApp.mDemoMouseY = 150;
    mApp.mDrawCount = 1;
    mApp.mLastPresentTime = plat::TickCount() - 1000;
    mApp.mDebugPause = 2;
    mApp.StartCursorThread();

    plat::WindowPresenter& presenter = *mApp.GetMainWindow()->GetPresenter();
    const auto expected = [&](int x, int y) {
        shown_picture::Picture picture;
        picture.width = width;
        picture.height = height;
        picture.pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
        for (int py = y - 4; py < y + 4; ++py)
            for (int px = x - 4; px < x + 4; ++px)
                picture.pixels[size_t(py) * size_t(width) + size_t(px)] = 0xFFFFFFFFu;
        return picture;
    };
    const struct {
        int x, y;
    } moves[] = {{200, 150}, {60, 40}, {63, 42}};
    for (const auto& move : moves) {
        mApp.mDemoMouseX = move.x;
        mApp.mDemoMouseY = move.y;
        // The mouse is polled every 10 ms: the window must follow within a few loop passes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        shown_picture::Difference difference;
        do {
            mApp.LoopStep();
            difference = shown_picture::Compare(shown_picture::ReadWindow(presenter), expected(move.x, move.y));
        } while (difference.wrong > 0 && std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(difference.wrong, 0) << "cursor at " << move.x << ", " << move.y << ": " << difference.first;
    }

    // A move while the main thread sleeps in the loop (the pause's sleep made long) is shown
    // during that sleep, not after it.
    mApp.mFrameTime = 1000;
    mApp.mLoopState = 1;
    mApp.mDemoMouseX = 150;
    mApp.mDemoMouseY = 100;
    mApp.LoopStep();
    const shown_picture::Difference slept =
        shown_picture::Compare(shown_picture::ReadWindow(presenter), expected(150, 100));
    EXPECT_EQ(slept.wrong, 0) << "cursor moved during a sleep: " << slept.first;
    EXPECT_EQ(mApp.mDrawCount.load(), 1) << "no frame was drawn";
}

INSTANTIATE_TEST_SUITE_P(Modes, CursorAppPaused, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Windowed" : "FullScreen";
});

}  // namespace
}  // namespace Quor::test
