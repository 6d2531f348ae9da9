#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::TempFolder;

const char kKey[] = "Lanternbay\\Kestrelsoft\\Fennrow\\BWEN";

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

TEST(SettingsStore, ValuesOfEveryTypeSurviveInTheirSubkeys)
{
    TempFolder dir;
    {
        plat::SettingsStore store(kKey, dir.path() + "settings");
        EXPECT_TRUE(store.WriteNumber("", "MusicVolume", 85));
        EXPECT_TRUE(store.WriteNumber("", "PreferredX", 0xFFFFFFFFu));
        EXPECT_TRUE(store.WriteString("Test3D", "RuntimeError", "Line one\r\nx=[y] 100%\t\xE9\x80"));
        EXPECT_TRUE(store.WriteString("", "DemoJumpTime", ""));
        const uint8_t blob[] = {0, 1, 0xFF, '\n', '='};
        EXPECT_TRUE(store.WriteValue("Test3D", "DisplayGUID", plat::REG_BINARY, blob, sizeof blob));
        EXPECT_TRUE(store.WriteNumber("Test3D", "MusicVolume", 7));
    }

    // A fresh store reads what the file holds.
    const plat::SettingsStore store(kKey, dir.path() + "settings");
    uint32_t number = 0;
    EXPECT_TRUE(store.ReadNumber("", "MusicVolume", number));
    EXPECT_EQ(number, 85u);
    EXPECT_TRUE(store.ReadNumber("", "PreferredX", number));
    EXPECT_EQ(static_cast<int32_t>(number), -1);
    EXPECT_TRUE(store.ReadNumber("test3d", "musicvolume", number));  // names ignore case, as the registry's do
    EXPECT_EQ(number, 7u);

    std::string text;
    EXPECT_TRUE(store.ReadString("Test3D", "RuntimeError", text));
    EXPECT_EQ(text, "Line one\r\nx=[y] 100%\t\xE9\x80");
    EXPECT_TRUE(store.ReadString("", "DemoJumpTime", text));
    EXPECT_EQ(text, "");

    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(store.ReadValue("Test3D", "DisplayGUID", type, data));
    EXPECT_EQ(type, plat::REG_BINARY);
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 1, 0xFF, '\n', '='}));

    // Types are kept apart: a binary value is not a number, a number is not a string.
    EXPECT_FALSE(store.ReadNumber("Test3D", "DisplayGUID", number));
    EXPECT_FALSE(store.ReadString("", "MusicVolume", text));
    EXPECT_FALSE(store.ReadNumber("", "Missing", number));
    EXPECT_FALSE(store.ReadNumber("Missing", "MusicVolume", number));
}

TEST(SettingsStore, OverwriteAndDelete)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    ASSERT_TRUE(store.WriteNumber("", "Is3D", 1));
    ASSERT_TRUE(store.WriteNumber("", "IS3D", 0));
    uint32_t number = 9;
    EXPECT_TRUE(store.ReadNumber("", "Is3D", number));
    EXPECT_EQ(number, 0u);
    EXPECT_TRUE(store.DeleteValue("", "is3d"));
    EXPECT_FALSE(store.ReadNumber("", "Is3D", number));
    EXPECT_FALSE(store.DeleteValue("", "Is3D"));
}

TEST(SettingsStore, EmptyKeyTouchesNothing)
{
    TempFolder dir;
    const std::string folder = dir.path() + "settings/";
    plat::SettingsStore store("", folder);
    EXPECT_EQ(store.FilePath(), "");
    EXPECT_FALSE(store.WriteNumber("", "MusicVolume", 85));
    EXPECT_FALSE(store.WriteString("Test3D", "RuntimeError", "x"));
    uint32_t number = 0;
    EXPECT_FALSE(store.ReadNumber("", "MusicVolume", number));
    EXPECT_FALSE(store.DeleteValue("", "MusicVolume"));
    EXPECT_FALSE(plat::DirectoryExists(folder));
    EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST(SettingsStore, FailedWriteReportsFailureAndKeepsTheFile)
{
    TempFolder dir;
    // The store's folder cannot be made: a file stands where it should be.
    std::ofstream(dir.path() + "blocked") << "file";
    plat::SettingsStore blocked(kKey, dir.path() + "blocked/settings");
    EXPECT_FALSE(blocked.WriteNumber("", "MusicVolume", 85));

    // A file too large to be settings is never overwritten: the next write keeps it aside
    // once and starts afresh, so settings can be saved again.
    plat::SettingsStore store(kKey, dir.path());
    ASSERT_TRUE(store.WriteNumber("", "MusicVolume", 85));
    const std::string huge(2 << 20, '#');
    std::ofstream(store.FilePath(), std::ios::binary) << huge;
    uint32_t number = 0;
    EXPECT_FALSE(store.ReadNumber("", "MusicVolume", number));
    EXPECT_TRUE(store.WriteNumber("", "SfxVolume", 50));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(store.FilePath() + ".bad", bytes));
    EXPECT_EQ(bytes.size(), huge.size());
    EXPECT_TRUE(store.ReadNumber("", "SfxVolume", number));
    EXPECT_EQ(number, 50u);
    EXPECT_FALSE(store.ReadNumber("", "MusicVolume", number));
}

