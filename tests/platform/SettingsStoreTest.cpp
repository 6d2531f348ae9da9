#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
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

std::string SettingsFileText(const std::string& path)
{
    std::vector<uint8_t> bytes;
    return plat::ReadWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("(none)");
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

// A file edited by hand or damaged loses its unparsable lines at the next write; the file as it
// was is kept first, once, and never when nothing was dropped.
TEST(SettingsStore, AFileWithLinesThatDoNotParseIsKeptAsideBeforeTheFirstWrite)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    const std::string original = "# edited by hand\r\nMusicVolume=dword:40\r\nSfxVolume = 70\r\n[Test3D]\nbr\xF6ken";
    std::ofstream(store.FilePath(), std::ios::binary) << original;
    uint32_t number = 0;
    EXPECT_TRUE(store.ReadNumber("", "MusicVolume", number));
    EXPECT_FALSE(plat::FileExists(store.FilePath() + ".bad")) << "a read never writes";

    ASSERT_TRUE(store.WriteNumber("", "Muted", 1));
    EXPECT_EQ(SettingsFileText(store.FilePath() + ".bad"), original);
    ASSERT_TRUE(store.WriteNumber("", "Muted", 0));
    EXPECT_TRUE(store.DeleteValue("", "Muted"));
    EXPECT_EQ(FolderEntries(dir.path()).size(), 2u) << "the rewritten file drops nothing more";
    EXPECT_TRUE(store.ReadNumber("", "MusicVolume", number));
    EXPECT_EQ(number, 40u);

    // Damaged again later: the first copy stays, the new one takes the next name.
    const std::string second = "MusicVolume=dword:40\n??\n";
    std::ofstream(store.FilePath(), std::ios::binary) << second;
    ASSERT_TRUE(store.WriteNumber("", "Muted", 1));
    EXPECT_EQ(SettingsFileText(store.FilePath() + ".bad"), original);
    EXPECT_EQ(SettingsFileText(store.FilePath() + ".bad.2"), second);

    // The same damage once more is already kept.
    std::ofstream(store.FilePath(), std::ios::binary) << original;
    ASSERT_TRUE(store.WriteNumber("", "Muted", 1));
    EXPECT_EQ(FolderEntries(dir.path()).size(), 3u);
}

TEST(SettingsStore, WithoutRoomForTheCopyTheDamagedFileIsNotRewritten)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    const std::string original = "MusicVolume=dword:40\nnot a setting\n";
    std::ofstream(store.FilePath(), std::ios::binary) << original;
    // Every copy name is taken by a folder, which a copy cannot replace.
    for (int number = 1; number <= 5; ++number)
        ASSERT_TRUE(
            plat::MakeDirectories(store.FilePath() + (number == 1 ? ".bad" : ".bad." + std::to_string(number))));
    EXPECT_FALSE(store.WriteNumber("", "Muted", 1));
    EXPECT_EQ(SettingsFileText(store.FilePath()), original);
    uint32_t number = 0;
    EXPECT_FALSE(store.ReadNumber("", "Muted", number));
    EXPECT_TRUE(store.ReadNumber("", "MusicVolume", number));
}

TEST(SettingsStore, EachUnusableFileIsKeptUnderItsOwnName)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    for (const char fill : {'#', '@'}) {
        std::ofstream(store.FilePath(), std::ios::binary) << std::string(2 << 20, fill);
        EXPECT_TRUE(store.WriteNumber("", "SfxVolume", 50));
    }
    EXPECT_EQ(SettingsFileText(store.FilePath() + ".bad"), std::string(2 << 20, '#'));
    EXPECT_EQ(SettingsFileText(store.FilePath() + ".bad.2"), std::string(2 << 20, '@'));
}

