/*
 * Builds GIF files byte by byte, loads them through ImageLib::ReadGIF and compares the decoded
 * pixels with colours worked out from the palette indices. Test data starts as a list of LZW
 * codes, which is packed into bits, wrapped by MakeGif into a complete file and written to a
 * temporary folder for reading. The tests separate two outcomes: damaged pixel data still gives an
 * image with the missing part transparent, while a bad header or descriptor gives null.
 */
#include <gtest/gtest.h>

#include "ImageFileHelpers.h"
#include "framework/graphics/GifReader.h"
#include "tests/support/TempFolder.h"

using namespace imagetest;

namespace {

// LZW codes, each with the width the decoder reads it at, packed least significant bit first.
struct Code {
    int value;
    int width;
};

// New codes go in above the bits still waiting, and whole bytes leave from the bottom. The codes
// 4, 1, 2 at 3 bits each make 4 + 8 + 128 = 0x8C as the first byte, with one bit left over. Fewer
// than 8 bits wait between codes, so a 12-bit code fits the 32-bit buffer easily.
Bytes PackCodes(const std::vector<Code>& codes)
{
    Bytes bytes;
    uint32_t buffer = 0;
    int count = 0;
    for (const Code& code : codes) {
        buffer |= uint32_t(code.value) << count;
        count += code.width;
        while (count >= 8) {
            bytes.push_back(uint8_t(buffer));
            buffer >>= 8;
            count -= 8;
        }
    }
    // The last partial byte is sent with zeros in its unused high bits; without it the end code
    // could be lost.
    if (count > 0)
        bytes.push_back(uint8_t(buffer));
    return bytes;
}

// A clear code, then each index as a literal code at the width a decoder has reached by then
// (every literal after the first adds a table entry until the table holds 4096), then the end.
std::vector<Code> LiteralCodes(const int minimumCodeSize, const std::vector<int>& indices)
{
    const int clear = 1 << minimumCodeSize;
    std::vector<Code> codes = {{clear, minimumCodeSize + 1}};
    // The clear code is followed by the end code, so the first free entry is clear + 2: for a
    // minimum size of 2, clear is 4, end is 5 and entries start at 6.
    int next = clear + 2;
    int width = minimumCodeSize + 1;
    for (size_t i = 0; i < indices.size(); ++i) {
        codes.push_back({indices[i], width});
        // The first literal has no code before it to extend, so it adds no entry. With a minimum
        // size of 2 the second literal fills entry 6 and the third entry 7, which makes next 8 and
        // the fourth literal 4 bits wide. This must stay in step with the decoder, or each later
        // code is read from the wrong bits.
        if (i > 0 && next < 4096) {
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
    }
    codes.push_back({clear + 1, width});
    return codes;
}

// Colour i of a table is 0xFF000000 | i * 0x010203 (so index 0 is opaque black).
uint32_t TableColor(const int index) { return 0xFF000000u | uint32_t(index) * 0x010203u; }

// The defaults describe a one-pixel image with a four-entry colour table, so a test sets only what
// it is about. The screen and the image share one size.
struct GifParts {
    int width = 1;
    int height = 1;
    int globalTableBits = 1;  // 2^(bits + 1) entries; -1 for none
    Bytes extensions;
    bool interlaced = false;
    int minimumCodeSize = 2;
    Bytes data;                 // packed codes, split into sub-blocks
    bool cutDataShort = false;  // no terminating sub-block or trailer
};

Bytes MakeGif(const GifParts& parts)
{
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(bytes, unsigned(parts.width));
    Put16(bytes, unsigned(parts.height));
    bytes.push_back(parts.globalTableBits >= 0 ? uint8_t(0x80 | parts.globalTableBits) : 0);
    bytes.push_back(0);
    bytes.push_back(0);
    // The test for a missing table comes first in the condition, so a shift by -1 is never
    // evaluated.
    for (int i = 0; parts.globalTableBits >= 0 && i < (2 << parts.globalTableBits); ++i) {
        const uint32_t color = TableColor(i);
        bytes.insert(bytes.end(), {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
    }
    bytes.insert(bytes.end(), parts.extensions.begin(), parts.extensions.end());
    bytes.push_back(0x2C);
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put16(bytes, unsigned(parts.width));
    Put16(bytes, unsigned(parts.height));
    // Only the interlace bit is ever set here; the image has no colour table of its own and
    // depends on the global one.
    bytes.push_back(parts.interlaced ? 0x40 : 0);
    bytes.push_back(uint8_t(parts.minimumCodeSize));
    // A sub-block's length is a single byte, so the data is cut into pieces of at most 255: 600
    // bytes go out as 255, 255 and 90. Empty data writes no piece, leaving just the terminator.
    for (size_t start = 0; start < parts.data.size(); start += 255) {
        const size_t length = std::min<size_t>(255, parts.data.size() - start);
        bytes.push_back(uint8_t(length));
        bytes.insert(bytes.end(), parts.data.begin() + long(start), parts.data.begin() + long(start + length));
    }
    if (!parts.cutDataShort)
        bytes.insert(bytes.end(), {0, 0x3B});
    return bytes;
}

ImagePtr ReadGif(const Bytes& bytes)
{
    const testsupport::TempFolder folder;
    WriteFile(folder.path() + "a.gif", bytes);
    return ImagePtr(ImageLib::ReadGIF(folder.path() + "a.gif"));
}

// A negative index stands for a pixel the decoder leaves at 0, transparent black. That differs
// from index 0, which is opaque black.
std::vector<uint32_t> Colors(const std::vector<int>& indices)
{
    std::vector<uint32_t> colors;
    for (const int index : indices)
        colors.push_back(index < 0 ? 0 : TableColor(index));
    return colors;
}

}  // namespace

TEST(GifReader, DecodesLiteralAndRepeatedStrings)
{
    GifParts parts;
    parts.width = 4;
    parts.height = 2;
    // Clear; 1, 2 (adds 6 = "1 2"); 6 ("1 2", adds 7 = "2 1"); 8 is the code being defined:
    // "1 2" + its first byte (adds 8); end. Width grows to 4 bits once code 8 is added.
    parts.data = PackCodes({{4, 3}, {1, 3}, {2, 3}, {6, 3}, {8, 4}, {5, 4}});
    const ImagePtr image = ReadGif(MakeGif(parts));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    EXPECT_EQ(image->GetHeight(), 2);
    // The codes give 1, 2, then "1 2", then "1 2 1": seven pixels. The eighth is never written and
    // stays transparent.
    EXPECT_EQ(Pixels(*image), Colors({1, 2, 1, 2, 1, 2, 1, -1}));
}

TEST(GifReader, GraphicControlTransparency)
{
    // The control block names index 3 as transparent in both cases, but it counts only when bit 0
    // of the flags is set. The comment block ahead of it also checks that unrelated extensions are
    // skipped by their lengths.
    struct Case {
        uint8_t flags;
        std::vector<int> expected;
    };
    const Case cases[] = {{0x01, {0, 1, 2, -1}}, {0x00, {0, 1, 2, 3}}};
    for (const Case& test : cases) {
        GifParts parts;
        parts.width = 4;
        parts.extensions = {0x21, 0xFE, 2, 'h',        'i', 0,  // a comment first
                            0x21, 0xF9, 4, test.flags, 0,   0, 3, 0};
        parts.data = PackCodes(LiteralCodes(2, {0, 1, 2, 3}));
        const ImagePtr image = ReadGif(MakeGif(parts));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image), Colors(test.expected)) << int(test.flags);
    }
}

TEST(GifReader, InterlacedRowsComeInFourPasses)
{
    GifParts parts;
    parts.height = 10;
    // Ten different indices need more than four colours: 3 gives 2 << 3 = 16 entries, and the code
    // size of 4 matches. With a width of 1, each index is a whole row, so the result shows the row
    // order directly.
    parts.globalTableBits = 3;
    parts.minimumCodeSize = 4;
    parts.interlaced = true;
    parts.data = PackCodes(LiteralCodes(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const ImagePtr image = ReadGif(MakeGif(parts));
    ASSERT_NE(image, nullptr);
    // Rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 got indices 0 to 9 in that order.
    EXPECT_EQ(Pixels(*image), Colors({0, 5, 3, 6, 2, 7, 4, 8, 1, 9}));
}

TEST(GifReader, FullCodeTableKeepsDecodingWithoutNewEntries)
{
    std::vector<int> indices;
    // The table starts at entry 6 and is full after 4090 additions, so the last 109 literals are
    // read at 12 bits with nothing added. No second clear code is sent.
    for (int i = 0; i < 4200; ++i)
        indices.push_back(i % 4);
    GifParts parts;
    parts.width = int(indices.size());
    parts.data = PackCodes(LiteralCodes(2, indices));
    const ImagePtr image = ReadGif(MakeGif(parts));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), Colors(indices));
}

TEST(GifReader, DamagedDataLeavesTheRestTransparentBlack)
{
    // Decoding stops at the first impossible code and keeps the pixels so far. After a clear and
    // one literal the next free entry is 6, so 7 cannot exist yet. Straight after a clear even 6
    // is invalid, as there is no previous string to build it from. An index outside the colour
    // table is milder: that pixel is transparent and decoding goes on, so the final 0 still gets
    // its colour.
    struct Case {
        const char* name;
        int globalTableBits;
        Bytes data;
        bool cutShort;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"data cut short", 1, PackCodes(LiteralCodes(2, {1, 2})), true, {1, 2, -1, -1}},
        {"end code early", 1, PackCodes(LiteralCodes(2, {3})), false, {3, -1, -1, -1}},
        {"code past the next free one", 1, PackCodes({{4, 3}, {1, 3}, {7, 3}, {2, 3}}), false, {1, -1, -1, -1}},
        {"first code not a single byte", 1, PackCodes({{4, 3}, {6, 3}, {1, 3}}), false, {-1, -1, -1, -1}},
        {"first code after clear is the next free",
         1,
         PackCodes({{4, 3}, {1, 3}, {4, 3}, {6, 3}}),
         false,
         {1, -1, -1, -1}},
        // Indices past the table in use, or with no table at all, are transparent black.
        {"index past a two-entry table", 0, PackCodes(LiteralCodes(2, {1, 2, 3, 0})), false, {1, -1, -1, 0}},
        {"no colour table", -1, PackCodes(LiteralCodes(2, {1, 2, 3, 0})), false, {-1, -1, -1, -1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GifParts parts;
        parts.width = 4;
        parts.globalTableBits = test.globalTableBits;
        parts.data = test.data;
        parts.cutDataShort = test.cutShort;
        const ImagePtr image = ReadGif(MakeGif(parts));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Pixels(*image), Colors(test.expected));
    }
}

TEST(GifReader, OnlyTheFirstImageAndAnySixthSignatureByte)
{
    GifParts parts;
    parts.data = PackCodes(LiteralCodes(2, {2}));
    Bytes bytes = MakeGif(parts);
    bytes[5] = '?';
    bytes.pop_back();  // the trailer; a second image follows instead
    GifParts second;
    second.data = PackCodes(LiteralCodes(2, {3}));
    const Bytes other = MakeGif(second);
    // Skips the second file's 13 header bytes and its 4 * 3 table bytes, so what is appended
    // starts at the image separator.
    bytes.insert(bytes.end(), other.begin() + 13 + 12, other.end());
    const ImagePtr image = ReadGif(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixels(*image), Colors({2}));
}

TEST(GifReader, RefusesBadFiles)
{
    GifParts good;
    good.data = PackCodes(LiteralCodes(2, {1}));
    const Bytes valid = MakeGif(good);
    const size_t descriptor = 13 + 12;  // header, screen descriptor, 4-entry table

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The 13-byte case announces a colour table and then ends before it.
    std::vector<Case> cases = {{"empty", {}}, {"header only", Bytes(valid.begin(), valid.begin() + 13)}};
    Bytes signature = valid;
    signature[3] = '9';
    signature[4] = '0';
    cases.push_back({"wrong signature", signature});
    Bytes trailer = Bytes(valid.begin(), valid.begin() + descriptor);
    trailer.push_back(0x3B);
    cases.push_back({"trailer before an image", trailer});
    cases.push_back({"end before the descriptor is whole", Bytes(valid.begin(), valid.begin() + descriptor + 5)});
    // Offsets count from the image separator: left at 1, top at 3, width at 5, height at 7, flags
    // at 9 and code size at 10. Sizes are two bytes, low byte first, so both are cleared.
    for (const auto& [offset, name] : {std::pair<size_t, const char*>{5, "zero width"}, {7, "zero height"}}) {
        Bytes zero = valid;
        zero[descriptor + offset] = 0;
        zero[descriptor + offset + 1] = 0;
        cases.push_back({name, zero});
    }
    Bytes huge = valid;
    huge[descriptor + 6] = 0xFF;  // width 65281
    cases.push_back({"wider than the cap", huge});
    Bytes codeSize = valid;
    // Codes start one bit wider than the minimum size, so 12 would need 13-bit codes, beyond the
    // 12 that LZW in GIF allows.
    codeSize[descriptor + 10] = 12;
    cases.push_back({"code size above 11", codeSize});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ReadGif(test.bytes), nullptr);
    }
}
