/*
 * Loads string tables from XML files on disk and checks which texts come out of a good file, a
 * missing one and one broken part-way. The good file is a fixture; the broken one is written to
 * the temporary folder by its own test and removed at the end. An id that was not loaded reads
 * back as an error text naming it, which is how a skipped entry shows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/shell/content/StringTable.h"

namespace {

const std::string kFixture = std::string(BRAMBLEWAY_FIXTURES) + "/game/strings.xml";

}  // namespace

TEST(StringTableLoad, ReadsTheEntriesDirectlyInsideStrings)
{
    StringTable table;
    ASSERT_TRUE(table.Load(kFixture));
    struct Case {
        const char* id;
        const char* text;
    };
    // NO_VALUE is found with an empty text, which differs from not being found. The space after
    // \xE9 also ends the hex escape; a hex digit there would be taken into it.
    const Case cases[] = {
        {"BTN_OPTIONS", "Options"},
        {"btn_options", "lower case"},  // ids differing in case are different entries
        {"NAME_FOX", "Fox"},            // the last of a repeated id wins
        {"NO_VALUE", ""},
        {"ENTITIES", "Tom & Jerry <3 \"ok\" 'x'"},
        {"ACCENT", "Caf\xE9 au lait"},  // a UTF-8 file (by its mark) read into Windows-1252
        {"GROUP", "outer"},
        {"NESTED", "error::not found NESTED"},  // one level too deep
        {"Strings", "error::not found Strings"},
        {"MISSING_ID", "error::not found MISSING_ID"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetString(c.id), c.text) << c.id;
}

TEST(StringTableLoad, MissingFileIsReportedToTheCaller)
{
    StringTable table;
    const std::string path = std::string(BRAMBLEWAY_FIXTURES) + "/game/no-such-strings.xml";
    EXPECT_FALSE(table.Load(path));
    EXPECT_EQ(table.GetLoadError(), "Resource file not found: " + path);
    EXPECT_TRUE(table.IsEmpty());
}

TEST(StringTableLoad, BrokenFileKeepsWhatCameBeforeTheFault)
{
    const std::string path = ::testing::TempDir() + "broken-strings.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out << "<Strings>\n  <FIRST value=\"one\"/>\n  <SECOND value=\"two\"/>\n"
               "  <BROKEN value=\"x\"></WRONG>\n  <AFTER value=\"never\"/>\n</Strings>\n";
    }
    StringTable table;
    // A malformed file still counts as loaded, so true does not promise that every entry was read.
    EXPECT_TRUE(table.Load(path));
    EXPECT_EQ(table.GetString("FIRST"), "one");
    EXPECT_EQ(table.GetString("SECOND"), "two");
    EXPECT_EQ(table.GetString("AFTER"), "error::not found AFTER");
    std::remove(path.c_str());
}
