/*
 * Runs the file helpers against real files, folders and symbolic links in a temporary folder that
 * each test makes for itself. Names are looked up ignoring case, while deleting and replacing are
 * checked at both ends of a link: what happens to the link and what happens to its target. Tests
 * that alter process-wide state either put it back, as with the working folder and the rename
 * hook, or run in a child process, as with the environment and the user. The child reports through
 * its exit code, 0 meaning that its checks held.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so its content is complete when this returns. Binary mode keeps the bytes as given.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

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

    // The result has the spelling found on disk, folders included, not the spelling asked for.
    // Callers can therefore hand it to case-sensitive system calls.
    EXPECT_EQ(plat::FindExistingPath(dir.path() + "images\\tiles\\bear.png"), dir.path() + "Images/Tiles/Bear.PNG");
    EXPECT_TRUE(plat::FileExists(dir.path() + "IMAGES/TILES/BEAR.png"));
    EXPECT_FALSE(plat::FileExists(dir.path() + "images/tiles/wolf.png"));
    EXPECT_TRUE(plat::DirectoryExists(dir.path() + "images/TILES"));
}

TEST(FileSystem, AtomicReplaceWritesAndKeepsOldFileOnFailure)
{
    TempFolder dir;
    const std::string file = dir.path() + "profiles.dat";
    // The length is passed separately and counts no terminating zero, so the file holds exactly 5
    // bytes.
    ASSERT_TRUE(plat::ReplaceFileAtomically(file, "first", 5));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");

    // A target inside a folder that does not exist cannot be written; nothing else changes.
    EXPECT_FALSE(plat::ReplaceFileAtomically(dir.path() + "missing/profiles.dat", "second", 6));
    ASSERT_TRUE(plat::ReadWholeFile(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");
}

TEST(FileSystem, DeleteTreeRemovesLinksButNotWhatTheyPointAt)
{
    TempFolder dir;
    // Both folders sit side by side in the temporary folder, so a delete that followed a link out
    // of tree/ would remove files the test can look for afterwards.
    const std::string outside = dir.path() + "outside/";
    const std::string tree = dir.path() + "tree/";
    ASSERT_TRUE(plat::MakeDirectories(outside + "deep"));
    WriteText(outside + "keep.txt", "keep");
    WriteText(outside + "deep/keep2.txt", "keep");
    ASSERT_TRUE(plat::MakeDirectories(tree + "sub/subsub"));
    WriteText(tree + "a.txt", "a");
    WriteText(tree + "sub/subsub/b.txt", "b");
    // One link leads to a folder and sits a level down, the other leads to a file at the top. This
    // covers both kinds of target and shows that links are also recognised during the descent.
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "sub/link_to_folder").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "keep.txt").c_str(), (tree + "link_to_file").c_str()), 0);

    EXPECT_TRUE(plat::DeleteTreeNoFollow(tree));
    EXPECT_FALSE(plat::DirectoryExists(tree));
    EXPECT_TRUE(plat::FileExists(outside + "keep.txt"));
    EXPECT_TRUE(plat::FileExists(outside + "deep/keep2.txt"));
}

TEST(FileSystem, DeleteTreeRefusesAFolderThatIsALink)
{
    TempFolder dir;
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "real"));
    WriteText(dir.path() + "real/keep.txt", "keep");
    ASSERT_EQ(::symlink((dir.path() + "real").c_str(), (dir.path() + "alias").c_str()), 0);

    EXPECT_FALSE(plat::DeleteTreeNoFollow(dir.path() + "alias"));
    // With a trailing slash, ordinary path lookup goes through the link to the folder behind it.
    // The refusal must hold for this spelling too, or the content of real/ would be deleted.
    EXPECT_FALSE(plat::DeleteTreeNoFollow(dir.path() + "alias/"));
    EXPECT_TRUE(plat::FileExists(dir.path() + "real/keep.txt"));
    // A missing tree counts as a failure here, unlike in RemovePathNoFollow, which reports success
    // when there is nothing to remove.
    EXPECT_FALSE(plat::DeleteTreeNoFollow(dir.path() + "missing"));
}

TEST(FileSystem, ListFilesGivesOnlyFilesListFolderEveryEntry)
{
    TempFolder dir;
    WriteText(dir.path() + "bear.png", "x");
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "tiles"));
    // The link text is relative to the folder holding the link, so it leads to tiles/. ListFiles
    // must leave out a link to a folder as well as the folder itself.
    ASSERT_EQ(::symlink("tiles", (dir.path() + "link").c_str()), 0);
    std::vector<std::string> files, entries;
    ASSERT_TRUE(plat::ListFiles(dir.path(), files));
    ASSERT_TRUE(plat::ListFolder(dir.path(), entries));
    // A folder listing comes in no fixed order, so it is sorted before the comparison. The files
    // list has a single entry and needs no sorting.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(files, std::vector<std::string>{"bear.png"});
    EXPECT_EQ(entries, (std::vector<std::string>{"bear.png", "link", "tiles"}));
    EXPECT_FALSE(plat::ListFolder(dir.path() + "missing", entries));
}

TEST(FileSystem, WorkingFolderChangesOnlyToAFolderThatExists)
{
    TempFolder dir;
    const std::string before = plat::WorkingFolder();
    ASSERT_FALSE(before.empty());
    // A refused change must leave the old working folder in force, which the next line checks.
    EXPECT_FALSE(plat::SetWorkingFolder(dir.path() + "missing"));
    EXPECT_EQ(plat::WorkingFolder(), before);
    ASSERT_TRUE(plat::SetWorkingFolder(dir.path()));
    // WorkingFolder gives no trailing slash while the temporary folder's path ends in one, hence
    // the added slash.
    EXPECT_EQ(plat::WorkingFolder() + "/", dir.path());
    // The working folder belongs to the whole process, so without this step later tests would run
    // from the temporary folder.
    ASSERT_TRUE(plat::SetWorkingFolder(before));
}

TEST(FileSystem, RemovePathTakesALinkItselfAndMakeFolderWantsAnEmptyPlace)
{
    TempFolder dir;
    ASSERT_TRUE(plat::MakeDirectories(dir.path() + "real/deep"));
    WriteText(dir.path() + "real/keep.txt", "keep");
    WriteText(dir.path() + "file.txt", "x");
    ASSERT_EQ(::symlink((dir.path() + "real").c_str(), (dir.path() + "alias").c_str()), 0);

    // The link goes, where it points stays; a link still in place would have been followed.
    EXPECT_FALSE(plat::MakeFolder(dir.path() + "alias"));
    // The trailing slash must not turn the removal towards real/: the link itself goes, and its
    // name is then free for a new folder.
    EXPECT_TRUE(plat::RemovePathNoFollow(dir.path() + "alias/"));
    EXPECT_TRUE(plat::FileExists(dir.path() + "real/keep.txt"));
    EXPECT_TRUE(plat::MakeFolder(dir.path() + "alias"));
    // The new alias is a folder of its own. If it still led to real/, keep.txt would show up in
    // it.
    EXPECT_FALSE(plat::FileExists(dir.path() + "alias/keep.txt"));

    // The three names stand for a file, a folder that still has content, and nothing at all.
    // Removal succeeds for each, the first MakeFolder then finds the place empty, and the second
    // fails because the folder is already there.
    for (const char* name : {"file.txt", "real", "missing"}) {
        EXPECT_TRUE(plat::RemovePathNoFollow(dir.path() + name)) << name;
        EXPECT_TRUE(plat::MakeFolder(dir.path() + name)) << name;
        EXPECT_FALSE(plat::MakeFolder(dir.path() + name)) << name;
    }
    // MakeFolder creates one level and no parents, unlike MakeDirectories, so a missing "no" makes
    // it fail.
    EXPECT_FALSE(plat::MakeFolder(dir.path() + "no/parent"));
}

TEST(FileSystem, ModificationTimeInSecondsSinceTheEpoch)
{
    TempFolder dir;
    const std::string file = dir.path() + "Stamp.txt";
    WriteText(file, "x");
    struct stat st {};
    // The expected time is read back from the file itself, so the test doesn't depend on the clock
    // or on the file system's time resolution.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(plat::FileModifiedTime(file), static_cast<int64_t>(st.st_mtime));
    EXPECT_EQ(plat::FileModifiedTime(dir.path() + "stamp.TXT"), static_cast<int64_t>(st.st_mtime));
    // 0 stands for a file that isn't there, so a caller can't tell it from a file stamped exactly
    // at the epoch.
    EXPECT_EQ(plat::FileModifiedTime(dir.path() + "none.txt"), 0);
}

TEST(FileSystem, PathStatusOfAFileAFolderAndNothing)
{
    TempFolder dir;
    const std::string file = dir.path() + "five.txt";
    WriteText(file, "12345");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    plat::PathStatus status;
    ASSERT_TRUE(plat::GetPathStatus(file, status));
    EXPECT_TRUE(status.isRegularFile);
    EXPECT_FALSE(status.isDirectory);
    EXPECT_EQ(status.size, 5u);
    EXPECT_EQ(status.modified.seconds, static_cast<int64_t>(st.st_mtim.tv_sec));
    EXPECT_EQ(status.modified.nanoseconds, static_cast<int64_t>(st.st_mtim.tv_nsec));
    EXPECT_TRUE(plat::IsWritable(file));

    // The same status object is used again, so isRegularFile, true for the file before, must be
    // actively set back to false.
    ASSERT_TRUE(plat::GetPathStatus(dir.path(), status));
    EXPECT_TRUE(status.isDirectory);
    EXPECT_FALSE(status.isRegularFile);
    EXPECT_FALSE(plat::GetPathStatus(dir.path() + "none.txt", status));
    EXPECT_FALSE(plat::IsWritable(dir.path() + "none.txt"));
}

namespace {

// In a child process, since it changes the environment (and for the second part, the user).
void ExitWithHomesWithoutHomeVariable(const bool asUnknownUser)
{
    // The XDG variables go too, since a value set in the developer's session could otherwise
    // decide the folders in place of the home.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        ::unsetenv(variable);
    std::string home;
    if (asUnknownUser) {
        // Counts up from an arbitrary number to the first user id without an entry in the user
        // database. For such a user home stays empty, which selects the "no folders at all"
        // expectation below.
        uid_t unknown = 54321;
        while (::getpwuid(unknown) != nullptr)
            ++unknown;
        if (::setuid(unknown) != 0)
            std::exit(10);
    } else if (const passwd* const entry = ::getpwuid(::getuid())) {
        // Copied into a string because getpwuid returns static storage that a later call may
        // overwrite.
        home = entry->pw_dir;
    }
    // An empty or relative $HOME counts as none: files would land wherever the program started.
    for (const char* value : {"unset", "", "relative/home"}) {
        // "unset" is a marker, not a value: that round leaves HOME as removed above. It has to
        // come first, because the later rounds set the variable.
        if (std::string(value) != "unset")
            ::setenv("HOME", value, 1);
        // With a home of /root, the three folders must be /root/.config/, /root/.local/share/ and
        // /root/.cache/. Without a home each must be empty, not a path such as "/.config/" built
        // from an empty prefix.
        const bool ok = home.empty()
                            ? plat::ConfigHome().empty() && plat::DataHome().empty() && plat::CacheHome().empty()
                            : plat::ConfigHome() == home + "/.config/" && plat::DataHome() == home + "/.local/share/" &&
                                  plat::CacheHome() == home + "/.cache/";
        if (!ok)
            std::exit(11);
    }
    if (home.empty()) {
        // Nothing lands where the program stands: no settings, no runtime folder.
        char pattern[] = "/tmp/bw_nohome_XXXXXX";
        // The folder is made after the change of user, so it belongs to the unknown user. Making
        // it the working folder means that a relative path written by mistake would land inside
        // it.
        if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0)
            std::exit(12);
        plat::SettingsStore settings("Lanternbay\\BWEN");
        // rmdir succeeds only on an empty folder, so as the last operand it proves that the
        // settings write and the runtime folder lookup left nothing behind.
        const bool nothing = settings.FilePath().empty() && !settings.WriteNumber("", "MusicVolume", 85) &&
                             plat::SingleInstance::RuntimeFolder().empty() && ::rmdir(pattern) == 0;
        // Each exit code names the step that failed: 10 the change of user, 11 the home folders,
        // 12 the scratch folder, 13 something found or written without a home.
        std::exit(nothing ? 0 : 13);
    }
    std::exit(0);
}

}  // namespace

TEST(FileSystem, WithoutHomeVariableTheUserDatabaseHomeOrNoneButNeverASharedFolder)
{
    EXPECT_EXIT(ExitWithHomesWithoutHomeVariable(false), ::testing::ExitedWithCode(0), "");
    // Only root can switch to an arbitrary user id, so the second part is skipped for others after
    // the first has run.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a user without a home needs root to become";
    EXPECT_EXIT(ExitWithHomesWithoutHomeVariable(true), ::testing::ExitedWithCode(0), "");
}

// The names the stale-temporary sweep takes are exactly those a replace makes for the file.
TEST(FileSystem, ReplaceTemporaryNamesAreRecognisedExactly)
{
    TempFolder dir;
    // Static, so that the hook's lambda can reach it without a capture.
    static std::string made;
    plat::SetReplaceBeforeRenameHookForTests([](const std::string& temp) { made = temp; });
    ASSERT_TRUE(plat::ReplaceFileAtomically(dir.path() + "profiles.dat", "x", 1));
    // Taken out again so that replaces in later tests don't run it.
    plat::SetReplaceBeforeRenameHookForTests(nullptr);
    // The hook receives a full path. The temporary file must lie in the target's own folder, since
    // a rename can't cross file systems, and cutting off that prefix leaves the bare name to test.
    ASSERT_EQ(made.compare(0, dir.path().size(), dir.path()), 0);
    EXPECT_TRUE(plat::IsReplaceTemporaryName(made.substr(dir.path().size()), "profiles.dat")) << made;

    // The first row fits: the exact file name, then ".tmp", then six letters or digits, 12 + 4 + 6
    // = 22 characters. The others break one part each, such as the length, the character set, the
    // case or the dot. A looser match would let a sweep take files that no replace made.
    const struct {
        const char* entry;
        const char* file;
        bool ours;
    } cases[] = {
        {"profiles.dat.tmpAb3dE9", "profiles.dat", true},
        {"profiles.dat.tmpAb3dE", "profiles.dat", false},    // five characters
        {"profiles.dat.tmpAb3dE9x", "profiles.dat", false},  // seven
        {"profiles.dat.tmpAb-dE9", "profiles.dat", false},
        {"profiles.dat.tmp/b3dE9", "profiles.dat", false},
        {"Profiles.dat.tmpAb3dE9", "profiles.dat", false},
        {"profiles.datXtmpAb3dE9", "profiles.dat", false},
        {"profiles.dat", "profiles.dat", false},
        {"options.dat.tmpAb3dE9", "profiles.dat", false},
        {".tmpAb3dE9", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::IsReplaceTemporaryName(c.entry, c.file), c.ours) << c.entry << " of " << c.file;
}

// A file that is a symbolic link (a dotfile manager's) stays one: the file it leads to gets the
// new bytes, replaced in its own folder. A link that leads nowhere usable is refused with its
// reason, and nothing at either end changes.
TEST(FileSystem, ReplaceThroughALinkWritesItsTargetOrSaysWhyNot)
{
    // All links are named links/game.dat. "chain" is a second link beside it that leads on to
    // dotfiles/game.dat, so that row takes two hops, while the text "game.dat" leads the link back
    // to itself.
    const struct {
        const char* what;
        const char* linkText;  // relative to the folder "links/"
        bool written;
        const char* reason;  // after "it is a symbolic link to <folder>links/<linkText>"
    } cases[] = {
        {"a relative link", "../dotfiles/game.dat", true, ""},
        {"a link to a link", "chain", true, ""},
        {"a dangling link", "../dotfiles/gone.dat", false, ", which does not exist"},
        {"a link to a folder", "../dotfiles", false, ", which is not a regular file"},
        {"a link to itself", "game.dat", false, ", which cannot be followed (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_TRUE(plat::MakeDirectories(dir.path() + "links") && plat::MakeDirectories(dir.path() + "dotfiles"));
        WriteText(dir.path() + "dotfiles/game.dat", "old");
        ASSERT_EQ(::symlink("../dotfiles/game.dat", (dir.path() + "links/chain").c_str()), 0);
        const std::string link = dir.path() + "links/game.dat";
        ASSERT_EQ(::symlink(c.linkText, link.c_str()), 0);

        std::string failure;
        EXPECT_EQ(plat::ReplaceFileThroughLink(link, "new", 3, 0600, &failure), c.written);
        // The message joins the link's folder and its text without resolving "..", as in
        // links/../dotfiles/gone.dat. On success the string stays empty.
        EXPECT_EQ(failure,
                  c.written ? "" : "it is a symbolic link to " + dir.path() + "links/" + c.linkText + c.reason);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(plat::ReadWholeFile(dir.path() + "dotfiles/game.dat", bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.written ? "new" : "old");
        // readlink adds no terminating zero. The buffer is filled with zeros and far longer than
        // any link text here, so it can be compared as a C string.
        std::vector<char> text(256, '\0');
        ASSERT_GT(::readlink(link.c_str(), text.data(), text.size()), 0);
        EXPECT_STREQ(text.data(), c.linkText);
        std::vector<std::string> entries;
        ASSERT_TRUE(plat::ListFolder(dir.path() + "dotfiles", entries));
        EXPECT_EQ(entries, std::vector<std::string>{"game.dat"}) << "only the target, no temporary file";
    }
}
