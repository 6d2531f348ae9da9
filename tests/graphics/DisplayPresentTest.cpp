/*
 * Draws frames through the display into a window and checks them pixel by pixel at the stages a
 * frame passes: the draw surface, the primary surface and the picture the window ends up showing.
 * A typical test calls Init, fills the image from GetScreenImage, calls Redraw and then reads the
 * result back. The cursor tests add a layer that belongs on the primary and the window but must
 * stay out of the draw surface. Where the amount of work matters, running counters of bytes copied
 * and pictures shown are read before and after a step, and the differences are compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "tests/graphics/DisplayFixture.h"
#include "tests/support/ShownPicture.h"

using namespace Quor;

namespace {

// Distinct, opaque colours per 8 x 8 block, so any misplaced pixel shows.
uint32_t Pattern(int x, int y)
{
    // Red steps by 40 per block across and green by 40 per block down. Past 255 a channel wraps:
    // column 9 gives 360, which leaves 0x68 in red, and its spilled bit falls into the alpha that
    // is already full. The ten column values stay different, so the colours still tell blocks
    // apart.
    return 0xFF000000u | uint32_t((x / 8) * 40) << 16 | uint32_t((y / 8) * 40) << 8 | 0x30;
}

// What a 32-bit surface fill leaves of an opaque colour: each channel scaled by c / 256, so
// 255 comes out as 254.
uint32_t Filled32(uint32_t argb)
{
    // Alpha is carried over unscaled. Only the three colour channels lose a little: 0x30 becomes
    // 48 * 255 / 256 = 47, while 0 stays 0.
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((argb >> shift) & 0xFF) * 255) >> 8) << shift;
    return out;
}

// One fill per block is enough because Pattern gives the same colour for all 64 pixels of a block.
// Height 60 is not a multiple of 8, so the last row of blocks starts at 56 and the intersection
// cuts it to 4 rows.
void FillPattern(DDImage& image)
{
    for (int y = 0; y < image.GetHeight(); y += 8)
        for (int x = 0; x < image.GetWidth(); x += 8)
            image.FillRect(Rect(x, y, 8, 8).Intersection(Rect(0, 0, image.GetWidth(), image.GetHeight())),
                           Color(int(Pattern(x, y))), 0);
}

}  // namespace

TEST_F(DisplayTest, FrameDrawnIntoTheScreenImageIsPresented)
{
    // The second argument of Init chooses between a window (true) and full screen (false).
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    DDImage* const screen = display->GetScreenImage();
    screen->FillRect(Rect(0, 0, 80, 60), Color(0, 0, 255), 0);
    screen->FillRect(Rect(10, 20, 30, 10), Color(255, 0, 0), 0);
    ASSERT_TRUE(display->Redraw());

    const Shown shown = ReadShown();
    ASSERT_EQ(shown.width, 80);
    ASSERT_EQ(shown.height, 60);
    EXPECT_EQ(shown.At(15, 25), 0xFFFE0000u);
    EXPECT_EQ(shown.At(5, 5), 0xFF0000FEu);
    // The red rectangle covers x 10 to 39 and y 20 to 29, so (39, 29) is its last pixel and (40,
    // 30) lies just outside on the diagonal. Together they catch a frame shifted or stretched by
    // one pixel. The fills turn 255 into 0xFE.
    EXPECT_EQ(shown.At(39, 29), 0xFFFE0000u);
    EXPECT_EQ(shown.At(40, 30), 0xFF0000FEu);
}

TEST_F(DisplayTest, FullScreenFrameIsScaledIntoTheWindow)
{
    ASSERT_EQ(display->Init(window.get(), false), RESULT_OK) << display->GetLastError();
    EXPECT_TRUE(window->IsFullScreen());
    DDImage* const screen = display->GetScreenImage();
    screen->FillRect(Rect(0, 0, 40, 60), Color(0, 255, 0), 0);
    screen->FillRect(Rect(40, 0, 40, 60), Color(255, 0, 0), 0);
    ASSERT_TRUE(display->Redraw());

    // Left half green, right half red, at the window's own size.
    const Shown shown = ReadShown();
    // A result wider than the 80-pixel frame proves that it was scaled and not just placed in a
    // corner. The samples at one and three quarters of the width stay far from the seam between
    // the colours, so the way scaling treats that edge does not matter.
    EXPECT_GT(shown.width, 80);
    EXPECT_EQ(shown.At(shown.width / 4, shown.height / 2), 0xFF00FE00u);
    EXPECT_EQ(shown.At(shown.width * 3 / 4, shown.height / 2), 0xFFFE0000u);

    // Back to a window: the window leaves full screen.
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(DisplayTest, OnlyGivingBackExclusiveModeTakesTheWindowOutOfFullScreen)
{
    // The window goes full screen by its own call here, with no device involved. Setting a new
    // device to Normal therefore gives nothing back and must not undo it; only the step from
    // ExclusiveFullScreen to Normal further down may.
    ASSERT_TRUE(window->SetFullScreen(true));
    std::unique_ptr<plat::VideoDevice> device;
    ASSERT_EQ(plat::VideoDevice::Create(device), plat::kVideoOk);
    ASSERT_EQ(device->SetCooperativeLevel(window.get(), plat::CooperativeLevel::Normal), plat::kVideoOk);
    EXPECT_TRUE(window->IsFullScreen()) << "a device that never held the screen leaves the window as it is";

    ASSERT_EQ(device->SetCooperativeLevel(window.get(), plat::CooperativeLevel::ExclusiveFullScreen), plat::kVideoOk);
    ASSERT_EQ(device->SetCooperativeLevel(window.get(), plat::CooperativeLevel::Normal), plat::kVideoOk);
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(DisplayTest, NewImagesJoinTheLiveSetsWhileAFrameHoldsTheDisplayLock)
{
    InitWith(plat::PixelLayout::Argb32());
    // The main thread presenting a frame; the loading thread makes an image meanwhile.
    display->GetDisplayLock().Enter();
    // The async policy forces a real second thread. A deferred task would run only inside get(),
    // after the lock was released, and would prove nothing.
    std::future<DDImage*> made = std::async(std::launch::async, [this] { return new DDImage(display.get()); });
    // The wait is bounded so that a constructor blocked on the display lock makes the test fail
    // instead of hanging it.
    const bool madeDuringTheFrame = made.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The lock is released before the result is checked. If the constructor was waiting for it,
    // the thread can now finish, and the get() below returns.
    display->GetDisplayLock().Leave();
    EXPECT_TRUE(madeDuringTheFrame);

    const std::unique_ptr<DDImage> image(made.get());
    EXPECT_EQ(display->GetMemoryImages().count(image.get()), 1u);
    EXPECT_EQ(display->GetSurfaceImages().count(image.get()), 1u);
}

TEST_F(DisplayTest, CursorIsDrawnAndRestoredWithoutTraces)
{
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    DDImage* const screen = display->GetScreenImage();
    FillPattern(*screen);
    ASSERT_TRUE(display->Redraw());

    // A 10 x 10 white cursor with a transparent corner pixel.
    MemoryImage cursor;
    std::vector<uint32_t> pixels(100, 0xFFFFFFFFu);
    // Pixel 0 is the top left corner of the cursor. The picture underneath has to show through
    // there, which a plain rectangle copy would get wrong.
    pixels[0] = 0;
    cursor.SetBits(pixels.data(), 10, 10, true);
    ASSERT_TRUE(display->SetCursorImage(&cursor));

    const plat::VideoSurface& primary = *display->GetPrimarySurface();
    // Checks all 4800 pixels of the primary, so both a wrong cursor pixel and a leftover from an
    // earlier position count. The position names the cursor's centre: at (30, 30) the 10 x 10
    // image covers 25 to 34 both ways. Mismatches are summed to give one message per step instead
    // of one per pixel.
    const auto expectCursorAt = [&](int cx, int cy, const char* where) {
        int traces = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                const int ix = x - (cx - 5);
                const int iy = y - (cy - 5);
                const bool onCursor = ix >= 0 && iy >= 0 && ix < 10 && iy < 10 && !(ix == 0 && iy == 0);
                const uint32_t expected = onCursor ? 0xFFFFFFu : (Filled32(Pattern(x, y)) & 0xFFFFFF);
                traces += SurfaceRGB(primary, x, y) != expected;
            }
        }
        EXPECT_EQ(traces, 0) << where;
    };

    // The order matters, since each move starts from what the last one left. (34, 27) overlaps the
    // first position, so the old background must be put back before the new one is saved. At (2,
    // 3) the image starts at (-3, -2) and only 7 x 8 pixels are visible; at (77, 58) it runs over
    // the right and bottom edges.
    const struct {
        int x, y;
        const char* where;
    } moves[] = {{30, 30, "first draw"},          {34, 27, "overlapping move"},          {60, 40, "apart"},
                 {2, 3, "clipped at the corner"}, {77, 58, "clipped at the far corner"}, {40, 30, "back inside"}};
    for (const auto& m : moves) {
        display->SetCursorPos(m.x, m.y);
        expectCursorAt(m.x, m.y, m.where);
    }

    // A redraw shows the cursor again but leaves the draw surface clean.
    ASSERT_TRUE(display->Redraw());
    expectCursorAt(40, 30, "after redraw");
    // The cursor must not get into the draw surface. If it did, later frames would carry it as
    // part of the picture, and moving it away would uncover a copy.
    int dirty = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            dirty += SurfaceRGB(*display->GetDrawSurface(), x, y) != (Filled32(Pattern(x, y)) & 0xFFFFFF);
    EXPECT_EQ(dirty, 0);
    display->SetCursorPos(20, 10);
    expectCursorAt(20, 10, "moved after redraw");
}

TEST_F(DisplayTest, CursorMovedByAnotherThreadIsShownByTheMainThread)
{
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    display->GetScreenImage()->FillRect(Rect(0, 0, 80, 60), Color(0, 0, 0), 0);
    ASSERT_TRUE(display->Redraw());
    MemoryImage cursor;
    const std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    cursor.SetBits(white.data(), 4, 4, true);
    display->SetCursorImage(&cursor);

    std::thread mover([&] {
        for (int x = 10; x <= 30; x += 5)
            display->SetCursorPos(x, 20);
    });
    // Joining first means the surface is not read while the other thread writes it, and that the
    // last position, x = 30, has been reached. The 4 x 4 cursor then covers x 28 to 31, and the
    // first position at x = 10 must be restored.
    mover.join();
    // Drawn into the primary's memory at once; on the window only once the main thread shows it.
    EXPECT_EQ(SurfaceRGB(*display->GetPrimarySurface(), 30, 20), 0xFFFFFFu);
    EXPECT_EQ(SurfaceRGB(*display->GetPrimarySurface(), 10, 20), 0u);
    EXPECT_EQ(ReadShown().At(30, 20), 0xFF000000u);
    display->PresentPendingCursor();
    const Shown shown = ReadShown();
    // The cursor's white arrives as a full 0xFF per channel, because it does not go through the
    // surface fill that turns 255 into 254.
    EXPECT_EQ(shown.At(30, 20), 0xFFFFFFFFu);
    EXPECT_EQ(shown.At(10, 20), 0xFF000000u);
}

TEST_F(DisplayTest, TimedPresentsShowTheWholeFrame)
{
    host.settings.waitForVSync = true;
    host.settings.paceBySleeping = false;
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    DDImage* const screen = display->GetScreenImage();
    // Split in two halves by the beam, then (scan line unreadable) after the vertical blank.
    const plat::VideoResult scanLineFaults[] = {plat::kVideoOk, plat::video_error::DDERR_UNSUPPORTED};
    uint8_t shade = 0x40;
    for (const plat::VideoResult fault : scanLineFaults) {
        // The first round injects nothing, as kVideoOk is no failure, so the scan line can be
        // read. The second makes GetScanLine fail and forces the other way of timing.
        if (plat::VideoFailed(fault))
            plat::InjectVideoFault(plat::VideoCall::GetScanLine, fault);
        screen->FillRect(Rect(0, 0, 80, 60), Color(shade, 0, 0), 0);
        ASSERT_TRUE(display->Redraw());
        const Shown shown = ReadShown();
        // One sample lies near the top and one near the bottom, so a frame that arrived only in
        // part fails at one of them. The shade goes from 0x40 to 0x80 between rounds, so the first
        // frame left on the window cannot pass for the second.
        EXPECT_EQ(shown.At(40, 5), Filled32(0xFF000000u | uint32_t(shade) << 16));
        EXPECT_EQ(shown.At(40, 55), Filled32(0xFF000000u | uint32_t(shade) << 16));
        shade = uint8_t(shade + 0x40);
    }
}

TEST_F(DisplayTest, FullScreenFrameIsCopiedOnceWithItsCursorAndOnlyWhatChangedIsShownAgain)
{
    ASSERT_EQ(display->Init(window.get(), false), RESULT_OK) << display->GetLastError();
    plat::VideoSurface& primary = *display->GetPrimarySurface();
    // The back buffer may be absent. The pointer then stays null and the checks on it are skipped.
    std::shared_ptr<plat::VideoSurface> backBuffer;
    primary.GetAttachedBackBuffer(backBuffer);
    plat::WindowPresenter& presenter = *window->GetPresenter();

    DDImage* const screen = display->GetScreenImage();
    FillPattern(*screen);
    MemoryImage cursor;
    const std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
    cursor.SetBits(white.data(), 16, 16, true);
    ASSERT_TRUE(display->SetCursorImage(&cursor));
    int cursorX = 44;  // the 16 x 16 cursor covers (x - 8, y - 8) to (x + 7, y + 7)
    int cursorY = 28;
    display->SetCursorPos(cursorX, cursorY);

    // The frame is the draw surface with the cursor over it: the primary holds exactly that,
    // and the window shows it whole, scaled to fit.
    const auto expectFrameShown = [&](const char* when) {
        // The expected frame is rebuilt from the draw surface on each call, so it follows later
        // fills, and the captured cursor position must be updated before the call. The primary and
        // the window are compared separately, which tells a bad copy from a bad presentation.
        const plat::VideoSurface& drawn = *display->GetDrawSurface();
        shown_picture::Picture frame;
        frame.width = 80;
        frame.height = 60;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool onCursor = x >= cursorX - 8 && x < cursorX + 8 && y >= cursorY - 8 && y < cursorY + 8;
                frame.pixels.push_back(0xFF000000u | (onCursor ? 0xFFFFFFu : SurfaceRGB(drawn, x, y)));
            }
        int wrong = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                wrong += (0xFF000000u | SurfaceRGB(primary, x, y)) != frame.At(x, y);
        EXPECT_EQ(wrong, 0) << when << ": the primary";
        const shown_picture::Difference difference =
            shown_picture::Compare(shown_picture::ReadWindow(presenter), frame);
        EXPECT_EQ(difference.wrong, 0) << when << ": " << difference.first;
    };

    const uint64_t backWrites = backBuffer ? backBuffer->GetWriteCount() : 0;
    uint64_t bytes = primary.GetBytesBlitted();
    ASSERT_TRUE(display->Redraw());
    expectFrameShown("first frame");
    EXPECT_EQ(primary.GetBytesBlitted() - bytes, uint64_t(80 * 60 * 4)) << "one copy of the whole frame";
    if (backBuffer) {
        EXPECT_EQ(backBuffer->GetWriteCount(), backWrites) << "nothing goes through the back buffer";
    }

    // The same frame again: nothing is copied and the window is not drawn again.
    bytes = primary.GetBytesBlitted();
    uint64_t shows = presenter.GetShownCount();
    ASSERT_TRUE(display->Redraw());
    EXPECT_EQ(primary.GetBytesBlitted(), bytes);
    EXPECT_EQ(presenter.GetShownCount(), shows);

    // What changes is copied row by row, only the rows that differ, and the window shows it.
    const struct {
        Rect changed;
        // Rows are copied at full width, so one changed pixel costs 80 * 4 = 320 bytes and the
        // 8-row block 2560. None of these rectangles touches the cursor's rows 20 to 35, so the
        // cursor adds nothing to the count.
        int rows;
        const char* what;
    } changes[] = {{Rect(8, 48, 8, 8), 8, "one block"},
                   {Rect(79, 13, 1, 1), 1, "the last pixel of a row"},
                   {Rect(0, 59, 1, 1), 1, "the first pixel of the last row"}};
    uint8_t shade = 0x20;
    for (const auto& change : changes) {
        screen->FillRect(change.changed, Color(255, shade, 0), 0);
        shade = uint8_t(shade + 0x30);
        bytes = primary.GetBytesBlitted();
        shows = presenter.GetShownCount();
        ASSERT_TRUE(display->Redraw());
        EXPECT_EQ(primary.GetBytesBlitted() - bytes, uint64_t(change.rows * 80 * 4)) << change.what;
        EXPECT_EQ(presenter.GetShownCount(), shows + 1) << change.what;
        expectFrameShown(change.what);
    }

    // The cursor moves with the next frame, and between frames at once.
    cursorX = 70;
    cursorY = 50;
    // StoreCursorPos leaves the drawing to the next Redraw, unlike SetCursorPos below, whose
    // result is checked with no Redraw between.
    display->StoreCursorPos(cursorX, cursorY);
    bytes = primary.GetBytesBlitted();
    ASSERT_TRUE(display->Redraw());
    // The old cursor covers rows 20 to 35 and the new one rows 42 to 57. They share no row, so the
    // sum is exactly 32 rows, or 10240 bytes.
    EXPECT_EQ(primary.GetBytesBlitted() - bytes, uint64_t((16 + 16) * 80 * 4)) << "the old and new cursor rows";
    expectFrameShown("the cursor moved with a frame");
    cursorX = 10;
    cursorY = 46;
    display->SetCursorPos(cursorX, cursorY);
    expectFrameShown("the cursor moved between frames");

    // A window that lost its picture is drawn whole again by the next present.
    display->MarkWindowStale();
    shows = presenter.GetShownCount();
    ASSERT_TRUE(display->Redraw());
    // The frame itself has not changed, and an unchanged frame adds no show, as checked earlier.
    // The extra one comes from the mark alone.
    EXPECT_EQ(presenter.GetShownCount(), shows + 1);
    expectFrameShown("after the window was exposed");
}
