/*
 * Checks entity decoding by running each case through both the narrow and the 16-bit overload,
 * which must agree.
 */
#include "framework/core/XmlEntities.h"

#include <gtest/gtest.h>

TEST(XmlEntities, DecodesKnownNamesAndDropsUnknownOnes)
{
    // An unknown name leaves the '&' but loses the name and its ';'. In "a & b &amp; c" the name
    // starts at the first '&' and is " b &amp", which is unknown, so "a & c" remains.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;", "a <b> & \"c\" 'd'"},
        {"x&nbsp;y&cr;z", "x y\nz"},
        {"fish &amp; chips &foo;peas", "fish & chips &peas"},
        {"no semicolon & here", "no semicolon & here"},
        {"&#65;", "&"},  // numeric references are not decoded
        {"&;", "&"},
        {"a & b &amp; c", "a & c"},  // the name runs to the next ';'
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Quor::DecodeXmlEntities(std::string(c.text)), c.expected) << c.text;
        // Copying character by character is enough to widen the cases, as they are plain ASCII.
        std::u16string wide;
        for (const char* p = c.text; *p != '\0'; ++p)
            wide += static_cast<char16_t>(*p);
        std::u16string expected;
        for (const char* p = c.expected; *p != '\0'; ++p)
            expected += static_cast<char16_t>(*p);
        EXPECT_EQ(Quor::DecodeXmlEntities(wide), expected) << c.text;
    }
}

TEST(XmlEntities, WideTextKeepsCharactersAbove255)
{
    EXPECT_EQ(Quor::DecodeXmlEntities(std::u16string(u"\u20ac&amp;\u0152")), u"\u20ac&\u0152");
}
