/*
 * Keeps an image's pixels in memory, on a video surface or in both, and sends each drawing call to
 * the form that can take it. The 3D display's draw surface is drawn by the renderer; many calls on
 * images with alpha or transparency, or on a 3D display, work in memory; the rest draw on the
 * locked surface, after which FreeMemoryCopies discards outdated bits. GetBits reads pixels back
 * and WriteBitsToSurface writes them, with transparency carried by a colour key. Locks nest
 * through mLockCount and mLockInfo, and mAdoptedSurface keeps a surface made elsewhere from being
 * dropped.
 */
#include "framework/graphics/DDImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/BltGeometry.h"
#include "framework/graphics/SmoothStretch.h"
#include "framework/graphics/TriangleSetup.h"

namespace Quor {

namespace {

// GetBits allocates one element more than the image has pixels and puts this value there, directly
// behind the last pixel.
constexpr uint32_t kGuardWord = 0x4BEEFADE;

// One 0xAARRGGBB pixel in the surface's format: each channel keeps its top bits, alpha goes.
uint32_t ToSurfacePixel(uint32_t p, const NativeDisplay& d, const plat::PixelLayout& f)
{
    // Shifts the channel's top bits down to bit 0, then up to their place; the mask removes the
    // neighbouring channels. In a 5-6-5 format 0xFF804020 gives red 0x8000, green 0x0200 and blue
    // 0x0004, together 0x8204. Shifts come from the display and masks from the surface, so the two
    // must describe the same format.
    const auto channel = [p](int top, int width, int shift, uint32_t mask) {
        const int w = std::clamp(width, 1, 8);
        return ((p >> (top - w)) << shift) & mask;
    };
    return channel(24, d.mRedBits, d.mRedShift, f.red) | channel(16, d.mGreenBits, d.mGreenShift, f.green) |
           channel(8, d.mBlueBits, d.mBlueShift, f.blue);
}

uint32_t FromSurfacePixel(uint32_t p, const NativeDisplay& d)
{
    // The reverse of the conversion above, with the low bits left zero: a 5-bit channel of 31
    // comes back as 0xF8, not 0xFF. Alpha is set to 255, so the caller has to restore transparency
    // from the colour key.
    const auto channel = [p](int width, int shift) {
        const int w = std::clamp(width, 1, 8);
        return ((p >> shift) << (8 - w)) & 0xFFu;
    };
    return 0xFF000000u | channel(d.mRedBits, d.mRedShift) << 16 | channel(d.mGreenBits, d.mGreenShift) << 8 |
           channel(d.mBlueBits, d.mBlueShift);
}

// The lowest value below `limit` that no visible pixel uses.
uint32_t LowestUnusedKey(const uint32_t* bits, const std::vector<uint32_t>& converted, size_t count, uint32_t limit)
{
    // One bit for each possible value: 1024 words for 16-bit pixels and 262,144 for 24-bit
    // colours.
    std::vector<uint64_t> used((size_t(limit) + 63) / 64, 0);
    for (size_t i = 0; i < count; ++i) {
        if ((bits[i] >> 24) != 0) {
            // Masking with limit - 1 requires a limit that is a power of two, as both callers'
            // values are. It also drops bits above the colour.
            const uint32_t v = converted[i] & (limit - 1);
            used[v / 64] |= uint64_t(1) << (v % 64);
        }
    }
    for (uint32_t v = 0; v < limit; ++v)
        if (!(used[v / 64] & (uint64_t(1) << (v % 64))))
            return v;
    return 0;
}

}  // namespace

// Without a display the base class gets the global native display, but mDisplay stays null. Such
// an image cannot have a surface created from its bits.
DDImage::DDImage(DDInterface* display)
    : MemoryImage(display ? static_cast<NativeDisplay*>(display) : Quor::GetNativeDisplay()), mDisplay(display)
{
    if (mDisplay)
        mDisplay->RegisterSurfaceImage(this);
}

DDImage::~DDImage()
{
    // The surface goes before the display is told to forget this image.
    mSurface.reset();
    if (mDisplay)
        mDisplay->UnregisterSurfaceImage(this);
}

// True only for the image whose surface is the one a 3D display draws on. Other images on the same
// display are not drawn by the renderer.
bool DDImage::UsesD3D() const
{
    return mDisplay && mDisplay->Is3D() && mSurface && mSurface.get() == mDisplay->GetDrawSurface();
}

bool DDImage::Check3D(Image* image)
{
    // A null image and one without surface support both end up as a null pointer here and give
    // false.
    const DDImage* const surfaceImage = dynamic_cast<DDImage*>(image);
    return surfaceImage && surfaceImage->UsesD3D();
}

plat::VideoSurface* DDImage::GetSurface()
{
    // Made on first use. The result can still be null, for instance for an image with partial
    // alpha or without a display, so callers must check it.
    if (!mSurface)
        CreateSurfaceFromBits();
    return mSurface.get();
}

bool DDImage::GenerateSurface() { return CreateSurfaceFromBits(); }

void DDImage::DeleteSurface()
{
    if (!mSurface)
        return;
    // If the surface holds the only copy of the pixels, they are read back first. This must happen
    // before the reset, because GetBits needs the surface.
    if (!mPalette && !mBits && !mTextureData)
        GetBits();
    mSurface.reset();
}

void DDImage::SetSurfaceInVideoMemory(bool inVideoMemory)
{
    if (inVideoMemory == mVideoMemoryWanted)
        return;
    mVideoMemoryWanted = inVideoMemory;
    // Brings the pixels into memory while the old surface still exists. No new surface is made
    // here; the next one created uses the changed setting.
    GetBits();
    DeleteSurface();
}

// Takes over a surface made elsewhere along with its size. From then on DropBits, FreeDerivedData
// and FreeNativeCaches leave the image alone, and MarkBitsChanged writes into the surface instead
// of releasing it. If the description cannot be read, the old size stays.
plat::VideoResult DDImage::SetSurface(const std::shared_ptr<plat::VideoSurface>& surface)
{
    mAdoptedSurface = true;
    mSurface = surface;
    mVideoBackBuffer = false;
    if (!surface)
        return plat::video_error::DDERR_INVALIDPARAMS;
    plat::SurfaceDesc desc;
    const plat::VideoResult result = surface->GetDesc(desc);
    if (!plat::VideoFailed(result)) {
        mWidth = desc.width;
        mHeight = desc.height;
    }
    return result;
}

void DDImage::FreeMemoryCopies()
{
    // Without a surface (none could be made) the memory forms hold the only pixels.
    if (!mSurface)
        return;
    // Called after drawing on the surface, when these copies show the picture before the drawing.
    // The next GetBits reads the surface anew.
    mBits.reset();
    mNativeBits.reset();
    FreeRunTables();
    FreePalette();
}

// Locks can nest: only the first one locks the surface, and later ones share mLockInfo. Every
// successful call needs one UnlockSurface. A failed lock leaves the count at zero and the lock
// data cleared.
bool DDImage::LockSurface()
{
    if (UsesD3D())
        return false;
    if (mLockCount == 0) {
        mLockInfo = plat::SurfaceLock{};
        plat::VideoSurface* const surface = GetSurface();
        if (!surface || plat::VideoFailed(surface->Lock(plat::kLockWait, mLockInfo))) {
            mLockInfo = plat::SurfaceLock{};
            return false;
        }
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (UsesD3D())
        return false;
    // An unlock without a matching lock is refused, so the count cannot become negative.
    if (mLockCount <= 0)
        return false;
    if (--mLockCount == 0 && mSurface)
        mSurface->Unlock();
    return true;
}

// Returns the pixels in memory, reading them from the surface if necessary. The result can be null
// for the video back buffer, without a display or when the lock fails. The pointer stays valid
// only until the copies are freed, which many drawing calls here do.
uint32_t* DDImage::GetBits()
{
    // Bits read from a surface that has been written since are stale: read it again.
    if (mBits && mSurface && mSurface->GetWriteCount() != mSyncedWriteCount)
        FreeMemoryCopies();
    if (mBits)
        return mBits.get();
    if (!mSurface)
        return MemoryImage::GetBits();
    if (mVideoBackBuffer || !mDisplay || !LockSurface())
        return nullptr;
    const size_t count = PixelCount();
    mBits = NewPixels(count + 1);
    mBits[count] = kGuardWord;
    const plat::SurfaceLock& lock = mLockInfo;
    const int bytes = lock.format.depth / 8;
    // Key-valued pixels were transparent when the surface was written: they come back so.
    uint32_t key = 0;
    // Alpha does not survive on the surface; the colour key is the one trace of it. Matching
    // pixels get alpha 0 and keep their colour, and the others stay opaque.
    const bool keyed = mHasTrans && mSurface->GetColorKey(key);
    // In 32-bit pixels the top byte carries no colour, so it is left out when comparing with the
    // key.
    const uint32_t colourMask = bytes == 2 ? 0xFFFFu : 0x00FFFFFFu;
    for (int y = 0; y < mHeight && y < lock.height; ++y) {
        const uint8_t* row = lock.bits + size_t(y) * size_t(lock.pitch);
        uint32_t* out = mBits.get() + size_t(y) * size_t(mWidth);
        for (int x = 0; x < mWidth && x < lock.width; ++x) {
            uint32_t p = 0;
            // Copies only the pixel's own bytes into a cleared value; on a little-endian machine
            // they land in the low bits, where the shifts expect them.
            std::memcpy(&p, row + size_t(x) * size_t(bytes), size_t(bytes));
            out[x] = FromSurfacePixel(p, *mDisplay);
            if (keyed && (p & colourMask) == (key & colourMask))
                out[x] &= 0x00FFFFFFu;
        }
    }
    UnlockSurface();
    MarkBitsInSync();
    return mBits.get();
}

// Converts the memory bits to the surface's format. The optional area limits the work to a changed
// part, but is ignored for images with transparency, whose key depends on all pixels. Returns
// false only if the lock fails.
bool DDImage::WriteBitsToSurface(const Rect* area)
{
    if (!LockSurface())
        return false;
    const plat::SurfaceLock& lock = mLockInfo;
    const int depth = lock.format.depth;
    const uint32_t* bits = mBits.get();
    const int bytes = depth / 8;
    if (area && bits && !mHasTrans) {
        // Only the changed part; without transparency no key can change.
        const Rect part = area->Intersection(Rect(0, 0, std::min(mWidth, lock.width), std::min(mHeight, lock.height)));
        for (int y = part.mY; y < part.mY + part.mHeight; ++y) {
            uint8_t* row = lock.bits + size_t(y) * size_t(lock.pitch);
            const uint32_t* from = bits + size_t(y) * size_t(mWidth);
            for (int x = part.mX; x < part.mX + part.mWidth; ++x) {
                const uint32_t value = ToSurfacePixel(from[x], *mDisplay, lock.format);
                std::memcpy(row + size_t(x) * size_t(bytes), &value, size_t(bytes));
            }
        }
        UnlockSurface();
        MarkBitsInSync();
        return true;
    }

    const size_t count = PixelCount();
    const bool transparent = mHasTrans && bits;
    // Without bits nothing is converted or copied, but the call still succeeds.
    std::vector<uint32_t> converted(bits ? count : 0);
    for (size_t i = 0; i < converted.size(); ++i)
        converted[i] = ToSurfacePixel(bits[i], *mDisplay, lock.format);

    uint32_t key = 0;
    if (transparent) {
        // The first transparent pixel gives the key, unless an opaque pixel would match it.
        const uint32_t colourMask = depth == 16 ? 0xFFFFu : 0x00FFFFFFu;
        // A transparent magenta pixel 0x00FF00FF, for example, makes 0xF81F the key on a 5-6-5
        // surface.
        size_t first = 0;
        while (first < count && (bits[first] >> 24) == 255)
            ++first;
        if (first < count)
            key = depth == 16 ? converted[first] : bits[first];
        bool collides = false;
        // Compared after conversion, since different colours can become the same 16-bit value. An
        // opaque pixel equal to the key would vanish when drawn.
        for (size_t i = 0; i < count && !collides; ++i)
            collides = (bits[i] >> 24) == 255 && (converted[i] & colourMask) == (key & colourMask);
        // The replacement key is the smallest value no visible pixel has: with black in use but
        // not 1, the key becomes 1.
        if (collides)
            key = LowestUnusedKey(bits, converted, count, depth == 16 ? 0x10000u : 0x1000000u);
        // All transparent pixels get the same value, whatever colours they had, because the
        // surface has just one key.
        for (size_t i = 0; i < count; ++i)
            if ((bits[i] >> 24) < 255)
                converted[i] = key;
    }
    if (bits) {
        for (int y = 0; y < mHeight && y < lock.height; ++y) {
            uint8_t* row = lock.bits + size_t(y) * size_t(lock.pitch);
            const uint32_t* from = converted.data() + size_t(y) * size_t(mWidth);
            for (int x = 0; x < mWidth && x < lock.width; ++x)
                std::memcpy(row + size_t(x) * size_t(bytes), &from[x], size_t(bytes));
        }
    }
    if (mHasTrans)
        mSurface->SetColorKey(key, key);
    UnlockSurface();
    MarkBitsInSync();
    return true;
}

// Returns true if a surface exists afterwards, whether it was there before or made now. Palette
// images are expanded first, because WriteBitsToSurface reads mBits directly.
bool DDImage::CreateSurfaceFromBits()
{
    if (mSurface)
        return true;
    ScanAlphaFlags();
    // A surface knows only one transparent colour, so partial alpha would be lost; such images
    // stay in memory.
    if (mHasAlpha || !mDisplay)
        return false;
    // Set before the attempt, so that DropBits and ReapplyLoadFlags try again after a failure.
    mSurfaceWanted = true;
    if (mPalette)
        GetBits();
    plat::SurfaceDesc desc;
    desc.caps = mVideoMemoryWanted ? plat::kCapsVideoMemory : plat::kCapsSystemMemory;
    desc.width = mWidth;
    desc.height = mHeight;
    // The display lock is held from creation until the pixels are written.
    const LockScope hold(mDisplay->GetDisplayLock());
    if (plat::VideoFailed(mDisplay->CreateSurface(desc, mSurface)))
        return false;
    if (!WriteBitsToSurface()) {
        // An unwritten surface would later be drawn as if it held the pixels.
        mSurface.reset();
        return false;
    }
    return true;
}

// --- drawing dispatch ---

Renderer3D* DDImage::Renderer() const { return mDisplay ? mDisplay->GetRenderer() : nullptr; }

// What the renderer draws from: memory images only (a surface image is one too).
static MemoryImage* TextureSource(Image* source) { return dynamic_cast<MemoryImage*>(source); }

// Returns the source in a form the software routines can read. A surface image without a palette
// is read back first; null means it is not a memory image or could not be read. Do this before
// locking the target.
MemoryImage* DDImage::ReadableSource(Image* source)
{
    MemoryImage* const memory = dynamic_cast<MemoryImage*>(source);
    if (DDImage* const surfaceImage = dynamic_cast<DDImage*>(source))
        if (!surfaceImage->HasPalette() && !surfaceImage->GetBits())
            return nullptr;
    return memory;
}

// Every blit marks its source drawn; a missing source draws nothing.
static bool MarkDrawn(Image* source)
{
    if (source)
        source->mDrawn = 1;
    return source != nullptr;
}

// True if drawing onto this image should happen in memory. The 3D draw surface also satisfies the
// last condition, so callers have to ask UsesD3D first.
bool DDImage::KeptInMemory() const { return mHasAlpha || mHasTrans || (mDisplay && mDisplay->Is3D()); }

// Locks the surface and describes it for the software routines. On true the lock is still held and
// the caller must call UnlockSurface; on false it has been released. The back buffer is refused
// unless the caller says its drawing may go there.
bool DDImage::BeginSurfaceDraw(LockedSurface& target, bool backBufferDraws)
{
    if ((mVideoBackBuffer && !backBufferDraws) || !mDisplay || !LockSurface())
        return false;
    const plat::SurfaceLock& lock = mLockInfo;
    target.bits = lock.bits;
    target.pitch = lock.pitch;
    // The smaller of the two sizes is used, so drawing stays inside both the locked memory and the
    // image.
    target.width = std::min(lock.width, mWidth);
    target.height = std::min(lock.height, mHeight);
    target.depth = lock.format.depth;
    const uint32_t masks[3] = {lock.format.red, lock.format.green, lock.format.blue};
    const int shifts[3] = {mDisplay->mRedShift, mDisplay->mGreenShift, mDisplay->mBlueShift};
    const int widths[3] = {mDisplay->mRedBits, mDisplay->mGreenBits, mDisplay->mBlueBits};
    for (int c = 0; c < 3; ++c) {
        // Adding two 5-bit channels gives at most 31 + 31 = 62, so 63 entries are required. With a
        // shorter table the additive routines would read past its end, so the draw is refused.
        const std::vector<int>& table = mDisplay->GetSaturationTable(c);
        // The additive routines index the table up to twice the channel's top value.
        if (widths[c] < 1 || widths[c] > 8 || table.size() < size_t(2 << widths[c]) - 1) {
            UnlockSurface();
            return false;
        }
        target.ch[c] = SurfaceChannel{masks[c], shifts[c], widths[c], table.data()};
    }
    return true;
}

// Lets the video system copy, and stretch if the rectangles differ in size. Without a surface on
// either side nothing is drawn and the result is still true; false means that a lock held before
// the blit could not be taken again.
bool DDImage::DirectDrawBlt(DDImage* source, const Rect& destRect, const Rect& srcRect)
{
    plat::VideoSurface* const from = source->GetSurface();
    plat::VideoSurface* const to = GetSurface();
    if (!from || !to)
        return true;
    // A locked surface cannot be blitted to. The real lock is released while mLockCount keeps its
    // value, so outer holders are unaffected by the interruption.
    if (mLockCount > 0)
        to->Unlock();
    const uint32_t flags = plat::kBltWait | (source->HasTransparency() ? plat::kBltKeySrc : 0u);
    plat::VideoRect dest{destRect.mX, destRect.mY, destRect.mWidth, destRect.mHeight};
    plat::VideoRect part{srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight};
    to->Blt(&dest, from, &part, flags);
    // Locking again refreshes mLockInfo, because the surface's memory may have a new address.
    // Pointers taken from the earlier lock must not be used after this.
    if (mLockCount > 0 && plat::VideoFailed(to->Lock(plat::kLockWait, mLockInfo)))
        return false;
    return true;
}

bool DDImage::FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                          int offsetX, int offsetY)
{
    // Only the 3D renderer fills polygons itself; elsewhere the caller breaks them into spans.
    if (!UsesD3D())
        return false;
    if (Renderer3D* const renderer = Renderer(); renderer && count > 0) {
        const std::unique_ptr<int[][2]> points(new int[size_t(count)][2]);
        for (int i = 0; i < count; ++i) {
            points[size_t(i)][0] = vertices[i].mX;
            points[size_t(i)][1] = vertices[i].mY;
        }
        renderer->FillPoly(points.get(), count, &clip, color, drawMode, offsetX, offsetY);
    }
    // True tells the caller that the polygon is dealt with, even when there was no renderer or no
    // vertex, so it is not filled a second time as spans.
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer())
            renderer->FillRect(rect, color, drawMode);
        return;
    }
    // KeptInMemory reads the alpha flags, so they have to be brought up to date first.
    ScanAlphaFlags();
    if (KeptInMemory()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    // Other draw modes draw nothing on a surface.
    if (drawMode == DrawModeNormal)
        FillRectNormal(rect, color);
    else if (drawMode == DrawModeAdditive)
        FillRectAdditive(rect, color);
    FreeMemoryCopies();
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DispatchLine(x1, y1, x2, y2, color, drawMode, false);
}

void DDImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DispatchLine(x1, y1, x2, y2, color, drawMode, true);
}

void DDImage::DispatchLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode,
                           bool antiAliased)
{
    if (UsesD3D()) {
        // The renderer draws one kind of line: anti-aliased lines are plain ones there.
        if (Renderer3D* const renderer = Renderer())
            renderer->DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // This comes before the shortcuts for straight lines, so that in-memory lines are wholly the
    // base class's work.
    if (KeptInMemory()) {
        if (antiAliased)
            MemoryImage::DrawLineAA(x1, y1, x2, y2, color, drawMode);
        else
            MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // Straight lines, anti-aliased or not, are plain fills.
    if (y1 == y2) {
        // Both ends belong to the line: from x = 10 to x = 14 the fill is 14 - 10 + 1 = 5 pixels
        // wide. The ends may come in either order.
        const int left = TruncToInt(std::min(x1, x2));
        FillRect(Rect(left, TruncToInt(y1), TruncToInt(std::max(x1, x2)) - left + 1, TruncToInt(y2 - y1 + 1)), color,
                 drawMode);
        return;
    }
    if (x1 == x2) {
        // The same for vertical lines, with top and bottom put in order.
        const int top = TruncToInt(std::min(y1, y2));
        FillRect(Rect(TruncToInt(x1), top, TruncToInt(x2 - x1 + 1), TruncToInt(std::max(y1, y2)) - top + 1), color,
                 drawMode);
        return;
    }
    ScanAlphaFlags();
    if (drawMode == DrawModeNormal)
        antiAliased ? DrawLineAANormal(x1, y1, x2, y2, color) : DrawLineNormal(x1, y1, x2, y2, color);
    else if (drawMode == DrawModeAdditive)
        antiAliased ? DrawLineAAAdditive(x1, y1, x2, y2, color) : DrawLineAdditive(x1, y1, x2, y2, color);
    FreeMemoryCopies();
}

// Fills spans weighted by a coverage mask. On the 3D draw surface the spans are moved in place and
// stay relative to their box afterwards, so the caller must not use them again as image positions.
void DDImage::FillSpansWithCoverage(Span* spans, int count, const Color& color, int drawMode, const uint8_t* coverage,
                                    int coverageX, int coverageY, int coverageStride)
{
    if (count <= 0)
        return;
    if (!UsesD3D()) {
        CoverageFill(spans, count, color, coverage, coverageX, coverageY, coverageStride);
        FreeMemoryCopies();
        return;
    }
    // The renderer takes images, not spans: fill the spans' box in memory and blit that.
    int left = spans[0].x, right = spans[0].x + spans[0].width - 1, top = spans[0].y, bottom = spans[0].y;
    for (int i = 1; i < count; ++i) {
        // Finds the smallest box around the spans. The right edge is inclusive, hence the - 1 here
        // and the + 1 in the box's width.
        left = std::min(left, spans[i].x);
        right = std::max(right, spans[i].x + spans[i].width - 1);
        top = std::min(top, spans[i].y);
        bottom = std::max(bottom, spans[i].y);
    }
    for (int i = 0; i < count; ++i) {
        // With a box starting at x = 100, a span at 105 moves to 5. The coverage origin passed on
        // below moves by the same amount, so mask and spans stay aligned.
        spans[i].x -= left;
        spans[i].y -= top;
    }
    const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
    if (boxWidth <= 0 || boxHeight <= 0)
        return;
    MemoryImage box(nullptr);
    box.CreateBlank(boxWidth, boxHeight);
    box.FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverageX - left, coverageY - top,
                              coverageStride);
    // The box was filled with the colour already, so it is blitted in white to avoid tinting it
    // twice.
    Blt(&box, left, top, Rect(0, 0, boxWidth, boxHeight), Color::White, drawMode);
}

void DDImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (!MarkDrawn(source))
        return;
    ScanAlphaFlags();
    DDImage* const surfaceSource = dynamic_cast<DDImage*>(source);
    if (UsesD3D()) {
        // The plain surface blit can neither tint, add nor blend, so it is used only for an
        // untinted normal draw of a source without partial alpha. Other cases go to the renderer
        // as a texture.
        if (surfaceSource && surfaceSource->HasSurface() && drawMode == DrawModeNormal && color.IsWhite() &&
            !surfaceSource->HasPartialAlpha())
            DirectDrawBlt(surfaceSource, Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect);
        else if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->Blt(TextureSource(source), float(x), float(y), srcRect, color, drawMode, false);
        return;
    }
    // On a 3D display images are normally drawn in memory; cursor areas are the exception and are
    // drawn on their surface directly.
    if (!mHasAlpha && !mHasTrans && (!mDisplay || !mDisplay->Is3D() || mDisplay->IsCursorAreaImage(this))) {
        if (drawMode == DrawModeNormal)
            BltNormal(source, x, y, srcRect, color);
        else if (drawMode == DrawModeAdditive)
            BltAdditive(source, x, y, srcRect, color);
        FreeMemoryCopies();
        return;
    }
    if (ReadableSource(source))
        MemoryImage::Blt(source, x, y, srcRect, color, drawMode);
}

void DDImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode)
{
    if (!MarkDrawn(source))
        return;
    // Fractional positions off the renderer are handled as a rotation by angle 0.
    if (!UsesD3D()) {
        BltRotated(source, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
        return;
    }
    Renderer3D* const renderer = Renderer();
    MemoryImage* const from = TextureSource(source);
    if (!renderer || !from)
        return;
    const DoubleRect placed(x, y, srcRect.mWidth, srcRect.mHeight);
    const DoubleRect shown = placed.Intersection(DoubleRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
    // If the clip cuts nothing off, the cheaper unclipped call is enough. If nothing remains,
    // neither call is made.
    if (shown.mWidth == placed.mWidth && shown.mHeight == placed.mHeight)
        renderer->Blt(from, x, y, srcRect, color, drawMode, true);
    else if (shown.mWidth != 0 && shown.mHeight != 0)
        renderer->BltClipF(from, x, y, srcRect, &clip, color, drawMode);
}

void DDImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                         int drawMode, double angle, float centerX, float centerY)
{
    if (!MarkDrawn(source))
        return;
    // Checked before the renderer is considered, so a video back buffer gets no rotated images by
    // either route.
    if (mVideoBackBuffer)
        return;
    ScanAlphaFlags();
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->BltRotated(TextureSource(source), x, y, srcRect, &clip, color, drawMode, centerX, centerY, angle);
        return;
    }
    MemoryImage* const from = ReadableSource(source);
    if (KeptInMemory()) {
        if (from)
            MemoryImage::BltRotated(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
        return;
    }
    // Any mode other than normal is drawn as additive here.
    if (from)
        RotatedBltSoftware(from, x, y, srcRect, clip, color, drawMode != DrawModeNormal, angle, centerX, centerY);
    FreeMemoryCopies();
}

void DDImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                         int drawMode, bool fastStretch)
{
    if (!MarkDrawn(source))
        return;
    ScanAlphaFlags();
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->StretchBlt(destRect, srcRect, TextureSource(source), &clip, color, drawMode, fastStretch, false);
        return;
    }
    Rect dest;
    DoubleRect part;
    // Works out the clipped target and the matching, possibly fractional, part of the source.
    // False means there is nothing to draw.
    if (!StretchBltSetup(destRect, clip, srcRect, dest, part))
        return;
    MemoryImage* const from = ReadableSource(source);
    if (fastStretch) {
        DDImage* const surfaceSource = dynamic_cast<DDImage*>(source);
        // The condition asks for the surface last, because GetSurface may create one; that is
        // worth doing only when the other conditions allow the blit.
        if (surfaceSource && color.IsWhite() && drawMode == DrawModeNormal && !surfaceSource->HasPartialAlpha() &&
            surfaceSource->GetSurface()) {
            // Both edges are cut to whole pixels before subtracting: a part from 2.6 to 5.6
            // becomes 2 to 5, three pixels wide.
            const int left = TruncToInt(part.mX), top = TruncToInt(part.mY);
            const Rect sourceArea(left, top, TruncToInt(part.mX + part.mWidth) - left,
                                  TruncToInt(part.mY + part.mHeight) - top);
            // On false the target's lock was lost during the blit, and the memory copies are kept.
            if (DirectDrawBlt(surfaceSource, dest, sourceArea))
                FreeMemoryCopies();
            return;
        }
        if (from)
            NearestStretch(from, dest, part, color, drawMode != DrawModeNormal, false);
        FreeMemoryCopies();
        return;
    }
    if (KeptInMemory()) {
        if (from)
            MemoryImage::StretchBlt(source, destRect, srcRect, clip, color, drawMode, false);
        return;
    }
    if (from) {
        // Smooth stretching goes through a temporary image of the target's size, so Blt can apply
        // colour and draw mode afterwards.
        MemoryImage stretched(nullptr);
        stretched.CreateBlank(dest.mWidth, dest.mHeight);
        SmoothStretch(*from, part, stretched.GetBits(), dest.mWidth, dest.mWidth, dest.mHeight);
        // The pixels were written through the raw pointer; this tells the image that anything
        // derived from its bits is out of date before Blt looks at it.
        stretched.MarkBitsChanged();
        Blt(&stretched, dest.mX, dest.mY, Rect(0, 0, dest.mWidth, dest.mHeight), color, drawMode);
    }
    FreeMemoryCopies();
}

