#include "framework/graphics/DDImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/GraphicsServices.h"

namespace Quor {

namespace {

constexpr uint32_t kGuardWord = 0x4BEEFADE;

// One 0xAARRGGBB pixel in the surface's format: each channel keeps its top bits, alpha goes.
uint32_t ToSurfacePixel(uint32_t p, const NativeDisplay& d, const plat::PixelLayout& f) {
    const auto channel = [p](int top, int width, int shift, uint32_t mask) {
        const int w = std::clamp(width, 1, 8);
        return ((p >> (top - w)) << shift) & mask;
    };
    return channel(24, d.mRedBits, d.mRedShift, f.red) | channel(16, d.mGreenBits, d.mGreenShift, f.green) |
           channel(8, d.mBlueBits, d.mBlueShift, f.blue);
}

uint32_t FromSurfacePixel(uint32_t p, const NativeDisplay& d) {
    const auto channel = [p](int width, int shift) {
        const int w = std::clamp(width, 1, 8);
        return ((p >> shift) << (8 - w)) & 0xFFu;
    };
    return 0xFF000000u | channel(d.mRedBits, d.mRedShift) << 16 | channel(d.mGreenBits, d.mGreenShift) << 8 |
           channel(d.mBlueBits, d.mBlueShift);
}

// The lowest value below `limit` that no visible pixel uses.
uint32_t LowestUnusedKey(const uint32_t* bits, const std::vector<uint32_t>& converted, size_t count, uint32_t limit) {
    std::vector<uint64_t> used((size_t(limit) + 63) / 64, 0);
    for (size_t i = 0; i < count; ++i) {
        if ((bits[i] >> 24) != 0) {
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

DDImage::DDImage(DDInterface* display) : MemoryImage(), mDisplay(display) {
    if (mDisplay)
        mDisplay->RegisterSurfaceImage(this);
}

DDImage::~DDImage() {
    mSurface.reset();
    if (mDisplay)
        mDisplay->UnregisterSurfaceImage(this);
}

bool DDImage::UsesD3D() const {
    return mDisplay && mDisplay->Is3D() && mSurface && mSurface.get() == mDisplay->GetDrawSurface();
}

bool DDImage::Check3D(Image* image) {
    const DDImage* const surfaceImage = dynamic_cast<DDImage*>(image);
    return surfaceImage && surfaceImage->UsesD3D();
}

plat::VideoSurface* DDImage::GetSurface() {
    if (!mSurface)
        CreateSurfaceFromBits();
    return mSurface.get();
}

bool DDImage::GenerateSurface() { return CreateSurfaceFromBits(); }

void DDImage::DeleteSurface() {
    if (!mSurface)
        return;
    if (!mPalette && !mBits && !mTextureData)
        GetBits();
    mSurface.reset();
}

void DDImage::SetSurfaceInVideoMemory(bool inVideoMemory) {
    if (inVideoMemory == mVideoMemoryWanted)
        return;
    mVideoMemoryWanted = inVideoMemory;
    GetBits();
    DeleteSurface();
}

plat::VideoResult DDImage::SetSurface(const std::shared_ptr<plat::VideoSurface>& surface) {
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

void DDImage::FreeMemoryCopies() {
    mBits.reset();
    mNativeBits.reset();
    FreeRunTables();
    FreePalette();
}

bool DDImage::LockSurface() {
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

bool DDImage::UnlockSurface() {
    if (UsesD3D())
        return false;
    if (mLockCount <= 0)
        return false;
    if (--mLockCount == 0 && mSurface)
        mSurface->Unlock();
    return true;
}

uint32_t* DDImage::GetBits() {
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
    mBits.reset(new uint32_t[count + 1]);
    mBits[count] = kGuardWord;
    const plat::SurfaceLock& lock = mLockInfo;
    const int bytes = lock.format.depth / 8;
    // Key-valued pixels were transparent when the surface was written: they come back so.
    uint32_t key = 0;
    const bool keyed = mHasTrans && mSurface->GetColorKey(key);
    const uint32_t colourMask = bytes == 2 ? 0xFFFFu : 0x00FFFFFFu;
    for (int y = 0; y < mHeight && y < lock.height; ++y) {
        const uint8_t* row = lock.bits + size_t(y) * size_t(lock.pitch);
        uint32_t* out = mBits.get() + size_t(y) * size_t(mWidth);
        for (int x = 0; x < mWidth && x < lock.width; ++x) {
            uint32_t p = 0;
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

bool DDImage::WriteBitsToSurface(const Rect* area) {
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
    std::vector<uint32_t> converted(bits ? count : 0);
    for (size_t i = 0; i < converted.size(); ++i)
        converted[i] = ToSurfacePixel(bits[i], *mDisplay, lock.format);

    uint32_t key = 0;
    if (transparent) {
        // The first transparent pixel gives the key, unless an opaque pixel would match it.
        const uint32_t colourMask = depth == 16 ? 0xFFFFu : 0x00FFFFFFu;
        size_t first = 0;
        while (first < count && (bits[first] >> 24) == 255)
            ++first;
        if (first < count)
            key = depth == 16 ? converted[first] : bits[first];
        bool collides = false;
        for (size_t i = 0; i < count && !collides; ++i)
            collides = (bits[i] >> 24) == 255 && (converted[i] & colourMask) == (key & colourMask);
        if (collides)
            key = LowestUnusedKey(bits, converted, count, depth == 16 ? 0x10000u : 0x1000000u);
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

bool DDImage::CreateSurfaceFromBits() {
    if (mSurface)
        return true;
    ScanAlphaFlags();
    if (mHasAlpha || !mDisplay)
        return false;
    mSurfaceWanted = true;
    if (mPalette)
        GetBits();
    plat::SurfaceDesc desc;
    desc.caps = mVideoMemoryWanted ? plat::kCapsVideoMemory : plat::kCapsSystemMemory;
    desc.width = mWidth;
    desc.height = mHeight;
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

void DDImage::DrawThroughMemory(Image* source, const Rect* area, const std::function<void()>& draw) {
    if (UsesD3D())
        return;
    // A source whose surface cannot be read back has nothing to draw.
    if (DDImage* const from = dynamic_cast<DDImage*>(source))
        if (from != this && !from->HasPalette() && !from->GetBits())
            return;
    if (!mSurface) {
        draw();
        return;
    }
    if (!GetBits())
        return;
    mKeepSurfaceOnChange = true;
    draw();
    mKeepSurfaceOnChange = false;
    // The bits stay, in step with the surface. When the surface cannot take the result, the
    // bits are the only copy of it: an image of its own then gives up the stale surface.
    if (!WriteBitsToSurface(area) && !mAdoptedSurface)
        mSurface.reset();
}

bool DDImage::FillPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                          int offsetX, int offsetY) {
    bool drawn = false;
    DrawThroughMemory(nullptr, nullptr, [&] {
        drawn = MemoryImage::FillPolygon(vertices, count, clip, color, drawMode, offsetX, offsetY);
    });
    return drawn;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
    if (drawMode == 1)
        FillRectAdditive(rect, color);
    else
        FillRectNormal(rect, color);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    if (drawMode == 1)
        DrawLineAdditive(x1, y1, x2, y2, color);
    else
        DrawLineNormal(x1, y1, x2, y2, color);
}

void DDImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    if (drawMode == 1)
        DrawLineAAAdditive(x1, y1, x2, y2, color);
    else
        DrawLineAANormal(x1, y1, x2, y2, color);
}

void DDImage::FillSpansWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                    const uint8_t* coverage, int coverageX, int coverageY, int coverageStride) {
    DrawThroughMemory(nullptr, nullptr, [&] {
        MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                                           coverageStride);
    });
}

void DDImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
    if (drawMode == 1)
        BltAdditive(source, x, y, srcRect, color);
    else
        BltNormal(source, x, y, srcRect, color);
}

void DDImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) {
    DrawThroughMemory(source, nullptr, [&] { MemoryImage::BltF(source, x, y, srcRect, clip, color, drawMode); });
}

void DDImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                         int drawMode, double angle, float centerX, float centerY) {
    DrawThroughMemory(source, nullptr, [&] {
        MemoryImage::BltRotated(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
    });
}

void DDImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                         const Color& color, int drawMode, bool fastStretch) {
    DrawThroughMemory(source, nullptr, [&] {
        MemoryImage::StretchBlt(source, destRect, srcRect, clip, color, drawMode, fastStretch);
    });
}

void DDImage::BltTransformed(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                             const Color& color, int drawMode, const Rect& srcRect, bool linearBlend) {
    DrawThroughMemory(source, nullptr, [&] {
        MemoryImage::BltTransformed(source, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
    });
}

void DDImage::DrawTexturedTriangles(Image* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                    const Color& color, int drawMode, float offsetX, float offsetY,
                                    bool linearBlend) {
    DrawThroughMemory(source, nullptr, [&] {
        MemoryImage::DrawTexturedTriangles(source, triangles, count, clip, color, drawMode, offsetX, offsetY,
                                           linearBlend);
    });
}

void DDImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
    if (drawMode == 1)
        BltAdditiveMirror(source, x, y, srcRect, color);
    else
        BltNormalMirror(source, x, y, srcRect, color);
}

void DDImage::StretchBltMirror(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fastStretch) {
    DrawThroughMemory(source, nullptr, [&] {
        MemoryImage::StretchBltMirror(source, destRect, srcRect, clip, color, drawMode, fastStretch);
    });
}

void DDImage::FillRectNormal(const Rect& rect, const Color& color) {
    DrawThroughMemory(nullptr, &rect, [&] { MemoryImage::FillRect(rect, color, 0); });
}

void DDImage::FillRectAdditive(const Rect& rect, const Color& color) {
    DrawThroughMemory(nullptr, &rect, [&] { MemoryImage::FillRect(rect, color, 1); });
}

void DDImage::BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
    const Rect area(x, y, srcRect.mWidth, srcRect.mHeight);
    DrawThroughMemory(source, &area, [&] { MemoryImage::Blt(source, x, y, srcRect, color, 0); });
}

void DDImage::BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
    const Rect area(x, y, srcRect.mWidth, srcRect.mHeight);
    DrawThroughMemory(source, &area, [&] { MemoryImage::Blt(source, x, y, srcRect, color, 1); });
}

void DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color) {
    DrawThroughMemory(nullptr, nullptr, [&] { MemoryImage::DrawLine(x1, y1, x2, y2, color, 0); });
}

void DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
    DrawThroughMemory(nullptr, nullptr, [&] { MemoryImage::DrawLine(x1, y1, x2, y2, color, 1); });
}

void DDImage::DrawLineAANormal(double x1, double y1, double x2, double y2, const Color& color) {
    DrawThroughMemory(nullptr, nullptr, [&] { MemoryImage::DrawLineAA(x1, y1, x2, y2, color, 0); });
}

void DDImage::DrawLineAAAdditive(double, double, double, double, const Color&) {}

void DDImage::BltNormalMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
    const Rect area(x, y, srcRect.mWidth, srcRect.mHeight);
    DrawThroughMemory(source, &area, [&] { MemoryImage::BltMirror(source, x, y, srcRect, color, 0); });
}

void DDImage::BltAdditiveMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color) {
    const Rect area(x, y, srcRect.mWidth, srcRect.mHeight);
    DrawThroughMemory(source, &area, [&] { MemoryImage::BltMirror(source, x, y, srcRect, color, 1); });
}

