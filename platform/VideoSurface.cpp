/*
 * Keeps each surface's pixels in one byte vector and carries out locks, fills, blits and flips on
 * it directly. The calls that can be made to fail ask TakeVideoFault before they touch any state,
 * so an injected failure leaves the surface as it was. Every path that may alter pixels raises the
 * write count and widens a single range of changed rows. Blits, flips and the release of held
 * presents then pass through ShowChanges, which hands the surface to its presenter, and the
 * presenter takes the range and empties it.
 */
#include "platform/VideoSurface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/VideoFaults.h"
#include "platform/VideoWindow.h"

namespace plat {

namespace {

// Copies through memcpy because a pixel address in a byte buffer promises neither alignment nor
// type. Any size other than 2 is read as 4 bytes.
uint32_t LoadPixel(const uint8_t* p, int bytes)
{
    if (bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A 2-byte pixel keeps only the low 16 bits of the value.
void StorePixel(uint8_t* p, int bytes, uint32_t value)
{
    if (bytes == 2) {
        const uint16_t v = uint16_t(value);
        std::memcpy(p, &v, 2);
    } else {
        std::memcpy(p, &value, 4);
    }
}

// Edges are half-open: a rectangle that ends exactly at the width or height is inside, and so is
// an empty one within the bounds.
bool Inside(const VideoRect& r, int width, int height)
{
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

}  // namespace

VideoResult VideoClipper::SetWindow(VideoWindow* window)
{
    const VideoResult fault = TakeVideoFault(VideoCall::ClipperSetWindow);
    if (VideoFailed(fault))
        return fault;
    window_ = window;
    return kVideoOk;
}

// The changed range starts as all rows, so the first present uploads everything. Width 5 at 16
// bits needs 10 bytes a row, which the rounding below turns into a pitch of 12.
VideoSurface::VideoSurface(const SurfaceDesc& desc, const PixelLayout& format, int width, int height)
    : caps_(desc.caps),
      format_(format),
      width_(width),
      height_(height),
      bytesPerPixel_(std::max(format.depth / 8, 1)),
      changedBottom_(height)
{
    // Serials start at 1, so none equals the presenter's initial texture source of 0. The counter
    // is atomic so that surfaces made on different threads still get distinct numbers.
    static std::atomic<uint64_t> surfacesMade{0};
    serial_ = ++surfacesMade;
    // Rows padded to 4 bytes, as video surfaces usually are, so pitch and width differ for
    // odd 16-bit widths and code that ignores the pitch shows its fault.
    pitch_ = (width_ * bytesPerPixel_ + 3) & ~3;
    pixels_.assign(size_t(pitch_) * size_t(height_), 0);
}

uint32_t VideoSurface::PixelMask() const { return bytesPerPixel_ == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

// Outside the surface the result is 0, which a caller can't tell from a stored 0.
uint32_t VideoSurface::ReadPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return LoadPixel(pixels_.data() + size_t(y) * pitch_ + size_t(x) * bytesPerPixel_, bytesPerPixel_);
}

VideoResult VideoSurface::GetDesc(SurfaceDesc& desc) const
{
    const VideoResult fault = TakeVideoFault(VideoCall::GetSurfaceDesc);
    if (VideoFailed(fault))
        return fault;
    desc.caps = caps_;
    desc.width = width_;
    desc.height = height_;
    desc.backBufferCount = backBuffer_ ? 1 : 0;
    desc.format = format_;
    return kVideoOk;
}

VideoResult VideoSurface::Lock(uint32_t flags, SurfaceLock& lock)
{
    const VideoResult fault = TakeVideoFault(VideoCall::Lock);
    if (VideoFailed(fault))
        return fault;
    // Counted only after the fault check, so a failed Lock must not be paired with an Unlock.
    ++lockCount_;
    // Writes through the returned pointer can't be seen here, so any lock without the read-only
    // flag counts at once as a change of every row.
    if ((flags & kLockReadOnly) == 0) {
        ++writeCount_;
        MarkAllChanged();
    }
    lock.bits = pixels_.data();
    lock.pitch = pitch_;
    lock.width = width_;
    lock.height = height_;
    lock.format = format_;
    return kVideoOk;
}

VideoResult VideoSurface::Unlock()
{
    const VideoResult fault = TakeVideoFault(VideoCall::Unlock);
    if (VideoFailed(fault))
        return fault;
    if (lockCount_ == 0)
        return video_error::DDERR_NOTLOCKED;
    --lockCount_;
    return kVideoOk;
}

// Adjusts both rectangles in place. Without clipping they stay as given; a destination wholly
// outside comes back with zero size and success, which Blt treats as nothing to do.
VideoResult VideoSurface::ClipForBlt(VideoRect& dest, VideoRect& source, const VideoSurface& from) const
{
    if (!Inside(source, from.width_, from.height_) || dest.width < 0 || dest.height < 0)
        return video_error::DDERR_INVALIDRECT;
    if (Inside(dest, width_, height_))
        return kVideoOk;
    // Only the presence of a clipper matters here: the cut is made to this surface's bounds, and
    // the clipper's window is not consulted.
    if (!clipper_)
        return video_error::DDERR_INVALIDRECT;
    // Clip the destination to the surface and cut the source in the same proportion.
    const int left = std::max(dest.x, 0);
    const int top = std::max(dest.y, 0);
    const int right = std::min(dest.x + dest.width, width_);
    const int bottom = std::min(dest.y + dest.height, height_);
    if (right <= left || bottom <= top) {
        dest.width = dest.height = 0;
        return kVideoOk;
    }
    // The product is taken in 64 bits so that large sizes don't overflow. With a destination at x
    // -10, 100 wide, a source 50 wide and a surface 80 wide, the left cut of 10 moves the source
    // by 5, and the 80 visible pixels take 40 source pixels.
    const auto scale = [](int offset, int from, int to) { return to == 0 ? 0 : int(int64_t(offset) * from / to); };
    VideoRect cutSource;
    cutSource.x = source.x + scale(left - dest.x, source.width, dest.width);
    cutSource.y = source.y + scale(top - dest.y, source.height, dest.height);
    // A strongly magnified source can round down to nothing: 1 visible pixel of 100 from a source
    // 10 wide gives 0, so at least one pixel is kept.
    cutSource.width = std::max(scale(right - left, source.width, dest.width), 1);
    cutSource.height = std::max(scale(bottom - top, source.height, dest.height), 1);
    // An empty source, just raised to 1, falls back to 0 here, and Blt then copies nothing.
    cutSource.width = std::min(cutSource.width, source.x + source.width - cutSource.x);
    cutSource.height = std::min(cutSource.height, source.y + source.height - cutSource.y);
    source = cutSource;
    dest = VideoRect{left, top, right - left, bottom - top};
    return kVideoOk;
}

// Checks everything that can be refused before the first pixel is written, then works row by row.
// Rows of equal width are copied whole, while keyed or horizontally stretched rows go pixel by
// pixel.
VideoResult VideoSurface::Blt(const VideoRect* destRect, VideoSurface* source, const VideoRect* sourceRect,
                              uint32_t flags)
{
    const VideoResult fault = TakeVideoFault(VideoCall::Blt);
    if (VideoFailed(fault))
        return fault;
    if (!source)
        return video_error::DDERR_INVALIDPARAMS;
    if (lockCount_ > 0 || source->lockCount_ > 0)
        return video_error::DDERR_SURFACEBUSY;
    // Pixels are copied as raw values without conversion, so depth and channel masks must match
    // exactly.
    if (!(source->format_ == format_))
        return video_error::DDERR_INVALIDPIXELFORMAT;
    if ((flags & kBltKeySrc) && !source->hasColorKey_)
        return video_error::DDERR_NOCOLORKEY;

    VideoRect dest = destRect ? *destRect : VideoRect{0, 0, width_, height_};
    VideoRect from = sourceRect ? *sourceRect : VideoRect{0, 0, source->width_, source->height_};
    const VideoResult clipped = ClipForBlt(dest, from, *source);
    if (VideoFailed(clipped))
        return clipped;
    if (dest.width == 0 || dest.height == 0 || from.width == 0 || from.height == 0)
        return kVideoOk;
    // Raised even if every row turns out equal below, so a cached copy may be refreshed needlessly
    // but never misses a change.
    ++writeCount_;

    // A blit within one surface reads from a copy, so overlapping areas come out right.
    std::vector<uint8_t> copy;
    const uint8_t* sourcePixels = source->pixels_.data();
    if (source == this) {
        copy = pixels_;
        sourcePixels = copy.data();
    }
    // A shown surface keeps what it already holds: equal rows are neither written nor shown again.
    const bool skipEqualRows = presenter_ != nullptr && source != this;
    const bool keyed = (flags & kBltKeySrc) != 0;
    // 32-bit keys compare colour only: surfaces carry no alpha.
    const uint32_t keyMask = bytesPerPixel_ == 4 ? 0x00FFFFFFu : 0xFFFFu;
    // For 32-bit pixels a key of 0x00FF00FF also matches 0xFFFF00FF, because both sides lose the
    // top byte.
    const uint32_t key = source->colorKey_ & keyMask;
    const int bpp = bytesPerPixel_;
    for (int y = 0; y < dest.height; ++y) {
        // Nearest row by rounding down: 2 source rows stretched to 4 are read as 0, 0, 1, 1.
        // Columns follow the same rule below.
        const int sy = from.y + int(int64_t(y) * from.height / dest.height);
        const uint8_t* sourceRow = sourcePixels + size_t(sy) * source->pitch_;
        uint8_t* destRow = pixels_.data() + size_t(dest.y + y) * pitch_ + size_t(dest.x) * bpp;
        const size_t rowBytes = size_t(dest.width) * bpp;
        if (!keyed && from.width == dest.width) {
            const uint8_t* const sourceStart = sourceRow + size_t(from.x) * bpp;
            if (skipEqualRows && std::memcmp(destRow, sourceStart, rowBytes) == 0)
                continue;
            std::memmove(destRow, sourceStart, rowBytes);
            bytesBlitted_ += rowBytes;
            MarkChanged(dest.y + y, dest.y + y + 1);
            continue;
        }
        // Counts and marks the whole row, even where the colour key leaves some or all of its
        // pixels alone.
        bytesBlitted_ += rowBytes;
        MarkChanged(dest.y + y, dest.y + y + 1);
        for (int x = 0; x < dest.width; ++x) {
            const int sx = from.x + int(int64_t(x) * from.width / dest.width);
            const uint32_t value = LoadPixel(sourceRow + size_t(sx) * bpp, bpp);
            if (keyed && (value & keyMask) == key)
                continue;
            StorePixel(destRow + size_t(x) * bpp, bpp, value);
        }
    }
    // Called even when no row changed, since the presenter may still have to redraw a stale
    // window.
    return ShowChanges();
}

// Marks the filled rows without presenting them; they reach the window with the next call that
// goes through ShowChanges. Unlike a blit, a fill over the edge is refused even with a clipper
// attached.
VideoResult VideoSurface::ColorFill(const VideoRect* destRect, uint32_t value)
{
    const VideoResult fault = TakeVideoFault(VideoCall::ColorFill);
    if (VideoFailed(fault))
        return fault;
    if (lockCount_ > 0)
        return video_error::DDERR_SURFACEBUSY;
    VideoRect dest = destRect ? *destRect : VideoRect{0, 0, width_, height_};
    if (!Inside(dest, width_, height_))
        return video_error::DDERR_INVALIDRECT;
    ++writeCount_;
    MarkChanged(dest.y, dest.y + dest.height);
    for (int y = 0; y < dest.height; ++y) {
        uint8_t* row = pixels_.data() + size_t(dest.y + y) * pitch_ + size_t(dest.x) * bytesPerPixel_;
        for (int x = 0; x < dest.width; ++x)
            StorePixel(row + size_t(x) * bytesPerPixel_, bytesPerPixel_, value & PixelMask());
    }
    return kVideoOk;
}

VideoResult VideoSurface::SetColorKey(uint32_t low, uint32_t high)
{
    const VideoResult fault = TakeVideoFault(VideoCall::SetColorKey);
    if (VideoFailed(fault))
        return fault;
    if (low != high)
        return video_error::DDERR_NOCOLORKEYHW;
    hasColorKey_ = true;
    colorKey_ = low;
    return kVideoOk;
}

// The key is written even when none was set, so only the result tells whether it counts.
bool VideoSurface::GetColorKey(uint32_t& key) const
{
    key = colorKey_;
    return hasColorKey_;
}

// The surface shares ownership of the clipper. Passing null removes it, after which blits over the
// edge are refused again.
VideoResult VideoSurface::SetClipper(const std::shared_ptr<VideoClipper>& clipper)
{
    const VideoResult fault = TakeVideoFault(VideoCall::SetClipper);
    if (VideoFailed(fault))
        return fault;
    clipper_ = clipper;
    return kVideoOk;
}

VideoResult VideoSurface::GetAttachedBackBuffer(std::shared_ptr<VideoSurface>& backBuffer)
{
    const VideoResult fault = TakeVideoFault(VideoCall::GetAttachedSurface);
    if (VideoFailed(fault))
        return fault;
    if (!backBuffer_)
        return video_error::DDERR_NOTFOUND;
    backBuffer = backBuffer_;
    return kVideoOk;
}

VideoResult VideoSurface::Flip(uint32_t)
{
    const VideoResult fault = TakeVideoFault(VideoCall::Flip);
    if (VideoFailed(fault))
        return fault;
    if (!backBuffer_)
        return video_error::DDERR_NOTFLIPPABLE;
    if (lockCount_ > 0 || backBuffer_->lockCount_ > 0)
        return video_error::DDERR_SURFACEBUSY;
    // Exchanges the storage without copying. Size, pitch and format stay with each object, so both
    // surfaces must agree in them. Pixel pointers taken earlier now belong to the other surface,
    // which is one reason locked surfaces are refused above.
    pixels_.swap(backBuffer_->pixels_);
    ++writeCount_;
    ++backBuffer_->writeCount_;
    MarkAllChanged();
    backBuffer_->MarkAllChanged();
    return ShowChanges();
}

// A release without a matching hold leaves the count at 0 and still presents.
VideoResult VideoSurface::ReleasePresents()
{
    if (presentHolds_ > 0)
        --presentHolds_;
    return ShowChanges();
}

// Keeps one range that spans all changes: rows 0 to 10 and 90 to 100 become 0 to 100, so unchanged
// rows between them are uploaded too.
void VideoSurface::MarkChanged(int top, int bottom)
{
    if (bottom <= top)
        return;
    // An empty range is replaced, not merged. After a present has reset it to 0 and 0, merging
    // rows 50 to 60 would give 0 to 60.
    if (changedBottom_ <= changedTop_) {
        changedTop_ = top;
        changedBottom_ = bottom;
        return;
    }
    changedTop_ = std::min(changedTop_, top);
    changedBottom_ = std::max(changedBottom_, bottom);
}

// While presents are held, or without a presenter, the changed range stays and goes on growing.
VideoResult VideoSurface::ShowChanges()
{
    if (!presenter_ || presentHolds_ > 0)
        return kVideoOk;
    return presenter_->Show(*this);
}

}  // namespace plat