// Locks the surface, finds the triangle format and passes the memory to the callback, which must
// not keep the pointer. Unlike most software draws here, this is allowed on the back buffer.
void DDImage::TrianglesOnSurface(const std::function<void(uint8_t*, int, int)>& draw)
{
    LockedSurface target;
    if (!BeginSurfaceDraw(target, true))
        return;
    int format = 0;
    // Every 32-bit surface counts as 8-8-8. A 16-bit one must also have red in the top bits and
    // blue at the bottom; with any other layout the callback is not called.
    if (target.depth == 32)
        format = TriangleFormat888;
    else if (target.Is565() && target.ch[0].m == 0xF800 && target.ch[2].m == 0x001F)
        format = TriangleFormat565;
    else if (target.Is555() && target.ch[0].m == 0x7C00 && target.ch[2].m == 0x001F)
        format = TriangleFormat555;
    if (format != 0)
        draw(target.bits, target.pitch, format);
    UnlockSurface();
}

void DDImage::BltTransformed(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                             const Color& color, int drawMode, const Rect& srcRect, bool linearBlend)
{
    if (!MarkDrawn(source))
        return;
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->BltTransformed(TextureSource(source), &clip, color, drawMode, srcRect, matrix, linearBlend, x, y,
                                     true);
        return;
    }
    // The source is read back before the target is locked, so the two locks do not overlap.
    MemoryImage* const from = ReadableSource(source);
    if (!from || from->GetWidth() <= 0 || from->GetHeight() <= 0)
        return;
    // The triangle code writes straight into surface memory, so the clip is first cut to the
    // image's bounds.
    const Rect inside = clip.Intersection(Rect(0, 0, mWidth, mHeight));
    TrianglesOnSurface([&](uint8_t* bits, int pitch, int format) {
        DrawTransformedQuad(from, x, y, matrix, inside, color, drawMode, srcRect, linearBlend, bits, pitch, format);
    });
    FreeMemoryCopies();
}

