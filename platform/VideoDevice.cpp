/*
 * Models a DirectDraw-style device on top of a window: it keeps the cooperative level and display
 * mode, and derives the size and format of new surfaces from them. The usual order is Create,
 * SetCooperativeLevel, SetDisplayMode if wanted, then CreateSurface, since a primary needs the
 * window and a mode needs exclusive full screen. Calls that can be made to fail ask TakeVideoFault
 * before their own checks, so an injected code wins over a real error. The timing queries run on a
 * clock started with the device, not on the monitor.
 */
#include "platform/VideoDevice.h"

#include <mutex>
#include <thread>

#include "platform/VideoFaults.h"
#include "platform/VideoWindow.h"

namespace plat {

namespace {

// Guards gOverrides, which is copied whole in and out, so a reader can't see a half-written set.
std::mutex gOverrideMutex;
ScreenOverrides gOverrides;

// The model screen for the scan line: 60 frames a second, 600 visible lines and a blank of 25.
constexpr int kModelLines = 600;
constexpr int kModelBlankLines = 25;
// One frame at 60 Hz, 1,000,000 / 60, rounded to whole microseconds.
constexpr int64_t kModelFrameMicros = 16667;

}  // namespace

void SetScreenOverrides(const ScreenOverrides& overrides)
{
    const std::lock_guard<std::mutex> hold(gOverrideMutex);
    gOverrides = overrides;
}

ScreenOverrides GetScreenOverrides()
{
    const std::lock_guard<std::mutex> hold(gOverrideMutex);
    return gOverrides;
}

void ResetScreenOverrides() { SetScreenOverrides(ScreenOverrides{}); }

VideoDevice::VideoDevice() : start_(std::chrono::steady_clock::now()) {}

// The window isn't owned but is used here, so it must outlive a device that still holds exclusive
// full screen.
VideoDevice::~VideoDevice()
{
    if (window_ && level_ == CooperativeLevel::ExclusiveFullScreen)
        window_->SetFullScreen(false);
}

VideoResult VideoDevice::Create(std::unique_ptr<VideoDevice>& device)
{
    // Cleared first, so the caller holds no device after a failure.
    device.reset();
    const VideoResult fault = TakeVideoFault(VideoCall::CreateDevice);
    if (VideoFailed(fault))
        return fault;
    if (!StartVideo())
        return video_error::DDERR_NODIRECTDRAWHW;
    device.reset(new VideoDevice());
    return kVideoOk;
}

PixelLayout VideoDevice::ScreenFormat() const
{
    // A display mode counts only under exclusive full screen; otherwise the format comes from the
    // overrides.
    if (hasMode_ && level_ == CooperativeLevel::ExclusiveFullScreen) {
        if (modeDepth_ == 16)
            return PixelLayout::Rgb565();
        if (modeDepth_ == 32)
            return PixelLayout::Argb32();
    }
    return GetScreenOverrides().screenFormat;
}

VideoResult VideoDevice::SetCooperativeLevel(VideoWindow* window, CooperativeLevel level)
{
    // Only asking for exclusive mode can be made to fail: giving it back is never checked.
    const VideoResult fault =
        level == CooperativeLevel::ExclusiveFullScreen ? TakeVideoFault(VideoCall::SetCooperativeLevel) : kVideoOk;
    if (VideoFailed(fault))
        return fault;
    if (!window)
        return video_error::DDERR_INVALIDPARAMS;
    // Only giving back exclusive mode takes the window out of full screen. A device that never
    // held it (the 3D test's, on the window the display is about to take full screen) leaves the
    // window as it is: toggling it out and back in flickers, and on an X server without a window
    // manager each full-screen change waits out SDL's timeout.
    const bool changesScreen =
        level == CooperativeLevel::ExclusiveFullScreen || level_ == CooperativeLevel::ExclusiveFullScreen;
    // If full screen can't be entered, the return comes before the fields are written, so the
    // device keeps its earlier window and level.
    if (changesScreen && !window->SetFullScreen(level == CooperativeLevel::ExclusiveFullScreen))
        return level == CooperativeLevel::ExclusiveFullScreen ? video_error::DDERR_NOEXCLUSIVEMODE : kVideoOk;
    window_ = window;
    level_ = level;
    // Forgets the display mode, so a primary created from now on takes the window's client size
    // again.
    if (level == CooperativeLevel::Normal)
        hasMode_ = false;
    window->PumpEvents();
    return kVideoOk;
}

// Only records the mode; the window isn't touched. Surfaces created afterwards pick up the size
// and depth, while existing ones keep theirs.
VideoResult VideoDevice::SetDisplayMode(int width, int height, int depth)
{
    const VideoResult fault = TakeVideoFault(VideoCall::SetDisplayMode);
    if (VideoFailed(fault))
        return fault;
    if (level_ != CooperativeLevel::ExclusiveFullScreen)
        return video_error::DDERR_NOEXCLUSIVEMODE;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || (depth != 16 && depth != 32))
        return video_error::DDERR_INVALIDMODE;
    hasMode_ = true;
    modeWidth_ = width;
    modeHeight_ = height;
    modeDepth_ = depth;
    return kVideoOk;
}