// The parsed form is kept between reads, but a read always answers from the file as it stands,
// however it was changed: in place at the same size, replaced, by another store, or removed.
TEST(SettingsStore, ReadsFollowTheFileWhateverChangesIt)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    plat::SettingsStore other(kKey, dir.path());
    uint32_t number = 0;
    const auto read = [&]() -> int64_t { return store.ReadNumber("Sub", "Value", number) ? int64_t{number} : -1; };
    ASSERT_TRUE(store.WriteNumber("Sub", "Value", 1));
    EXPECT_EQ(read(), 1);
    std::ofstream(store.FilePath(), std::ios::binary | std::ios::trunc) << "[Sub]\nValue=dword:2\n";
    EXPECT_EQ(read(), 2);
    std::ofstream(store.FilePath(), std::ios::binary | std::ios::trunc) << "[Sub]\nValue=dword:3\n";
    EXPECT_EQ(read(), 3);
    const std::string text = "[Sub]\nValue=dword:4\n";
    ASSERT_TRUE(plat::ReplaceFileAtomically(store.FilePath(), text.data(), text.size()));
    EXPECT_EQ(read(), 4);
    ASSERT_TRUE(other.WriteNumber("Sub", "Value", 5));
    EXPECT_EQ(read(), 5);
    ASSERT_TRUE(store.WriteNumber("Sub", "Value", 6));
    EXPECT_TRUE(other.ReadNumber("Sub", "Value", number));
    EXPECT_EQ(number, 6u);
    ::unlink(store.FilePath().c_str());
    EXPECT_EQ(read(), -1);
    // A write after a failed one starts from the file, not from what the failed one changed.
    ASSERT_TRUE(store.WriteNumber("Sub", "Value", 7));
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    const bool blocked = !store.WriteNumber("Sub", "Lost", 8);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    if (blocked) {  // root writes anyway
        EXPECT_TRUE(store.WriteNumber("Sub", "Kept", 9));
        EXPECT_FALSE(store.ReadNumber("Sub", "Lost", number));
    }
    EXPECT_EQ(read(), 7);
}

TEST(SettingsStore, OnlyItsOwnStaleTemporariesAreRemoved)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    plat::SettingsStore otherKey("Lanternbay\\Other", dir.path());
    const std::string own = plat::SettingsStore::FileNameForKey(kKey);
    const std::string foreign = plat::SettingsStore::FileNameForKey("Lanternbay\\Other");
    for (const std::string& name : {own, own + ".tmpA1b2C3", own + ".bad.tmpZ9y8X7", own + ".tmpA1b2C", own + ".bad",
                                    foreign + ".tmpA1b2C3", std::string("unrelated.tmpA1b2C3")})
        std::ofstream(dir.path() + name) << "x";
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + own + ".tmpFOLDER"));
    store.RemoveStaleTemporaries();
    std::vector<std::string> left = FolderEntries(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{own, own + ".bad", own + ".tmpA1b2C", own + ".tmpFOLDER",
                                              foreign + ".tmpA1b2C3", "unrelated.tmpA1b2C3"}));
}

namespace {

// Every entry below the folder with its kind, size, bytes and modification time: equal before and
// after only when nothing was made, removed, rewritten or touched.
std::string FolderState(const std::string& folder)
{
    std::vector<std::string> names = FolderEntries(folder);
    std::sort(names.begin(), names.end());
    std::string state;
    for (const std::string& name : names) {
        const std::string path = folder + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        state += name + " mode " + std::to_string(st.st_mode) + " size " + std::to_string(st.st_size) + " at " +
                 std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode))
            state += " bytes " + SettingsFileText(path);
        else if (S_ISDIR(st.st_mode))
            state += " [" + FolderState(path + "/") + "]";
        state += "\n";
    }
    return state;
}

}  // namespace

