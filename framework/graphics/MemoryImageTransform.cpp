// Drawing of memory images at float positions, rotated, stretched and through a matrix. The
// rotated blit filters bilinearly with its own fixed rounding (an opaque white pixel comes
// out as 253, and the sampled span keeps every 2 x 2 neighbourhood inside the source, which
// drops a column or row at the edges); the game's look depends on both. Matrix and triangle
// drawing go through the software triangle set-up.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "framework/graphics/BltGeometry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SmoothStretch.h"
#include "framework/graphics/TriangleSetup.h"

namespace Quor {

using namespace PixelBlend;

namespace {

// Narrows the columns [first, last] of a rotated row so that every sample at start + i * step
// (16.16) keeps its right or lower neighbour inside a source extent of `size` pixels. False
// when nothing of the row is left.
bool NarrowSpan(int64_t start, int64_t step, int64_t size, int64_t& first, int64_t& last)
{
    if (step >= 1) {
        if ((start >> 16) >= size - 1)
            return false;
        first = std::max(first, std::max<int64_t>(0, (65536 - start) / step));
        last = std::min(last, (size * 65536 - start - 0x17FFF) / step);
    } else if (step <= -1) {
        if (start < 0)
            return false;
        first = std::max(first, std::max<int64_t>(0, (size * 65536 - start - 0x27FFF) / step));
        last = std::min(last, (0x7FFF - start) / step);
    } else if (start < 0 || start >= (size - 1) * 65536) {
        return false;
    }
    return first <= last;
}

// Source pixels of a rotated draw, straight or through the palette.
struct SourcePixels {
    const uint32_t* bits;
    const uint8_t* indices;
    const uint32_t* palette;
    int stride;
    uint32_t At(int x, int y) const
    {
        const size_t at = size_t(y) * size_t(stride) + size_t(x);
        return palette ? palette[indices[at]] : bits[at];
    }
};

// One destination pixel of the rotated blit from the 2 x 2 neighbourhood at (u, v) (16.16,
// inside the source rectangle whose corner is (baseX, baseY)).
uint32_t RotatedPixel(uint32_t d, const SourcePixels& src, int baseX, int baseY, int64_t u, int64_t v,
                      const Color& color, bool additive)
{
    const int x = baseX + int(u >> 16), y = baseY + int(v >> 16);
    const uint32_t texel[4] = {src.At(x, y), src.At(x + 1, y), src.At(x, y + 1), src.At(x + 1, y + 1)};
    // Odd fractions: a sample on a pixel keeps a weight of 254 of 256, never 255.
    const uint32_t fx = uint32_t(u & 0xFFFE) + 1, fy = uint32_t(v & 0xFFFE) + 1;
    const uint32_t factor[4] = {((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16,
                                ((65536 - fx) * fy) >> 16, (fx * fy) >> 16};
    const bool white = color.IsWhite();
    int64_t weight[4];
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) {
        weight[i] = (int64_t(factor[i]) * Alpha(texel[i])) >> 16;
        if (!white && !additive)
            weight[i] = (weight[i] * color.mAlpha) >> 8;
        total += weight[i];
    }
    if (total == 0)
        return d;

    // Premultiplied source channel, with the tint's factor for that channel.
    const auto premultiplied = [&](int (*channel)(uint32_t), int64_t tintFactor) {
        int64_t sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += channel(texel[i]) * weight[i];
        return white ? sum >> 8 : (sum * tintFactor) >> 16;
    };
    const auto tintFactor = [&](int t) { return additive ? int64_t(t) * color.mAlpha / 255 : int64_t(t) + 1; };
    const int64_t pr = premultiplied(Red, tintFactor(color.mRed));
    const int64_t pg = premultiplied(Green, tintFactor(color.mGreen));
    const int64_t pb = premultiplied(Blue, tintFactor(color.mBlue));
    const auto byte = [](int64_t c) { return uint32_t(std::clamp<int64_t>(c, 0, 255)); };

    if (additive)
        return (d & 0xFF000000u) | (byte(Red(d) + pr) << 16) | (byte(Green(d) + pg) << 8) | byte(Blue(d) + pb);
    if (total >= 251)
        return Pack(255, byte(pr), byte(pg), byte(pb));
    const int64_t dA = Alpha(d);
    const int64_t k = 256 - total;
    const int64_t m = ((256 - dA) * k) >> 8;
    const auto mix = [&](int64_t old, int64_t p) { return byte((((old * dA) >> 8) * k + 256 * p) / (256 - m)); };
    return Pack(uint32_t(255 - m), mix(Red(d), pr), mix(Green(d), pg), mix(Blue(d), pb));
}

}  // namespace

void MemoryImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode)
{
    BltRotated(source, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                             int drawMode, double angle, float centerX, float centerY)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    src->mDrawn = 1;
    DoubleRect box;
    if (!RotatedBltBounds(clip, srcRect, x, y, centerX, centerY, angle, box))
        return;
    uint32_t* const bits = GetBits();

    const SourcePixels pixels{src->mPalette ? nullptr : src->GetBits(), src->mIndices.get(), src->mPalette.get(),
                              src->mWidth};
    const bool additive = drawMode == DrawModeAdditive;
    const double c = std::cos(angle), s = std::sin(angle);
    const int64_t du = int64_t(c * 65536), dv = int64_t(s * 65536);
    const int left = int(box.mX), top = int(box.mY);
    const int64_t columns = int64_t(std::floor(box.mWidth - 1)) + 1;
    for (int row = 0; row < box.mHeight; ++row) {
        const int rowY = top + row;
        const double ox = left - double(x) - centerX, oy = rowY - double(y) - centerY;
        const int64_t u0 = int64_t((centerX + c * ox - s * oy) * 65536);
        const int64_t v0 = int64_t((centerY + s * ox + c * oy) * 65536);
        int64_t first = 0, last = columns - 1;
        if (!NarrowSpan(u0, du, srcRect.mWidth, first, last) || !NarrowSpan(v0, dv, srcRect.mHeight, first, last))
            continue;
        uint32_t* const out = bits + ptrdiff_t(rowY) * mWidth + left;
        for (int64_t i = first; i <= last; ++i)
            out[i] = RotatedPixel(out[i], pixels, srcRect.mX, srcRect.mY, u0 + i * du, v0 + i * dv, color, additive);
    }
    MarkBitsChanged();
}

void MemoryImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                             const Color& color, int, bool fastStretch)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    src->mDrawn = 1;
    Rect dest;
    DoubleRect part;
    if (!StretchBltSetup(destRect, clip, srcRect, dest, part))
        return;
    if (fastStretch && !color.IsWhite())
        return;  // the nearest-pixel stretch has no tinted form
    uint32_t* const bits = GetBits();
    uint32_t* const out = bits + ptrdiff_t(dest.mY) * mWidth + dest.mX;
    if (!fastStretch) {
        SmoothStretch(*src, part, out, mWidth, dest.mWidth, dest.mHeight);
        MarkBitsChanged();
        return;
    }

    // Nearest pixel, positions accumulated in doubles. The index is kept inside the image:
    // accumulated rounding must never step past its last pixel.
    const uint32_t* const from = src->GetBits();
    const int lastX = src->mWidth - 1, lastY = src->mHeight - 1;
    const double stepX = part.mWidth / dest.mWidth, stepY = part.mHeight / dest.mHeight;
    double sy = part.mY;
    for (int j = 0; j < dest.mHeight; ++j, sy += stepY) {
        const uint32_t* const row = from + ptrdiff_t(std::clamp(int(sy), 0, lastY)) * src->mWidth;
        uint32_t* const d = out + ptrdiff_t(j) * mWidth;
        double sx = part.mX;
        for (int i = 0; i < dest.mWidth; ++i, sx += stepX) {
            const uint32_t p = row[std::clamp(int(sx), 0, lastX)];
            if ((p >> 24) != 0)
                d[i] = OverPixel(d[i], Alpha(p), p);
        }
    }
    MarkBitsChanged();
}

int MemoryImage::TriangleFormatCode() const
{
    return mForcedMode && !mHasTrans && !mHasAlpha ? TriangleFormat888 : TriangleFormat8888;
}

void MemoryImage::BltTransformed(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                                 const Color& color, int drawMode, const Rect& srcRect, bool linearBlend)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    src->mDrawn = 1;
    if (src->mWidth <= 0 || src->mHeight <= 0)
        return;
    uint32_t* const bits = GetBits();
    DrawTransformedQuad(src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend,
                        reinterpret_cast<uint8_t*>(bits), mWidth * 4, TriangleFormatCode());
    MarkBitsChanged();
}

void MemoryImage::DrawTexturedTriangles(Image* source, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                        const Color& color, int drawMode, float offsetX, float offsetY,
                                        bool linearBlend)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (source && !src)
        return;
    if (src)
        src->mDrawn = 1;
    if (count <= 0)
        return;
    uint32_t* const bits = GetBits();
    DrawTriangleList(src, triangles, count, clip, color, drawMode, offsetX, offsetY, linearBlend,
                     reinterpret_cast<uint8_t*>(bits), mWidth * 4, TriangleFormatCode());
    MarkBitsChanged();
}

}  // namespace Quor
