/*
 * Tests the XML parser by turning everything it reads into short text lines and comparing those.
 * Parse writes the given bytes to a temporary file, opens it and calls ReadNext until it returns
 * false, then keeps the error state and line number. Describe formats each item, including its
 * section path, so one list comparison covers nesting, attributes and text. The cases also pin
 * down this parser's own habits, such as attributes listed twice, which callers may meet.
 */
#include "framework/core/XMLParser.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quor::XMLItem;
using Quor::XMLItemKind;
using Quor::XMLParser;

namespace {

// One line per item: kind letter, [section], value, then attributes in stored order or the
// instruction text.
std::string Describe(const XMLItem& item)
{
    // Indexed by the numeric value of the kind, so the letters must stay in the order of
    // XMLItemKind.
    static const char kKinds[] = "NSETIC";
    std::string out(1, kKinds[static_cast<int>(item.kind)]);
    out += " [" + item.section + "] " + item.value;
    // Walks the order list rather than the map, so a name stored twice is printed twice, both
    // times with the map's single final value.
    for (const std::string& name : item.attributeOrder)
        out += " " + name + "=" + item.attributes.at(name);
    if (!item.instruction.empty())
        out += " {" + item.instruction + "}";
    return out;
}

struct ParseResult {
    std::vector<std::string> items;
    bool failed = false;
    std::string error;
    int line = 0;
};

// Returns the items read before an error along with the error itself. The folder is a local, so
// the file exists for as long as the parser reads it.
ParseResult Parse(const std::string& bytes, bool allowComments = false)
{
    testsupport::TempFolder folder;
    XMLParser parser;
    parser.SetAllowComments(allowComments);
    ParseResult result;
    // If opening fails, there are no items and the line stays 0.
    if (!parser.Open(folder.Write("doc.xml", bytes))) {
        result.failed = true;
        result.error = parser.GetErrorMessage();
        return result;
    }
    XMLItem item;
    while (parser.ReadNext(item))
        result.items.push_back(Describe(item));
    // ReadNext returns false both at the end and on an error, so Failed has to tell them apart.
    result.failed = parser.Failed();
    result.error = parser.GetErrorMessage();
    result.line = parser.GetLineNumber();
    return result;
}

using Items = std::vector<std::string>;

}  // namespace

TEST(XMLParser, ReadsSectionsAttributesTextAndInstructions)
{
    // Runs of spaces and line breaks in text shrink to one space and the ends are trimmed, so "  a
    // b \n c " becomes "a b c". Single quotes are not treated as delimiters and stay in the value.
    const ParseResult r = Parse(
        "<?xml version=\"1.0\"?>\n"
        "<ResourceManifest>\n"
        "  <Resources id=\"Init\" path = \"a &amp; b\">\n"
        "    <Image id=\"IMAGE_X\" path=\"images\\x\"/>\n"
        "    <!-- a note -->\n"
        "    <Sound id='q'  />\n"
        "  </Resources>\n"
        "  <Text>  a  b \n c </Text>\n"
        "</ResourceManifest>\n");
    EXPECT_FALSE(r.failed) << r.error;
    // A start item carries the path of its parent, while text and end items carry the path that
    // includes the element itself. An empty element gives a start and an end item.
    EXPECT_EQ(r.items, (Items{
                           "I [] xml { version=\"1.0\"}",
                           "S [] ResourceManifest",
                           "S [ResourceManifest] Resources id=Init path=a & b",
                           "S [ResourceManifest/Resources] Image id=IMAGE_X path=images\\x path=images\\x",
                           "E [ResourceManifest/Resources/Image] Image",
                           "S [ResourceManifest/Resources] Sound id='q'",
                           "E [ResourceManifest/Resources/Sound] Sound",
                           "E [ResourceManifest/Resources] Resources",
                           "S [ResourceManifest] Text",
                           "T [ResourceManifest/Text] a b c",
                           "E [ResourceManifest/Text] Text",
                           "E [ResourceManifest] ResourceManifest",
                       }));
}

TEST(XMLParser, EmptyElementForms)
{
    // With a space before "/>" the slash is separate from the attribute, so x is stored once;
    // without it, x is listed twice.
    const struct {
        const char* text;
        Items items;
    } cases[] = {
        {"<a/>", {"S [] a", "E [a] a"}},
        {"<a />", {"S [] a", "E [a] a"}},
        // The '/' first lands in the value; the attribute is stored again without it.
        {"<a x=\"1\"/>", {"S [] a x=1 x=1", "E [a] a"}},
        {"<a x=\"1\" />", {"S [] a x=1", "E [a] a"}},
        {"<a x=1/>", {"S [] a x=1 x=1", "E [a] a"}},
        // A quoted value ending in '/' is a value, not the empty-element mark.
        {"<a href=\"dir/\"></a>", {"S [] a href=dir/", "E [a] a"}},
        // '=' inside quotes belongs to the value.
        {"<a q=\"x=1&amp;y=2\"></a>", {"S [] a q=x=1&y=2", "E [a] a"}},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.text);
        EXPECT_FALSE(r.failed) << c.text << ": " << r.error;
        EXPECT_EQ(r.items, c.items) << c.text;
    }
}

