/*
 * Tests blits, fills, locks, colour keys, clipping and injected faults on small off-screen
 * surfaces, and the presenting of a primary surface in a real window. Pixels are written through a
 * lock with small computed values and read back with ReadPixel, so a wrong result shows which
 * source pixel was taken. The last test keeps its own copy of the expected picture and compares it
 * with the primary and the window after each present, along with the bytes written, the rows
 * changed and the number of shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/VideoDevice.h"
#include "platform/VideoFaults.h"
#include "platform/VideoSurface.h"
#include "platform/VideoWindow.h"
#include "tests/support/ShownPicture.h"

namespace ve = plat::video_error;
using plat::VideoRect;
using plat::VideoSurface;

namespace {

// Builds the surface directly, without a device or a window, so the blit tests need no display.
// The caller picks the pixel format, which lets one test run in both 16 and 32 bits.
std::shared_ptr<VideoSurface> MakeSurface(int width, int height, const plat::PixelLayout& format)
{
    plat::SurfaceDesc desc;
    desc.caps = plat::kCapsOffscreenPlain | plat::kCapsSystemMemory;
    return std::make_shared<VideoSurface>(desc, format, width, height);
}

// Writes each pixel through a lock, so the pitch is honoured as users of a lock must.
void Paint(VideoSurface& surface, uint32_t (*value)(int x, int y))
{
    // A failed ASSERT here leaves only Paint, not the test that called it, so the test would go on
    // with an unpainted surface.
    plat::SurfaceLock lock;
    ASSERT_EQ(surface.Lock(plat::kLockWait, lock), plat::kVideoOk);
    const int bytes = lock.format.depth / 8;
    for (int y = 0; y < lock.height; ++y)
        for (int x = 0; x < lock.width; ++x) {
            const uint32_t v = value(x, y);
            // Copies the first bytes of v, which on a little-endian machine are its low ones: a
            // 16-bit pixel takes the low half of the value.
            std::memcpy(lock.bits + y * lock.pitch + x * bytes, &v, size_t(bytes));
        }
    ASSERT_EQ(surface.Unlock(), plat::kVideoOk);
}

// Injected faults are set through free functions and not on a surface, so they are cleared before
// and after each test. One that never fired would otherwise hit a call in a later test.
class VideoSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { plat::ClearVideoFaults(); }
    void TearDown() override { plat::ClearVideoFaults(); }
};

}  // namespace

TEST_F(VideoSurfaceTest, BlitOntoOrFromALockedSurfaceFails)
{
    auto a = MakeSurface(4, 4, plat::PixelLayout::Argb32());
    auto b = MakeSurface(4, 4, plat::PixelLayout::Argb32());
    plat::SurfaceLock lock;
    ASSERT_EQ(a->Lock(plat::kLockWait, lock), plat::kVideoOk);
    // With only a locked, the blit is tried with a as target and then as source. The same blit as
    // this one succeeds after the unlock at the end, which shows that the lock alone caused the
    // refusal.
    EXPECT_EQ(a->Blt(nullptr, b.get(), nullptr, plat::kBltWait), ve::DDERR_SURFACEBUSY);
    EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, plat::kBltWait), ve::DDERR_SURFACEBUSY);
    EXPECT_EQ(a->ColorFill(nullptr, 1), ve::DDERR_SURFACEBUSY);
    EXPECT_EQ(a->Unlock(), plat::kVideoOk);
    EXPECT_EQ(a->Unlock(), ve::DDERR_NOTLOCKED);
    EXPECT_EQ(a->Blt(nullptr, b.get(), nullptr, plat::kBltWait), plat::kVideoOk);
}

TEST_F(VideoSurfaceTest, KeyedBlitSkipsKeyPixelsIn16And32Bits)
{
    for (const plat::PixelLayout& format : {plat::PixelLayout::Argb32(), plat::PixelLayout::Rgb565()}) {
        auto source = MakeSurface(3, 1, format);  // odd 16-bit width: pitch is padded
        auto target = MakeSurface(3, 1, format);
        // The middle pixel holds the key value 2 and its neighbours 7. The target is filled with
        // 5, so a 5 left at x = 1 proves the key pixel was skipped and not copied.
        Paint(*source, [](int x, int) { return x == 1 ? 0x2u : 0x7u; });
        ASSERT_EQ(target->ColorFill(nullptr, 0x5), plat::kVideoOk);
        // Must run before SetColorKey: a keyed blit from a source without a key is an error, not a
        // plain copy.
        EXPECT_EQ(target->Blt(nullptr, source.get(), nullptr, plat::kBltKeySrc), ve::DDERR_NOCOLORKEY);
        ASSERT_EQ(source->SetColorKey(2, 2), plat::kVideoOk);
        ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, plat::kBltWait | plat::kBltKeySrc), plat::kVideoOk);
        EXPECT_EQ(target->ReadPixel(0, 0), 7u);
        EXPECT_EQ(target->ReadPixel(1, 0), 5u);
        EXPECT_EQ(target->ReadPixel(2, 0), 7u);
    }
}

TEST_F(VideoSurfaceTest, StretchPicksTheNearestSourcePixel)
{
    auto source = MakeSurface(2, 2, plat::PixelLayout::Argb32());
    Paint(*source, [](int x, int y) { return uint32_t(10 * y + x); });
    auto target = MakeSurface(4, 4, plat::PixelLayout::Argb32());
    ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, plat::kBltWait), plat::kVideoOk);
    // Each source pixel covers a 2 x 2 block. Target (3, 1), for example, comes from source (1, 0)
    // and reads 10 * 0 + 1 = 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target->ReadPixel(x, y), uint32_t(10 * (y / 2) + x / 2));
}

TEST_F(VideoSurfaceTest, BlitOutsideFailsWithoutAClipperAndIsClippedWithOne)
{
    auto source = MakeSurface(4, 4, plat::PixelLayout::Argb32());
    Paint(*source, [](int x, int y) { return uint32_t(10 * y + x + 1); });
    auto target = MakeSurface(4, 4, plat::PixelLayout::Argb32());
    // The numbers are x, y, width and height, so this sticks out two columns on the left and two
    // rows at the bottom of the 4 x 4 target.
    const VideoRect dest{-2, 2, 4, 4};
    const VideoRect from{0, 0, 4, 4};
    EXPECT_EQ(target->Blt(&dest, source.get(), &from, plat::kBltWait), ve::DDERR_INVALIDRECT);
    const VideoRect badSource{2, 2, 4, 4};
    EXPECT_EQ(target->Blt(nullptr, source.get(), &badSource, plat::kBltWait), ve::DDERR_INVALIDRECT);

    std::shared_ptr<plat::VideoClipper> clipper = std::make_shared<plat::VideoClipper>();
    ASSERT_EQ(target->SetClipper(clipper), plat::kVideoOk);
    ASSERT_EQ(target->Blt(&dest, source.get(), &from, plat::kBltWait), plat::kVideoOk);
    // Row 1 lies above the destination and must keep its initial 0. Clipping must also shift the
    // source: target x = 0 is two columns into the destination, so it reads source x = 2, painted
    // 10 * 0 + 2 + 1 = 3.
    EXPECT_EQ(target->ReadPixel(0, 1), 0u);
    EXPECT_EQ(target->ReadPixel(0, 2), 3u);   // source (2, 0)
    EXPECT_EQ(target->ReadPixel(1, 3), 14u);  // source (3, 1)
}

TEST_F(VideoSurfaceTest, OverlappingBlitWithinOneSurface)
{
    auto surface = MakeSurface(4, 1, plat::PixelLayout::Argb32());
    Paint(*surface, [](int x, int) { return uint32_t(x + 1); });
    const VideoRect dest{1, 0, 3, 1};
    const VideoRect from{0, 0, 3, 1};
    ASSERT_EQ(surface->Blt(&dest, surface.get(), &from, plat::kBltWait), plat::kVideoOk);
    // The row 1 2 3 4 must become 1 1 2 3. A plain copy from left to right would read pixels it
    // had just overwritten and give 1 1 1 1.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(surface->ReadPixel(x, 0), uint32_t(x == 0 ? 1 : x));
}

TEST_F(VideoSurfaceTest, InjectedFaultFiresOnceAfterTheSkippedCalls)
{
    auto surface = MakeSurface(2, 2, plat::PixelLayout::Argb32());
    // The last argument lets one Lock through: the first succeeds, the second fails, and the third
    // works again because the fault is used up.
    plat::InjectVideoFault(plat::VideoCall::Lock, ve::DDERR_SURFACELOST, 1);
    plat::SurfaceLock lock;
    EXPECT_EQ(surface->Lock(plat::kLockWait, lock), plat::kVideoOk);
    EXPECT_EQ(surface->Unlock(), plat::kVideoOk);
    EXPECT_EQ(surface->Lock(plat::kLockWait, lock), ve::DDERR_SURFACELOST);
    // A failed Lock must not count as held, or a later blit would find the surface busy.
    EXPECT_EQ(surface->GetLockCount(), 0);
    EXPECT_EQ(surface->Lock(plat::kLockWait, lock), plat::kVideoOk);
    EXPECT_EQ(surface->Unlock(), plat::kVideoOk);
}

TEST_F(VideoSurfaceTest, FlipNeedsAChainAndExclusiveMode)
{
    std::unique_ptr<plat::VideoDevice> device;
    ASSERT_EQ(plat::VideoDevice::Create(device), plat::kVideoOk);
    // No cooperative level has been set on this device, so it has no exclusive mode and the change
    // of display mode is refused.
    EXPECT_EQ(device->SetDisplayMode(640, 480, 32), ve::DDERR_NOEXCLUSIVEMODE);
    auto plain = MakeSurface(2, 2, plat::PixelLayout::Argb32());
    EXPECT_EQ(plain->Flip(plat::kBltWait), ve::DDERR_NOTFLIPPABLE);
    std::shared_ptr<VideoSurface> none;
    EXPECT_EQ(plain->GetAttachedBackBuffer(none), ve::DDERR_NOTFOUND);
}

// The primary skips rows a blit would not change: what it writes, and what the window then
// shows, is compared whole after each change, from whole rows down to one pixel at the end of a
// row and a cursor-sized square moved across the picture.
TEST_F(VideoSurfaceTest, ShownSurfaceWritesOnlyRowsThatDifferAndShowsOnceWhenReleased)
{
    auto window = plat::VideoWindow::Create("surface test", 8, 6);
    ASSERT_NE(window, nullptr);
    std::unique_ptr<plat::VideoDevice> device;
    ASSERT_EQ(plat::VideoDevice::Create(device), plat::kVideoOk);
    ASSERT_EQ(device->SetCooperativeLevel(window.get(), plat::CooperativeLevel::Normal), plat::kVideoOk);
    plat::SurfaceDesc desc;
    desc.caps = plat::kCapsPrimary;
    std::shared_ptr<VideoSurface> primary;
    ASSERT_EQ(device->CreateSurface(desc, primary), plat::kVideoOk);
    ASSERT_EQ(primary->GetWidth(), 8);
    ASSERT_EQ(primary->GetHeight(), 6);
    plat::WindowPresenter& presenter = *window->GetPresenter();

    // What the frame holds, kept beside it: the primary and the window must show exactly this.
    shown_picture::Picture picture;
    picture.width = 8;
    picture.height = 6;
    picture.pixels.assign(48, 0);
    auto frame = MakeSurface(8, 6, primary->GetFormat());
    const auto set = [&](int x, int y, uint32_t rgb) {
        // The picture stores opaque alpha while the frame gets the bare colour, so expectShown
        // sets the alpha bits of the primary's pixels before comparing. The copy assumes four
        // bytes per pixel.
        picture.pixels[size_t(y * 8 + x)] = 0xFF000000u | rgb;
        plat::SurfaceLock lock;
        ASSERT_EQ(frame->Lock(plat::kLockWait, lock), plat::kVideoOk);
        std::memcpy(lock.bits + y * lock.pitch + x * 4, &rgb, 4);
        ASSERT_EQ(frame->Unlock(), plat::kVideoOk);
    };
    const auto expectShown = [&](const char* when) {
        // Mismatches are counted over the whole picture and reported once, instead of one failure
        // for each pixel.
        int wrong = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                wrong += (0xFF000000u | primary->ReadPixel(x, y)) != picture.At(x, y);
        EXPECT_EQ(wrong, 0) << when << ": the primary";
        const shown_picture::Difference difference =
            shown_picture::Compare(shown_picture::ReadWindow(presenter), picture);
        EXPECT_EQ(difference.wrong, 0) << when << ": " << difference.first;
    };
    // A present of the frame, held like a frame's: the bytes written and the rows changed.
    const auto present = [&](const VideoRect* rect, uint64_t bytes, int top, int bottom, const char* when) {
        // Both counters keep running over the whole test, so only their growth during this present
        // is checked.
        const uint64_t before = primary->GetBytesBlitted();
        const uint64_t shows = presenter.GetShownCount();
        // Holding comes before the blit, so the window must not show anything until the release
        // below.
        primary->HoldPresents();
        ASSERT_EQ(primary->Blt(rect, frame.get(), rect, plat::kBltWait), plat::kVideoOk);
        EXPECT_EQ(primary->GetBytesBlitted() - before, bytes) << when;
        int changedTop = 0;
        int changedBottom = 0;
        primary->GetChangedRows(changedTop, changedBottom);
        // The rows form a half-open range from top to bottom. Callers pass 0, 0 when nothing
        // should change, and then any empty range is accepted.
        if (top < bottom) {
            EXPECT_EQ(changedTop, top) << when;
            EXPECT_EQ(changedBottom, bottom) << when;
        } else {
            EXPECT_GE(changedTop, changedBottom) << when << ": nothing changed";
        }
        EXPECT_EQ(presenter.GetShownCount(), shows) << when << ": held";
        EXPECT_EQ(primary->ReleasePresents(), plat::kVideoOk);
        // The release shows the window once if rows changed, and not at all if the blit wrote
        // nothing.
        EXPECT_EQ(presenter.GetShownCount(), shows + (top < bottom ? 1 : 0)) << when;
        primary->GetChangedRows(changedTop, changedBottom);
        EXPECT_GE(changedTop, changedBottom) << when << ": shown rows are taken";
        expectShown(when);
    };

    // The added 0x100000 keeps pixel (0, 0) from being 0, so each pixel of the first frame differs
    // from a black one.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            set(x, y, uint32_t((y << 8) | x | 0x100000u));
    present(nullptr, 8 * 6 * 4, 0, 6, "first frame");

    set(2, 4, 0x800000u);
    set(6, 4, 0x008000u);
    // Two pixels changed, but the count is for the full row of the blit: 8 pixels of 4 bytes, 32
    // in all.
    present(nullptr, 8 * 4, 4, 5, "row 4");
    present(nullptr, 0, 0, 0, "the same frame");
    set(7, 1, 0x0000FFu);
    // A change in the last column catches a row comparison that stops short of the end.
    present(nullptr, 8 * 4, 1, 2, "the last pixel of row 1");
    set(0, 5, 0x00FF00u);
    present(nullptr, 8 * 4, 5, 6, "the first pixel of the last row");

    // A 3 x 2 white cursor over the frame, moved like the software cursor: the old square put
    // back, the new one drawn. Only its rows are written, and only its width of them.
    const VideoRect squares[] = {{1, 1, 3, 2}, {5, 3, 3, 2}, {4, 4, 3, 2}};
    std::vector<uint32_t> under;
    const VideoRect* last = nullptr;
    for (const VideoRect& square : squares) {
        // The old square is put back before the new one is saved. The second and third squares
        // overlap at (5, 4) and (6, 4), where saving first would store white cursor pixels as
        // background. The mask removes the alpha that the picture added.
        if (last) {
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    set(last->x + x, last->y + y, under[size_t(y * 3 + x)] & 0xFFFFFFu);
            present(last, 2 * 3 * 4, last->y, last->y + 2, "the cursor's old square");
        }
        under.clear();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Must be read before set overwrites the same picture pixel with white.
                under.push_back(picture.At(square.x + x, square.y + y));
                set(square.x + x, square.y + y, 0xFFFFFFu);
            }
        present(&square, 2 * 3 * 4, square.y, square.y + 2, "the cursor's new square");
        last = &square;
    }
}
