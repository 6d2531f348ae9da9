/*
 * Checks the conversions between Windows-1252 and UTF-8, the escaped form of system text used in
 * messages, and the value of a hex digit. Inputs and results are compared as raw bytes, so the
 * tests pin both the mapping and what stands in for bytes that cannot be converted.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Cp1252RoundTripsEveryByteThroughUtf8)
{
    // Byte 0 is left out. Bytes 1 to 255 include the five that 1252 leaves unassigned, such as
    // 0x81, and these must come back unchanged too.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(plat::Utf8ToCp1252(plat::Cp1252ToUtf8(all)), all);
}

TEST(TextCodec, KnownCharacters)
{
    EXPECT_EQ(plat::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(plat::Cp1252ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(plat::Utf8ToCp1252("\xE2\x80\x9Cq\xE2\x80\x9D"), "\x93q\x94");
    // No 1252 byte, malformed, truncated and overlong input become the replacement.
    EXPECT_EQ(plat::Utf8ToCp1252("a\xE4\xB8\x80z"), "a?z");
    EXPECT_EQ(plat::Utf8ToCp1252("a\xFFz"), "a?z");
    // A cut-off sequence gives one mark for each of its bytes, while the complete three-byte
    // character above gives a single one.
    EXPECT_EQ(plat::Utf8ToCp1252("a\xE2\x82"), "a??");
    EXPECT_EQ(plat::Utf8ToCp1252("\xC0\x80"), "??");
}

TEST(TextCodec, SystemTextForMessagesEscapesWhat1252Lacks)
{
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {
        {"plain /path-1.dmo", "plain /path-1.dmo"},
        {"jos\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D", "jos\xE9 \x93q\x94"},
        {"\xD9\xA3\xE4\xB8\x80\xF0\x9F\x90\xBB", "<U+0663><U+4E00><U+1F43B>"},
        {"a\tb\x7F\xC2\x81", "a<U+0009>b<U+007F><U+0081>"},          // controls, C1 included
        {"\xFFx\xE2\x82", "<0xFF>x<0xE2><0x82>"},                    // not UTF-8, cut off
        {"\xC0\x80\xED\xA0\x80", "<0xC0><0x80><0xED><0xA0><0x80>"},  // overlong, a surrogate
    };
    for (const auto& c : kCases)
        EXPECT_EQ(plat::SystemTextForMessage(c.in), c.out) << c.in;
}

TEST(TextCodec, HexDigitValues)
{
    const struct {
        char c;
        int value;
    } cases[] = {
        {'0', 0},
        {'9', 9},
        {'a', 10},
        {'f', 15},
        {'A', 10},
        {'F', 15},
        // The neighbours of each range, and bytes above ASCII.
        {'/', -1},
        {':', -1},
        {'`', -1},
        {'g', -1},
        {'@', -1},
        {'G', -1},
        {'x', -1},
        {'\0', -1},
        {'\xC1', -1},
    };
    // The failing byte is printed as a number, as '\0' and 0xC1 would not be readable characters.
    for (const auto& c : cases)
        EXPECT_EQ(plat::HexDigitValue(c.c), c.value) << int(static_cast<unsigned char>(c.c));
}
