#include "framework/graphics/SmoothStretch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

namespace Quor {

namespace {

// Four weighted channel sums of one pixel of a pass buffer.
struct Sums {
    uint32_t b = 0, g = 0, r = 0, a = 0;
    void Add(uint32_t pixel, uint32_t weight)
    {
        b += (pixel & 0xFF) * weight;
        g += ((pixel >> 8) & 0xFF) * weight;
        r += ((pixel >> 16) & 0xFF) * weight;
        a += (pixel >> 24) * weight;
    }
    void Add(const Sums& s, uint32_t weight)
    {
        b += s.b * weight;
        g += s.g * weight;
        r += s.r * weight;
        a += s.a * weight;
    }
};

// The weights of one pass: which source index goes into which destination index with what
// weight (out of `unit`). Indices are clamped to the destination and the source ranges: the
// first and last source pixels may reach half a pixel past the ends, and the interpolation
// partner of the last sample lies past the region; their weights stay where they are.
struct Tap {
    int from;
    int to;
    uint32_t weight;
};

std::vector<Tap> PassTaps(double start, double length, int regionStart, int regionLength, int outLength, uint32_t unit)
{
    std::vector<Tap> taps;
    const auto source = [&](int i) { return std::clamp(i - regionStart, 0, regionLength - 1); };
    const auto dest = [&](int k) { return std::clamp(k, 0, outLength - 1); };
    if (outLength > length) {
        // Enlarging: each destination sample interpolates two neighbouring source pixels.
        const double step = outLength == 1 ? length : (length - 1) / (outLength - 1);
        for (int k = 0; k < outLength; ++k) {
            const double p = start + k * step;
            const int i = int(std::floor(p));
            const uint32_t w = uint32_t((1.0 - (p - i)) * unit);
            taps.push_back({source(i), k, w});
            taps.push_back({source(i + 1), k, unit - w});
        }
    } else {
        // Shrinking: each source pixel spreads over the destination span it covers.
        const double ratio = outLength / length;
        for (int j = 0; j < regionLength; ++j) {
            const double lo = (j + (regionStart - start)) * ratio;
            const double hi = lo + ratio;
            const int first = int(std::floor(lo));
            const int last = int(std::floor(hi));
            if (first == last) {
                taps.push_back({j, dest(first), uint32_t(ratio * unit)});
            } else {
                taps.push_back({j, dest(first), uint32_t((last - lo) * unit)});
                taps.push_back({j, dest(last), uint32_t((hi - last) * unit)});
            }
        }
    }
    return taps;
}

}  // namespace

void SmoothStretch(MemoryImage& source, const DoubleRect& srcPart, uint32_t* dest, int destStride, int width,
                   int height)
{
    if (width <= 0 || height <= 0 || !(srcPart.mWidth > 0) || !(srcPart.mHeight > 0))
        return;
    const double sx = srcPart.mX, sy = srcPart.mY, sw = srcPart.mWidth, sh = srcPart.mHeight;
    // The source pixels under the part, cut to the image.
    const double left = std::floor(sx), top = std::floor(sy);
    const Rect region = Rect(int(left), int(top), int(std::ceil(sx - left + sw)), int(std::ceil(sy - top + sh)))
                            .Intersection(Rect(0, 0, source.GetWidth(), source.GetHeight()));
    if (region.mWidth <= 0 || region.mHeight <= 0)
        return;

    const uint32_t* const palette = source.GetPalette();
    const uint8_t* const indices = source.GetIndices();
    const uint32_t* const bits = palette ? nullptr : source.GetBits();
    const int stride = source.GetWidth();
    const auto pixel = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(stride) + size_t(x);
        return palette ? palette[indices[at]] : bits[at];
    };

    // Horizontal pass: width columns by region height rows, weights out of 257.
    const std::vector<Tap> columns = PassTaps(sx, sw, region.mX, region.mWidth, width, 257);
    std::vector<Sums> first(size_t(width) * size_t(region.mHeight));
    for (int row = 0; row < region.mHeight; ++row) {
        Sums* const out = &first[size_t(row) * size_t(width)];
        for (const Tap& tap : columns)
            out[tap.to].Add(pixel(region.mX + tap.from, region.mY + row), tap.weight);
    }

    // Vertical pass: weights out of 256.
    const std::vector<Tap> rows = PassTaps(sy, sh, region.mY, region.mHeight, height, 256);
    std::vector<Sums> second(size_t(width) * size_t(height));
    for (const Tap& tap : rows) {
        const Sums* const in = &first[size_t(tap.from) * size_t(width)];
        Sums* const out = &second[size_t(tap.to) * size_t(width)];
        for (int x = 0; x < width; ++x)
            out[x].Add(in[x], tap.weight);
    }

    using namespace PixelBlend;
    for (int y = 0; y < height; ++y) {
        uint32_t* const d = dest + ptrdiff_t(y) * destStride;
        const Sums* const s = &second[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            const uint32_t a = std::min(s[x].a >> 16, 255u);
            if (a == 0)
                continue;
            const uint32_t q = d[x];
            const auto mix = [a](uint32_t c, uint32_t old) { return ((c * a) >> 8) + ((old * (256 - a)) >> 8); };
            const uint32_t dA = uint32_t(Alpha(q));
            d[x] = Pack(dA + (255 - dA) * a / 255, mix(std::min(s[x].r >> 16, 255u), uint32_t(Red(q))),
                        mix(std::min(s[x].g >> 16, 255u), uint32_t(Green(q))),
                        mix(std::min(s[x].b >> 16, 255u), uint32_t(Blue(q))));
        }
    }
}

}  // namespace Quor
