/*
 * Encodes a canvas through libpng, one 8-bit row at a time. libpng reports an error by jumping
 * back to the setjmp point, where both structs and the file are released. The canvas is converted
 * to RGBA bytes once, and each row is passed on as it is or packed to RGB first.
 */
#include "tools/datagen/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace datagen {

bool WritePng(const std::string& path, const Canvas& canvas, bool withAlpha)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // If the first create call fails, info is null too, so setjmp never touches a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "datagen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);  // level 9 costs three times the time for a few per cent
    // Unfiltered rows: the game decodes them in about half the time (the start-up loads every
    // picture), for files about 7 % larger.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    const int w = canvas.Width(), h = canvas.Height();
    png_set_IHDR(png, info, w, h, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::vector<uint8_t> rgba = canvas.ToRgba8();
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &rgba[static_cast<size_t>(y) * w * 4];
        if (withAlpha) {
            png_write_row(png, src);
        } else {
            // Drops the fourth byte of each pixel: pixel 2 moves from bytes 8..10 to bytes 6..8.
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = src[x * 4 + c];
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here.
    return std::fclose(file) == 0;
}

}  // namespace datagen
