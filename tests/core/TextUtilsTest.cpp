#include "framework/core/TextUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(TextUtils, FormatWithCommas)
{
    EXPECT_EQ(Quor::FormatWithCommas(1234567), "1,234,567");
    EXPECT_EQ(Quor::FormatWithCommas(0), "0");
    EXPECT_EQ(Quor::FormatWithCommas(999), "999");
    EXPECT_EQ(Quor::FormatWithCommas(1000), "1,000");
    EXPECT_EQ(Quor::FormatWithCommas(100000), "100,000");
    EXPECT_EQ(Quor::FormatWithCommas(INT_MAX), "2,147,483,647");
    EXPECT_EQ(Quor::FormatWithCommas(-5), "");
}

TEST(TextUtils, FormatKeepsEveryLengthAroundTheBufferSizes)
{
    for (const size_t length : {0, 1, 159, 160, 161, 319, 320, 321, 5000}) {
        const std::string text(length, 'a');
        EXPECT_EQ(Quor::Format("%s", text.c_str()), text) << length;
    }
    // Several arguments survive the retries (each attempt reads its own copy of them).
    const std::string longText(300, 'b');
    EXPECT_EQ(Quor::Format("%s-%d-%s", longText.c_str(), 42, "end"), longText + "-42-end");
}

TEST(TextUtils, CaseAndTrimming)
{
    EXPECT_EQ(Quor::ToUpper("Abc1\xE9z"), "ABC1\xE9Z");
    EXPECT_EQ(Quor::ToLower("AbC\xC9"), "abc\xC9");
    EXPECT_EQ(Quor::TrimWhitespace("  a b \t\r\n"), "a b");
    EXPECT_EQ(Quor::TrimWhitespace(" \t\v\f "), "");
    EXPECT_EQ(Quor::TrimWhitespace(""), "");
    EXPECT_EQ(Quor::FindNoCase("Hello", "LL"), 2);
    EXPECT_EQ(Quor::FindNoCase("Hello", "z"), -1);
    EXPECT_EQ(Quor::FindNoCase("Hello", ""), 0);
    EXPECT_TRUE(Quor::StringLessNoCase("apple", "Banana"));
    EXPECT_FALSE(Quor::StringLessNoCase("B", "a"));
    EXPECT_FALSE(Quor::StringLessNoCase("abc", "ABC"));
    EXPECT_FALSE(Quor::StringLessNoCase("ABC", "abc"));
}

TEST(TextUtils, WideTextIsWindows1252)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Quor::ToNarrow(Quor::ToWide(all)), all);
    EXPECT_EQ(Quor::ToWide("\x80\x93\xE9"), std::u16string(u"\u20AC\u201C\u00E9"));
    EXPECT_EQ(Quor::ToNarrow(u"\u2122x"), "\x99x");
    // A character the code page lacks empties the whole text.
    EXPECT_EQ(Quor::ToNarrow(u"abc\u4E00"), "");
}

// What would act on a terminal or a box becomes visible; every character 1252 shows stays.
TEST(TextUtils, ControlCharactersAreEscaped)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"1.2.3", "1.2.3"},
        {"\x1b]0;owned\x07", "<0x1B>]0;owned<0x07>"},
        {std::string("a\0b", 3), "a<0x00>b"},
        {"tab\there\r\n", "tab<0x09>here<0x0D><0x0A>"},
        {"\x7f", "<0x7F>"},
        // The five bytes 1252 leaves unassigned stand for C1 controls (0x9D is the command
        // introducer); the others are printable letters and signs.
        {"\x81\x8d\x8f\x90\x9d", "<0x81><0x8D><0x8F><0x90><0x9D>"},
        {"\x80\x9b\xe9\xff <0x1B>", "\x80\x9b\xe9\xff <0x1B>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quor::EscapeControlCharacters(c.text), c.shown) << c.shown;
}
