// Image files in and out: every reader turns a file into 32-bit 0xAARRGGBB pixels, rows from
// the top. LoadImageFile finds a file by its extension (or tries every known one), reads it
// through the pak layer, so it may come from the disk or an archive, and can merge an alpha
// mask kept in a second file named with a leading '_'.
// The readers themselves live one format per file (TgaReader.h, JpegReader.h, PngReader.h,
// GifReader.h, J2kReader.h); the writers in PngWriter.h and JpegWriter.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct PakStream;

namespace ImageLib {

// Every reader refuses a file wider or taller than this, so a header alone can never ask for
// more than 1 GiB of pixels.
constexpr int kMaxDimension = 16384;

// Pixels come from calloc, so a large image of transparent black costs no time until written.
struct PixelsDeleter {
    void operator()(uint32_t* bits) const;
};
using Pixels = std::unique_ptr<uint32_t[], PixelsDeleter>;

class DecodedImage {
public:
    DecodedImage() = default;
    virtual ~DecodedImage() = default;
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    uint32_t* GetBits() const { return mBits.get(); }

    int mWidth = 0;
    int mHeight = 0;
    Pixels mBits;  // mWidth x mHeight, row-major, top row first; may be null
};

// The 24-bit colour an image made of an alpha mask alone is given unless the caller names one.
constexpr uint32_t kDefaultMaskColor = 0xFFFFFF;

// Room for count pixels, or null when memory runs out.
Pixels AllocatePixels(size_t count, bool zeroed);

// A new image of the given size, or null when a side is 0 or beyond kMaxDimension or memory
// runs out. The pixels are transparent black when zeroed is set, undefined otherwise.
DecodedImage* NewImage(size_t width, size_t height, bool zeroed);

// Opens the file through the pak layer, decodes it and closes it whatever the outcome; null when
// it cannot be opened or the decoder gives nothing.
DecodedImage* ReadThroughPak(const std::string& path, DecodedImage* (*decode)(PakStream* file));

// Encodes the image in memory and writes it to the disk as every save is written
// (plat::ReplaceFileAtomically): a link at the path is replaced, never followed, a FIFO never
// waited on, and a failure leaves nothing half-written. False when the image has no pixels, or
// encoding or writing fails.
bool WriteToDisk(const std::string& path, const DecodedImage& image,
                 bool (*encode)(FILE* file, const DecodedImage& image));

// The caller owns the result; null when no allowed format could read the file. A mask found
// without its image becomes maskColor (24 bits) with the mask as alpha.
DecodedImage* LoadImageFile(const std::string& path, bool lookForAlphaImage, uint32_t maskColor = kDefaultMaskColor);

// The one way a mask becomes alpha: the mask's blue channel replaces the alpha of the pixels it
// covers, its top-left corner at (x, y) of pixels `width` wide. The caller keeps it inside.
void MergeAlpha(uint32_t* bits, int width, const DecodedImage& mask, int x, int y);

}  // namespace ImageLib
