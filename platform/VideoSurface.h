// Surfaces of the video stand-in: pixel buffers in memory (32-bit, or 16-bit 565/555) with a row
// pitch, counted locks, fills, blits (plain, colour-keyed, stretched), a clipper and a flip chain.
// They behave as the display code expects of video surfaces: a blit onto or from a locked surface
// fails, a blit outside a surface without a clipper fails, and every call can be made to fail
// with any result code (VideoFaults.h), so the display's error paths can be reached in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/VideoResult.h"

namespace plat {

class VideoWindow;
class WindowPresenter;

// Bits per pixel and channel masks; 32-bit pixels also carry alpha in the top byte.
struct PixelLayout {
    int depth = 32;
    uint32_t red = 0x00FF0000;
    uint32_t green = 0x0000FF00;
    uint32_t blue = 0x000000FF;

    static PixelLayout Argb32() { return {}; }
    static PixelLayout Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
    static PixelLayout Rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }
    bool operator==(const PixelLayout& o) const
    {
        return depth == o.depth && red == o.red && green == o.green && blue == o.blue;
    }
};

// x, y, width, height.
struct VideoRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum SurfaceCaps : uint32_t {
    kCapsPrimary = 0x1,
    kCapsFlip = 0x2,
    kCapsComplex = 0x4,
    kCaps3DDevice = 0x8,
    kCapsOffscreenPlain = 0x10,
    kCapsSystemMemory = 0x20,
    kCapsVideoMemory = 0x40,
    kCapsBackBuffer = 0x80,
};

struct SurfaceDesc {
    uint32_t caps = 0;
    int width = 0;  // ignored for a primary surface (it takes the screen's size)
    int height = 0;
    int backBufferCount = 0;
    PixelLayout format;  // filled by GetDesc; creation uses the device's screen format
};

enum LockFlags : uint32_t { kLockWait = 0x1, kLockReadOnly = 0x2, kLockWriteOnly = 0x4 };
enum BltFlags : uint32_t { kBltWait = 0x1, kBltKeySrc = 0x2, kBltArithStretchY = 0x4 };

struct SurfaceLock {
    uint8_t* bits = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    PixelLayout format;
};

// Clips blits onto the surface it is attached to, to that surface's bounds.
class VideoClipper {
public:
    VideoResult SetWindow(VideoWindow* window);
    VideoWindow* GetWindow() const { return window_; }

private:
    VideoWindow* window_ = nullptr;
};

class VideoSurface {
public:
    VideoSurface(const SurfaceDesc& desc, const PixelLayout& format, int width, int height);
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    VideoResult GetDesc(SurfaceDesc& desc) const;
    // Whole surface. Locks nest: each successful Lock needs one Unlock.
    VideoResult Lock(uint32_t flags, SurfaceLock& lock);
    VideoResult Unlock();
    // Null rectangles mean the whole surface. A source of another size is stretched (nearest
    // pixel). With kBltKeySrc, source pixels equal to the source's colour key are skipped.
    VideoResult Blt(const VideoRect* dest, VideoSurface* source, const VideoRect* sourceRect, uint32_t flags);
    // Fills with a value in the surface's own format.
    VideoResult ColorFill(const VideoRect* dest, uint32_t value);
    // Source colour key for blits, as a low and high value (only equal values are supported).
    VideoResult SetColorKey(uint32_t low, uint32_t high);
    bool GetColorKey(uint32_t& key) const;
    VideoResult SetClipper(const std::shared_ptr<VideoClipper>& clipper);
    // The back buffer of a primary surface's flip chain.
    VideoResult GetAttachedBackBuffer(std::shared_ptr<VideoSurface>& backBuffer);
    // Swaps the primary's pixels with its back buffer's and shows them.
    VideoResult Flip(uint32_t flags);
    // While held, changes to a shown surface wait; the last release shows them all at once, so
    // a frame made of several blits reaches the window as one picture.
    void HoldPresents() { ++presentHolds_; }
    VideoResult ReleasePresents();

    int GetLockCount() const { return lockCount_; }
    // Goes up with every change of the pixels (blit or fill onto the surface, flip, a lock that
    // may write), so a copy made from the pixels can tell whether it is still current.
    uint64_t GetWriteCount() const { return writeCount_; }
    bool IsPrimary() const { return (caps_ & kCapsPrimary) != 0; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetPitch() const { return pitch_; }
    const PixelLayout& GetFormat() const { return format_; }
    const uint8_t* GetPixels() const { return pixels_.data(); }
    uint32_t ReadPixel(int x, int y) const;
    // Bytes blits have written into this surface so far (rows a blit found equal are not written).
    uint64_t GetBytesBlitted() const { return bytesBlitted_; }
    // The rows changed since the window last took them: [top, bottom), empty when top >= bottom.
    void GetChangedRows(int& top, int& bottom) const
    {
        top = changedTop_;
        bottom = changedBottom_;
    }

private:
    friend class VideoDevice;
    friend class WindowPresenter;
    // The value pixels of this depth are compared and stored as.
    uint32_t PixelMask() const;
    VideoResult ClipForBlt(VideoRect& dest, VideoRect& source, const VideoSurface& sourceSurface) const;
    void MarkChanged(int top, int bottom);
    void MarkAllChanged() { MarkChanged(0, height_); }
    // Shows the surface through its window unless presents are held.
    VideoResult ShowChanges();

    uint32_t caps_;
    PixelLayout format_;
    int width_;
    int height_;
    int pitch_;
    int bytesPerPixel_;
    std::vector<uint8_t> pixels_;
    int lockCount_ = 0;
    uint64_t writeCount_ = 0;
    uint64_t bytesBlitted_ = 0;
    // Rows not yet taken by the window; a new surface has not been shown at all.
    int changedTop_ = 0;
    int changedBottom_;
    int presentHolds_ = 0;
    // Tells the window which surface it last took rows from.
    uint64_t serial_;
    bool hasColorKey_ = false;
    uint32_t colorKey_ = 0;
    std::shared_ptr<VideoClipper> clipper_;
    std::shared_ptr<VideoSurface> backBuffer_;
    // A primary surface shows its pixels through the window it was made for.
    std::shared_ptr<WindowPresenter> presenter_;
};

}  // namespace plat
