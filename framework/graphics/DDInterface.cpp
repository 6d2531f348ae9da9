/*
 * Builds the display and takes it down again: the device, the primary and drawing surfaces, the
 * cursor areas, the screen image and the link to the 3D renderer. Init does the whole set-up in a
 * fixed order, starting with Cleanup, because each step uses what earlier ones stored, such as the
 * 3D choice, the draw size or the pixel format. Surfaces are made through CreateSurface, which
 * also checks the format. Init holds mDisplayLock while calling methods that take it again, so
 * that lock has to be re-entrant. Where both locks are needed, mDisplayLock is taken before
 * mImageSetsLock.
 */
#include "framework/graphics/DDInterface.h"

#include <cstring>

#include "framework/core/TextUtils.h"
#include "framework/graphics/DDImage.h"

namespace Quor {

// Set by CreateSurface from the primary's channel masks and read by the blitters to decide whether
// their packed formulas fit. True when blue lies lowest, then green, then red. It is atomic
// because drawing code reads it without a lock of its own here.
std::atomic<bool> gRGBOrder{false};

// The code list expands into one case per known result, each returning its name as text. An
// unknown result comes back as bare hexadecimal digits.
std::string HResultToErrorName(plat::VideoResult result)
{
    switch (uint32_t(result)) {
#define QUOR_RESULT_NAME_CASE(name, value) \
    case value##u: \
        return #name;
        PLAT_VIDEO_RESULT_CODES(QUOR_RESULT_NAME_CASE)
#undef QUOR_RESULT_NAME_CASE
    default:
        return Format("%x", unsigned(result));
    }
}

// True when a is the wider shape of the two: for 16:9 against 4:3, 4 * 9 / 3 = 12 is less than 16.
// Equal shapes give false. Both denominators divide, so neither may be zero.
bool IsAspectNarrower(const AspectRatio& a, const AspectRatio& b)
{
    return (b.Numerator() * a.Denominator()) / b.Denominator() < a.Numerator() ||
           b.Numerator() < (a.Numerator() * b.Denominator()) / a.Denominator();
}

DDInterface::DDInterface(DisplayHost* host, std::unique_ptr<Renderer3D> renderer, TesterFactory testerFactory)
    : mHost(host), mRenderer(std::move(renderer)), mTesterFactory(std::move(testerFactory))
{
}

// Cleanup still calls into the renderer, so the renderer is released after it.
DDInterface::~DDInterface()
{
    for (std::vector<int>& table : mSaturation)
        table.clear();
    Cleanup();
    mRenderer.reset();
    mTester.reset();
}

// Compares addresses. The null test matters before Init and after Cleanup, when both areas are
// null and a null image would otherwise match.
bool DDInterface::IsCursorAreaImage(const Image* image) const
{
    return image && (image == mOldAreaImage.get() || image == mNewAreaImage.get());
}

std::string DDInterface::ResultToString(int code)
{
    switch (code) {
    case RESULT_OK:
        return "RESULT_OK";
    case RESULT_FAIL:
        return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL:
        return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL:
        return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL:
        return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL:
        return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH:
        return "RESULT_INVALID_COLORDEPTH";
    default:
        return "RESULT_UNKNOWN";
    }
}

// Returns true on failure, so callers can write it as the condition for bailing out. A success
// leaves the previous mLastError in place.
bool DDInterface::CheckResult(const char* label, plat::VideoResult result)
{
    if (!plat::VideoFailed(result))
        return false;
    mLastError = Format("%s: %s", label, HResultToErrorName(result).c_str());
    return true;
}

// On any failure the caller's pointer is left null, since it is cleared first and set only at the
// end. A surface made in an unsupported format is released again when made goes out of scope.
plat::VideoResult DDInterface::CreateSurface(const plat::SurfaceDesc& desc,
                                             std::shared_ptr<plat::VideoSurface>& surface)
{
    const LockScope hold(mDisplayLock);
    surface.reset();
    if (!mDevice)
        return plat::video_error::DDERR_NOTINITIALIZED;
    std::shared_ptr<plat::VideoSurface> made;
    const plat::VideoResult result = mDevice->CreateSurface(desc, made);
    if (plat::VideoFailed(result))
        return result;
    // The primary's format decides every surface's; the primary itself when it is the one made.
    plat::VideoSurface* const primary = (desc.caps & plat::kCapsPrimary) ? made.get() : mPrimary.get();
    plat::SurfaceDesc primaryDesc;
    if (primary)
        primary->GetDesc(primaryDesc);
    else
        made->GetDesc(primaryDesc);
    const plat::PixelLayout& format = primaryDesc.format;
    gRGBOrder = format.blue < format.green && format.green < format.red;
    if (format.depth != 16 && format.depth != 32)
        return plat::video_error::DDERR_INVALIDPIXELFORMAT;
    surface = std::move(made);
    return result;
}

// Clears by rows because the pitch can be larger than the visible row: 640 pixels of 16 bits are
// 1280 bytes, and the padding behind them is left alone. A null surface or a failed lock does
// nothing.
void DDInterface::ClearSurface(plat::VideoSurface* surface)
{
    if (!surface)
        return;
    plat::SurfaceLock lock;
    if (plat::VideoFailed(surface->Lock(plat::kLockWait | plat::kLockWriteOnly, lock)))
        return;
    const size_t rowBytes = size_t(lock.format.depth / 8) * size_t(lock.width);
    for (int y = 0; y < lock.height; ++y)
        std::memset(lock.bits + size_t(y) * size_t(lock.pitch), 0, rowBytes);
    surface->Unlock();
}

// Keeps the tester afterwards, so a later Init does not test again. True means the test ran in
// this call, not that it passed; the outcome is in mIs3D, which the geometry and surface steps of
// Init read later.
bool DDInterface::RunD3DTest(plat::VideoWindow* window)
{
    const DisplaySettings& settings = mHost->GetDisplaySettings();
    if (mTester || !(settings.chose3DExplicitly || settings.test3DAutomatically) || !mTesterFactory)
        return false;
    mTester = mTesterFactory();
    if (!mTester)
        return false;
    mTester->SetMemoryLimits(settings.minVideoMemoryMB, settings.recommendedVideoMemoryMB);
    mTester->TestD3D(mDevice.get(), window);
    // The order counts. An automatic test without complaint turns 3D on, a failure turns it off,
    // and a warning turns it off only when the verdict is fresh. An explicit 3D choice that passes
    // leaves mIs3D as it was, and so does an old warning.
    if (settings.test3DAutomatically && !mTester->HasFailureReason() && !mTester->HasWarning())
        mIs3D = true;
    if (mTester->HasFailureReason())
        mIs3D = false;
    if (mTester->HasFreshVerdict() && (mTester->HasFailureReason() || mTester->HasWarning()))
        mIs3D = false;
    return true;
}

// Chooses the surface the screen image draws on. In full screen the attached back buffer already
// exists and is reused; in a window one is made in video memory. If that fails, the flag is
// cleared and drawing goes to mDrawSurface instead.
void DDInterface::CreateScreenImage(bool useVideoMemoryBuffer)
{
    const LockScope hold(mDisplayLock);
    mVideoMemoryBuffer = useVideoMemoryBuffer;
    if (!mBackBuffer && mVideoMemoryBuffer) {
        plat::SurfaceDesc desc;
        desc.caps = plat::kCapsVideoMemory;
        desc.width = mDrawWidth;
        desc.height = mDrawHeight;
        if (plat::VideoFailed(CreateSurface(desc, mBackBuffer)))
            mVideoMemoryBuffer = false;
    }
    // Released on its own first, because the next reset would construct the new image while the
    // old one still existed.
    mScreenImage.reset();
    mScreenImage.reset(new DDImage(this));
    mScreenImage->SetSurface(mVideoMemoryBuffer ? mBackBuffer : mDrawSurface);
    mScreenImage->SetVideoBackBuffer(mVideoMemoryBuffer);
    mScreenImage->SetVideoMemoryWanted(mVideoMemoryBuffer);
    mScreenImage->ForceAlphaFlags(false, false);
}

// Entering needs no display lock: the loading thread's new images do not wait for a present.
void DDInterface::RegisterSurfaceImage(DDImage* image)
{
    const LockScope hold(mImageSetsLock);
    mSurfaceImages.insert(image);
}

// Leaving does wait for the display lock, so whoever holds that lock can rely on the registered
// images staying registered. Removing an image that is not in the set does nothing.
void DDInterface::UnregisterSurfaceImage(DDImage* image)
{
    const LockScope hold(mDisplayLock);
    const LockScope holdSet(mImageSetsLock);
    mSurfaceImages.erase(image);
}

// Returns a copy, so the caller can walk it without holding mImageSetsLock. The pointers are not
// owned.
std::set<DDImage*> DDInterface::GetSurfaceImages()
{
    const LockScope hold(mImageSetsLock);
    return mSurfaceImages;
}

void DDInterface::RemoveImageTexture(MemoryImage* image)
{
    if (mRenderer)
        mRenderer->RemoveImageTexture(image);
}

// Without a renderer there is nothing to recover from, and the answer is false.
bool DDInterface::RecoverBits(MemoryImage* image) { return mRenderer && mRenderer->RecoverBits(image); }

// Releases in the reverse order of dependence: the renderer's resources, then images, then the
// surfaces under them, and the device last. It can run before the first Init or twice in a row,
// since empty pointers are skipped or reset without effect.
void DDInterface::Cleanup()
{
    const LockScope hold(mDisplayLock);
    mReady = false;
    if (mRenderer)
        mRenderer->Cleanup();
    mOldAreaImage.reset();
    mNewAreaImage.reset();
    mOldAreaSurface.reset();
    mNewAreaSurface.reset();
    mScreenImage.reset();
    mDrawSurface.reset();
    mBackBuffer.reset();
    mPrimary.reset();
    // The window is given back its normal level while the device still exists to do it.
    if (mDevice && mWindow)
        mDevice->SetCooperativeLevel(mWindow, plat::CooperativeLevel::Normal);
    mDevice.reset();
}

// Makes a lookup for the sum of two channel values, capped at the channel's maximum. Five bits
// give a top of 31 and 63 entries, enough for 31 + 31 = 62, and entry 40 holds 31. The channel
// widths must be set first, so Init calls SetPixelFormat before this.
void DDInterface::BuildSaturationTables()
{
    const int widths[3] = {mRedBits, mGreenBits, mBlueBits};
    for (int channel = 0; channel < 3; ++channel) {
        const int top = (1 << widths[channel]) - 1;
        std::vector<int>& table = mSaturation[channel];
        table.assign(size_t(2 * (top + 1) - 1), 0);
        for (int i = 0; i < int(table.size()); ++i)
            table[size_t(i)] = i < top ? i : top;
    }
}

// Shared by both modes of Init; the labels only name the failing step in mLastError. It needs
// mPrimary for the clipper, and mDrawWidth has to be final, as stretching may have changed it.
DisplayInitResult DDInterface::CreateDrawSurfaceAndClipper(plat::VideoWindow* window, const char* surfaceLabel,
                                                           const char* clipperLabel)
{
    // In system memory for the software blitters, in video memory for the 3D device.
    plat::SurfaceDesc drawDesc;
    drawDesc.caps =
        plat::kCapsOffscreenPlain | (mIs3D ? plat::kCaps3DDevice | plat::kCapsVideoMemory : plat::kCapsSystemMemory);
    drawDesc.width = mDrawWidth;
    drawDesc.height = mDrawHeight;
    if (CheckResult(surfaceLabel, CreateSurface(drawDesc, mDrawSurface)))
        return RESULT_SURFACE_FAIL;
    std::shared_ptr<plat::VideoClipper> clipper;
    if (CheckResult(clipperLabel, mDevice->CreateClipper(clipper)))
        return RESULT_FAIL;
    // The primary keeps the clipper; a window the clipper refuses just leaves it unclipped.
    if (!plat::VideoFailed(clipper->SetWindow(window)))
        mPrimary->SetClipper(clipper);
    return RESULT_OK;
}

// Returns at the first failure with mReady still false. What was made up to then stays until the
// next Cleanup, which the next Init or the destructor runs.
DisplayInitResult DDInterface::Init(plat::VideoWindow* window, bool windowed)
{
    const LockScope hold(mDisplayLock);
    const DisplaySettings& settings = mHost->GetDisplaySettings();

    // 1-2: start afresh with a new device.
    mReady = false;
    mLetterbox = false;
    // Must come before the new device is created, because it would otherwise release that one.
    Cleanup();
    if (CheckResult("DirectDrawCreateEx", plat::VideoDevice::Create(mDevice)))
        return RESULT_DD_CREATE_FAIL;

    // 3: the 3D test, once.
    if (RunD3DTest(window) && mTester->HasFreshVerdict())
        mHost->On3DTestDone();

    // 4: geometry.
    mWindow = window;
    mDrawWidth = settings.width;
    mDrawHeight = settings.height;
    mAppAspect.Set(mDrawWidth, mDrawHeight);
    plat::GetDesktopSize(mDesktopWidth, mDesktopHeight);
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mDrawWidth;
    mDisplayHeight = mDrawHeight;
    mDisplayAspect = mAppAspect;
    // The plain case, in which the picture fills the display. The letterbox branches below may
    // replace it, so the host is told once more when the surfaces are ready.
    mPictureRect = Rect(0, 0, mDrawWidth, mDrawHeight);
    mHost->SetPicturePlacement(mPictureRect);
    mRequestedDepth = settings.depth;
    mWindowed = windowed;
    mCursorOnScreen = false;
    DebugPrint("Application requests %4d x %4d [%2d:%2d]\n", mDrawWidth, mDrawHeight, mAppAspect.Numerator(),
               mAppAspect.Denominator());

    if (!windowed) {
        DebugPrint("Desktop is           %4d x %4d [%2d:%2d]\n", mDesktopWidth, mDesktopHeight,
                   mDesktopAspect.Numerator(), mDesktopAspect.Denominator());
        // Full screen 3D on a desktop wider than the application keeps the desktop's own size as
        // the display mode, instead of switching to the application's.
        if (mIs3D && IsAspectNarrower(mDesktopAspect, mAppAspect)) {
            mLetterbox = true;
            mDisplayWidth = mDesktopWidth;
            mDisplayHeight = mDesktopHeight;
            mDisplayAspect = mDesktopAspect;
            if (settings.stretch) {
                mAppAspect = mDesktopAspect;
                // Stretching widens the drawing area to the desktop's shape at the same height:
                // 600 rows at 16:9 give 16 * 600 / 9 = 1066 columns.
                mDrawWidth = mDesktopAspect.Numerator() * mDrawHeight / mDesktopAspect.Denominator();
                mPictureRect = Rect(0, 0, mDesktopWidth, mDesktopHeight);
            } else {
                // Otherwise the picture is scaled to the full height and centred. For 800 x 600 on
                // 1920 x 1080 it is 800 * 1080 / 600 = 1440 wide and starts at (1920 - 1440) / 2 =
                // 240.
                const int pictureWidth = mDrawWidth * mDesktopHeight / mDrawHeight;
                mPictureRect = Rect((mDesktopWidth - pictureWidth) / 2, 0, pictureWidth, mDesktopHeight);
            }
        }
        DebugPrint("Display is           %4d x %4d [%2d:%2d]\n", mDisplayWidth, mDisplayHeight,
                   mDisplayAspect.Numerator(), mDisplayAspect.Denominator());
        if (CheckResult("SetCooperativeLevel FullScreen",
                        mDevice->SetCooperativeLevel(window, plat::CooperativeLevel::ExclusiveFullScreen)))
            return RESULT_EXCLUSIVE_FAIL;
        if (CheckResult("SetDisplayMode FullScreen",
                        mDevice->SetDisplayMode(mDisplayWidth, mDisplayHeight, mRequestedDepth)))
            return RESULT_DISPCHANGE_FAIL;
        plat::SurfaceDesc primaryDesc;
        primaryDesc.caps =
            plat::kCapsPrimary | plat::kCapsFlip | plat::kCapsComplex | (mIs3D ? plat::kCaps3DDevice : 0u);
        primaryDesc.backBufferCount = 1;
        if (CheckResult("CreateSurface FullScreen Primary", CreateSurface(primaryDesc, mPrimary)))
            return RESULT_SURFACE_FAIL;
        if (CheckResult("GetAttachedSurface", mPrimary->GetAttachedBackBuffer(mBackBuffer)))
            return RESULT_SURFACE_FAIL;
        // The picture does not cover the side bars, so they are blackened here. Both buffers need
        // it because a flip exchanges them.
        if (mLetterbox) {
            ClearSurface(mPrimary.get());
            ClearSurface(mBackBuffer.get());
        }
        const DisplayInitResult drawResult =
            CreateDrawSurfaceAndClipper(window, "CreateSurface FullScreen DrawSurface", "CreateClipper FullScreen");
        if (drawResult != RESULT_OK)
            return drawResult;
        if (!settings.displayDrawsCursor)
            mDevice->FlipToGDISurface();
    } else {
        DebugPrint("Hack aspect is                   [%2d:%2d]\n", settings.widenAspect.Numerator(),
                   settings.widenAspect.Denominator());
        // The window's counterpart of the letterbox, without scaling the picture. An application
        // of 640 x 480 widened to 16:9 gets a display 16 * 480 / 9 = 853 wide, with the picture
        // starting at (853 - 640) / 2 = 106.
        if (settings.widenWindow && IsAspectNarrower(settings.widenAspect, mAppAspect)) {
            mLetterbox = true;
            mDisplayWidth = settings.widenAspect.Numerator() * mDrawHeight / settings.widenAspect.Denominator();
            mDisplayHeight = mDrawHeight;
            mDisplayAspect = settings.widenAspect;
            // The window's client area takes the display size; the platform keeps the window on screen.
            if (window)
                window->SetClientSize(mDisplayWidth, mDisplayHeight);
            if (settings.stretch) {
                mDrawWidth = mDisplayWidth;
                mAppAspect = mDisplayAspect;
                mPictureRect = Rect(0, 0, mDisplayWidth, mDisplayHeight);
            } else {
                mPictureRect = Rect((mDisplayWidth - mDrawWidth) / 2, 0, mDrawWidth, mDrawHeight);
            }
        }
        DebugPrint("Window is            %4d x %4d [%2d:%2d]\n", mDisplayWidth, mDisplayHeight,
                   mDisplayAspect.Numerator(), mDisplayAspect.Denominator());
        mDevice->SetCooperativeLevel(window, plat::CooperativeLevel::Normal);
        plat::SurfaceDesc primaryDesc;
        primaryDesc.caps = plat::kCapsPrimary | (mIs3D ? plat::kCaps3DDevice : 0u);
        const plat::VideoResult primaryResult = CreateSurface(primaryDesc, mPrimary);
        // Tested before CheckResult, so an unsupported desktop depth gets its own result code and
        // does not touch mLastError.
        if (primaryResult == plat::video_error::DDERR_INVALIDPIXELFORMAT)
            return RESULT_INVALID_COLORDEPTH;
        if (CheckResult("CreateSurface Windowed Primary", primaryResult))
            return RESULT_SURFACE_FAIL;
        const DisplayInitResult drawResult =
            CreateDrawSurfaceAndClipper(window, "CreateSurface Windowed DrawSurface", "CreateClipper Windowed");
        if (drawResult != RESULT_OK)
            return drawResult;
    }
    mHost->SetPicturePlacement(mPictureRect);
    DebugPrint("Draw buffer is       %4d x %4d [%2d:%2d]\n", mDrawWidth, mDrawHeight, mAppAspect.Numerator(),
               mAppAspect.Denominator());

    // 9: refresh rate, kept within 60..100 Hz.
    unsigned rate = 0;
    const plat::VideoResult rateResult = mDevice->GetMonitorFrequency(rate);
    bool broken = false;
    // A rate that is unknown or out of range is replaced by the nearer limit and reported to the
    // host as broken. The lower limit also keeps the division below away from zero.
    if (plat::VideoFailed(rateResult) || rate < 60) {
        rate = 60;
        broken = true;
    }
    if (rate > 100) {
        rate = 100;
        broken = true;
    }
    if (broken)
        mHost->SetVSyncBroken(true);
    mRefreshRate = rate;
    // Whole milliseconds, rounded down: 60 Hz gives 16 and 100 Hz gives 10.
    mRefreshPeriod = int(1000 / mRefreshRate);

    // 10: the two cursor areas.
    plat::SurfaceDesc areaDesc;
    // System memory even when 3D is on, unlike the drawing surface.
    areaDesc.caps = plat::kCapsOffscreenPlain | plat::kCapsSystemMemory;
    areaDesc.width = mCursorAreaWidth;
    areaDesc.height = mCursorAreaHeight;
    if (CheckResult("CreateSurface OldCursorArea", CreateSurface(areaDesc, mOldAreaSurface)))
        return RESULT_SURFACE_FAIL;
    if (CheckResult("CreateSurface NewCursorArea", CreateSurface(areaDesc, mNewAreaSurface)))
        return RESULT_SURFACE_FAIL;
    mOldAreaImage.reset(new DDImage(this));
    mOldAreaImage->SetSurface(mOldAreaSurface);
    mOldAreaImage->ForceAlphaFlags(false, false);
    mNewAreaImage.reset(new DDImage(this));
    mNewAreaImage->SetSurface(mNewAreaSurface);
    mNewAreaImage->ForceAlphaFlags(false, false);

    // 11: the pixel format.
    plat::SurfaceDesc primaryDesc;
    mPrimary->GetDesc(primaryDesc);
    if (primaryDesc.format.depth != 16 && primaryDesc.format.depth != 32)
        return RESULT_INVALID_COLORDEPTH;
    // The masks come from the primary as it was actually created, not from the requested depth.
    // The saturation tables and the images' native copies depend on this format.
    SetPixelFormat(primaryDesc.format.depth, primaryDesc.format.red, primaryDesc.format.green, primaryDesc.format.blue);
    BuildSaturationTables();

    // Passes on the flag's current value, so once a video memory buffer has failed, later calls of
    // Init do not ask for it again unless something sets the flag.
    CreateScreenImage(mVideoMemoryBuffer);

    if (mIs3D) {
        // The renderer is attached last, when the surfaces and the screen image are in place. A
        // missing renderer counts as a failure too, with nothing after the prefix in the message.
        if (!mRenderer || !mRenderer->AttachToDisplay(this)) {
            mLastError = "3D init error: " + (mRenderer ? mRenderer->GetLastError() : std::string());
            return RESULT_3D_FAIL;
        }
    }
    // Set only after every step has succeeded.
    mReady = true;
    return RESULT_OK;
}

}  // namespace Quor
