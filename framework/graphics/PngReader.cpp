// PNG through libpng: every file is turned into 8-bit B, G, R, A rows, which are 0xAARRGGBB
// words in memory. libpng reports errors by longjmp, so the decoding frame below holds only
// plain C data: no destructor is ever skipped.
#include "framework/graphics/PngReader.h"

#include "framework/core/PakInterface.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>

namespace ImageLib {

namespace {

void ReadFromPak(png_structp png, png_bytep data, size_t length)
{
    PakStream* const file = static_cast<PakStream*>(png_get_io_ptr(png));
    if (PakFRead(data, 1, length, file) != length)
        png_error(png, "Read Error");
}

DecodedImage* DecodePng(PakStream* const file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    DecodedImage* volatile image = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        delete image;
        return nullptr;
    }
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    // Each chunk's CRC already catches damaged data; the zlib stream's own checksum would cost
    // a sixth of the decoding time again.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_read_fn(png, file, ReadFromPak);
    png_read_info(png, info);

    png_set_expand(png);
    png_set_scale_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Anything but whole 32-bit pixels would not fit the rows below.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "Unexpected row size");
    image = NewImage(width, height, false);
    if (image == nullptr)
        png_error(png, "Image too large");
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (rows == nullptr)
        png_error(png, "Out of memory");
    uint32_t* const bits = image->GetBits();
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(bits + size_t(y) * width);
    // Reads every pass of an interlaced file into place.
    png_read_image(png, rows);
    png_read_end(png, nullptr);

    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return image;
}

}  // namespace

DecodedImage* ReadPNG(const std::string& path) { return ReadThroughPak(path, DecodePng); }

}  // namespace ImageLib
