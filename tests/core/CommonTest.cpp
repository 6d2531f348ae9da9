/*
 * Checks the free text, number, path and folder helpers of the framework, mostly through tables of
 * input and expected output run by a single loop. Most tests call pure functions and can run in
 * any order. The folder test and the access test work on real files in a temporary folder. The
 * application data path and the busy depth live behind free functions and outlast a test, so the
 * first is emptied again after use and the second is measured from the value it starts with.
 */
#include "framework/core/Common.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "platform/FileSystem.h"
#include "tests/platform/TempFolder.h"

using testutil::TempFolder;

// Pins a grammar that differs from strtol: no leading space, no plus sign, and hex only behind a
// prefix. A lone minus or a bare 0x still succeeds with 0. After a minus the hex prefix is x
// alone, so -x10 gives -16 while -0x10 is refused.
TEST(Common, ParseInt)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"123", true, 123},      {"0x1f", true, 31},       {"0X1F", true, 31},
        {"-42", true, -42},      {"12a", false, 0},        {"", false, 0},
        {"-", true, 0},          {"-x10", true, -16},      {"x10", false, 0},
        {"-0x10", false, 0},     {"0x", true, 0},          {"1x", false, 0},
        {"ff", false, 0},        {" 1", false, 0},         {"+1", false, 0},
        {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
    };
    for (const Case& c : cases) {
        // The start value 99 is in no row, so a failed parse has to store 0 and may not leave the
        // variable untouched.
        int value = 99;
        EXPECT_EQ(Quor::ParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Only digits, one point and a leading minus are taken. An exponent, a second point or a minus in
// the middle fails and stores 0, while a point with digits on just one side is enough.
TEST(Common, ParseDouble)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"-2.50", true, -2.5}, {"1e3", false, 0.0}, {"", false, 0.0},   {"3", true, 3.0},
        {".5", true, 0.5},     {"1.25", true, 1.25}, {"1.2.3", false, 0.0}, {"1-2", false, 0.0},
        {"+1", false, 0.0},    {"-", true, 0.0},    {"12.", true, 12.0},
    };
    for (const Case& c : cases) {
        double value = 99.0;
        EXPECT_EQ(Quor::ParseDouble(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(Common, FormatWithCommas)
{
    EXPECT_EQ(Quor::FormatWithCommas(1234567), "1,234,567");
    EXPECT_EQ(Quor::FormatWithCommas(0), "0");
    EXPECT_EQ(Quor::FormatWithCommas(999), "999");
    EXPECT_EQ(Quor::FormatWithCommas(1000), "1,000");
    EXPECT_EQ(Quor::FormatWithCommas(100000), "100,000");
    EXPECT_EQ(Quor::FormatWithCommas(INT_MAX), "2,147,483,647");
    // A negative number gives an empty text, not a signed one.
    EXPECT_EQ(Quor::FormatWithCommas(-5), "");
}

TEST(Common, FormatKeepsEveryLengthAroundTheBufferSizes)
{
    // The lengths sit on and beside 160 and 320, where a miscounted terminating zero would lose
    // the last character.
    for (const size_t length : {0, 1, 159, 160, 161, 319, 320, 321, 5000}) {
        const std::string text(length, 'a');
        EXPECT_EQ(Quor::Format("%s", text.c_str()), text) << length;
    }
    // Several arguments survive the retries (each attempt reads its own copy of them).
    const std::string longText(300, 'b');
    EXPECT_EQ(Quor::Format("%s-%d-%s", longText.c_str(), 42, "end"), longText + "-42-end");
}

TEST(Common, CaseAndTrimming)
{
    // Only ASCII letters change case; the byte E9 passes through as it is, whatever letter a code
    // page gives it.
    EXPECT_EQ(Quor::ToUpper("Abc1\xE9z"), "ABC1\xE9Z");
    EXPECT_EQ(Quor::ToLower("AbC\xC9"), "abc\xC9");
    EXPECT_EQ(Quor::TrimWhitespace("  a b \t\r\n"), "a b");
    EXPECT_EQ(Quor::TrimWhitespace(" \t\v\f "), "");
    EXPECT_EQ(Quor::TrimWhitespace(""), "");
    EXPECT_EQ(Quor::FindNoCase("Hello", "LL"), 2);
    EXPECT_EQ(Quor::FindNoCase("Hello", "z"), -1);
    // An empty search text is found at position 0, while -1 is kept for a text that is not there.
    EXPECT_EQ(Quor::FindNoCase("Hello", ""), 0);
    EXPECT_TRUE(Quor::StringLessNoCase("apple", "Banana"));
    EXPECT_FALSE(Quor::StringLessNoCase("B", "a"));
    // Texts that differ only in case must compare as not less in both directions, as a sort needs
    // from its ordering.
    EXPECT_FALSE(Quor::StringLessNoCase("abc", "ABC"));
    EXPECT_FALSE(Quor::StringLessNoCase("ABC", "abc"));
}

TEST(Common, WideTextIsWindows1252)
{
    std::string all;
    // Covers all 256 byte values, including 0 and those the code page leaves unassigned, so each
    // must survive the trip to wide text and back.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Quor::ToNarrow(Quor::ToWide(all)), all);
    EXPECT_EQ(Quor::ToWide("\x80\x93\xE9"), std::u16string(u"\u20AC\u201C\u00E9"));
    EXPECT_EQ(Quor::ToNarrow(u"\u2122x"), "\x99x");
    // A character the code page lacks empties the whole text.
    EXPECT_EQ(Quor::ToNarrow(u"abc\u4E00"), "");
}

TEST(Common, ResolvePath)
{
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    // Each leading .. takes one component off the base: ../images/a.png in data\fonts drops fonts
    // and gives data\images\a.png. A base component that is itself .. cannot be dropped, so the
    // steps pile up in front. One backslash in either part turns the separators of the joined
    // result into backslashes, and an absolute path ignores the base.
    const Case cases[] = {
        {"../images/a.png", "data\\fonts", "data\\images\\a.png"},
        {"c:\\x\\y.png", "data", "c:\\x\\y.png"},
        {"a.png", "data/fonts", "data/fonts/a.png"},
        {"./a.png", "data/", "data/a.png"},
        {"../../a.png", "data/fonts", "a.png"},
        {"../a.png", "../up", "../a.png"},
        {"../../a.png", "..", "../../../a.png"},
        {"/abs/a.png", "data", "/abs/a.png"},
        {"a/../b.png", "data", "data/a/../b.png"},  // only leading components resolve
        {"x.png", "", "x.png"},
        {"../a", "C:\\games\\data", "C:\\games\\a"},
        {"sub\\a.png", "data/fonts", "data\\fonts\\sub\\a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quor::ResolvePath(c.path, c.base), c.expected) << c.path << " in " << c.base;
}

TEST(Common, PathParts)
{
    EXPECT_EQ(Quor::GetFileBaseName("a\\b.c\\name.txt"), "name");
    EXPECT_EQ(Quor::GetFileBaseName("name"), "name");
    // Only the last extension goes.
    EXPECT_EQ(Quor::GetFileBaseName("dir/x.tar.gz"), "x.tar");
    EXPECT_EQ(Quor::GetFileBaseName("a\\b/c"), "c");
    EXPECT_EQ(Quor::GetFolderPart("a/b\\c.txt"), "a/b");
    EXPECT_EQ(Quor::GetFolderPart("c.txt"), "");
    EXPECT_EQ(Quor::StripTrailingSlash("a/"), "a");
    // One separator is removed, not the whole run of them.
    EXPECT_EQ(Quor::StripTrailingSlash("a\\\\"), "a\\");
    EXPECT_EQ(Quor::StripTrailingSlash(""), "");
    // An empty path stays empty, since a lone separator would turn it into the root folder.
    EXPECT_EQ(Quor::EnsureTrailingSlash(""), "");
    EXPECT_EQ(Quor::EnsureTrailingSlash("c:\\x"), "c:\\x\\");
    EXPECT_EQ(Quor::EnsureTrailingSlash("a/"), "a/");
}

TEST(Common, FoldersOnDisk)
{
    TempFolder dir;
    // The backslashes must act as separators here too, which the next checks prove by reaching the
    // same folder with forward slashes.
    Quor::MakeDirectories(dir.path() + "_dump\\images\\deep");
    std::ofstream(dir.path() + "_dump/images/deep/a.png") << "x";
    EXPECT_TRUE(plat::DirectoryExists(dir.path() + "_dump/images/deep"));
    EXPECT_GT(Quor::GetFileModifiedTime(dir.path() + "_dump\\images\\deep\\a.png"), 0);
    EXPECT_EQ(Quor::GetFileModifiedTime(dir.path() + "missing.png"), 0);

    EXPECT_TRUE(Quor::DeleteFolderTree(dir.path() + "_dump\\"));
    EXPECT_FALSE(plat::DirectoryExists(dir.path() + "_dump"));
    // The folder is already gone, so a second delete reports failure.
    EXPECT_FALSE(Quor::DeleteFolderTree(dir.path() + "_dump"));
    EXPECT_FALSE(Quor::DeleteFolderTree("/"));  // names shorter than 2 characters are refused
}

TEST(Common, AppDataFolderAndAccess)
{
    Quor::SetAppDataPath("/home/u/.local/share\\Kestrelsoft\\Brambleway");
    // The added separator is a backslash because the path already holds some; a path that ends in
    // a slash gets nothing more.
    EXPECT_EQ(Quor::GetAppDataPath(), "/home/u/.local/share\\Kestrelsoft\\Brambleway\\");
    Quor::SetAppDataPath("/data/");
    EXPECT_EQ(Quor::GetAppDataPath(), "/data/");
    Quor::SetAppDataPath("");

    TempFolder dir;
    const std::string file = dir.path() + "profiles.dat";
    std::ofstream(file) << "x";
    ::chmod(file.c_str(), 0600);
    EXPECT_TRUE(Quor::AllowEveryoneAccess(file));
    EXPECT_FALSE(Quor::AllowEveryoneAccess(dir.path() + "missing.dat"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // nothing is widened
}

TEST(Common, BusyDepthNeverGoesBelowZero)
{
    const int start = Quor::GetBusyDepth();
    // Passing false raises the depth and true lowers it.
    Quor::AdjustBusyDepth(false);
    Quor::AdjustBusyDepth(false);
    EXPECT_EQ(Quor::GetBusyDepth(), start + 2);
    // From start + 2, lowering start + 5 times would reach -3, so the depth has to stop at 0.
    for (int i = 0; i < start + 5; ++i)
        Quor::AdjustBusyDepth(true);
    EXPECT_EQ(Quor::GetBusyDepth(), 0);
}
