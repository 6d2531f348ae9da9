// What the program finds where it is about to write a file of its own kind: only an empty place or
// a file of that kind may be written over, and the look itself leaves the place as it was.
#include "platform/ReplaceTarget.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

using plat::ReplaceTargetKind;
using testsupport::TempFolder;

// A file counts as the program's own by how it begins, not by its name: "SIG1 and more" matches,
// while "SIG2 a player's save" differs at the fourth character and "SIG" ends before it.
const char kOwnSignature[] = "SIG1";

// Every entry of the folder with its type and size: what a look must leave alone.
std::vector<std::string> EntriesOfReplaceFolder(const std::string& folder)
{
    std::vector<std::string> names;
    plat::ListFolder(folder, names);
    std::vector<std::string> entries;
    for (const std::string& name : names) {
        // lstat describes a link itself instead of its target, and does not open the entry, so a
        // FIFO cannot block the listing.
        struct stat st {};
        ::lstat((folder + name).c_str(), &st);
        // st_mode holds the permissions as well as the type, so a changed mode shows up too. Bytes
        // and times are not part of the entry.
        entries.push_back(name + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_size));
    }
    // Two listings are compared as whole vectors, so the result must not depend on the order in
    // which the names were delivered.
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(ReplaceTarget, OnlyAFreePlaceOrAFileOfItsOwnKindMayBeWrittenOver)
{
    struct Case {
        const char* what;
        // Creates whatever the case needs in the given folder and returns the path to check.
        std::function<std::string(const TempFolder&)> place;  // the path looked at
        ReplaceTargetKind kind;
    };
    // The two long names rest on the usual Linux limit of 255 bytes for a name. 300 characters
    // plus ".dmo" make 304, which is too long by itself; 250 would fit, but leave only 5 for the
    // suffix of a temporary file.
    const Case cases[] = {
        {"nothing there", [](const TempFolder& t) { return t.Path("new.dmo"); }, ReplaceTargetKind::Free},
        {"a file of its kind", [](const TempFolder& t) { return t.Write("old.dmo", "SIG1 and more"); },
         ReplaceTargetKind::OwnFile},
        {"another file", [](const TempFolder& t) { return t.Write("profiles.dat", "SIG2 a player's save"); },
         ReplaceTargetKind::OtherContent},
        {"a file shorter than the signature", [](const TempFolder& t) { return t.Write("short.dmo", "SIG"); },
         ReplaceTargetKind::OtherContent},
        {"an empty file", [](const TempFolder& t) { return t.Write("empty.dmo", ""); },
         ReplaceTargetKind::OtherContent},
        {"a folder",
         [](const TempFolder& t) {
             ::mkdir(t.Path("folder.dmo").c_str(), 0700);
             return t.Path("folder.dmo");
         },
         ReplaceTargetKind::Folder},
        {"a link to a file of its kind",
         [](const TempFolder& t) {
             // The target would pass as a file of its own kind, so the expected Link shows that
             // the link itself is judged and not what it leads to.
             t.Write("target.dmo", "SIG1");
             ::symlink(t.Path("target.dmo").c_str(), t.Path("link.dmo").c_str());
             return t.Path("link.dmo");
         },
         ReplaceTargetKind::Link},
        {"a FIFO",
         [](const TempFolder& t) {
             ::mkfifo(t.Path("fifo.dmo").c_str(), 0600);
             return t.Path("fifo.dmo");
         },
         ReplaceTargetKind::NotRegular},
        {"a missing folder", [](const TempFolder& t) { return t.Path("a/b/new.dmo"); }, ReplaceTargetKind::NoFolder},
        {"a file as the folder", [](const TempFolder& t) { return t.Write("plain", "x") + "/new.dmo"; },
         ReplaceTargetKind::NotAFolder},
        {"a name too long", [](const TempFolder& t) { return t.Path(std::string(300, 'x') + ".dmo"); },
         ReplaceTargetKind::CannotCreate},
        {"a name whose temporary file would be too long",
         [](const TempFolder& t) { return t.Path(std::string(250, 'x')); }, ReplaceTargetKind::CannotCreate},
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        const std::string path = c.place(folder);
        // Taken after the case has set up its place, so that only changes made by the check can
        // differ from it.
        const std::vector<std::string> before = EntriesOfReplaceFolder(folder.path());
        const plat::ReplaceTarget target = plat::CheckReplaceTarget(path, kOwnSignature);
        // The kinds are compared as int so that a failure prints plain numbers.
        EXPECT_EQ(int(target.kind), int(c.kind)) << c.what;
        EXPECT_EQ(plat::MayReplace(target), c.kind == ReplaceTargetKind::Free || c.kind == ReplaceTargetKind::OwnFile)
            << c.what;
        // A trial file left behind would appear as an extra entry, and a truncated file with
        // another size.
        EXPECT_EQ(EntriesOfReplaceFolder(folder.path()), before) << c.what;
    }
}

TEST(ReplaceTarget, AFolderNoFileCanBeMadeInIsRefusedWithTheSystemsReason)
{
    // /proc is an existing folder in which nobody can create a file, not even root, so the outcome
    // does not depend on who runs the tests.
    const plat::ReplaceTarget proc = plat::CheckReplaceTarget("/proc/new.dmo", kOwnSignature);
    EXPECT_EQ(int(proc.kind), int(ReplaceTargetKind::CannotCreate));
    // The system's error number must come along with the refusal; which one it is stays open.
    EXPECT_NE(proc.error, 0);
}

// A device node in a folder of the test's own (making one needs root): refused, and still the
// same device afterwards.
TEST(ReplaceTarget, ADeviceIsRefusedAndLeftAsItIs)
{
    const TempFolder folder;
    const std::string path = folder.Path("full.dmo");
    if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device node can be made here (root only)";
    EXPECT_EQ(int(plat::CheckReplaceTarget(path, kOwnSignature).kind), int(ReplaceTargetKind::NotRegular));
    struct stat st {};
    // lstat again, so that a link put in the node's place would not be mistaken for the device.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // st_rdev is the device that the node stands for, unlike st_dev, which names the file system
    // it lies on. Comparing it catches a node replaced by one for another device.
    EXPECT_EQ(st.st_rdev, makedev(1, 7));
}

}  // namespace
