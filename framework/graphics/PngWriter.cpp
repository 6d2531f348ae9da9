// The PNG writer of screenshots and image dumps. libpng reports errors by longjmp, so the
// encoding frame below holds only plain C data.
#include "framework/graphics/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace ImageLib {

namespace {

bool EncodePng(FILE* const file, const DecodedImage& image)
{
    const uint32_t* const bits = image.GetBits();
    const png_uint_32 width = png_uint_32(image.mWidth);
    const png_uint_32 height = png_uint_32(image.mHeight);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_color_8 significant = {};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(png, info, &significant);
    png_set_bgr(png);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each word's B, G, R, A bytes go out as R, G, B, A through the BGR setting.
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(bits + size_t(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SavePNG(const std::string& path, const DecodedImage& image) { return WriteToDisk(path, image, EncodePng); }

}  // namespace ImageLib