void DDImage::DrawTexturedTriangles(Image* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                    const Color& color, int drawMode, float offsetX, float offsetY, bool linearBlend)
{
    if (source)
        source->mDrawn = 1;
    if (count <= 0)
        return;
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->DrawTrianglesTex(TextureSource(source), triangles, count, color, drawMode, offsetX, offsetY,
                                       linearBlend);
        return;
    }
    // No source draws untextured triangles, as on memory images.
    MemoryImage* const from = ReadableSource(source);
    // A source that was given but cannot be read ends the call; passing null on would draw the
    // triangles untextured.
    if (source && !from)
        return;
    const Rect inside = clip.Intersection(Rect(0, 0, mWidth, mHeight));
    TrianglesOnSurface([&](uint8_t* bits, int pitch, int format) {
        DrawTriangleList(from, triangles, count, inside, color, drawMode, offsetX, offsetY, linearBlend, bits, pitch,
                         format);
    });
    FreeMemoryCopies();
}

void DDImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (!MarkDrawn(source))
        return;
    ScanAlphaFlags();
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->BltMirror(TextureSource(source), float(x), float(y), srcRect, color, drawMode);
        return;
    }
    // The mirrored blits are drawn in software by flag, with the same routines as the plain ones.
    if (drawMode == DrawModeNormal)
        BltNormalMirror(source, x, y, srcRect, color);
    else if (drawMode == DrawModeAdditive)
        BltAdditiveMirror(source, x, y, srcRect, color);
    FreeMemoryCopies();
}