void DDImage::DropBits() {
    if (mAdoptedSurface)
        return;
    mWantDropBits = true;
    ScanAlphaFlags();
    if (mServices && mServices->IsHardware3DOn()) {
        if (mSurface) {
            GetBits();
            DeleteSurface();
        }
        MemoryImage::DropBits();
        return;
    }
    if (mSurfaceWanted && CreateSurfaceFromBits()) {
        mBits.reset();
        FreePalette();
        return;
    }
    MemoryImage::DropBits();
}

void DDImage::FreeDerivedData() {
    if (mAdoptedSurface)
        return;
    MemoryImage::FreeDerivedData();
    DeleteSurface();
}

void DDImage::ReapplyLoadFlags() {
    MemoryImage::ReapplyLoadFlags();
    if (mSurfaceWanted)
        CreateSurfaceFromBits();
}

void DDImage::MarkBitsChanged() {
    MemoryImage::MarkBitsChanged();
    if (!mKeepSurfaceOnChange) {
        mSurface.reset();
        mLockCount = 0;
    }
}

void DDImage::ScanAlphaFlags() {
    if (mSurface)
        return;
    MemoryImage::ScanAlphaFlags();
}

void DDImage::FreeNativeCaches() {
    if (mAdoptedSurface)
        return;
    MemoryImage::FreeNativeCaches();
    DeleteSurface();
}

void DDImage::CreateBlank(int width, int height) {
    mBits.reset();
    mWidth = width;
    mHeight = height;
    MarkBitsChanged();
}

bool DDImage::ConvertToPalette() {
    if (!MemoryImage::ConvertToPalette())
        return false;
    DeleteSurface();
    return true;
}

}  // namespace Quor
