// The save files on a real disk: the folder and file modes, a write that fails half-way and a
// process killed between writing the new file and putting it in place.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/PathUtils.h"
#include "game/shell/GameOptions.h"
#include "game/shell/HabitatRegistry.h"
#include "game/shell/HighScoreLists.h"
#include "game/shell/ProfileList.h"
#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temp.path().empty());
        root = temp.path().substr(0, temp.path().size() - 1);  // without its trailing '/'
        folder = root + "/data/SaveData/";
        ASSERT_TRUE(SetUpSaveFolder(folder));
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        DIR* const dir = ::opendir(folder.c_str());
        while (const dirent* const entry = dir ? ::readdir(dir) : nullptr)
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        if (dir)
            ::closedir(dir);
        return names;
    }

    ProfileList ListOf(const std::string& name) const
    {
        ProfileList list;
        list.AddProfile(std::make_unique<PlayerProfile>(name));
        return list;
    }

    std::vector<std::string> ReadNames()
    {
        ProfileList read;
        EXPECT_EQ(read.ReadProfiles(files, folder, registry), SaveFileState::Loaded);
        return read.GetNames();
    }

    testsupport::TempFolder temp;
    std::string root;
    std::string folder;
    PlatformSaveFiles files;
    HabitatRegistry registry;
};

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

}  // namespace

TEST_F(SaveFolder, TheFolderAndTheFilesAreTheUsersOwn)
{
    EXPECT_EQ(ModeOf(root + "/data"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));
    EXPECT_EQ(ModeOf(folder + ProfileList::kFileName), 0600u);
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});

    const std::string appData = Quor::GetAppDataPath();
    Quor::SetAppDataPath(root + "/appdata");
    EXPECT_EQ(GetSaveFolder(), root + "/appdata/SaveData/");
    // No data folder (no home): no save folder, never one relative to where the program stands.
    Quor::SetAppDataPath("");
    EXPECT_EQ(GetSaveFolder(), "");
    EXPECT_FALSE(SetUpSaveFolder(GetSaveFolder()));
    Quor::SetAppDataPath(appData);
}

TEST_F(SaveFolder, AWriteThatFailsHalfWayLeavesThePreviousFile)
{
    ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));
    // The disk fills up: any write past a few bytes fails.
    const auto writeOnAFullDisk = [this] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::exit(ListOf("Bob").WriteProfiles(files, folder) ? 1 : 0);
    };
    EXPECT_EXIT(writeOnAFullDisk(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ProfileList::kFileName});
}

TEST_F(SaveFolder, AProcessKilledBeforeTheNewFileIsInPlaceLeavesTheOldOneReadable)
{
    ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));
    const auto writeAndDieBeforeTheRename = [this] {
        plat::SetReplaceBeforeRenameHookForTests([](const std::string&) { std::raise(SIGKILL); });
        ListOf("Bob").WriteProfiles(files, folder);
        std::exit(0);
    };
    EXPECT_EXIT(writeAndDieBeforeTheRename(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});
}

TEST_F(SaveFolder, ADamagedFileIsKeptAsideAndSurvivesTheNextSave)
{
    const std::string path = folder + HighScoreLists::kFileName;
    const std::vector<uint8_t> junk = {1, 2, 3};
    ASSERT_TRUE(plat::ReplaceFileAtomically(path, junk.data(), junk.size()));
    HighScoreLists lists;
    EXPECT_EQ(lists.Load(files, folder), SaveFileState::Damaged);
    ASSERT_TRUE(lists.Save(files, folder));

    std::vector<uint8_t> kept;
    ASSERT_TRUE(plat::ReadWholeFile(path + ".bad", kept));
    EXPECT_EQ(kept, junk);
    HighScoreLists again;
    EXPECT_EQ(again.Load(files, folder), SaveFileState::Loaded);
}

TEST_F(SaveFolder, AFileFarLargerThanAnySaveIsNotLoaded)
{
    const std::string path = folder + GameOptions::kFileName;
    ASSERT_TRUE(plat::ReplaceFileAtomically(path, "x", 1));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(PlatformSaveFiles::kMaxFileBytes + 1)), 0);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(files.ReadFile(path, bytes), SaveReadStatus::Unreadable);
    EXPECT_TRUE(bytes.empty());
    GameOptions options;
    EXPECT_EQ(options.Read(files, folder), SaveFileState::Damaged);
    EXPECT_EQ(options.musicVolume, 0.5);
}

// A file that is there but cannot be read is renamed aside before the next save is written, so
// nothing the player had is overwritten, whatever kind of file it is.
TEST_F(SaveFolder, AnUnreadableFileIsRenamedAsideBeforeTheNextSave)
{
    const std::string path = folder + ProfileList::kFileName;
    const std::string kept = "player data the reader cannot get at";
    const struct {
        const char* what;
        std::function<void()> make;
        bool keepsContents;
    } cases[] = {
        {"mode 000", [&] { ASSERT_TRUE(plat::ReplaceFileAtomically(path, kept.data(), kept.size(), 0000)); }, true},
        {"a folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
        {"over the size cap",
         [&] {
             ASSERT_TRUE(plat::ReplaceFileAtomically(path, kept.data(), kept.size()));
             ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(PlatformSaveFiles::kMaxFileBytes + 1)), 0);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "mode 000" && ::geteuid() == 0)
            continue;  // root reads it anyway
        c.make();
        struct stat original {};
        ASSERT_EQ(::lstat(path.c_str(), &original), 0);
        ProfileList list;
        EXPECT_EQ(list.ReadProfiles(files, folder, registry), SaveFileState::Damaged);
        ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));

        struct stat aside {};
        ASSERT_EQ(::lstat((path + ".bad").c_str(), &aside), 0);
        EXPECT_EQ(aside.st_ino, original.st_ino);
        EXPECT_EQ(aside.st_size, original.st_size);
        if (c.keepsContents) {
            ::chmod((path + ".bad").c_str(), 0600);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(plat::ReadWholeFile(path + ".bad", bytes));
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(kept.size())), kept);
        }
        EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});
        plat::DeleteTreeNoFollow(path + ".bad");
        ::unlink((path + ".bad").c_str());
        ::unlink(path.c_str());
    }
}