void DDImage::StretchBltMirror(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fastStretch)
{
    if (!MarkDrawn(source))
        return;
    if (UsesD3D()) {
        if (Renderer3D* const renderer = Renderer(); renderer && TextureSource(source))
            renderer->StretchBlt(destRect, srcRect, TextureSource(source), &clip, color, drawMode, fastStretch, true);
        return;
    }
    // Off the renderer the mirrored stretch is always the nearest pixel, whatever fastStretch says.
    Rect dest;
    DoubleRect part;
    if (!StretchBltMirrorSetup(destRect, clip, srcRect, dest, part))
        return;
    if (MemoryImage* const from = ReadableSource(source))
        NearestStretch(from, dest, part, color, drawMode != DrawModeNormal, true);
    FreeMemoryCopies();
}

void DDImage::BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    // Read back only when drawn in software: a surface source may go by the surface blit.
    if (MemoryImage* const from = dynamic_cast<MemoryImage*>(source))
        SoftwareBlt(from, x, y, srcRect, color, false);
}

// Adding needs the source's pixels in memory, as the surface blit only copies, so a surface source
// is read back.
void DDImage::BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    if (MemoryImage* const from = ReadableSource(source))
        AdditiveBlt(from, x, y, srcRect, color, false);
}

void DDImage::BltNormalMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    if (MemoryImage* const from = ReadableSource(source))
        SoftwareBlt(from, x, y, srcRect, color, true);
}

