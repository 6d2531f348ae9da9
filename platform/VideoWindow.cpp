/*
 * Wraps SDL's window, renderer and display queries. A surface reaches the screen through
 * WindowPresenter::Show, which uploads its changed rows to a texture and draws that texture scaled
 * into the window. The presenter is shared and can outlive its window, so the window's destructor
 * detaches it first, and a mutex guards its SDL pointers. The desktop size queries prefer the
 * configured overrides and otherwise ask SDL about display 0, starting its video when needed.
 */
#include "platform/VideoWindow.h"

#include <SDL.h>

#include <algorithm>

#include "platform/VideoDevice.h"
#include "platform/VideoFaults.h"
#include "platform/VideoSurface.h"

namespace plat {

// SDL counts how often a subsystem is started, so the check keeps repeated calls from raising that
// count.
bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// An override counts only when both sides are positive; half an override is dropped and SDL is
// asked for both.
void GetDesktopSize(int& width, int& height)
{
    const ScreenOverrides overrides = GetScreenOverrides();
    width = overrides.desktopWidth;
    height = overrides.desktopHeight;
    if (width > 0 && height > 0)
        return;
    width = height = 0;
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

// Tries the usable-size override, then an overridden desktop size, then the real work area, and
// last the whole desktop.
void GetUsableDesktopSize(int& width, int& height)
{
    const ScreenOverrides overrides = GetScreenOverrides();
    if (overrides.usableWidth > 0 && overrides.usableHeight > 0) {
        width = overrides.usableWidth;
        height = overrides.usableHeight;
        return;
    }
    int x = 0;
    int y = 0;
    // An overridden desktop skips the real work area, whose panels have nothing to do with the
    // pretended size. With only 1024 x 768 set as the desktop, the result is 1024 x 768.
    if ((overrides.desktopWidth > 0 && overrides.desktopHeight > 0) || !GetWorkArea(x, y, width, height))
        GetDesktopSize(width, height);
}

int GetDesktopRefreshRate()
{
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        return mode.refresh_rate;
    return 0;
}

std::vector<DisplayModeInfo> ListDisplayModes()
{
    std::vector<DisplayModeInfo> modes;
    if (!StartVideo())
        return modes;
    // Negative on failure, so the loop doesn't run and the list stays empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // The depth counts colour bits, not storage: a 32-bit pixel without alpha is listed as 24.
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
    }
    return modes;
}

// The constructing thread becomes the only one allowed to draw. The renderer is made later, by the
// first call that needs it.
WindowPresenter::WindowPresenter(SDL_Window* window) : window_(window), owner_(std::this_thread::get_id()) {}

WindowPresenter::~WindowPresenter() { Detach(); }

// Runs from the window's destructor and again from the presenter's own; the cleared pointers make
// the second run do nothing. The texture goes first because destroying a renderer also frees its
// textures.
void WindowPresenter::Detach()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

// The caller must hold the mutex and have checked the window. If SDL's preferred driver fails, the
// software renderer is tried.
bool WindowPresenter::MakeRenderer()
{
    if (renderer_)
        return true;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

// May create the renderer as a side effect. The size is 0 x 0 when there is no window or the
// caller is on another thread.
bool WindowPresenter::GetOutputSize(int& width, int& height)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    width = height = 0;
    if (!window_ || !OnOwnThread() || !MakeRenderer())
        return false;
    return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

// Uploads the changed rows, or all of them when the texture can't be relied on, then redraws the
// whole window.
VideoResult WindowPresenter::Show(VideoSurface& surface)
{
    // Returns before the changed range is taken, so the rows stay marked for the next present on
    // the window's thread. Being ahead of the fault check, it also leaves an injected Present
    // failure for a present that really draws.
    if (!OnOwnThread()) {
        pending_ = true;
        return kVideoOk;
    }
    const VideoResult fault = TakeVideoFault(VideoCall::Present);
    if (VideoFailed(fault))
        return fault;
    const std::lock_guard<std::mutex> hold(mutex_);
    pending_ = false;
    if (!window_)
        return video_error::DDERR_SURFACELOST;
    if (!MakeRenderer())
        return video_error::DDERR_NODIRECTDRAWHW;

    const PixelLayout& format = surface.GetFormat();
    // An alpha mask of 0 selects a format without alpha, so whatever the top byte of a 32-bit
    // pixel holds can't affect the picture.
    const uint32_t sdlFormat = SDL_MasksToPixelFormatEnum(format.depth, format.red, format.green, format.blue, 0);
    if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN)
        return video_error::DDERR_INVALIDPIXELFORMAT;
    if (!texture_ || textureWidth_ != surface.GetWidth() || textureHeight_ != surface.GetHeight() ||
        textureFormat_ != sdlFormat) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, sdlFormat, SDL_TEXTUREACCESS_STREAMING, surface.GetWidth(),
                                     surface.GetHeight());
        if (!texture_)
            return video_error::DDERR_OUTOFVIDEOMEMORY;
        textureWidth_ = surface.GetWidth();
        textureHeight_ = surface.GetHeight();
        textureFormat_ = sdlFormat;
        // A new texture has undefined contents, so every row has to be uploaded.
        stale_ = true;
    }
    int outWidth = 0;
    int outHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
    // The exchange reads and clears the flag in one step, so a MarkStale arriving from now on is
    // kept for the next Show. A new output size also forces a full redraw, because the picture has
    // to be scaled anew.
    const bool whole = stale_.exchange(false) || textureSource_ != surface.serial_ || outWidth != shownWidth_ ||
                       outHeight != shownHeight_;
    const int top = whole ? 0 : surface.changedTop_;
    const int bottom = whole ? textureHeight_ : std::min(surface.changedBottom_, textureHeight_);
    // The rows count as taken before the upload. Should that fail, the stale flag set below makes
    // the next Show upload everything, so none are lost.
    surface.changedTop_ = surface.changedBottom_ = 0;
    if (bottom <= top)
        return kVideoOk;  // the window still shows exactly these pixels
    const SDL_Rect rows{0, top, textureWidth_, bottom - top};
    // The source pointer starts at the first changed row: for row 100 with a pitch of 2560 that is
    // 256000 bytes in.
    if (SDL_UpdateTexture(texture_, &rows, surface.GetPixels() + size_t(top) * size_t(surface.GetPitch()),
                          surface.GetPitch()) != 0) {
        stale_ = true;
        return video_error::DDERR_SURFACELOST;
    }
    textureSource_ = surface.serial_;
    shownWidth_ = outWidth;
    shownHeight_ = outHeight;

    // The picture keeps its shape: scaled to fit and centred, black around it.
    SDL_Rect dest{0, 0, outWidth, outHeight};
    // Compares the two shapes by cross-multiplying, which needs no fractions. A 640 x 480 surface
    // in a 1920 x 1080 window gives 921600 > 691200, so the window is wider: the picture becomes
    // 1440 wide with bars of 240 on each side.
    if (int64_t(outWidth) * textureHeight_ > int64_t(outHeight) * textureWidth_) {
        dest.w = int(int64_t(outHeight) * textureWidth_ / std::max(textureHeight_, 1));
        dest.x = (outWidth - dest.w) / 2;
    } else {
        dest.h = int(int64_t(outWidth) * textureHeight_ / std::max(textureWidth_, 1));
        dest.y = (outHeight - dest.h) / 2;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole window is redrawn even for a few changed rows, since SDL doesn't keep the back
    // buffer's contents after a present.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    ++shownCount_;
    return kVideoOk;
}