VideoResult VideoDevice::CreateSurface(const SurfaceDesc& desc, std::shared_ptr<VideoSurface>& surface)
{
    surface.reset();
    const VideoResult fault = TakeVideoFault(VideoCall::CreateSurface);
    if (VideoFailed(fault))
        return fault;
    const PixelLayout format = ScreenFormat();
    // Surfaces other than the primary need no window or cooperative level, only a size of their
    // own.
    if ((desc.caps & kCapsPrimary) == 0) {
        if (desc.width <= 0 || desc.height <= 0 || desc.width > 16384 || desc.height > 16384)
            return video_error::DDERR_INVALIDPARAMS;
        surface = std::make_shared<VideoSurface>(desc, format, desc.width, desc.height);
        return kVideoOk;
    }

    if (!window_)
        return video_error::DDERR_NOCOOPERATIVELEVELSET;
    int width = modeWidth_;
    int height = modeHeight_;
    // Without an active mode the stored mode size may be stale, so the client size replaces it.
    if (!(hasMode_ && level_ == CooperativeLevel::ExclusiveFullScreen))
        window_->GetClientSize(width, height);
    if (width <= 0 || height <= 0)
        return video_error::DDERR_INVALIDMODE;
    if ((desc.caps & kCapsFlip) && desc.backBufferCount > 0 && level_ != CooperativeLevel::ExclusiveFullScreen)
        return video_error::DDERR_NOEXCLUSIVEMODE;
    surface = std::make_shared<VideoSurface>(desc, format, width, height);
    // Of the surfaces made here only the primary gets a presenter; the static present functions
    // below do nothing for a surface without one.
    surface->presenter_ = window_->GetPresenter();
    if ((desc.caps & kCapsFlip) && desc.backBufferCount > 0) {
        SurfaceDesc backDesc = desc;
        // The back buffer keeps the other capability bits but must not count as a primary. One is
        // made, whatever count above zero was asked for.
        backDesc.caps = (desc.caps & ~kCapsPrimary) | kCapsBackBuffer;
        surface->backBuffer_ = std::make_shared<VideoSurface>(backDesc, format, width, height);
    }
    return kVideoOk;
}

VideoResult VideoDevice::CreateClipper(std::shared_ptr<VideoClipper>& clipper)
{
    clipper.reset();
    const VideoResult fault = TakeVideoFault(VideoCall::CreateClipper);
    if (VideoFailed(fault))
        return fault;
    clipper = std::make_shared<VideoClipper>();
    return kVideoOk;
}

int64_t VideoDevice::MicrosSinceStart() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

VideoResult VideoDevice::GetScanLine(int& line)
{
    line = 0;
    const VideoResult fault = TakeVideoFault(VideoCall::GetScanLine);
    if (VideoFailed(fault))
        return fault;
    const int64_t micros = MicrosSinceStart();
    const int position = int((micros % kModelFrameMicros) * (kModelLines + kModelBlankLines) / kModelFrameMicros);
    if (position >= kModelLines)
        return video_error::DDERR_VERTICALBLANKINPROGRESS;
    line = position;
    return kVideoOk;
}

VideoResult VideoDevice::WaitForVerticalBlank()
{
    const VideoResult fault = TakeVideoFault(VideoCall::WaitForVerticalBlank);
    if (VideoFailed(fault))
        return fault;
    const int64_t micros = MicrosSinceStart();
    // 16,667 * 600 / 625 puts the start of the blank at 16,000 microseconds into the frame.
    const int64_t blankStart = kModelFrameMicros * kModelLines / (kModelLines + kModelBlankLines);
    int64_t wait = blankStart - micros % kModelFrameMicros;
    // Already inside the blank, so the wait is for the next one: at 16,500 the difference is -500
    // and the sleep becomes 16,167. At 4,000 it is simply 12,000.
    if (wait < 0)
        wait += kModelFrameMicros;
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    return kVideoOk;
}

VideoResult VideoDevice::GetMonitorFrequency(unsigned& hertz)
{
    hertz = 0;
    const VideoResult fault = TakeVideoFault(VideoCall::GetMonitorFrequency);
    if (VideoFailed(fault))
        return fault;
    // A negative override asks the desktop for its rate; 0 goes straight to the unsupported result
    // below.
    int rate = GetScreenOverrides().refreshRate;
    if (rate < 0)
        rate = GetDesktopRefreshRate();
    if (rate <= 0)
        return video_error::DDERR_UNSUPPORTED;
    hertz = unsigned(rate);
    return kVideoOk;
}

// There is nothing to switch here, so only an injected fault can make it fail.
VideoResult VideoDevice::FlipToGDISurface()
{
    const VideoResult fault = TakeVideoFault(VideoCall::FlipToGDISurface);
    if (VideoFailed(fault))
        return fault;
    return kVideoOk;
}

VideoResult VideoDevice::PresentPending(VideoSurface& primary)
{
    // Having nothing to show counts as success, so this can be called on every pass of a loop.
    if (!primary.presenter_ || !primary.presenter_->IsPending())
        return kVideoOk;
    return primary.presenter_->Show(primary);
}

bool VideoDevice::HasPendingPresent(const VideoSurface& primary)
{
    return primary.presenter_ && primary.presenter_->IsPending();
}

void VideoDevice::MarkShownStale(VideoSurface& primary)
{
    if (primary.presenter_)
        primary.presenter_->MarkStale();
}

}  // namespace plat
