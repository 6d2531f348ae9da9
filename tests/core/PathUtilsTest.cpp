/*
 * Checks the path helpers with fixed inputs and exact expected strings, mixing '/' and '\' freely.
 * The joining and splitting checks work on text alone, while the last test also touches the disk
 * through a temporary folder. That test also changes the application data path, which is shared by
 * the whole process.
 */
#include "framework/core/PathUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempFolder.h"

using testsupport::TempFolder;

TEST(PathUtils, ResolvePath)
{
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    // A backslash in either input turns the whole result to backslashes. Each leading ".." removes
    // one base component, but a base that is itself ".." has nothing to remove, so the climbs add
    // up: "../../a.png" in ".." gives three.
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

TEST(PathUtils, PathParts)
{
    EXPECT_EQ(Quor::GetFileBaseName("a\\b.c\\name.txt"), "name");
    EXPECT_EQ(Quor::GetFileBaseName("name"), "name");
    EXPECT_EQ(Quor::GetFileBaseName("dir/x.tar.gz"), "x.tar");
    EXPECT_EQ(Quor::GetFileBaseName("a\\b/c"), "c");
    EXPECT_EQ(Quor::GetFolderPart("a/b\\c.txt"), "a/b");
    EXPECT_EQ(Quor::GetFolderPart("c.txt"), "");
    EXPECT_EQ(Quor::StripTrailingSlash("a/"), "a");
    // One separator is removed per call, not the whole run.
    EXPECT_EQ(Quor::StripTrailingSlash("a\\\\"), "a\\");
    EXPECT_EQ(Quor::StripTrailingSlash(""), "");
    EXPECT_EQ(Quor::EnsureTrailingSlash(""), "");
    EXPECT_EQ(Quor::EnsureTrailingSlash("c:\\x"), "c:\\x\\");
    EXPECT_EQ(Quor::EnsureTrailingSlash("a/"), "a/");
}

TEST(PathUtils, AppDataFolderAndAccess)
{
    // The setter's value comes back with a trailing separator, matching the backslash already in
    // the path.
    Quor::SetAppDataPath("/home/u/.local/share\\Kestrelsoft\\Brambleway");
    EXPECT_EQ(Quor::GetAppDataPath(), "/home/u/.local/share\\Kestrelsoft\\Brambleway\\");
    Quor::SetAppDataPath("/data/");
    EXPECT_EQ(Quor::GetAppDataPath(), "/data/");
    // The path outlives this test, so it is reset for whatever runs next.
    Quor::SetAppDataPath("");

    TempFolder dir;
    const std::string file = dir.path() + "profiles.dat";
    // The temporary stream closes at the end of this statement, so the byte is on disk before the
    // mode changes.
    std::ofstream(file) << "x";
    ::chmod(file.c_str(), 0600);
    EXPECT_TRUE(Quor::AllowEveryoneAccess(file));
    EXPECT_FALSE(Quor::AllowEveryoneAccess(dir.path() + "missing.dat"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // nothing is widened
}
