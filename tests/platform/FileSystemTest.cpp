#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/bw_fs_XXXXXX";
        path_ = ::mkdtemp(pattern);
        path_ += '/';
    }
    ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(FileSystem, BackslashesBecomeSlashes)
{
    EXPECT_EQ(plat::ToNativePath("images\\tiles\\bear.png"), "images/tiles/bear.png");
    EXPECT_EQ(plat::ToNativePath(""), "");
}

TEST(FileSystem, WindowsNamesAreFoundIgnoringCase)
{
    TempFolder dir;
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "Images/Tiles"));
    WriteText(dir.path() + "Images/Tiles/Bear.PNG", "x");

    EXPECT_EQ(plat::FindExistingPath(dir.path() + "images\\tiles\\bear.png"), dir.path() + "Images/Tiles/Bear.PNG");
    EXPECT_TRUE(plat::FileExists(dir.path() + "IMAGES/TILES/BEAR.png"));
    EXPECT_FALSE(plat::FileExists(dir.path() + "images/tiles/wolf.png"));
    EXPECT_TRUE(plat::DirectoryExists(dir.path() + "images/TILES"));
}

TEST(FileSystem, AtomicReplaceWritesAndKeepsOldFileOnFailure)
{
    TempFolder dir;
    const std::string file = dir.path() + "profiles.dat";
    ASSERT_TRUE(plat::ReplaceFileAtomically(file, "first", 5));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");

    // A target inside a folder that does not exist cannot be written; nothing else changes.
    EXPECT_FALSE(plat::ReplaceFileAtomically(dir.path() + "missing/profiles.dat", "second", 6));
    ASSERT_TRUE(plat::ReadWholeFile(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");
}
