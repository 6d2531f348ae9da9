/*
 * Checks which addresses and program paths reach a newly started process. The first three cases
 * keep a ScopedSpawnRecorder alive around the calls and compare the argument lists it collected,
 * so a refusal shows as a call that is not there. The last two hold no recorder: they start a real
 * shell script in a temporary folder and poll for the file that the script writes beside itself.
 */
#include "platform/LinkOpener.h"
#include "platform/ProgramLauncher.h"
#include "platform/Spawn.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "platform/Clock.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::TempFolder;

void WriteWithMode(const std::string& path, const std::string& text, unsigned mode = 0644)
{
    // The unnamed stream is destroyed at the end of this statement, so the text is written and the
    // file closed before the mode changes and before a test runs it. The explicit chmod is needed
    // because a stream creates files without execute bits.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

}  // namespace

TEST(LinkOpener, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/a?b=c&d", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"http://example.com/ x", false},
        {"http://example.com/\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that a call made for an earlier address cannot be
        // counted here.
        plat::ScopedSpawnRecorder recorder;
        EXPECT_EQ(plat::OpenLink(c.address), c.opened) << c.address;
        if (c.opened) {
            ASSERT_EQ(recorder.Calls().size(), 1u);
            // The address arrives unchanged as one argument of its own: the upper-case scheme and
            // the & of the second case are kept.
            EXPECT_EQ(recorder.Calls()[0], (std::vector<std::string>{"xdg-open", c.address}));
        } else {
            EXPECT_TRUE(recorder.Calls().empty()) << c.address;
        }
    }
}

TEST(LinkOpener, ShortcutFileGivesItsUrlLine)
{
    TempFolder dir;
    WriteWithMode(dir.path() + "play.url", "[InternetShortcut]\r\nURL=https://example.com/play\r\nIconIndex=0\r\n");
    WriteWithMode(dir.path() + "evil.url", "[InternetShortcut]\nURL=file:///bin/sh\n");
    WriteWithMode(dir.path() + "none.url", "[InternetShortcut]\n");

    plat::ScopedSpawnRecorder recorder;
    // The file was written as play.url, so this also needs the name to be found whatever its case.
    EXPECT_TRUE(plat::OpenUrlFile(dir.path() + "PLAY.URL"));
    EXPECT_FALSE(plat::OpenUrlFile(dir.path() + "evil.url"));
    EXPECT_FALSE(plat::OpenUrlFile(dir.path() + "none.url"));
    EXPECT_FALSE(plat::OpenUrlFile(dir.path() + "missing.url"));
    ASSERT_EQ(recorder.Calls().size(), 1u);
    // Element 0 is the opener and element 1 the address. The line ends in \r\n in the file, and
    // the \r must not become part of the address.
    EXPECT_EQ(recorder.Calls()[0][1], "https://example.com/play");
}

TEST(ProgramLauncher, OnlyExecutableFilesInsideTheFolderStart)
{
    TempFolder dir;
    const std::string folder = dir.path() + "game/";
    ASSERT_TRUE(plat::MakeDirectories(folder + "fscommand"));
    WriteWithMode(folder + "fscommand/qarlo.exe", "#!/bin/sh\n", 0755);
    WriteWithMode(folder + "fscommand/plain.txt", "text", 0644);
    WriteWithMode(dir.path() + "outside.sh", "#!/bin/sh\n", 0755);
    // The link lies inside the folder but leads to an executable outside it, so a check of the
    // link's own path alone would let it through.
    ASSERT_EQ(::symlink((dir.path() + "outside.sh").c_str(), (folder + "link.sh").c_str()), 0);

    plat::ScopedSpawnRecorder recorder;
    EXPECT_TRUE(plat::LaunchProgram("fscommand//qarlo.exe", folder));
    EXPECT_TRUE(plat::LaunchProgram("FSCOMMAND\\QARLO.EXE", folder));
    for (const char* refused :
         {"fscommand/plain.txt", "fscommand", "../outside.sh", "link.sh", "missing.exe", "/bin/sh", ""}) {
        EXPECT_FALSE(plat::LaunchProgram(refused, folder)) << refused;
    }
    ASSERT_EQ(recorder.Calls().size(), 2u);
    // The doubled slash of the request is gone, and the path is the only element, so no arguments
    // follow it.
    EXPECT_EQ(recorder.Calls()[0], (std::vector<std::string>{folder + "fscommand/qarlo.exe"}));
}

TEST(ProgramLauncher, StartsTheProgramWithoutArguments)
{
    TempFolder dir;
    // The helper records its argument count, proving it ran and got none.
    WriteWithMode(dir.path() + "helper", "#!/bin/sh\necho $# > \"$(dirname \"$0\")/ran\"\n", 0755);
    ASSERT_TRUE(plat::LaunchProgram("helper", dir.path()));
    std::string seen;
    // The script runs on its own, and the shell creates the file before echo fills it, so a
    // missing or empty file means try again: at most 500 waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && seen.empty(); ++i) {
        std::ifstream(dir.path() + "ran") >> seen;
        if (seen.empty())
            plat::SleepMs(10);
    }
    EXPECT_EQ(seen, "0");
}

// The game ignores SIGPIPE, and an ignored signal stays ignored across exec: a program it starts
// gets the default back, as every program expects.
TEST(ProgramLauncher, TheProgramStartedHasSigpipeAtItsDefault)
{
    TempFolder dir;
    WriteWithMode(dir.path() + "helper",
                  "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status > \"$(dirname \"$0\")/ran\"\n",
                  0755);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
    // The result is only stored here: a failing ASSERT leaves the function at once, and SIGPIPE
    // would then stay ignored for the tests that follow.
    const bool started = plat::LaunchProgram("helper", dir.path());
    ::sigaction(SIGPIPE, &before, nullptr);
    ASSERT_TRUE(started);
    std::string ignored;
    for (int i = 0; i < 500 && ignored.empty(); ++i) {
        std::ifstream(dir.path() + "ran") >> ignored;
        if (ignored.empty())
            plat::SleepMs(10);
    }
    // std::stoull throws on an empty string, so this has to come before the mask is parsed.
    ASSERT_FALSE(ignored.empty());
    // SigIgn is a hexadecimal mask in which signal n has bit n - 1. SIGPIPE is 13 on Linux, so a
    // mask of 1000 would mean it is still ignored.
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << "SigIgn " << ignored;
}
