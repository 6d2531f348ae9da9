/*
 * Checks the TGA reader on small files built in memory, written to a temporary folder and read
 * back. MakeTga supplies a valid 18-byte header followed by four bytes a pixel, and the tests then
 * alter single bytes, insert data or cut the file short. A file of an unsupported kind must give a
 * null image, whereas missing pixel data still gives an image.
 */
#include <gtest/gtest.h>

#include "ImageFileHelpers.h"
#include "framework/graphics/TgaReader.h"
#include "tests/support/TempFolder.h"

using namespace imagetest;

TEST(TgaReader, ReadsStoredWordsTopRowFirst)
{
    const testsupport::TempFolder folder;
    // Alphas of 0, partial and 255 with varied colours: the words must come back unchanged, with
    // no premultiplying by alpha.
    const std::vector<uint32_t> pixels = {0x01020304, 0xFF000000, 0x80FFFFFF, 0x00ABCDEF, 0x7F102030, 0xFFFFFFFF};
    WriteFile(folder.path() + "a.tga", MakeTga(3, 2, pixels));
    const ImagePtr image(ImageLib::ReadTGA(folder.path() + "a.tga"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(Pixels(*image), pixels);
}

TEST(TgaReader, SkipsTheIdFieldAndColourMap)
{
    const testsupport::TempFolder folder;
    Bytes bytes = MakeTga(1, 1, {0xCAFEBABE});
    bytes[0] = 3;   // ID length
    bytes[1] = 1;   // a colour map is present
    bytes[5] = 2;   // of two entries
    bytes[7] = 24;  // of three bytes each
    // Three ID bytes and 2 * 3 map bytes go in right after the header, so the pixel starts at
    // offset 18 + 9 = 27.
    bytes.insert(bytes.begin() + 18, {'I', 'D', '!', 1, 2, 3, 4, 5, 6});
    WriteFile(folder.path() + "a.tga", bytes);
    const ImagePtr image(ImageLib::ReadTGA(folder.path() + "a.tga"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>{0xCAFEBABE});
}

TEST(TgaReader, ShortFileLeavesTheRestTransparentBlack)
{
    const testsupport::TempFolder folder;
    Bytes bytes = MakeTga(2, 2, {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00});
    // Keeps one whole pixel and two bytes of the second. Words are stored low byte first, so
    // 0x55667788 yields only 0x7788.
    bytes.resize(18 + 4 + 2);
    WriteFile(folder.path() + "a.tga", bytes);
    const ImagePtr image(ImageLib::ReadTGA(folder.path() + "a.tga"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x11223344, 0x00007788, 0, 0}));
}

TEST(TgaReader, RefusesOtherKindsAndBadHeaders)
{
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
    };
    // Each case changes one byte of a good 1x1 file. In byte 17 the low four bits count alpha bits
    // and 0x20 means top-left origin, and both are required. Byte 13 is the width's high byte:
    // 0x41 * 256 + 1 = 16641.
    const Case cases[] = {
        {"bottom-left origin", 17, 0x08},   {"no alpha bits", 17, 0x20}, {"24 bits", 16, 24},
        {"run-length compressed", 2, 10},   {"colour-mapped", 2, 1},     {"zero width", 12, 0},
        {"width beyond the cap", 13, 0x41},  // 16641
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const testsupport::TempFolder folder;
        Bytes bytes = MakeTga(1, 1, {0xFFFFFFFF});
        bytes[test.offset] = test.value;
        WriteFile(folder.path() + "a.tga", bytes);
        EXPECT_EQ(ImagePtr(ImageLib::ReadTGA(folder.path() + "a.tga")), nullptr);
    }
}
