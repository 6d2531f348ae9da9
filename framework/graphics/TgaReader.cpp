// TGA: only uncompressed true-colour files of 32 bits with 8 alpha bits and the top-left
// origin are read; their pixels are stored B, G, R, A, which is an 0xAARRGGBB word in memory.
#include "framework/graphics/TgaReader.h"

#include "framework/core/PakInterface.h"

#include <cstdint>
#include <memory>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as little-endian words");

namespace ImageLib {

namespace {

constexpr uint8_t kTrueColorType = 2;
constexpr uint8_t kAlphaTopLeft = 0x28;

uint16_t Little16(const uint8_t* bytes) { return uint16_t(bytes[0] | (bytes[1] << 8)); }

DecodedImage* DecodeTga(PakStream* const file)
{
    uint8_t header[18];
    if (PakFRead(header, 1, sizeof header, file) != sizeof header)
        return nullptr;
    const uint8_t idLength = header[0];
    const uint8_t colorMapType = header[1];
    const uint8_t imageType = header[2];
    const uint16_t colorMapLength = Little16(header + 5);
    const uint8_t colorMapDepth = header[7];
    const uint16_t width = Little16(header + 12);
    const uint16_t height = Little16(header + 14);
    const uint8_t pixelDepth = header[16];
    const uint8_t descriptor = header[17];
    if (imageType != kTrueColorType || pixelDepth != 32 || descriptor != kAlphaTopLeft)
        return nullptr;

    // The ID field and any colour map (unused by true-colour pixels) lie before the pixels.
    long skip = idLength;
    if (colorMapType == 1)
        skip += long(colorMapLength) * ((colorMapDepth + 7) / 8);
    if (skip > 0 && PakFSeek(file, skip, SEEK_CUR) != 0)
        return nullptr;

    std::unique_ptr<DecodedImage> image(NewImage(width, height, true));
    if (image == nullptr)
        return nullptr;
    // A short file leaves the rest transparent black.
    PakFRead(image->GetBits(), 4, size_t(width) * height, file);
    return image.release();
}

}  // namespace

DecodedImage* ReadTGA(const std::string& path) { return ReadThroughPak(path, DecodeTga); }

}  // namespace ImageLib