// Needs a renderer that already exists and the window's own thread. If the final read fails, size
// and zeroed pixels are already filled in, so callers must go by the result.
bool WindowPresenter::ReadPresented(std::vector<uint32_t>& pixels, int& width, int& height)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    width = height = 0;
    if (!window_ || !renderer_ || !OnOwnThread())
        return false;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    pixels.assign(size_t(width) * size_t(height), 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
        return false;
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    return true;
}

std::unique_ptr<VideoWindow> VideoWindow::Create(const std::string& title, int width, int height)
{
    if (!StartVideo())
        return nullptr;
    // Made for OpenGL from the start where the driver has it: SDL's OpenGL renderer would
    // otherwise destroy and remake the window at the first present, which flickers and applies
    // full screen again (on a bare X server every full-screen request waits out SDL's timeout).
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    if (!window)
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN);
    if (!window)
        return nullptr;
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<VideoWindow>(new VideoWindow(window));
}

bool VideoWindow::SetIcon(const std::vector<uint32_t>& pixels, const int width, const int height)
{
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return false;
    std::vector<uint32_t> copy = pixels;  // SDL wants a writable buffer
    // The SDL surface borrows the memory of the copy, which must therefore outlive it. SDL keeps
    // its own copy of the icon, so both can go when this returns.
    SDL_Surface* const icon =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return false;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

VideoWindow::VideoWindow(SDL_Window* window) : window_(window), presenter_(std::make_shared<WindowPresenter>(window)) {}

// Surfaces may still hold the presenter, so it is detached explicitly, and before the window its
// renderer draws into is destroyed.
VideoWindow::~VideoWindow()
{
    presenter_->Detach();
    SDL_DestroyWindow(window_);
}

void VideoWindow::GetClientSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

bool VideoWindow::IsMinimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

// True means the size was passed on to SDL, not that the window already has it.
bool VideoWindow::SetClientSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    SDL_SetWindowSize(window_, width, height);
    return true;
}

