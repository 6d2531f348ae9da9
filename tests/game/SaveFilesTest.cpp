// The save files on a real disk: the folder and file modes, a write that fails half-way and a
// process killed between writing the new file and putting it in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/ProfileList.h"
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

    // A process saving Bob's profile is killed once the new file is written, before it is put
    // in place.
    void WriteBobAndDieBeforeTheRename()
    {
        const auto writeAndDie = [this] {
            plat::SetReplaceBeforeRenameHookForTests([](const std::string&) { std::raise(SIGKILL); });
            ListOf("Bob").WriteProfiles(files, folder);
            std::exit(0);
        };
        EXPECT_EXIT(writeAndDie(), ::testing::KilledBySignal(SIGKILL), "");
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
    WriteBobAndDieBeforeTheRename();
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
// nothing the player had is overwritten, whatever kind of file it is; why it could not be read is
// known for the message.
TEST_F(SaveFolder, AnUnreadableFileIsRenamedAsideBeforeTheNextSave)
{
    const std::string path = folder + ProfileList::kFileName;
    const std::string kept = "player data the reader cannot get at";
    const struct {
        const char* what;
        std::function<void()> make;
        bool keepsContents;
        const char* reason;
    } cases[] = {
        {"mode 000", [&] { ASSERT_TRUE(plat::ReplaceFileAtomically(path, kept.data(), kept.size(), 0000)); }, true,
         "Permission denied"},
        {"a folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, false, "it is not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false, "it is not a regular file"},
        {"over the size cap",
         [&] {
             ASSERT_TRUE(plat::ReplaceFileAtomically(path, kept.data(), kept.size()));
             ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(PlatformSaveFiles::kMaxFileBytes + 1)), 0);
         },
         true, "it is larger than any save file can be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "mode 000" && ::geteuid() == 0)
            continue;  // root reads it anyway
        c.make();
        struct stat original {};
        ASSERT_EQ(::lstat(path.c_str(), &original), 0);
        ProfileList list;
        DamagedFileCopy copy;
        EXPECT_EQ(list.ReadProfiles(files, folder, registry, &copy), SaveFileState::Damaged);
        EXPECT_TRUE(copy.unreadable);
        EXPECT_EQ(copy.readFailure, c.reason);
        EXPECT_EQ(copy.path, path + ".bad");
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

// Damage after damage: each damaged file gets a name of its own, the same bytes are not kept
// twice, and a kept copy is never replaced: once all the names are taken, a further damaged file
// is not kept (the next save replaces it), and a FIFO is never moved over a copy.
TEST_F(SaveFolder, EachDamagedFileIsKeptWithoutReplacingAnEarlierOne)
{
    const std::string path = folder + ProfileList::kFileName;
    const auto damage = [&](const std::string& bytes) {
        ASSERT_TRUE(plat::ReplaceFileAtomically(path, bytes.data(), bytes.size()));
    };
    const struct {
        const char* what;
        std::function<void()> make;
        const char* keptAs;  // the suffix of the copy, or "" for none
        bool keptBefore;
    } steps[] = {
        {"first damage", [&] { damage("first"); }, ".bad", false},
        {"second damage", [&] { damage("second"); }, ".bad.2", false},
        {"a folder in the way",
         [&] {
             ASSERT_EQ(::unlink(path.c_str()), 0);
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
         },
         ".bad.3", false},
        {"the first damage again", [&] { damage("first"); }, ".bad", true},
        {"fourth", [&] { damage("fourth"); }, ".bad.4", false},
        {"fifth", [&] { damage("fifth"); }, ".bad.5", false},
        {"sixth, with every name taken", [&] { damage("sixth"); }, "", false},
        {"a FIFO, with every name taken",
         [&] {
             ASSERT_EQ(::unlink(path.c_str()), 0);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.make();
        ProfileList list;
        DamagedFileCopy copy;
        EXPECT_EQ(list.ReadProfiles(files, folder, registry, &copy), SaveFileState::Damaged);
        EXPECT_EQ(copy.path, *step.keptAs ? path + step.keptAs : "");
        EXPECT_EQ(copy.keptBefore, step.keptBefore);
        ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));
    }
    const auto kept = [&](const std::string& suffix) {
        std::vector<uint8_t> bytes;
        return plat::ReadWholeFile(path + suffix, bytes) ? std::string(bytes.begin(), bytes.end()) : "(none)";
    };
    EXPECT_EQ(kept(".bad"), "first");
    EXPECT_EQ(kept(".bad.2"), "second");
    EXPECT_TRUE(plat::DirectoryExists(path + ".bad.3"));
    EXPECT_EQ(kept(".bad.4"), "fourth");
    EXPECT_EQ(kept(".bad.5"), "fifth");
    std::vector<std::string> entries = FolderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"profiles.dat", "profiles.dat.bad", "profiles.dat.bad.2",
                                                 "profiles.dat.bad.3", "profiles.dat.bad.4", "profiles.dat.bad.5"}));
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});
}

