/*
 * Finds, reads and writes image files and merges alpha masks into them. LoadImageFile picks
 * readers from a table by extension and may then look for a mask file, whose blue channel
 * MergeAlpha writes into the image's alpha. NewImage and AllocatePixels provide the pixel memory,
 * with null as the sign of failure. ReadThroughPak and WriteToDisk wrap a decoder or encoder so
 * that it deals only with an open stream.
 */
#include "framework/graphics/ImageLib.h"

#include "framework/core/PakInterface.h"
#include "framework/graphics/GifReader.h"
#include "framework/graphics/J2kReader.h"
#include "framework/graphics/JpegReader.h"
#include "framework/graphics/PngReader.h"
#include "framework/graphics/TgaReader.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <strings.h>

namespace ImageLib {

// The pixels come from malloc or calloc, so they must go back through free, not delete[].
void PixelsDeleter::operator()(uint32_t* const bits) const { std::free(bits); }

Pixels AllocatePixels(const size_t count, const bool zeroed)
{
    // The size test keeps the product passed to malloc from wrapping round to a small block.
    if (count == 0 || count > SIZE_MAX / sizeof(uint32_t))
        return nullptr;
    return Pixels(
        static_cast<uint32_t*>(zeroed ? std::calloc(count, sizeof(uint32_t)) : std::malloc(count * sizeof(uint32_t))));
}

DecodedImage* NewImage(const size_t width, const size_t height, const bool zeroed)
{
    // Checking the sides first keeps width * height from overflowing. A negative int passed in
    // becomes a huge size_t and is refused here too.
    if (width == 0 || height == 0 || width > size_t(kMaxDimension) || height > size_t(kMaxDimension))
        return nullptr;
    const size_t count = width * height;
    DecodedImage* const image = new (std::nothrow) DecodedImage;
    if (image == nullptr)
        return nullptr;
    image->mBits = AllocatePixels(count, zeroed);
    if (image->mBits == nullptr) {
        delete image;
        return nullptr;
    }
    image->mWidth = int(width);
    image->mHeight = int(height);
    return image;
}

DecodedImage* ReadThroughPak(const std::string& path, DecodedImage* (*const decode)(PakStream* file))
{
    PakStream* const file = PakFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    DecodedImage* const image = decode(file);
    PakFClose(file);
    return image;
}

bool WriteToDisk(const std::string& path, const DecodedImage& image,
                 bool (*const encode)(FILE* file, const DecodedImage& image))
{
    if (image.GetBits() == nullptr || image.mWidth <= 0 || image.mHeight <= 0)
        return false;
    // The encoders write to a stream; the stream is memory, and the disk sees only whole files.
    char* bytes = nullptr;
    // open_memstream settles bytes and size only on a flush or close, so the stream is closed
    // before they are used. It is closed even when encoding failed, and the buffer is the caller's
    // to free either way.
    size_t size = 0;
    FILE* const file = ::open_memstream(&bytes, &size);
    if (file == nullptr)
        return false;
    const bool encoded = encode(file, image) && std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    const bool written = encoded && closed && plat::ReplaceFileAtomically(path, bytes, size, 0644);
    std::free(bytes);
    return written;
}

namespace {

struct Format {
    const char* extension;
    DecodedImage* (*read)(const std::string& path);
};

// The order in which a path without an extension is tried.
const Format kFormats[] = {
    {".tga", ReadTGA}, {".jpg", ReadJPEG}, {".png", ReadPNG}, {".gif", ReadGIF}, {".j2k", ReadJ2K}, {".jp2", ReadJ2K},
};

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

DecodedImage* ReadAnyFormat(const std::string& path)
{
    std::string extension;
    std::string base = path;
    const size_t dot = path.rfind('.');
    const size_t separator = LastSeparator(path);
    // A dot counts only after the last separator: in "art.v2/logo" it belongs to the folder, and
    // the path has no extension.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        extension = path.substr(dot);
        base = path.substr(0, dot);
    }
    // With an extension, only its matching entries are tried, and the path is rebuilt with the
    // table's spelling: "logo.PNG" is read as "logo.png". An unknown extension, or a lone trailing
    // dot, matches nothing and gives null.
    for (const Format& format : kFormats) {
        if (!extension.empty() && ::strcasecmp(extension.c_str(), format.extension) != 0)
            continue;
        if (DecodedImage* const image = format.read(base + format.extension))
            return image;
    }
    return nullptr;
}

}  // namespace

DecodedImage* LoadImageFile(const std::string& path, const bool lookForAlphaImage, const uint32_t maskColor)
{
    DecodedImage* image = ReadAnyFormat(path);
    if (!lookForAlphaImage)
        return image;

    const size_t separator = LastSeparator(path);
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    // For "img/logo.png" the mask is sought as "img/_logo.png", then as "_img/logo.png". The
    // unique_ptr frees it on each path that does not hand it out.
    std::unique_ptr<DecodedImage> mask(ReadAnyFormat(path.substr(0, nameStart) + "_" + path.substr(nameStart)));
    if (mask == nullptr)
        mask.reset(ReadAnyFormat("_" + path));
    if (mask == nullptr)
        return image;

    const size_t count = size_t(mask->mWidth) * size_t(mask->mHeight);
    if (image == nullptr) {
        // The mask alone: its blue channel becomes the alpha of a plain colour.
        const uint32_t color = maskColor & 0x00FFFFFF;
        uint32_t* const bits = mask->GetBits();
        // With the default white, a mask pixel 0xFF404080 becomes 0x80FFFFFF.
        for (size_t i = 0; i < count; ++i)
            bits[i] = ((bits[i] & 0xFF) << 24) | color;
        return mask.release();
    }
    // A mask of another size is ignored, and the image keeps the alpha it was read with.
    if (image->mWidth == mask->mWidth && image->mHeight == mask->mHeight)
        MergeAlpha(image->GetBits(), image->mWidth, *mask, 0, 0);
    return image;
}

void MergeAlpha(uint32_t* const bits, const int width, const DecodedImage& mask, const int x, const int y)
{
    const uint32_t* const maskBits = mask.GetBits();
    if (bits == nullptr || maskBits == nullptr)
        return;
    for (int row = 0; row < mask.mHeight; ++row) {
        uint32_t* const dest = bits + size_t(y + row) * size_t(width) + size_t(x);
        const uint32_t* const source = maskBits + size_t(row) * size_t(mask.mWidth);
        // Colour stays and only alpha changes: 0xFF102030 under a mask blue of 0x40 becomes
        // 0x40102030.
        for (int col = 0; col < mask.mWidth; ++col)
            dest[col] = (dest[col] & 0x00FFFFFF) | ((source[col] & 0xFF) << 24);
    }
}

}  // namespace ImageLib
