// A locked surface as the software drawing of surface images sees it: the first pixel, the
// pitch, the depth, and per channel the surface's mask with the display's shift, width and
// saturation table. Pixels are read and written as 32-bit values; a 16-bit surface keeps the
// low 16 bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "framework/graphics/Color.h"

namespace Quor {

struct SurfaceChannel {
    uint32_t m = 0;          // mask on the surface
    int s = 0;               // shift: lowest set bit
    int w = 0;               // width in bits
    const int* T = nullptr;  // saturation table, 2^(w+1) - 1 entries
};

struct LockedSurface {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int depth = 32;
    SurfaceChannel ch[3];  // red, green, blue

    bool Is565() const { return depth == 16 && ch[1].m == 0x07E0; }
    bool Is555() const { return depth == 16 && ch[1].m == 0x03E0; }
    // The spread mask of the 565 and 555 layouts (0 for others).
    uint32_t SpreadMask() const { return Is565() ? 0x07E0F81Fu : Is555() ? 0x03E07C1Fu : 0u; }

    uint32_t Get(int x, int y) const
    {
        const uint8_t* p = bits + size_t(y) * size_t(pitch);
        if (depth == 16) {
            uint16_t v;
            std::memcpy(&v, p + size_t(x) * 2, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, p + size_t(x) * 4, 4);
        return v;
    }
    void Set(int x, int y, uint32_t value)
    {
        uint8_t* p = bits + size_t(y) * size_t(pitch);
        if (depth == 16) {
            const uint16_t v = uint16_t(value);
            std::memcpy(p + size_t(x) * 2, &v, 2);
        } else {
            std::memcpy(p + size_t(x) * 4, &value, 4);
        }
    }
    // Saturating add of channel amounts (each at most the channel's top value) to a pixel.
    uint32_t AddChannels(uint32_t pixel, const uint32_t (&add)[3]) const
    {
        uint32_t v = 0;
        for (int c = 0; c < 3; ++c)
            v += uint32_t(ch[c].T[((pixel & ch[c].m) >> ch[c].s) + add[c]]) << ch[c].s;
        return depth == 16 ? (v & 0xFFFFu) : v;
    }
};

// A drawing colour with its channels held to 0..255 (the saturation tables are indexed by
// them), and its tint factors a * c / 255.
struct SurfaceColor {
    uint32_t c[3];  // red, green, blue
    uint32_t a;
    uint32_t k[3];
    bool white;
    explicit SurfaceColor(const Color& color)
        : c{Clamp(color.mRed), Clamp(color.mGreen), Clamp(color.mBlue)},
          a(Clamp(color.mAlpha)),
          k{a * c[0] / 255, a * c[1] / 255, a * c[2] / 255},
          white(color.IsWhite())
    {
    }
    bool Grey() const { return k[0] == k[1] && k[1] == k[2]; }
    static uint32_t Clamp(int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }
};

// Conversion toward zero, held to the int range (a not-a-number gives 0).
inline int TruncToInt(double value)
{
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    return value >= 2147483647.0 ? INT32_MAX : int(value);
}

inline uint32_t Spread(uint32_t v, uint32_t S) { return (v * 0x10001u) & S; }
inline uint32_t Fold(uint32_t t) { return (t | (t >> 16)) & 0xFFFFu; }

}  // namespace Quor
