#include <gtest/gtest.h>

#include "ImageFileHelpers.h"
#include "framework/graphics/JpegReader.h"
#include "framework/graphics/JpegWriter.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace imagetest;

namespace {

// A flat JPEG of any colour space written with libjpeg directly (flat blocks survive coding).
void WriteFlatJpeg(const std::string& path, const J_COLOR_SPACE space, const Bytes& pixel, const int size,
                   const bool progressive = false)
{
    FILE* const file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = JDIMENSION(size);
    encoder.image_height = JDIMENSION(size);
    encoder.input_components = int(pixel.size());
    encoder.in_color_space = space;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    Bytes row;
    for (int x = 0; x < size; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::fclose(file);
}

int Channel(const uint32_t pixel, const int shift) { return int((pixel >> shift) & 0xFF); }

void ExpectNear(const uint32_t actual, const uint32_t expected, const int tolerance)
{
    for (const int shift : {0, 8, 16})
        EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), tolerance) << std::hex << actual;
    EXPECT_EQ(actual >> 24, expected >> 24) << std::hex << actual;
}

}  // namespace

TEST(JpegFile, WrittenImageReadsBackOpaqueAndClose)
{
    const testsupport::TempFolder folder;
    // Two flat halves, 16 pixels each, so coding changes little; alpha is dropped.
    const int width = 32;
    const int height = 16;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(x < 16 ? 0x40C08020 : 0xFF2040E0);
    }
    const std::string path = folder.path() + "thumb.jpg";
    ASSERT_TRUE(ImageLib::SaveJPEG(path, *MakeImage(width, height, pixels)));
    const ImagePtr image(ImageLib::ReadJPEG(path));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), width);
    ASSERT_EQ(image->GetHeight(), height);
    for (const int y : {0, 7, 15}) {
        ExpectNear(image->GetBits()[y * width + 2], 0xFFC08020, 6);
        ExpectNear(image->GetBits()[y * width + 29], 0xFF2040E0, 6);
    }
}

TEST(JpegFile, ColourSpacesBecomeOpaqueRgb)
{
    struct Case {
        const char* name;
        J_COLOR_SPACE space;
        Bytes pixel;
        uint32_t expected;
    };
    const Case cases[] = {
        {"grey", JCS_GRAYSCALE, {0x40}, 0xFF404040},
        {"RGB", JCS_RGB, {0x20, 0x80, 0xC0}, 0xFF2080C0},
        // CMYK files carry Adobe's marker, whose ink is stored inverted (255 is no ink): no ink
        // is white, full black ink is black, half cyan halves red.
        {"CMYK paper", JCS_CMYK, {255, 255, 255, 255}, 0xFFFFFFFF},
        {"CMYK black", JCS_CMYK, {255, 255, 255, 0}, 0xFF000000},
        {"CMYK half cyan", JCS_CMYK, {127, 255, 255, 255}, 0xFF7FFFFF},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const testsupport::TempFolder folder;
        const std::string path = folder.path() + "a.jpg";
        WriteFlatJpeg(path, test.space, test.pixel, 8);
        const ImagePtr image(ImageLib::ReadJPEG(path));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetWidth(), 8);
        ExpectNear(image->GetBits()[27], test.expected, test.space == JCS_GRAYSCALE ? 0 : 2);
    }
}

TEST(JpegFile, BrokenFilesGiveNullAndCutFilesNoCrash)
{
    const testsupport::TempFolder folder;
    const std::string path = folder.path() + "a.jpg";
    WriteFlatJpeg(path, JCS_RGB, {0x20, 0x80, 0xC0}, 64);
    const Bytes whole = ReadFile(path);

    // Cut inside the headers: nothing to show.
    for (const size_t length : {size_t(0), size_t(2), size_t(40), size_t(200)}) {
        SCOPED_TRACE(length);
        WriteFile(path, Bytes(whole.begin(), whole.begin() + long(length)));
        EXPECT_EQ(ImagePtr(ImageLib::ReadJPEG(path)), nullptr);
    }
    // Cut inside the scan: the image ends early but keeps its size.
    WriteFile(path, Bytes(whole.begin(), whole.end() - 40));
    const ImagePtr cut(ImageLib::ReadJPEG(path));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetWidth(), 64);

    // The frame header's width raised past the cap.
    Bytes wide = whole;
    for (size_t i = 0; i + 9 < wide.size(); ++i) {
        if (wide[i] == 0xFF && wide[i + 1] == 0xC0) {
            wide[i + 7] = 0x40;
            wide[i + 8] = 0x01;
            break;
        }
    }
    WriteFile(path, wide);
    EXPECT_EQ(ImagePtr(ImageLib::ReadJPEG(path)), nullptr);

    WriteFile(path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    EXPECT_EQ(ImagePtr(ImageLib::ReadJPEG(path)), nullptr);
    EXPECT_FALSE(ImageLib::SaveJPEG(folder.path() + "no/such/folder/a.jpg", *MakeImage(1, 1, {0})));
}

// A file of several scans is decoded through a buffer of the whole image's coefficients; a short
// header that declares a huge one is refused before that buffer is made.
TEST(JpegFile, AProgressiveFileDeclaringAHugeImageIsRefusedBeforeDecoding)
{
    const testsupport::TempFolder folder;
    const std::string path = folder.path() + "p.jpg";
    WriteFlatJpeg(path, JCS_RGB, {0x20, 0x80, 0xC0}, 16, true);
    Bytes file = ReadFile(path);
    const ImagePtr small(ImageLib::ReadJPEG(path));
    ASSERT_NE(small, nullptr);
    ExpectNear(small->GetBits()[0], 0xFF2080C0, 2);

    size_t frame = 0;
    while (frame + 9 < file.size() && !(file[frame] == 0xFF && file[frame + 1] == 0xC2))
        ++frame;
    ASSERT_LT(frame + 9, file.size());
    for (const size_t at : {frame + 5, frame + 7}) {  // height, then width: 16384 each
        file[at] = 0x40;
        file[at + 1] = 0x00;
    }
    WriteFile(path, file);
    EXPECT_EQ(ImagePtr(ImageLib::ReadJPEG(path)), nullptr);
}
