// Per-pixel arithmetic shared by the software drawing of memory images (and of the rotated and
// stretched blits built on it). Each formula is kept exactly as the pictures expect it: blending
// weighs out of 256, so an opaque source through the over composite comes out one step darker.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Quor {
namespace PixelBlend {

// Four pixels in one 128-bit register, and the same bits as eight 16-bit lanes. The vector
// loops keep two channels 16 bits apart in each word (red and blue, or green alone) so that
// every product is taken in a 16-bit lane.
typedef uint32_t Words4 __attribute__((vector_size(16)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
inline int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return int(p & 0xFF); }
inline int Alpha(uint32_t p) { return int(p >> 24); }

// sum clamped to 255 (the application's saturation table holds exactly min(i, 255)).
inline uint32_t Sat(uint32_t sum) { return std::min(sum, 255u); }

// The over composite with effective alpha a and colour (r, g, b):
//   outA = dA + (255 - dA) * a / 255,  w = 255 * a / outA,
//   channel = (c * w + d * (256 - w)) >> 8.
// An a of 0 (or below: out-of-range colours) leaves the pixel as it is.
inline uint32_t Over(uint32_t dst, int a, int r, int g, int b)
{
    if (a <= 0)
        return dst;
    const int dA = Alpha(dst);
    int outA = 255;
    int w = a;  // over an opaque pixel the weight is the alpha itself
    if (dA != 255) {
        outA = dA + (255 - dA) * a / 255;
        w = 255 * a / outA;
    }
    const int iw = 256 - w;
    return Pack(uint32_t(outA), uint32_t((r * w + Red(dst) * iw) >> 8), uint32_t((g * w + Green(dst) * iw) >> 8),
                uint32_t((b * w + Blue(dst) * iw) >> 8));
}

inline uint32_t OverPixel(uint32_t dst, int a, uint32_t color)
{
    return Over(dst, a, Red(color), Green(color), Blue(color));
}

}  // namespace PixelBlend
}  // namespace Quor
