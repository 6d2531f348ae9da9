// Small image files made by the tests themselves, and a helper to read them back.
#pragma once

#include "framework/graphics/ImageLib.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<uint8_t>;
using ImagePtr = std::unique_ptr<ImageLib::DecodedImage>;

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put16(Bytes& bytes, const unsigned value)
{
    // Low byte first, the order TGA uses for its 16-bit fields: 0x0123 is appended as 23 01. Bits
    // above the sixteenth are dropped.
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

// An uncompressed true-colour TGA of 32 bits, top-left origin; header fields can be changed after.
inline Bytes MakeTga(const int width, const int height, const std::vector<uint32_t>& pixels)
{
    // The third byte is image type 2, uncompressed true colour; the zeros leave out the ID field
    // and colour map and put the origin at (0, 0).
    Bytes bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(bytes, unsigned(width));
    Put16(bytes, unsigned(height));
    bytes.push_back(32);
    // Eight alpha bits in the low nibble plus bit 5, which makes the first stored row the top one.
    bytes.push_back(0x28);
    for (const uint32_t pixel : pixels) {
        // Stored as blue, green, red, alpha: 0x80112233 becomes 33 22 11 80.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(pixel >> shift));
    }
    return bytes;
}

inline ImagePtr MakeImage(const int width, const int height, const std::vector<uint32_t>& pixels)
{
    ImagePtr image(new ImageLib::DecodedImage);
    image->mWidth = width;
    image->mHeight = height;
    // The buffer is sized by the list, not by the dimensions, so the list must hold exactly width
    // * height values: Pixels reads that many.
    image->mBits = ImageLib::AllocatePixels(pixels.size(), false);
    std::copy(pixels.begin(), pixels.end(), image->mBits.get());
    return image;
}

inline std::vector<uint32_t> Pixels(const ImageLib::DecodedImage& image)
{
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + size_t(image.mWidth) * size_t(image.mHeight));
}

}  // namespace imagetest
