/*
 * Checks ImageLib's PNG reading and writing: pixels saved and read back, other PNG kinds converted
 * to 8-bit ARGB, and failures reported as null or false. The fixtures for the other kinds are
 * written by libpng itself through WriteRawPng, so the reader is tested independently of SavePNG.
 * Files live in a TempFolder that must outlast the reads from it.
 */
#include <gtest/gtest.h>

#include "ImageFileHelpers.h"
#include "framework/graphics/PngReader.h"
#include "framework/graphics/PngWriter.h"
#include "tests/support/TempFolder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

using namespace imagetest;

namespace {

// The raw form of a PNG written with libpng directly, for the kinds our writer never makes.
struct PngFixture {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    int width;
    int height;
    // The length must be a multiple of the height, because WriteRawPng divides the one by the
    // other to find the row size.
    Bytes rows;  // packed rows, as the file stores them
    std::vector<png_color> palette;
    // May be shorter than the palette; PNG treats the entries without a value as opaque.
    Bytes transparency;
    std::vector<uint32_t> expected;
};

bool WriteRawPng(const std::string& path, const PngFixture& fixture)
{
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so a failure in any later png call ends
    // in this branch, which frees both structs and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height), fixture.bitDepth,
                 fixture.colorType, fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PNG wants the palette ahead of its transparency, and both have to be set before
    // png_write_info writes the header chunks.
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), int(fixture.palette.size()));
    if (!fixture.transparency.empty())
        png_set_tRNS(png, info, fixture.transparency.data(), int(fixture.transparency.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = fixture.rows.size() / size_t(fixture.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(const_cast<png_bytep>(fixture.rows.data() + size_t(y) * rowBytes));
    // Takes the whole image and performs the Adam7 passes itself, so interlaced fixtures supply
    // their rows in plain order.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only here, so a failed close counts as a failed write.
    return std::fclose(file) == 0;
}

}  // namespace

TEST(PngFile, WrittenImageReadsBackExactly)
{
    const testsupport::TempFolder folder;
    // The mix includes white at alpha 0 and colours at low alpha, whose channels would be lost if
    // the file held premultiplied values.
    const std::vector<uint32_t> pixels = {0xFF000000, 0x00FFFFFF, 0x80123456, 0x01ABCDEF, 0xFF0000FF, 0x7FFF0000};
    const std::string path = folder.path() + "shot.png";
    ASSERT_TRUE(ImageLib::SavePNG(path, *MakeImage(3, 2, pixels)));
    const ImagePtr image(ImageLib::ReadPNG(path));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(Pixels(*image), pixels);
}

TEST(PngFile, EveryKindBecomesEightBitArgb)
{
    // The 16-bit samples repeat their byte, as in 0x1212, so they reduce to 0x12 whether the
    // reader rounds or cuts. The third palette entry has no transparency value and becomes opaque.
    // The 2-bit byte 0x1B holds the pixels 0, 1, 2, 3, which scale by 85 to 00, 55, AA, FF.
    const PngFixture fixtures[] = {
        {"16-bit RGBA",
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         false,
         2,
         1,
         {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0x01, 0x01, 0x80, 0x80},
         {},
         {},
         {0xFF123456, 0x8000FF01}},
        {"16-bit grey",
         PNG_COLOR_TYPE_GRAY,
         16,
         false,
         2,
         1,
         {0x40, 0x40, 0xFF, 0xFF},
         {},
         {},
         {0xFF404040, 0xFFFFFFFF}},
        {"interlaced RGB",
         PNG_COLOR_TYPE_RGB,
         8,
         true,
         3,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
         {},
         {},
         {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112, 0xFF131415, 0xFF161718, 0xFF191A1B}},
        {"palette with transparency",
         PNG_COLOR_TYPE_PALETTE,
         8,
         false,
         3,
         1,
         {0, 1, 2},
         {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}},
         {0x00, 0x80},
         {0x00102030, 0x80405060, 0xFF708090}},
        {"2-bit grey",
         PNG_COLOR_TYPE_GRAY,
         2,
         false,
         4,
         1,
         {0x1B},
         {},
         {},
         {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 1, 1, {0x40, 0x20}, {}, {}, {0x20404040}},
    };
    for (const PngFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const testsupport::TempFolder folder;
        const std::string path = folder.path() + "a.png";
        ASSERT_TRUE(WriteRawPng(path, fixture));
        const ImagePtr image(ImageLib::ReadPNG(path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image), fixture.expected);
    }
}

TEST(PngFile, BrokenOrTruncatedFileGivesNull)
{
    const testsupport::TempFolder folder;
    const std::string path = folder.path() + "a.png";
    std::vector<uint32_t> pixels(64 * 64);
    // Multiplying by a large odd number gives pixels that hardly compress, so the file is long
    // enough for the cuts and the damaged byte below.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u);
    ASSERT_TRUE(ImageLib::SavePNG(path, *MakeImage(64, 64, pixels)));
    const Bytes whole = ReadFile(path);
    // The cuts leave nothing, the 8-byte signature alone, a header chunk short of its end at byte
    // 33, half the file, and a file without its 12-byte end chunk and one byte more.
    for (const size_t length : {size_t(0), size_t(8), size_t(30), whole.size() / 2, whole.size() - 13}) {
        SCOPED_TRACE(length);
        WriteFile(path, Bytes(whole.begin(), whole.begin() + long(length)));
        EXPECT_EQ(ImagePtr(ImageLib::ReadPNG(path)), nullptr);
    }
    Bytes damaged = whole;
    damaged[100] ^= 0x55;  // inside the compressed data: its checksum no longer matches
    WriteFile(path, damaged);
    EXPECT_EQ(ImagePtr(ImageLib::ReadPNG(path)), nullptr);
    EXPECT_EQ(ImagePtr(ImageLib::ReadPNG(folder.path() + "missing.png")), nullptr);
}

TEST(PngFile, WriterFailsWithoutAFolderOrPixels)
{
    const testsupport::TempFolder folder;
    // SavePNG does not create folders on the way to the file.
    EXPECT_FALSE(ImageLib::SavePNG(folder.path() + "no/such/folder/a.png", *MakeImage(1, 1, {0})));
    // The path is usable here, so the failure comes from the image having no pixels.
    EXPECT_FALSE(ImageLib::SavePNG(folder.path() + "a.png", ImageLib::DecodedImage()));
}
