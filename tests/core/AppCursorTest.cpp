// The cursor the application shows for each kind: the system's shape, none, or the kind's image
// drawn by the display.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/DDImage.h"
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

}  // namespace
}  // namespace Quor::test
