/*
 * Checks the string table in memory, with entries put in through Set instead of a file.
 */
#include <gtest/gtest.h>

#include "game/shell/content/StringTable.h"

TEST(StringTable, LooksUpByExactId)
{
    StringTable table;
    table.Set("BTN_OPTIONS", "Options");
    table.Set("btn_options", "lower");
    table.Set("BTN_OPTIONS", "Settings");  // the last text of an id wins

    struct Case {
        const char* id;
        const char* text;
    };
    // Ids are neither trimmed nor rejected: the trailing space and the empty id come back
    // unchanged in the error text.
    const Case cases[] = {
        {"BTN_OPTIONS", "Settings"},
        {"btn_options", "lower"},
        {"BTN_OPTIONS ", "error::not found BTN_OPTIONS "},
        {"NAME_UNICORN", "error::not found NAME_UNICORN"},
        {"", "error::not found "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetString(c.id), c.text) << c.id;
}

TEST(StringTable, OneInstanceForTheProcess)
{
    // The entry outlives this test, so its id must not be one another test expects to be missing.
    StringTable::Instance().Set("TEST_SINGLETON", "once");
    EXPECT_EQ(StringTable::Instance().GetString("TEST_SINGLETON"), "once");
}
