// The window the video stand-in presents into, and its presenter: the primary surface's pixels
// are uploaded to a streaming texture and drawn scaled into the window, keeping their aspect
// (black bars where the window is of another shape). Only the thread that made the window talks
// to SDL; a present asked from another thread (the cursor thread) is remembered and made by the
// next present on the window's own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/VideoResult.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class VideoSurface;

class WindowPresenter {
public:
    explicit WindowPresenter(SDL_Window* window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Shows the surface now on the window's thread; elsewhere only marks a present as pending.
    // Only the rows the surface changed since it was last shown are uploaded; when none changed
    // and the window's picture is intact, nothing is drawn again.
    VideoResult Show(VideoSurface& surface);
    // The window lost its picture (exposed, resized): the next Show draws all of it again.
    void MarkStale() { stale_ = true; }
    // Pictures drawn into the window so far.
    uint64_t GetShownCount() const { return shownCount_.load(); }
    bool IsPending() const { return pending_.load(); }
    // The window's client size in pixels as the renderer sees it.
    bool GetOutputSize(int& width, int& height);
    // What the window shows, as 0xAARRGGBB rows (alpha 255).
    bool ReadPresented(std::vector<uint32_t>& pixels, int& width, int& height);
    // The window is going away: later presents fail quietly.
    void Detach();

private:
    bool MakeRenderer();
    bool OnOwnThread() const { return std::this_thread::get_id() == owner_; }

    std::mutex mutex_;  // the window pointer against Detach from the window's destructor
    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    uint32_t textureFormat_ = 0;
    // The surface whose rows the texture holds, and the output size it was last drawn at.
    uint64_t textureSource_ = 0;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    std::atomic<bool> stale_{true};
    std::atomic<uint64_t> shownCount_{0};
    std::thread::id owner_;
    std::atomic<bool> pending_{false};
};

class VideoWindow {
public:
    // A shown window with a client area of the given size; null when SDL has no video.
    static std::unique_ptr<VideoWindow> Create(const std::string& title, int width, int height);
    ~VideoWindow();
    VideoWindow(const VideoWindow&) = delete;
    VideoWindow& operator=(const VideoWindow&) = delete;

    void GetClientSize(int& width, int& height) const;
    bool SetClientSize(int width, int height);
    // Where the client area's top-left corner lies in the primary surface's coordinates. The
    // stand-in's primary surface is the client area itself, so this is always (0, 0).
    void GetClientOrigin(int& x, int& y) const;
    bool SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    bool IsMinimized() const;
    // Handles pending window events (resizes, exposure) without giving them to anyone.
    void PumpEvents();
    // The handle the sound and music back ends are given as their owner window.
    SDL_Window* GetNativeHandle() const { return window_; }
    // The id window events carry.
    uint32_t GetId() const;
    void GetPosition(int& x, int& y) const;
    void SetPosition(int x, int y);
    // Shows the window; activate also restores it from the task bar and gives it the focus.
    void Show(bool activate);
    void Hide();
    bool HasInputFocus() const;
    // Mouse events keep coming while a button is held outside the window.
    void SetMouseCapture(bool capture);
    // The picture the desktop shows for the window: width x height pixels, 0xAARRGGBB, row by row.
    bool SetIcon(const std::vector<uint32_t>& pixels, int width, int height);
    const std::shared_ptr<WindowPresenter>& GetPresenter() const { return presenter_; }

private:
    explicit VideoWindow(SDL_Window* window);
    SDL_Window* window_;
    std::shared_ptr<WindowPresenter> presenter_;
    // Where the window was before it went full screen.
    int windowedX_ = 0;
    int windowedY_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

// Starts SDL's video (idempotent); false when no video driver works.
bool StartVideo();
// The desktop's size in pixels (0 x 0 when unknown).
void GetDesktopSize(int& width, int& height);

// The size of the desktop less its panels: what a window can use (0 x 0 when unknown).
void GetUsableDesktopSize(int& width, int& height);
// The part of the desktop windows may use (without panels); false when unknown.
bool GetWorkArea(int& x, int& y, int& width, int& height);
// Keeps the screen saver and monitor power-off away while on.
void HoldScreenSaverOff(bool hold);

// The desktop's refresh rate in Hz, 0 when SDL does not know it.
int GetDesktopRefreshRate();

struct DisplayModeInfo {
    int width = 0;
    int height = 0;
    int depth = 0;
    int refreshRate = 0;
};
std::vector<DisplayModeInfo> ListDisplayModes();

}  // namespace plat
