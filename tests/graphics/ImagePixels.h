// Small helpers of the image tests: fill an image, read its pixels back, find what changed.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "framework/graphics/MemoryImage.h"

// An image of one pixel value with its alpha flags scanned.
inline void Fill(Quor::MemoryImage& image, int width, int height, uint32_t pixel)
{
    const std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
    image.SetBits(pixels.data(), width, height, true);
}

inline uint32_t At(Quor::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

inline std::vector<uint32_t> Pixels(Quor::MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.GetWidth() * image.GetHeight());
}

// Pixels that differ from `background`.
inline std::set<std::pair<int, int>> Changed(Quor::MemoryImage& image, uint32_t background)
{
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (At(image, x, y) != background)
                changed.insert({x, y});
    return changed;
}