void DDImage::BltAdditiveMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    if (MemoryImage* const from = ReadableSource(source))
        AdditiveBlt(from, x, y, srcRect, color, true);
}

void DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    PlainLine(x1, y1, x2, y2, color, false);
}

void DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    PlainLine(x1, y1, x2, y2, color, true);
}

// No additive anti-aliased line is drawn on surfaces.
void DDImage::DrawLineAAAdditive(double, double, double, double, const Color&) {}

// Gives up the memory pixels where another form can replace them. On a 3D display the surface is
// read back and dropped, and the base class decides; otherwise a wanted surface takes over and
// bits and palette go. Images with an adopted surface are left as they are.
void DDImage::DropBits()
{
    if (mAdoptedSurface)
        return;
    mWantDropBits = true;
    // The flags are scanned while the bits still exist, since they cannot be worked out once the
    // bits are gone.
    ScanAlphaFlags();
    if (mNativeDisplay && mNativeDisplay->Is3D()) {
        if (mSurface) {
            GetBits();
            DeleteSurface();
        }
        MemoryImage::DropBits();
        return;
    }
    // The bits may go only if the surface really exists; otherwise they would be the last copy.
    if (mSurfaceWanted && CreateSurfaceFromBits()) {
        mBits.reset();
        FreePalette();
        return;
    }
    MemoryImage::DropBits();
}