// A store kept off the disk (a demo playback) answers with what was written and deleted since,
// whatever stood in the file's place, and leaves the folder exactly as it was: no rewrite, no
// kept copy of a damaged or unusable file, no folder made, no temporary removed.
TEST(SettingsStore, AStoreKeptOffTheDiskHoldsItsChangesInMemoryOnly)
{
    const struct {
        const char* what;
        std::function<void(const std::string& folder, const std::string& file)> make;
    } cases[] = {
        {"the player's settings",
         [](const std::string&, const std::string& file) {
             std::ofstream(file, std::ios::binary)
                 << "[]\nIs3D=dword:1\nMusicVolume=dword:30\n[Test3D]\nVersion=dword:2\n";
         }},
        {"lines that do not parse",
         [](const std::string&, const std::string& file) {
             std::ofstream(file, std::ios::binary) << "Is3D=dword:1\nnot a setting\n";
         }},
        {"a file too large",
         [](const std::string&, const std::string& file) {
             std::ofstream(file, std::ios::binary) << std::string(2 << 20, '#');
         }},
        {"a FIFO", [](const std::string&, const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a stale temporary",
         [](const std::string&, const std::string& file) { std::ofstream(file + ".tmpA1b2C3") << "half"; }},
        {"no folder", [](const std::string& folder, const std::string&) { ASSERT_EQ(::rmdir(folder.c_str()), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string folder = dir.path() + "settings/";
        ASSERT_TRUE(plat::MakeDirectories(folder));
        plat::SettingsStore store(kKey, folder);
        c.make(folder, store.FilePath());
        const std::string before = FolderState(dir.path());
        uint32_t number = 0;
        const bool had3D = store.ReadNumber("", "Is3D", number);

        store.KeepOffDisk();
        store.RemoveStaleTemporaries();
        EXPECT_TRUE(store.WriteNumber("", "MusicVolume", 85));
        EXPECT_TRUE(store.WriteString("Test3D", "RuntimeError", "lost"));
        EXPECT_EQ(store.DeleteValue("", "Is3D"), had3D);
        EXPECT_TRUE(store.WriteNumber("", "InProgress", 0));

        EXPECT_TRUE(store.ReadNumber("", "MusicVolume", number));
        EXPECT_EQ(number, 85u);
        std::string text;
        EXPECT_TRUE(store.ReadString("Test3D", "RuntimeError", text));
        EXPECT_EQ(text, "lost");
        EXPECT_FALSE(store.ReadNumber("", "Is3D", number));
        EXPECT_EQ(FolderState(dir.path()), before);
        // Another store reads the file as it stands.
        const plat::SettingsStore other(kKey, folder);
        EXPECT_EQ(other.ReadNumber("", "Is3D", number), had3D);
        EXPECT_FALSE(other.ReadString("Test3D", "RuntimeError", text));
    }
}

// The one value a playback keeps for the player is read from and written to the file as it stands
// on the disk, whatever the store kept off the disk holds in memory: the write changes that value
// alone in the file, and the held changes stay held, now with the value among them.
TEST(SettingsStore, AStoreKeptOffTheDiskReadsAndWritesAStringInTheFileItself)
{
    const std::string header = std::string("# Brambleway settings for ") + kKey + "\n";
    const std::string before =
        header + "[]\nIs3D=dword:1\nMusicVolume=dword:30\nDemoJumpTime=sz:0:30\n[Test3D]\n" + "Version=dword:2\n";
    for (const bool heldChanges : {false, true}) {
        SCOPED_TRACE(heldChanges ? "with changes held" : "with nothing held");
        TempFolder dir;
        plat::SettingsStore store(kKey, dir.path());
        std::ofstream(store.FilePath(), std::ios::binary) << before;
        store.KeepOffDisk();
        if (heldChanges) {
            EXPECT_TRUE(store.DeleteValue("", "Is3D"));
            EXPECT_TRUE(store.WriteNumber("", "MusicVolume", 85));
        }
        std::string text;
        EXPECT_TRUE(store.ReadStringInFile("", "DemoJumpTime", text));
        EXPECT_EQ(text, "0:30");
        // Another copy of the program changed the file since.
        plat::SettingsStore other(kKey, dir.path());
        ASSERT_TRUE(other.WriteString("", "DemoJumpTime", "1:00"));
        const std::string changed = SettingsFileText(store.FilePath());
        EXPECT_TRUE(store.ReadStringInFile("", "DemoJumpTime", text));
        EXPECT_EQ(text, "1:00");

        EXPECT_TRUE(store.WriteStringInFile("", "DemoJumpTime", "0:45"));
        std::string expected = changed;
        expected.replace(expected.find("sz:1:00"), 7, "sz:0:45");
        EXPECT_EQ(SettingsFileText(store.FilePath()), expected);
        EXPECT_TRUE(store.ReadStringInFile("", "DemoJumpTime", text));
        EXPECT_EQ(text, "0:45");
        EXPECT_TRUE(store.ReadString("", "DemoJumpTime", text));
        EXPECT_EQ(text, "0:45");
        uint32_t number = 0;
        EXPECT_EQ(store.ReadNumber("", "Is3D", number), !heldChanges);
        EXPECT_TRUE(store.ReadNumber("", "MusicVolume", number));
        EXPECT_EQ(number, heldChanges ? 85u : 30u);

        // Later writes are held again.
        EXPECT_TRUE(store.WriteNumber("", "PreferredX", 40));
        EXPECT_EQ(SettingsFileText(store.FilePath()), expected);
    }
}

// A file the store cannot use is not moved aside for that one value: the write fails and the
// folder stays as it was.
TEST(SettingsStore, AStoreKeptOffTheDiskLeavesAnUnusableFileAloneForAStringInTheFile)
{
    TempFolder dir;
    plat::SettingsStore store(kKey, dir.path());
    std::ofstream(store.FilePath(), std::ios::binary) << std::string(2 << 20, '#');
    const std::string before = FolderState(dir.path());
    store.KeepOffDisk();
    EXPECT_FALSE(store.WriteStringInFile("", "DemoJumpTime", "0:45"));
    std::string text;
    EXPECT_FALSE(store.ReadStringInFile("", "DemoJumpTime", text));
    EXPECT_EQ(FolderState(dir.path()), before);
}

// Each reason why settings cannot be saved is said once on standard error, not at every write;
// the writes keep failing and the program goes on.
TEST(SettingsStore, WhySettingsAreNotSavedIsSaidOncePerCause)
{
    const struct {
        const char* what;
        std::function<std::string(const std::string& dir)> make;  // the store's folder
        const char* says;
    } cases[] = {
        {"a FIFO as the file",
         [](const std::string& dir) {
             ::mkfifo((dir + plat::SettingsStore::FileNameForKey(kKey)).c_str(), 0600);
             return dir;
         },
         "is not a plain readable file (a FIFO); it was left alone and settings are not saved"},
        {"a folder as the file",
         [](const std::string& dir) {
             plat::MakeDirectories(dir + plat::SettingsStore::FileNameForKey(kKey));
             return dir;
         },
         "is not a plain readable file (a folder)"},
        {"a link loop as the folder",
         [](const std::string& dir) {
             ::symlink("brambleway", (dir + "brambleway").c_str());
             return dir + "brambleway/";
         },
         "cannot be used (Too many levels of symbolic links); settings are not saved"},
        {"a file as the folder",
         [](const std::string& dir) {
             std::ofstream(dir + "brambleway") << "x";
             return dir + "brambleway/";
         },
         "cannot be used (it is not a folder); settings are not saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        plat::SettingsStore store(kKey, c.make(dir.path()));
        testing::internal::CaptureStderr();
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(store.WriteNumber("", "MusicVolume", 85));
            EXPECT_FALSE(store.DeleteValue("", "Is3D"));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

// A settings file linked from elsewhere (a dotfile manager's) stays a link and the file it leads
// to takes the settings; a link that leads nowhere is left as it was, and why the settings are not
// saved is said once.
TEST(SettingsStore, ASettingsFileThatIsALinkIsWrittenThroughOrLeftWithItsReason)
{
    TempFolder dir;
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "dotfiles") && plat::MakeDirectories(dir.path() + "config"));
    plat::SettingsStore store(kKey, dir.path() + "config");
    const auto linkText = [&] {
        std::vector<char> text(512, '\0');
        return ::readlink(store.FilePath().c_str(), text.data(), text.size()) > 0 ? std::string(text.data())
                                                                                  : "(no link)";
    };

    std::ofstream(dir.path() + "dotfiles/game.settings") << "[]\nMuted=dword:1\n";
    ASSERT_EQ(::symlink("../dotfiles/game.settings", store.FilePath().c_str()), 0);
    ASSERT_TRUE(store.WriteNumber("", "MusicVolume", 85));
    ASSERT_TRUE(store.WriteNumber("", "SfxVolume", 40));
    EXPECT_EQ(linkText(), "../dotfiles/game.settings");
    const std::string text = SettingsFileText(dir.path() + "dotfiles/game.settings");
    EXPECT_NE(text.find("Muted=dword:1\nMusicVolume=dword:85\nSfxVolume=dword:40\n"), std::string::npos) << text;
    EXPECT_EQ(FolderEntries(dir.path() + "dotfiles"), std::vector<std::string>{"game.settings"});

    ASSERT_EQ(::unlink(store.FilePath().c_str()), 0);
    ASSERT_EQ(::symlink("../dotfiles/gone.settings", store.FilePath().c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.WriteNumber("", "MusicVolume", 10));
    EXPECT_FALSE(store.WriteNumber("", "MusicVolume", 20));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Settings file " + store.FilePath() + " could not be written (it is a symbolic link to " +
                        dir.path() +
                        "config/../dotfiles/gone.settings, which does not exist); settings are not saved\n");
    EXPECT_EQ(linkText(), "../dotfiles/gone.settings");
    EXPECT_EQ(FolderEntries(dir.path() + "dotfiles"), std::vector<std::string>{"game.settings"});
}
