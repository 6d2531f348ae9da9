// Pixels shared by the drawing benchmarks: an opaque random frame, and pixman's premultiplied
// form of a sprite. Brings in pixman (HAVE_PIXMAN) where it is installed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#if __has_include(<pixman.h>)
#include <pixman.h>
#define HAVE_PIXMAN 1
#endif

inline std::vector<uint32_t> RandomOpaqueFrame(int width, int height)
{
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    std::mt19937 random(1);
    for (uint32_t& p : frame)
        p = 0xFF000000u | (random() & 0xFFFFFF);
    return frame;
}

// pixman wants premultiplied sources.
inline void Premultiply(std::vector<uint32_t>& pixels)
{
    for (uint32_t& p : pixels) {
        const uint32_t a = p >> 24;
        p = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) |
            ((p & 0xFF) * a / 255);
    }
}