TEST(XMLParser, ErrorsCarryTheirTextAndLine)
{
    const struct {
        const char* text;
        const char* error;
        int line;
    } cases[] = {
        {"<a>\n<b>\n</a>", "End 'a' Doesn't Match Start 'b'", 3},
        {"</a>", "Unexpected End", 1},
        {"<a>\n<b <c>", "Unexpected '<'", 2},
        {"<a>x > y</a>", "Unexpected '>'", 1},
        {"<a>\n\x01</a>", "Illegal Character", 2},
        {"<a>\n<b x=\"1", "Unexpected End of File", 2},
        {"<a>text", "Unexpected End of File", 1},
        {"\xEF\xBB\xBF<a>x\xC0\x80</a>", "Unexpected End of File", 1},  // overlong form inside an item
        {"\xEF\xBB\xBF\xC0\x80", "Illegal Character", 1},               // ... and between items
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.text);
        EXPECT_TRUE(r.failed) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
    }
}

TEST(XMLParser, EndsWithoutErrorOutsideItems)
{
    // Open elements are no error when the input stops between items, so "<a><b>\n" ends normally.
    // Stopping inside a tag or text does fail, as the cases above show.
    for (const char* text : {"", " \r\n\t ", "<a><b>\n"}) {
        const ParseResult r = Parse(text);
        EXPECT_FALSE(r.failed) << r.error;
        EXPECT_EQ(r.error, "");
    }
}

TEST(XMLParser, CommentsAreDroppedUnlessAllowedAndStillCountLines)
{
    const std::string text = "<!-- one\ntwo -->\n<a>\n</b>";
    const ParseResult dropped = Parse(text);
    EXPECT_EQ(dropped.items, Items{"S [] a"});
    EXPECT_EQ(dropped.line, 4);

    // A kept comment has "!--" as its value and its text, with the trailing space, as the
    // instruction.
    const ParseResult kept = Parse("<!-- one -->", true);
    EXPECT_EQ(kept.items, Items{"C [] !-- {one }"});
}

TEST(XMLParser, QuotesInTextProtectAngleBrackets)
{
    // Inside quotes "<b>" is plain text and opens no element; the quotes themselves stay in the
    // result.
    const ParseResult r = Parse("<a>say \"<b>\" now</a>");
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_EQ(r.items, (Items{"S [] a", "T [a] say \"<b>\" now", "E [a] a"}));
}

TEST(XMLParser, DoctypeStaysOpen)
{
    // The declaration is read as a start tag with "html" as an attribute without a value. Nothing
    // closes it, so the following element is nested under it.
    const ParseResult r = Parse("<!DOCTYPE html>\n<a/>");
    EXPECT_EQ(r.items, (Items{"S [] !DOCTYPE html=", "S [!DOCTYPE] a", "E [!DOCTYPE/a] a"}));
}

TEST(XMLParser, EncodingsFromTheByteOrderMark)
{
    // UTF-8 after its mark; without the mark every byte is one character.
    EXPECT_EQ(Parse("\xEF\xBB\xBF<a x=\"\xC3\xA9\">\xC3\xA9</a>").items,
              (Items{"S [] a x=\xE9", "T [a] \xE9", "E [a] a"}));
    EXPECT_EQ(Parse("<a x=\"\xE9\"></a>").items, (Items{"S [] a x=\xE9", "E [a] a"}));

    // UTF-16 little-endian (FF FE) and byte-swapped (FE FF); the euro sign maps to 0x80.
    const std::u16string doc = u"<a x=\"\u20ac\"></a>";
    // Both strings hold the same document and differ in byte order: the euro sign 0x20AC is stored
    // as AC 20 here and as 20 AC in the other.
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    for (const char16_t c : doc) {
        little += static_cast<char>(c & 0xFF);
        little += static_cast<char>(c >> 8);
        big += static_cast<char>(c >> 8);
        big += static_cast<char>(c & 0xFF);
    }
    // Both orders must give the same items, with the text converted to Windows-1252 bytes.
    const Items expected{"S [] a x=\x80", "E [a] a"};
    EXPECT_EQ(Parse(little).items, expected);
    EXPECT_EQ(Parse(big).items, expected);

    // A character Windows-1252 cannot hold empties the whole attribute value.
    EXPECT_EQ(Parse("\xEF\xBB\xBF<a x=\"a\xE2\x86\x92\"></a>").items, (Items{"S [] a x=", "E [a] a"}));
}

TEST(XMLParser, MissingFileIsReported)
{
    XMLParser parser;
    EXPECT_FALSE(parser.Open("/nonexistent/folder/doc.xml"));
    EXPECT_TRUE(parser.Failed());
    EXPECT_EQ(parser.GetErrorMessage(), "Unable to open file /nonexistent/folder/doc.xml");
    EXPECT_EQ(parser.GetLineNumber(), 0);
    // Reading after a failed open must return false rather than produce an item.
    XMLItem item;
    EXPECT_FALSE(parser.ReadNext(item));
}