void DDImage::FreeDerivedData()
{
    if (mAdoptedSurface)
        return;
    // The base class goes first; DeleteSurface then sees which memory forms are left and reads the
    // surface back if there are none.
    MemoryImage::FreeDerivedData();
    DeleteSurface();
}

void DDImage::ReapplyLoadFlags()
{
    MemoryImage::ReapplyLoadFlags();
    // Makes the surface again if one was wanted earlier; changed flags, such as alpha, can still
    // prevent it.
    if (mSurfaceWanted)
        CreateSurfaceFromBits();
}

// To be called after writing into the pixels, so that the surface does not go on showing the old
// ones.
void DDImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    // A surface made elsewhere (the screen, a cursor area) stays and takes the changed bits;
    // an own surface is stale and goes.
    if (mAdoptedSurface && mSurface) {
        if (mBits)
            WriteBitsToSurface();
        return;
    }
    // Reset directly and not through DeleteSurface, which could read the stale pixels back into
    // memory. The lock belonged to that surface, so its count starts again at zero.
    mSurface.reset();
    mLockCount = 0;
}

void DDImage::ScanAlphaFlags()
{
    // With a surface present the flags found before its creation stay in force. Scanning again
    // could force a read-back or find the alpha missing.
    if (mSurface)
        return;
    MemoryImage::ScanAlphaFlags();
}

void DDImage::FreeNativeCaches()
{
    if (mAdoptedSurface)
        return;
    MemoryImage::FreeNativeCaches();
    // Releasing the surface may first read its pixels back, so the image does not lose its
    // content.
    DeleteSurface();
}

void DDImage::CreateBlank(int width, int height)
{
    mBits.reset();
    mWidth = width;
    mHeight = height;
    // Runs after bits and size have been replaced. An own surface of the old size is released by
    // it, while an adopted one stays attached.
    MarkBitsChanged();
}

bool DDImage::ConvertToPalette()
{
    if (!MemoryImage::ConvertToPalette())
        return false;
    // Only after a successful conversion: the palette form now holds the pixels, so DeleteSurface
    // drops the surface without reading it back.
    DeleteSurface();
    return true;
}

}  // namespace Quor
