// Blits of memory images at integer positions, normal and additive, from 32-bit or palette
// sources. The run path (untinted, onto an image without alpha) copies opaque runs, skips
// transparent ones and blends only the translucent ones; its blend loop is branch-free so that
// the compiler can vectorise it.
#include <algorithm>
#include <cstring>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

namespace Quor {

using namespace PixelBlend;

namespace {

// A row of source pixels, read straight from the bits or through the palette.
struct BitsRow {
    const uint32_t* pixels;
    uint32_t operator[](int i) const { return pixels[i]; }
    BitsRow operator+(int n) const { return BitsRow{pixels + n}; }
};
struct PaletteRow {
    const uint8_t* indices;
    const uint32_t* palette;
    uint32_t operator[](int i) const { return palette[indices[i]]; }
    PaletteRow operator+(int n) const { return PaletteRow{indices + n, palette}; }
};

// ((d * (256 - sA)) >> 8) + ((s * sA) >> 8) per channel, alpha 255. Red and blue are weighed
// together in one unsigned word (0xFF00FF * 256 needs all 32 bits); no channel can carry into
// the next, since each product stays below 2^16.
inline uint32_t BlendOntoOpaque(uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    const uint32_t ia = 256 - a;
    const uint32_t rb = ((((d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu) + ((((s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu);
    const uint32_t g = ((((d & 0xFF00u) * ia) >> 8) & 0xFF00u) + ((((s & 0xFF00u) * a) >> 8) & 0xFF00u);
    return 0xFF000000u | rb | g;
}

template <typename Row>
void BlendRun(uint32_t* dst, Row src, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = BlendOntoOpaque(dst[i], src[i]);
}

// The same blend four pixels at a time. Each 32-bit word holds two channels 16 bits apart
// (red and blue, or alpha and green after a shift by 8), and the products are taken in 16-bit
// lanes: every product stays below 2^16 (255 * 256), so the lanes give exactly the scalar
// result. Written with the compiler's vector types (one 128-bit register each) so that it
// becomes SIMD code on every target and at every optimisation level.

inline Words4 WeighPairs(Words4 pairs, Words4 weights) { return Words4((Lanes8(pairs) * Lanes8(weights)) >> 8); }

inline void BlendFour(uint32_t* dst, const uint32_t* src)
{
    Words4 s, d;
    std::memcpy(&s, src, 16);
    std::memcpy(&d, dst, 16);
    const Words4 a = s >> 24;
    const Words4 ia = 256 - a;
    const Words4 a2 = a | (a << 16);
    const Words4 ia2 = ia | (ia << 16);
    const Words4 rb = WeighPairs(d & 0xFF00FF, ia2) + WeighPairs(s & 0xFF00FF, a2);
    const Words4 g = WeighPairs((d >> 8) & 0xFF, ia2) + WeighPairs((s >> 8) & 0xFF, a2);
    const Words4 out = rb | (g << 8) | 0xFF000000u;
    std::memcpy(dst, &out, 16);
}

template <>
void BlendRun(uint32_t* dst, BitsRow src, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        BlendFour(dst + i, src.pixels + i);
    for (; i < count; ++i)
        dst[i] = BlendOntoOpaque(dst[i], src[i]);
}

inline void CopyRun(uint32_t* dst, BitsRow src, int count) { std::memmove(dst, src.pixels, size_t(count) * 4); }
inline void CopyRun(uint32_t* dst, PaletteRow src, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = src[i];
}

template <typename Row>
void BltRuns(uint32_t* dst, int dstStride, Row src, int srcStride, const uint8_t* runs, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        uint32_t* d = dst + ptrdiff_t(y) * dstStride;
        const Row s = src + y * srcStride;
        const uint8_t* r = runs + ptrdiff_t(y) * srcStride;
        for (int x = 0; x < width;) {
            const int length = std::min(int(r[x]), width - x);
            const uint32_t alpha = s[x] >> 24;
            if (alpha == 255)
                CopyRun(d + x, s + x, length);
            else if (alpha != 0)
                BlendRun(d + x, s + x, length);
            x += length;
        }
    }
}

// Untinted over any destination: the over composite with the source's own alpha.
inline void OverWhite(uint32_t& d, uint32_t p)
{
    if ((p >> 24) != 0)
        d = OverPixel(d, Alpha(p), p);
}

template <typename Row>
void OverWhiteRow(uint32_t* d, Row s, int width)
{
    for (int x = 0; x < width; ++x)
        OverWhite(d[x], s[x]);
}

// Over four opaque destination pixels the composite's weight is the source alpha itself:
// (s * a + d * (256 - a)) >> 8, below 2^16 in a 16-bit lane, and a source alpha of 0 gives
// the pixel back unchanged, so four pixels go at once with exactly the scalar result.
template <>
void OverWhiteRow(uint32_t* d, BitsRow s, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        Words4 dv, sv;
        std::memcpy(&dv, d + x, 16);
        if (((dv[0] & dv[1] & dv[2] & dv[3]) >> 24) != 255) {
            for (int i = 0; i < 4; ++i)
                OverWhite(d[x + i], s[x + i]);
            continue;
        }
        std::memcpy(&sv, s.pixels + x, 16);
        const Words4 a = sv >> 24;
        const Words4 ia = 256 - a;
        const Lanes8 a2 = Lanes8(a | (a << 16));
        const Lanes8 ia2 = Lanes8(ia | (ia << 16));
        const Words4 rb = Words4((Lanes8(sv & 0xFF00FF) * a2 + Lanes8(dv & 0xFF00FF) * ia2) >> 8);
        const Words4 g = Words4((Lanes8((sv >> 8) & 0xFF) * a2 + Lanes8((dv >> 8) & 0xFF) * ia2) >> 8);
        const Words4 out = rb | (g << 8) | 0xFF000000u;
        std::memcpy(d + x, &out, 16);
    }
    for (; x < width; ++x)
        OverWhite(d[x], s[x]);
}

template <typename Row>
void BltWhite(uint32_t* dst, int dstStride, Row src, int srcStride, int width, int height)
{
    for (int y = 0; y < height; ++y)
        OverWhiteRow(dst + ptrdiff_t(y) * dstStride, src + y * srcStride, width);
}

// Tinted: alpha tA * sA / 255, channels (t * s) >> 8.
template <typename Row>
void BltTinted(uint32_t* dst, int dstStride, Row src, int srcStride, int width, int height, const Color& tint)
{
    for (int y = 0; y < height; ++y) {
        uint32_t* d = dst + ptrdiff_t(y) * dstStride;
        const Row s = src + y * srcStride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = s[x];
            const int a = tint.mAlpha * Alpha(p) / 255;
            if (a != 0)
                d[x] = Over(d[x], a, (tint.mRed * Red(p)) >> 8, (tint.mGreen * Green(p)) >> 8,
                            (tint.mBlue * Blue(p)) >> 8);
        }
    }
}

// Additive: each channel gains the weighed source, clamped at 255; the destination alpha stays.
// With a tint every channel is first scaled by u = tA * t / 255 ((s * u) >> 8); with partial
// alpha the result is then weighed by the source alpha ((x * sA) >> 8).
template <bool Tinted, bool UseAlpha, typename Row>
void BltAdditiveRows(uint32_t* dst, int dstStride, Row src, int srcStride, int width, int height, uint32_t ur,
                     uint32_t ug, uint32_t ub)
{
    for (int y = 0; y < height; ++y) {
        uint32_t* d = dst + ptrdiff_t(y) * dstStride;
        const Row s = src + y * srcStride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = s[x];
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (Tinted) {
                r = (r * ur) >> 8;
                g = (g * ug) >> 8;
                b = (b * ub) >> 8;
            }
            if (UseAlpha) {
                const uint32_t a = p >> 24;
                r = (r * a) >> 8;
                g = (g * a) >> 8;
                b = (b * a) >> 8;
            }
            const uint32_t q = d[x];
            d[x] = (q & 0xFF000000u) | (Sat(((q >> 16) & 0xFF) + r) << 16) | (Sat(((q >> 8) & 0xFF) + g) << 8) |
                   Sat((q & 0xFF) + b);
        }
    }
}

template <typename Row>
void BltAdditive(uint32_t* dst, int dstStride, Row src, int srcStride, int width, int height, const Color& color,
                 bool partialAlpha)
{
    if (color.IsWhite()) {
        if (partialAlpha)
            BltAdditiveRows<false, true>(dst, dstStride, src, srcStride, width, height, 0, 0, 0);
        else
            BltAdditiveRows<false, false>(dst, dstStride, src, srcStride, width, height, 0, 0, 0);
        return;
    }
    const uint32_t ur = uint32_t(color.mAlpha * color.mRed / 255);
    const uint32_t ug = uint32_t(color.mAlpha * color.mGreen / 255);
    const uint32_t ub = uint32_t(color.mAlpha * color.mBlue / 255);
    if (partialAlpha)
        BltAdditiveRows<true, true>(dst, dstStride, src, srcStride, width, height, ur, ug, ub);
    else
        BltAdditiveRows<true, false>(dst, dstStride, src, srcStride, width, height, ur, ug, ub);
}

}  // namespace

void MemoryImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    MemoryImage* const src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    src->mDrawn = 1;
    uint32_t* const bits = GetBits();
    if (drawMode != DrawModeNormal && drawMode != DrawModeAdditive)
        return;

    uint32_t* const dst = bits + ptrdiff_t(y) * mWidth + x;
    const int width = srcRect.mWidth;
    const int height = srcRect.mHeight;
    const int srcStride = src->mWidth;
    const ptrdiff_t srcOffset = ptrdiff_t(srcRect.mY) * srcStride + srcRect.mX;

    // Runs are built before the bits are read: building them may scan the source first.
    const uint8_t* runs = nullptr;
    const bool runPath = drawMode == DrawModeNormal && !mHasTrans && !mHasAlpha && color.IsWhite();
    if (runPath)
        runs = src->GetAlphaRuns() + srcOffset;

    const auto draw = [&](auto row) {
        if (drawMode == DrawModeAdditive)
            BltAdditive(dst, mWidth, row, srcStride, width, height, color, src->mHasAlpha);
        else if (runPath)
            BltRuns(dst, mWidth, row, srcStride, runs, width, height);
        else if (color.IsWhite())
            BltWhite(dst, mWidth, row, srcStride, width, height);
        else
            BltTinted(dst, mWidth, row, srcStride, width, height, color);
    };
    if (src->mPalette)
        draw(PaletteRow{src->mIndices.get() + srcOffset, src->mPalette.get()});
    else
        draw(BitsRow{src->GetBits() + srcOffset});
    MarkBitsChanged();
}

}  // namespace Quor