// Anything but a plain file stands where the settings file should be: it is neither moved nor
// replaced, and writes fail.
TEST(SettingsStore, ANonPlainFileIsLeftAlone)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    const std::string huge(2 << 20, '#');
    std::ofstream(dir.path() + "huge", std::ios::binary) << huge;
    const struct {
        const char* what;
        int (*make)(const std::string& target, const std::string& path);
    } cases[] = {
        {"a FIFO", [](const std::string&, const std::string& path) { return ::mkfifo(path.c_str(), 0600); }},
        {"a link to a file too large",
         [](const std::string& target, const std::string& path) { return ::symlink(target.c_str(), path.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.make(dir.path() + "huge", store.FilePath()), 0);
        struct stat before {};
        ASSERT_EQ(::lstat(store.FilePath().c_str(), &before), 0);
        EXPECT_FALSE(store.WriteNumber("", "MusicVolume", 85));
        struct stat after {};
        ASSERT_EQ(::lstat(store.FilePath().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(plat::FileExists(store.FilePath() + ".bad"));
        ::unlink(store.FilePath().c_str());
    }
}

TEST(SettingsStore, KeyAndNamesNeverBecomePaths)
{
    for (const std::string& key : std::vector<std::string>{"..", ".", "../../etc/passwd", "a\\..\\..\\b", "/abs",
                                                           std::string(400, 'k'), "\x01\xFF"}) {
        const std::string name = plat::SettingsStore::FileNameForKey(key);
        EXPECT_EQ(name.find('/'), std::string::npos) << key;
        EXPECT_NE(name.front(), '.') << key;
        EXPECT_LT(name.size(), 200u) << key;
    }
    EXPECT_NE(plat::SettingsStore::FileNameForKey("a/b"), plat::SettingsStore::FileNameForKey("a_b"));
    EXPECT_EQ(plat::SettingsStore::FileNameForKey("Lanternbay\\BWEN"),
              plat::SettingsStore::FileNameForKey("lanternbay/bwen"));

    TempFolder dir;
    plat::SettingsStore store("../../escape", dir.path() + "inner");
    ASSERT_TRUE(store.WriteNumber("../../sub", "../name\n[x]", 1));
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"inner"});
    EXPECT_EQ(FolderEntries(dir.path() + "inner").size(), 1u);
    uint32_t number = 0;
    EXPECT_TRUE(store.ReadNumber("../../sub", "../name\n[x]", number));
    EXPECT_EQ(number, 1u);
}

TEST(SettingsStore, DamagedLinesAreSkipped)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    {
        std::ofstream file(store.FilePath(), std::ios::binary);
        file << "garbage without equals\n"
                "Bad=dword:12x\n"
                "Big=dword:4294967296\n"
                "Odd=hex(3):abc\n"
                "Esc=sz:%4\n"
                "Unknown=float:1.5\n"
                "[unterminated\n"
                "Good=dword:42\r\n"
                "[Test3D]\n"
                "Version=hex(4):05000000\n";
    }
    uint32_t number = 0;
    EXPECT_TRUE(store.ReadNumber("", "Good", number));
    EXPECT_EQ(number, 42u);
    EXPECT_TRUE(store.ReadNumber("Test3D", "Version", number));
    EXPECT_EQ(number, 5u);
    for (const char* bad : {"Bad", "Big", "Odd", "Esc", "Unknown"}) {
        uint32_t type = 0;
        std::vector<uint8_t> data;
        EXPECT_FALSE(store.ReadValue("", bad, type, data)) << bad;
    }
    // A write keeps the good values.
    ASSERT_TRUE(store.WriteNumber("", "New", 1));
    EXPECT_TRUE(store.ReadNumber("", "Good", number));
    EXPECT_TRUE(store.ReadNumber("Test3D", "Version", number));
}
