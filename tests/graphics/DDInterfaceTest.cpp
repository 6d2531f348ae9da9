/*
 * Exercises the path from creating a display device to presenting a frame, along with the helpers
 * that turn result codes into text. Most tests first put screen overrides, host settings or an
 * injected fault in place and then call Init, since the effects they look for appear during that
 * call. Afterwards they compare the display's getters and fields with what the fake host and
 * renderer recorded. Tests that loop over a table reuse one display object, so they also show that
 * Init can be repeated with other settings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/graphics/DisplayFixture.h"

using namespace Quor;
namespace ve = plat::video_error;

// A code without a name comes back as eight hex digits with no prefix, so 0x12345678 gives
// "12345678". The rows written as numbers are general COM codes that can carry more than one name;
// they pin the name that wins, such as DDERR_UNSUPPORTED for 0x80004001.
TEST(ErrorNameTest, NamesCodesAndFormatsTheRest)
{
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        {uint32_t(ve::DDERR_SURFACELOST), "DDERR_SURFACELOST"},
        {uint32_t(ve::D3DERR_TEXTURE_BADSIZE), "D3DERR_TEXTURE_BADSIZE"},
        {uint32_t(ve::DSERR_BUFFERLOST), "DSERR_BUFFERLOST"},
        {0x80004005u, "DSERR_GENERIC"},
        {0x80004001u, "DDERR_UNSUPPORTED"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x800401F0u, "DDERR_NOTINITIALIZED"},
        {0x12345678u, "12345678"},
        {0x80000000u, "80000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HResultToErrorName(plat::VideoResult(c.code)), c.name) << std::hex << c.code;
}

TEST(AspectTest, NarrowerComparesRatios)
{
    // True goes with the first ratio having the larger width for its height: 16/10 is 1.6 and 4/3
    // is about 1.33.
    EXPECT_TRUE(IsAspectNarrower(AspectRatio(16, 10), AspectRatio(4, 3)));
    // The comparison is strict, so equal ratios give false.
    EXPECT_FALSE(IsAspectNarrower(AspectRatio(4, 3), AspectRatio(4, 3)));
    EXPECT_FALSE(IsAspectNarrower(AspectRatio(4, 3), AspectRatio(16, 10)));
}

TEST(ResultTextTest, EveryCodeHasItsText)
{
    // The position in this array is the numeric code, so a reordered result enum would break the
    // test.
    const char* texts[] = {"RESULT_OK",
                           "RESULT_FAIL",
                           "RESULT_DD_CREATE_FAIL",
                           "RESULT_SURFACE_FAIL",
                           "RESULT_EXCLUSIVE_FAIL",
                           "RESULT_DISPCHANGE_FAIL",
                           "RESULT_INVALID_COLORDEPTH",
                           "RESULT_UNKNOWN"};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(DDInterface::ResultToString(code), texts[code]);
    // Values just below and just above the table get the same text as code 7 instead of reading
    // outside it.
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
    EXPECT_EQ(DDInterface::ResultToString(8), "RESULT_UNKNOWN");
}

TEST_F(DisplayTest, WindowedInitSetsPixelFormatAndTables)
{
    // Widths and shifts are listed red, green, blue. In Rgb565 the red channel has 5 bits starting
    // at bit 11, green 6 bits at bit 5 and blue 5 bits at bit 0.
    const struct {
        plat::PixelLayout format;
        int widths[3];
        int shifts[3];
    } cases[] = {
        {plat::PixelLayout::Argb32(), {8, 8, 8}, {16, 8, 0}},
        {plat::PixelLayout::Rgb565(), {5, 6, 5}, {11, 5, 0}},
        {plat::PixelLayout::Rgb555(), {5, 5, 5}, {10, 5, 0}},
    };
    for (const auto& c : cases) {
        UseScreenFormat(c.format);
        // The format has to be in place before this call, because Init derives the masks, shifts
        // and tables from the primary surface.
        ASSERT_EQ(display->Init(window.get(), true), RESULT_OK) << display->GetLastError();
        EXPECT_TRUE(display->IsReady());
        EXPECT_EQ(display->mRGBBits, c.format.depth);
        EXPECT_EQ(display->mRedMask, c.format.red);
        EXPECT_EQ(display->mGreenMask, c.format.green);
        EXPECT_EQ(display->mBlueMask, c.format.blue);
        const int widths[3] = {display->mRedBits, display->mGreenBits, display->mBlueBits};
        const int shifts[3] = {display->mRedShift, display->mGreenShift, display->mBlueShift};
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(widths[channel], c.widths[channel]);
            EXPECT_EQ(shifts[channel], c.shifts[channel]);
            const std::vector<int>& table = display->GetSaturationTable(channel);
            // The largest value of the channel: 6 bits of green give 63. Two such values add up to
            // at most 126, so a table indexed by their sum needs 2 * 63 + 1 = 127 entries.
            const int top = (1 << c.widths[channel]) - 1;
            ASSERT_EQ(int(table.size()), 2 * top + 1);
            // Sums up to the top value map to themselves and larger ones stay at the top. With 63
            // as the top, entry 62 is 62, entry 63 is 63 and the last entry, 126, is 63 again.
            EXPECT_EQ(table[size_t(top - 1)], top - 1);
            EXPECT_EQ(table[size_t(top)], top);
            EXPECT_EQ(table.back(), top);
        }
        // Red lies above blue in all three layouts, so the flag is expected to hold for each row.
        EXPECT_TRUE(gRGBOrder);
        ASSERT_NE(display->GetScreenImage(), nullptr);
        EXPECT_EQ(display->GetScreenImage()->GetWidth(), 80);
        EXPECT_EQ(display->GetScreenImage()->GetHeight(), 60);
    }
}

TEST_F(DisplayTest, InjectedFailuresGiveTheirResultCodes)
{
    const struct {
        bool windowed;
        plat::VideoCall call;
        // Number of calls of this kind that succeed before the fault strikes. In windowed mode a
        // skip of 2 on CreateSurface lets the primary and the draw surface through and fails
        // OldCursorArea, so these rows also pin the order in which surfaces are created.
        int skip;
        DisplayInitResult result;
        const char* label;
    } cases[] = {
        {true, plat::VideoCall::CreateDevice, 0, RESULT_DD_CREATE_FAIL, "DirectDrawCreateEx"},
        {true, plat::VideoCall::CreateSurface, 0, RESULT_SURFACE_FAIL, "CreateSurface Windowed Primary"},
        {true, plat::VideoCall::CreateSurface, 1, RESULT_SURFACE_FAIL, "CreateSurface Windowed DrawSurface"},
        {true, plat::VideoCall::CreateClipper, 0, RESULT_FAIL, "CreateClipper Windowed"},
        {true, plat::VideoCall::CreateSurface, 2, RESULT_SURFACE_FAIL, "CreateSurface OldCursorArea"},
        {true, plat::VideoCall::CreateSurface, 3, RESULT_SURFACE_FAIL, "CreateSurface NewCursorArea"},
        {false, plat::VideoCall::CreateDevice, 0, RESULT_DD_CREATE_FAIL, "DirectDrawCreateEx"},
        {false, plat::VideoCall::SetCooperativeLevel, 0, RESULT_EXCLUSIVE_FAIL, "SetCooperativeLevel FullScreen"},
        {false, plat::VideoCall::SetDisplayMode, 0, RESULT_DISPCHANGE_FAIL, "SetDisplayMode FullScreen"},
        {false, plat::VideoCall::CreateSurface, 0, RESULT_SURFACE_FAIL, "CreateSurface FullScreen Primary"},
        {false, plat::VideoCall::GetAttachedSurface, 0, RESULT_SURFACE_FAIL, "GetAttachedSurface"},
        {false, plat::VideoCall::CreateSurface, 1, RESULT_SURFACE_FAIL, "CreateSurface FullScreen DrawSurface"},
        {false, plat::VideoCall::CreateClipper, 0, RESULT_FAIL, "CreateClipper FullScreen"},
    };
    for (const auto& c : cases) {
        // Drops a fault that the previous row may have left pending, so that it cannot strike in
        // this one.
        plat::ClearVideoFaults();
        plat::InjectVideoFault(c.call, ve::DDERR_OUTOFVIDEOMEMORY, c.skip);
        EXPECT_EQ(display->Init(window.get(), c.windowed), c.result) << c.label;
        EXPECT_FALSE(display->IsReady());
        // The error text is the label of the failing step, a colon and the name of the error code.
        EXPECT_EQ(display->GetLastError(), std::string(c.label) + ": DDERR_OUTOFVIDEOMEMORY");
        // After a failed Init, Redraw has to report failure rather than draw on a half-built
        // display.
        EXPECT_FALSE(display->Redraw());
        // The next attempt starts afresh and succeeds.
        EXPECT_EQ(display->Init(window.get(), c.windowed), RESULT_OK) << c.label;
        EXPECT_TRUE(display->Redraw()) << c.label;
    }
}

TEST_F(DisplayTest, PrimaryOfNeitherDepthIsRefused)
{
    // Depth 24 with byte-wide masks; Init accepts the 32, 16 and 15 bit layouts used above but not
    // this one.
    UseScreenFormat({24, 0xFF0000, 0xFF00, 0xFF});
    // Plants an error text first. Refusing the depth is no failed device call, so the old text is
    // still there after Init.
    display->CheckResult("before", ve::DSERR_GENERIC);
    EXPECT_EQ(display->Init(window.get(), true), RESULT_INVALID_COLORDEPTH);
    EXPECT_EQ(display->GetLastError(), "before: DSERR_GENERIC");
    plat::SurfaceDesc desc;
    desc.caps = plat::kCapsOffscreenPlain;
    desc.width = desc.height = 8;
    std::shared_ptr<plat::VideoSurface> surface;
    // With no accepted pixel format, a surface request is refused and the output pointer stays
    // null.
    EXPECT_EQ(display->CreateSurface(desc, surface), ve::DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(surface, nullptr);
}

TEST_F(DisplayTest, FullScreenLetterboxesOnlyWith3DOnAWiderDesktop)
{
    // The desktop is 16:10 while the application asks for 4:3. With 3D and no stretch, the picture
    // takes the full height of 1050, is 1050 * 4 / 3 = 1400 wide and starts at (1680 - 1400) / 2 =
    // 140. With stretch, the drawing widens to 600 * 1.6 = 960 and the picture fills the desktop.
    // Without 3D the display itself takes the requested 800 by 600.
    plat::ScreenOverrides overrides;
    overrides.desktopWidth = 1680;
    overrides.desktopHeight = 1050;
    plat::SetScreenOverrides(overrides);
    host.settings.width = 800;
    host.settings.height = 600;
    const struct {
        bool is3D;
        bool stretch;
        bool letterbox;
        int displayWidth, displayHeight, drawWidth;
        Rect picture;
    } cases[] = {
        {true, false, true, 1680, 1050, 800, Rect(140, 0, 1400, 1050)},
        {true, true, true, 1680, 1050, 960, Rect(0, 0, 1680, 1050)},
        {false, false, false, 800, 600, 800, Rect(0, 0, 800, 600)},
    };
    for (const auto& c : cases) {
        // Both the 3D choice and the stretch setting must be made before Init, which works out the
        // layout.
        display->Set3D(c.is3D);
        host.settings.stretch = c.stretch;
        ASSERT_EQ(display->Init(window.get(), false), RESULT_OK) << display->GetLastError();
        EXPECT_EQ(display->IsLetterboxed(), c.letterbox);
        EXPECT_EQ(display->GetDisplayWidth(), c.displayWidth);
        EXPECT_EQ(display->GetDisplayHeight(), c.displayHeight);
        EXPECT_EQ(display->GetDrawWidth(), c.drawWidth);
        EXPECT_EQ(display->GetPictureRect(), c.picture);
        // The host must be told the same rectangle that the display reports.
        EXPECT_EQ(host.placement, c.picture);
        // The primary surface has the size of the display, while the draw surface has the size the
        // application draws at.
        EXPECT_EQ(display->GetPrimarySurface()->GetWidth(), c.displayWidth);
        EXPECT_EQ(display->GetDrawSurface()->GetWidth(), c.drawWidth);
    }
}

TEST_F(DisplayTest, RefreshRateIsKeptBetween60And100)
{
    // The period is 1000 divided by the rate, rounded down: 60 gives 16, 75 gives 13 and 100 gives
    // 10. A reported rate that had to be clamped, including 0, also marks vertical sync as broken.
    const struct {
        int reported;
        unsigned rate;
        int period;
        bool broken;
    } cases[] = {{0, 60, 16, true}, {50, 60, 16, true}, {120, 100, 10, true}, {75, 75, 13, false}};
    for (const auto& c : cases) {
        plat::ScreenOverrides overrides;
        overrides.refreshRate = c.reported;
        plat::SetScreenOverrides(overrides);
        // The flag lives in the host and outlasts a row; without this reset the row for 75 could
        // see the true left by 120.
        host.vsyncBroken = false;
        ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
        EXPECT_EQ(display->GetRefreshRate(), c.rate) << c.reported;
        EXPECT_EQ(display->GetRefreshPeriod(), c.period) << c.reported;
        EXPECT_EQ(host.vsyncBroken, c.broken) << c.reported;
    }
}

TEST_F(DisplayTest, FailedAttachOfThe3DRendererGivesResult7)
{
    display->Set3D(true);
    // The renderer is attached during Init, so its answers must be chosen before that call.
    renderer->attachOk = false;
    renderer->lastError = "no device";
    EXPECT_EQ(display->Init(window.get(), true), RESULT_3D_FAIL);
    EXPECT_EQ(display->GetLastError(), "3D init error: no device");
}

TEST_F(DisplayTest, RendererErrorStopsTheNextRedrawAndTurns3DOff)
{
    display->Set3D(true);
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    EXPECT_TRUE(display->Redraw());
    EXPECT_EQ(renderer->frames, 1);
    // A non-empty error text is how the renderer signals trouble. Redraw sees it before ending the
    // frame, so the frame count stays at 1 and 3D is switched off.
    renderer->lastError = "lost";
    EXPECT_FALSE(display->Redraw());
    EXPECT_FALSE(display->Is3D());
    EXPECT_EQ(renderer->frames, 1);
}

TEST_F(DisplayTest, FailedPresentReportsItsLabel)
{
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    // Injected after Init, so the first Blt it can meet is the one in Redraw. The fault strikes
    // once, and the second Redraw succeeds without another Init.
    plat::InjectVideoFault(plat::VideoCall::Blt, ve::DDERR_SURFACELOST);
    EXPECT_FALSE(display->Redraw());
    EXPECT_EQ(display->GetLastError(), "Redraw Windowed: DDERR_SURFACELOST");
    EXPECT_TRUE(display->Redraw());
}

TEST_F(DisplayTest, SurfaceImagesRegisterWithTheDisplay)
{
    ASSERT_EQ(display->Init(window.get(), true), RESULT_OK);
    // Taken as a baseline because the display may hold images of its own after Init.
    const size_t before = display->GetSurfaceImages().size();
    {
        // The constructor registers the image and the destructor removes it, which is why it lives
        // in an inner scope.
        DDImage image(display.get());
        EXPECT_EQ(display->GetSurfaceImages().count(&image), 1u);
        EXPECT_EQ(display->GetSurfaceImages().size(), before + 1);
    }
    EXPECT_EQ(display->GetSurfaceImages().size(), before);
}

TEST_F(DisplayTest, CursorImageChangesOnlyToAnotherImage)
{
    // No Init is needed here. The images are locals, so they are gone before TearDown destroys the
    // display they refer to.
    DDImage first(display.get());
    DDImage second(display.get());
    // The result says whether the cursor image changed, not whether the call worked; setting the
    // same image again gives false.
    EXPECT_TRUE(display->SetCursorImage(&first));
    EXPECT_FALSE(display->SetCursorImage(&first));
    EXPECT_TRUE(display->SetCursorImage(&second));
}