void VideoWindow::GetClientOrigin(int& x, int& y) const { x = y = 0; }

bool VideoWindow::SetFullScreen(bool fullScreen)
{
    // Repeating a full-screen request would otherwise save the full-screen rectangle as the
    // windowed one.
    if (fullScreen == IsFullScreen())
        return true;
    if (fullScreen) {
        // Read before the window is moved and resized below, or the way back would be lost.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        // Cover the desktop ourselves first: without a window manager (a bare X server) the
        // full-screen request below is never answered, and the window would stay as it was.
        int width = 0;
        int height = 0;
        GetDesktopSize(width, height);
        if (width > 0 && height > 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, 0, 0);
            SDL_SetWindowSize(window_, width, height);
        }
        return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    // Full screen ends first, so the border, size and position that follow apply to an ordinary
    // window. They are restored even if this call fails; only its outcome is returned.
    const bool ok = SDL_SetWindowFullscreen(window_, 0) == 0;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    if (windowedWidth_ > 0 && windowedHeight_ > 0) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    return ok;
}

// SDL's desktop full-screen mode includes this bit, so the test covers the mode SetFullScreen
// uses.
bool VideoWindow::IsFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void VideoWindow::PumpEvents() { SDL_PumpEvents(); }

uint32_t VideoWindow::GetId() const { return SDL_GetWindowID(window_); }

void VideoWindow::GetPosition(int& x, int& y) const { SDL_GetWindowPosition(window_, &x, &y); }

void VideoWindow::SetPosition(const int x, const int y) { SDL_SetWindowPosition(window_, x, y); }

void VideoWindow::Show(const bool activate)
{
    SDL_ShowWindow(window_);
    if (activate) {
        // Restoring would also undo a maximized window, so it is done only for a minimized one.
        if (IsMinimized())
            SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
}

void VideoWindow::Hide() { SDL_HideWindow(window_); }

bool VideoWindow::HasInputFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void VideoWindow::SetMouseCapture(const bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

// The outputs are written only on success. An empty rectangle from SDL counts as unknown.
bool GetWorkArea(int& x, int& y, int& width, int& height)
{
    SDL_Rect bounds;
    if (!StartVideo() || SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return false;
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
    return true;
}

void HoldScreenSaverOff(const bool hold)
{
    // Doesn't start video just for this: a request made before then is dropped, not remembered.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (hold)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace plat
