// The cursor the application shows for each kind: the system's shape, none, or the kind's image
// drawn by the display.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/DDImage.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/VideoDevice.h"
#include "platform/VideoWindow.h"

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

}  // namespace
}  // namespace Quor::test
