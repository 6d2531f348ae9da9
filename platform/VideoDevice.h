// The video device of the stand-in: the cooperative level with a window, the full-screen display
// mode, surface and clipper creation, and the timing queries (scan line, vertical blank, refresh
// rate). The primary surface is the window's client area (or the display mode in full screen);
// what is blitted or flipped onto it is presented through the window (VideoWindow.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/VideoSurface.h"

namespace plat {

enum class CooperativeLevel { Normal, ExclusiveFullScreen };

// What the screen looks like to the device; tests change it to reach 16-bit and odd formats
// and monitors without a usable refresh rate.
struct ScreenOverrides {
    PixelLayout screenFormat;  // the primary's format while no display mode is set
    int refreshRate = -1;      // reported refresh rate; -1 asks SDL, 0 makes the query fail
    int desktopWidth = 0;      // desktop size; 0 asks SDL
    int desktopHeight = 0;
    int usableWidth = 0;  // the desktop less its panels; 0 asks SDL (or takes the desktop's override)
    int usableHeight = 0;
};
ScreenOverrides GetScreenOverrides();
void SetScreenOverrides(const ScreenOverrides& overrides);
void ResetScreenOverrides();

class VideoDevice {
public:
    static VideoResult Create(std::unique_ptr<VideoDevice>& device);
    ~VideoDevice();
    VideoDevice(const VideoDevice&) = delete;
    VideoDevice& operator=(const VideoDevice&) = delete;

    // Exclusive full screen makes the window cover the desktop; normal gives it back.
    VideoResult SetCooperativeLevel(VideoWindow* window, CooperativeLevel level);
    // Needs exclusive full screen. Depth 16 gives 565 surfaces, 32 gives 32-bit ones.
    VideoResult SetDisplayMode(int width, int height, int depth);
    // A primary takes the window's client size (or the display mode's) and is presented; with
    // kCapsFlip and a back-buffer count it gets one back buffer. Other surfaces need a size.
    VideoResult CreateSurface(const SurfaceDesc& desc, std::shared_ptr<VideoSurface>& surface);
    VideoResult CreateClipper(std::shared_ptr<VideoClipper>& clipper);
    // The beam's line on a 60 Hz model of the screen; DDERR_VERTICALBLANKINPROGRESS in the blank.
    VideoResult GetScanLine(int& line);
    VideoResult WaitForVerticalBlank();
    VideoResult GetMonitorFrequency(unsigned& hertz);
    VideoResult FlipToGDISurface();

    // Shows the primary again when a present was asked from another thread. Window thread only.
    static VideoResult PresentPending(VideoSurface& primary);
    // A present asked from another thread waits for PresentPending (any thread may ask).
    static bool HasPendingPresent(const VideoSurface& primary);
    // The window lost its picture: the primary's next present draws all of it.
    static void MarkShownStale(VideoSurface& primary);

private:
    VideoDevice();
    PixelLayout ScreenFormat() const;
    int64_t MicrosSinceStart() const;

    VideoWindow* window_ = nullptr;
    CooperativeLevel level_ = CooperativeLevel::Normal;
    bool hasMode_ = false;
    int modeWidth_ = 0;
    int modeHeight_ = 0;
    int modeDepth_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace plat