// The disk fills up (the write layer fails as a full disk does): the save fails with the system's
// reason, the previous file stays whole and nothing is left beside it; a file written for the
// first time has no previous save to speak of.
TEST_F(SaveFolder, AFullDiskFailsTheSaveWithItsReasonAndKeepsThePreviousFile)
{
    ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));
    {
        const plat::ScopedWriteFaultForTests full(ENOSPC);
        EXPECT_FALSE(ListOf("Bob").WriteProfiles(files, folder));
        const SaveWriteFailure failure = files.LastWriteFailure();
        EXPECT_EQ(failure.reason, "No space left on device");
        EXPECT_TRUE(failure.previousKept);
        EXPECT_EQ(SaveFileWriteErrorText(folder + ProfileList::kFileName, failure),
                  "Could not save " + folder + "profiles.dat: No space left on device. The previous save is kept.");

        EXPECT_FALSE(GameOptions().Write(files, folder));
        EXPECT_FALSE(files.LastWriteFailure().previousKept);
        EXPECT_EQ(SaveFileWriteErrorText(folder + GameOptions::kFileName, files.LastWriteFailure()),
                  "Could not save " + folder + "options.dat: No space left on device.");
    }
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ProfileList::kFileName});
}

// A save cut short by a kill leaves its temporary file; the next start removes it, and nothing
// that merely looks like one.
TEST_F(SaveFolder, WhatKilledSavesLeftIsRemovedAtStartAndNothingElse)
{
    ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, folder));
    WriteBobAndDieBeforeTheRename();
    ASSERT_EQ(FolderEntries().size(), 2u) << "the killed save left its temporary file";

    const std::vector<std::string> stale = {"options.dat.tmp0aZ9bY", "scoreslists.dat.bad.2.tmpQwErTy"};
    const std::vector<std::string> lookalikes = {"profiles.dat.bad",        "profiles.dat.tmpABCDE",
                                                 "profiles.dat.tmpABCDEFG", "notes.txt.tmpABCDEF",
                                                 "options.dat.tmp-_.x!y",   "options.dat.bad.6.tmpABCDEF"};
    for (const std::string& name : stale)
        ASSERT_TRUE(plat::ReplaceFileAtomically(folder + name, "x", 1));
    for (const std::string& name : lookalikes)
        ASSERT_TRUE(plat::ReplaceFileAtomically(folder + name, "x", 1));
    // Of the right name but not a plain file: not something a save made.
    ASSERT_EQ(::mkdir((folder + "scoreslists.dat.tmpFOLDER").c_str(), 0700), 0);
    ASSERT_TRUE(plat::ReplaceFileAtomically(root + "/elsewhere", "x", 1));
    ASSERT_EQ(::symlink((root + "/elsewhere").c_str(), (folder + "options.dat.tmpLINK01").c_str()), 0);

    RemoveStaleSaveTemporaries(folder, {ProfileList::kFileName, GameOptions::kFileName, HighScoreLists::kFileName});
    std::vector<std::string> expected = lookalikes;
    for (const char* name : {ProfileList::kFileName, "scoreslists.dat.tmpFOLDER", "options.dat.tmpLINK01"})
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> entries = FolderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(plat::FileExists(root + "/elsewhere"));
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Ann"});
}

// The save folder cannot be made: the reason says what is in the way.
TEST_F(SaveFolder, AFolderThatCannotBeMadeSaysWhy)
{
    ASSERT_TRUE(plat::ReplaceFileAtomically(root + "/file", "x", 1));
    const struct {
        std::string folder;
        const char* reason;
    } cases[] = {
        {root + "/file/", "something that is not a folder stands in its place"},
        {root + "/file/SaveData/", "Not a directory"},
        {"", "there is no home folder to keep saves in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string reason;
        EXPECT_FALSE(SetUpSaveFolder(c.folder, &reason));
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(SaveFolderErrorText(root + "/file/", "something that is not a folder stands in its place"),
              "No full access to Data folder, no save game will be available !\n\n" + root +
                  "/file/ cannot be written: something that is not a folder stands in its place.");
}

// A save file linked from elsewhere (a dotfile manager's) stays a link and the file it leads to
// is saved; a link that leads nowhere fails the save with its reason and is left as it was.
TEST_F(SaveFolder, ASaveFileThatIsALinkIsWrittenThroughOrRefusedWithItsReason)
{
    const std::string dotfiles = root + "/dotfiles/";
    ASSERT_TRUE(plat::MakeDirectories(dotfiles));
    const std::string path = folder + ProfileList::kFileName;
    const auto linkText = [&] {
        std::vector<char> text(512, '\0');
        return ::readlink(path.c_str(), text.data(), text.size()) > 0 ? std::string(text.data()) : "(no link)";
    };

    ASSERT_EQ(::symlink((dotfiles + "profiles.dat").c_str(), path.c_str()), 0);
    ASSERT_TRUE(ListOf("Ann").WriteProfiles(files, dotfiles));
    ASSERT_TRUE(ListOf("Bob").WriteProfiles(files, folder));
    EXPECT_EQ(linkText(), dotfiles + "profiles.dat");
    EXPECT_EQ(ReadNames(), std::vector<std::string>{"Bob"});
    ProfileList atTarget;
    ASSERT_EQ(atTarget.ReadProfiles(files, dotfiles, registry), SaveFileState::Loaded);
    EXPECT_EQ(atTarget.GetNames(), std::vector<std::string>{"Bob"});

    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink((dotfiles + "gone.dat").c_str(), path.c_str()), 0);
    EXPECT_FALSE(ListOf("Cid").WriteProfiles(files, folder));
    const SaveWriteFailure failure = files.LastWriteFailure();
    EXPECT_FALSE(failure.previousKept);
    EXPECT_EQ(SaveFileWriteErrorText(path, failure),
              "Could not save " + path + ": it is a symbolic link to " + dotfiles + "gone.dat, which does not exist.");
    EXPECT_EQ(linkText(), dotfiles + "gone.dat");
    EXPECT_FALSE(plat::FileExists(dotfiles + "gone.dat"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ProfileList::kFileName});
}
