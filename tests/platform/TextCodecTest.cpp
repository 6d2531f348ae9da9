#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Cp1252RoundTripsEveryByteThroughUtf8)
{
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
    EXPECT_EQ(plat::Utf8ToCp1252("a\xE2\x82"), "a??");
    EXPECT_EQ(plat::Utf8ToCp1252("\xC0\x80"), "??");
}
