// The application's registry values, its settings table and its command line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "framework/core/PathUtils.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/SettingsStore.h"

namespace Quor::test {
namespace {

class SettingsApp : public ScriptedApp {
public:
    SettingsApp(ScriptedTime& time, const std::string& folder) : ScriptedApp(time)
    {
        mRegKey = "Lanternbay\\Test";
        mSettingsFolder = folder;
    }
    using QuorAppBase::Settings;
};

class AppSettings : public ::testing::Test {
protected:
    plat::SettingsStore Store() const { return plat::SettingsStore("Lanternbay\\Test", mFolder.path()); }

    testsupport::TempFolder mFolder;
    ScriptedTime mTime;
    ScriptedClock mClock{mTime};
    SettingsApp mApp{mTime, mFolder.path()};
};

TEST_F(AppSettings, AValueNameWithASubkeyWritesIntoTheSubkey)
{
    ASSERT_TRUE(mApp.WriteRegString("Test3D\\RuntimeError", "device lost"));
    std::string text;
    ASSERT_TRUE(Store().ReadString("Test3D", "RuntimeError", text));
    EXPECT_EQ(text, "device lost");
    EXPECT_FALSE(Store().ReadString("", "RuntimeError", text));

    int number = 0;
    ASSERT_TRUE(mApp.WriteRegInt("Count", -7));
    ASSERT_TRUE(mApp.ReadRegInt("Count", number));
    EXPECT_EQ(number, -7);
    EXPECT_FALSE(mApp.ReadRegInt("Test3D\\RuntimeError", number));  // not a number
    mApp.DeleteRegValue("Count");
    EXPECT_FALSE(mApp.ReadRegInt("Count", number));
}

TEST_F(AppSettings, AnEmptyKeyFailsEveryOperationWithoutTouchingTheStore)
{
    mApp.mRegKey.clear();
    int number = 0;
    bool flag = false;
    EXPECT_FALSE(mApp.WriteRegInt("A", 1));
    EXPECT_FALSE(mApp.WriteRegBool("B", true));
    EXPECT_FALSE(mApp.ReadRegInt("A", number));
    EXPECT_FALSE(mApp.ReadRegBool("B", flag));
    mApp.DeleteRegValue("A");
    std::vector<std::string> files;
    ASSERT_TRUE(plat::ListFiles(mFolder.path(), files));
    EXPECT_TRUE(files.empty());
}

TEST_F(AppSettings, AFailedWriteIsReportedAsFailed)
{
    mApp.mSettingsFolder = mFolder.Write("a-file", "x") + "/";  // a file where the folder should be
    EXPECT_FALSE(mApp.WriteRegInt("A", 1));
}

TEST_F(AppSettings, VolumesAreStoredAsWholePercentAndReadBack)
{
    struct Case {
        double volume;
        int stored;
        double read;
    };
    const Case cases[] = {{0.855, 85, 0.85}, {0.85, 85, 0.85}, {0.29, 29, 0.29}, {1.0, 100, 1.0}, {0.0, 0, 0.0}};
    for (const Case& c : cases) {
        mApp.mMusicVolume = c.volume;
        mApp.mSfxVolume = c.volume;
        mApp.SaveRegistrySettings();
        int stored = -1;
        ASSERT_TRUE(mApp.ReadRegInt("MusicVolume", stored));
        EXPECT_EQ(stored, c.stored) << c.volume;
        mApp.mMusicVolume = mApp.mSfxVolume = 0.5;
        mApp.LoadRegistrySettings();
        EXPECT_DOUBLE_EQ(mApp.mMusicVolume, c.read) << c.volume;
        EXPECT_DOUBLE_EQ(mApp.mSfxVolume, c.read) << c.volume;
    }
}

TEST_F(AppSettings, MutedCountsOnlyThePlayersMutes)
{
    int muted = -1;
    mApp.Mute(false);
    mApp.Mute(true);
    mApp.SaveRegistrySettings();
    ASSERT_TRUE(mApp.ReadRegInt("Muted", muted));
    EXPECT_EQ(muted, 1);
    mApp.Unmute(false);
    EXPECT_TRUE(mApp.IsMuted());  // the automatic mute still holds
    mApp.SaveRegistrySettings();
    ASSERT_TRUE(mApp.ReadRegInt("Muted", muted));
    EXPECT_EQ(muted, 0);
    // An automatic unmute never takes back the player's mute.
    mApp.Unmute(true);
    mApp.Mute(false);
    mApp.Unmute(true);
    EXPECT_TRUE(mApp.IsMuted());
}

TEST_F(AppSettings, InProgressTellsTheNextStartWhetherTheRunEndedCleanly)
{
    int value = -1;
    mApp.LoadRegistrySettings();
    mApp.MarkRunInProgress();
    EXPECT_TRUE(mApp.mLastRunClean);
    ASSERT_TRUE(mApp.ReadRegInt("InProgress", value));
    EXPECT_EQ(value, 1);

    SettingsApp next(mTime, mFolder.path());
    next.LoadRegistrySettings();
    EXPECT_FALSE(next.mLastRunClean);  // the first never saved its settings
    next.SaveRegistrySettings();
    ASSERT_TRUE(next.ReadRegInt("InProgress", value));
    EXPECT_EQ(value, 0);
}

TEST_F(AppSettings, APlaybackLeavesTheInProgressMarkAsItWas)
{
    mApp.LoadRegistrySettings();
    mApp.SaveRegistrySettings();
    SettingsApp replay(mTime, mFolder.path());
    replay.mPlayingDemo = true;
    replay.LoadRegistrySettings();
    replay.MarkRunInProgress();
    SettingsApp next(mTime, mFolder.path());
    int value = -1;
    ASSERT_TRUE(next.ReadRegInt("InProgress", value));
    EXPECT_EQ(value, 0);
}

TEST_F(AppSettings, AFatalExitWhileRecordingLeavesAReadableDemoAndTheRunMarkedClean)
{
    mApp.mDemoFileName = mFolder.path() + "fatal.dmo";
    mApp.mProductVersion = "test 1";
    mApp.mRecordingDemo = true;
    mApp.LoadRegistrySettings();
    mApp.MarkRunInProgress();
    int code = -1;
    {
        plat::ScopedExitInterception interception;
        try {
            mApp.ExitWithCode(1);
        } catch (const plat::ExitRequested& exit) {
            code = exit.code;
        }
    }
    EXPECT_EQ(code, 1);
    SettingsApp next(mTime, mFolder.path());
    int value = -1;
    ASSERT_TRUE(next.ReadRegInt("InProgress", value));
    EXPECT_EQ(value, 0);
    next.mDemoFileName = mApp.mDemoFileName;
    next.mProductVersion = "test 1";
    std::string error;
    EXPECT_TRUE(next.ReadDemoFile(error)) << error;
    EXPECT_GT(next.GetDemoStream().GetBuffer().GetBitsLeft(), 0);
}

// The settings of a player who plays a demo back: 3D on, own volumes, a window.
void WritePlayersOwnSettings(const plat::SettingsStore& store)
{
    std::ofstream(store.FilePath(), std::ios::binary)
        << "# Brambleway settings for Lanternbay\\Test\n[]\nIs3D=dword:1\nMusicVolume=dword:30\nSfxVolume=dword:70\n"
           "ScreenMode=dword:0\nInProgress=dword:0\n[Test3D]\nVersion=dword:2\n";
}

// Every file of the folder with its bytes.
std::string FilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    plat::ListFolder(folder, names);
    std::sort(names.begin(), names.end());
    std::string state;
    for (const std::string& name : names)
        state += name + ":" + testsupport::ReadFileText(folder + name) + "\n";
    return state;
}

// Once a playback keeps the settings off the disk, no write or delete reaches the file,
// whichever way it comes: the synchronised operations (also after the crash catcher stopped the
// playback), the delete of the 3D choice, the 3D device and test writing the store directly,
// the playback dialog's own value and the shutdown's save. The run itself sees what it wrote.
TEST_F(AppSettings, APlaybackKeepsEverySettingsWriteAndDeleteOffTheDisk)
{
    WritePlayersOwnSettings(Store());
    const std::string before = FilesOf(mFolder.path());
    mApp.LoadRegistrySettings();
    mApp.mPlayingDemo = true;
    mApp.KeepSettingsOffDisk();

    mApp.DeleteRegValue("Is3D");
    mApp.Settings()->WriteString("", "DemoJumpTime", "0:10");
    mApp.Settings()->WriteString("Test3D", "RuntimeError", "device lost");
    mApp.mPlayingDemo = false;  // as the crash catcher leaves a playback
    EXPECT_TRUE(mApp.WriteRegInt("Is3D", 0));
    mApp.DeleteRegValue("Test3D\\Version");
    mApp.mMusicVolume = 0.5;
    mApp.Shutdown();
    mApp.SaveRegistrySettings();

    EXPECT_EQ(FilesOf(mFolder.path()), before);
    int value = -1;
    EXPECT_TRUE(mApp.ReadRegInt("MusicVolume", value));
    EXPECT_EQ(value, 50);
    SettingsApp next(mTime, mFolder.path());
    EXPECT_TRUE(next.ReadRegInt("Is3D", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(next.ReadRegInt("MusicVolume", value));
    EXPECT_EQ(value, 30);
}

// A playback asked for on the command line whose demo is missing ends at start with its message
// and exit code 1, and leaves the settings file as it was, byte for byte.
TEST_F(AppSettings, APlaybackWhoseDemoIsMissingLeavesTheSettingsFileAsItWas)
{
    WritePlayersOwnSettings(Store());
    const std::string before = FilesOf(mFolder.path());
    const std::string savedDataPath = GetAppDataPath();
    mApp.mPlayingDemo = true;
    mApp.mDemoFileName = mFolder.path() + "missing.dmo";
    int code = -1;
    plat::ScopedMessageBoxScript boxes;
    {
        plat::ScopedExitInterception interception;
        try {
            mApp.Init();
        } catch (const plat::ExitRequested& exit) {
            code = exit.code;
        }
    }
    SetAppDataPath(savedDataPath);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Demo file not found: " + mFolder.path() + "missing.dmo");
    EXPECT_EQ(FilesOf(mFolder.path()), before);
}

// ---- Command line

class SwitchRecorder : public ScriptedApp {
public:
    using ScriptedApp::ScriptedApp;
    void HandleCommandLineSwitch(const std::string& name, const std::string& value) override
    {
        mSwitches.emplace_back(name, value);
    }
    std::vector<std::pair<std::string, std::string>> mSwitches;
};

using Switches = std::vector<std::pair<std::string, std::string>>;

TEST(AppCommandLine, TokensNamesAndValues)
{
    struct Case {
        const char* text;
        Switches expected;
    };
    const Case cases[] = {
        {"-a -b=c", {{"-a", ""}, {"-b", "c"}}},
        {"  -a    -b  ", {{"-a", ""}, {"-b", ""}}},
        {"\"-demofile=my file.dmo\" -x", {{"-demofile", "my file.dmo"}, {"-x", ""}}},
        {"-demofile=\"my file.dmo\"-x", {{"-demofile", "my file.dmo"}, {"-x", ""}}},
        {"-a=b=c", {{"-a", "bc"}}},
        {"=value", {}},
        {"\"open quote", {{"open quote", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ScriptedTime time;
        SwitchRecorder app(time);
        app.SplitCommandLine(c.text);
        EXPECT_EQ(app.mSwitches, c.expected) << c.text;
    }
}

// The process's arguments come split already: quotes and blanks inside one are part of its value
// and never start another switch.
TEST(AppCommandLine, EachArgumentIsOneSwitch)
{
    ScriptedTime time;
    SwitchRecorder app(time);
    app.mCommandLine = {"-demofile=a b.dmo",
                        "-demofile=a\" -crash \"b.dmo",
                        "-demofile=my\" -recnum=1 \"demo.dmo",
                        "-x",
                        "-y=1=2",
                        "=value",
                        ""};
    app.ReadCommandLine();
    EXPECT_TRUE(app.mCommandLineRead);
    EXPECT_EQ(app.mSwitches, (Switches{{"-demofile", "a b.dmo"},
                                       {"-demofile", "a\" -crash \"b.dmo"},
                                       {"-demofile", "my\" -recnum=1 \"demo.dmo"},
                                       {"-x", ""},
                                       {"-y", "1=2"}}));
}

class AppSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldDataPath = GetAppDataPath();
        SetAppDataPath(mFolder.path());
    }
    void TearDown() override { SetAppDataPath(mOldDataPath); }
    void Demos(int first, int last) const
    {
        for (int n = first; n <= last; n++)
            mFolder.Write("quorapp" + std::to_string(n) + ".dmo", "d");
    }

    testsupport::TempFolder mFolder;
    std::string mOldDataPath;
    ScriptedTime mTime;
    ScriptedApp mApp{mTime};
};

TEST_F(AppSwitches, DemoSwitchesAndFiles)
{
    mApp.SplitCommandLine("-record -demofile=x.dmo");
    EXPECT_TRUE(mApp.mRecordingDemo);
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "x.dmo");
    mApp.SplitCommandLine("-play -demofile=/elsewhere/y.dmo -screensaver -changedir=/opt/game");
    EXPECT_TRUE(mApp.mPlayingDemo);
    EXPECT_FALSE(mApp.mRecordingDemo);
    EXPECT_EQ(mApp.mDemoFileName, "/elsewhere/y.dmo");
    EXPECT_TRUE(mApp.IsScreenSaverMode());
    EXPECT_EQ(mApp.mStartFolder, "/opt/game");
}

// The switch only names the recording; the oldest demo goes once the recording begins, so a start
// that ends before (a hand-over to a running copy) deletes nothing.
TEST_F(AppSwitches, NumberedRecordingsKeepTheNewestInTheDataFolder)
{
    Demos(1, 5);
    mFolder.Write("quorappx.dmo", "not numbered");
    mApp.SplitCommandLine("-recnum=3");
    EXPECT_TRUE(mApp.mRecordingDemo);
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "quorapp6.dmo");
    EXPECT_TRUE(plat::FileExists(mFolder.path() + "quorapp1.dmo"));
    mApp.BeginDemoRecording();
    EXPECT_FALSE(plat::FileExists(mFolder.path() + "quorapp1.dmo"));
    EXPECT_TRUE(plat::FileExists(mFolder.path() + "quorapp2.dmo"));
}

// A recording whose demo file would stand where something else is, or cannot be made, ends at
// start with its reason and exit code 1: nothing in the folder changes, not at the exit nor when
// the application goes, and no numbered demo is deleted.
TEST_F(AppSwitches, ARecordingThatCannotWriteItsDemoEndsAtStartAndChangesNothing)
{
    Demos(1, 3);
    mFolder.Write("profiles.dat", std::string("\x01\x02 the player's profile", 24));
    ASSERT_EQ(::mkdir((mFolder.path() + "quorapp4.dmo").c_str(), 0700), 0);
    const struct {
        const char* line;
        std::string demo;
        std::string reason;
    } kCases[] = {
        {"-record -demofile=profiles.dat", mFolder.path() + "profiles.dat",
         "it is a file but not a demo, and a recording replaces nothing but an earlier demo."},
        {"-recnum=1", mFolder.path() + "quorapp4.dmo", "it is a folder."},
        {"-record -demofile=a/b/run.dmo", mFolder.path() + "a/b/run.dmo",
         "its folder does not exist (a recording makes no folders)."},
        // The system's reason depends on who asks: root may not create there, others may not write.
        {"-record -demofile=/proc/run.dmo", "/proc/run.dmo", "no file can be made there ("},
    };
    const std::string before = FilesOf(mFolder.path());
    for (const auto& c : kCases) {
        {
            ScriptedApp app{mTime};
            const plat::ScopedMessageBoxScript boxes;
            const plat::ScopedExitInterception exits;
            app.SplitCommandLine(c.line);
            try {
                app.BeginDemoRecording();
                ADD_FAILURE() << "no exit: " << c.line;
            } catch (const plat::ExitRequested& exit) {
                EXPECT_EQ(exit.code, 1) << c.line;
            }
            ASSERT_EQ(boxes.Calls().size(), 1u) << c.line;
            const std::string expected = "Cannot record the demo to\n" + c.demo + "\n" + c.reason;
            EXPECT_EQ(boxes.Calls()[0].text.substr(0, expected.size()), expected);
        }
        EXPECT_EQ(FilesOf(mFolder.path()), before) << c.line;
        EXPECT_FALSE(plat::DirectoryExists(mFolder.path() + "a")) << c.line;
    }
}

// At the end the demo replaces an earlier demo, but never what took its place during the run.
TEST_F(AppSwitches, TheDemoWrittenAtTheEndReplacesOnlyAnEarlierDemo)
{
    const std::string demo = mFolder.path() + "run.dmo";
    mApp.SplitCommandLine("-record -demofile=run.dmo");
    mApp.BeginDemoRecording();
    ASSERT_TRUE(mApp.WriteDemoFile());
    const std::string first = testsupport::ReadFileText(demo);
    EXPECT_EQ(first.substr(0, 4), DemoFileSignature());
    mApp.mUpdateCount = 40;
    ASSERT_TRUE(mApp.WriteDemoFile());
    EXPECT_NE(testsupport::ReadFileText(demo), first);

    mFolder.Write("run.dmo", "a file put there meanwhile");
    EXPECT_FALSE(mApp.WriteDemoFile());
    EXPECT_TRUE(QuorAppBase::DemoWriteFailed());
    EXPECT_EQ(testsupport::ReadFileText(demo), "a file put there meanwhile");
}

TEST_F(AppSwitches, NumberedPlaybackCountsBackFromTheNewest)
{
    Demos(4, 7);
    mApp.SplitCommandLine("-playnum=2");
    EXPECT_TRUE(mApp.mPlayingDemo);
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "quorapp6.dmo");
    EXPECT_TRUE(plat::FileExists(mFolder.path() + "quorapp4.dmo"));  // playing deletes nothing
}

TEST_F(AppSwitches, TheFirstNumberedRecordingIsOne)
{
    mApp.SplitCommandLine("-recnum");
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "quorapp1.dmo");
    EXPECT_EQ(mApp.NextDemoNumber("quorapp", 5, false), 0);
}

// A count that is not a whole number, or one outside what a numbered demo can carry, ends the
// program with the usual message instead of overflowing into a nonsense file name.
TEST_F(AppSwitches, NumberedDemoCountsOutOfRangeEndTheProgram)
{
    Demos(4, 7);
    const char* const refused[] = {"-playnum=-2147483648", "-playnum=2147483648", "-recnum=1000000000",
                                   "-recnum=12abc",        "-playnum=8",          "-playnum=0x2"};
    for (const char* const line : refused) {
        ScriptedApp app{mTime};  // an exit leaves its application shut down
        const plat::ScopedMessageBoxScript boxes;
        const plat::ScopedExitInterception exits;
        try {
            app.SplitCommandLine(line);
            ADD_FAILURE() << "no exit: " << line;
        } catch (const plat::ExitRequested& exit) {
            EXPECT_EQ(exit.code, 1) << line;
        }
        ASSERT_EQ(boxes.Calls().size(), 1u) << line;
        EXPECT_EQ(boxes.Calls()[0].text, std::string("Invalid command line parameter: ") + line);
    }
    for (int n = 4; n <= 7; n++)
        EXPECT_TRUE(plat::FileExists(mFolder.path() + "quorapp" + std::to_string(n) + ".dmo")) << n;

    // At the edges: the oldest demo, and counts below one meaning the newest or the default.
    mApp.SplitCommandLine("-playnum=4");
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "quorapp4.dmo");
    mApp.SplitCommandLine("-playnum=-999999999");
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "quorapp7.dmo");
    mApp.SplitCommandLine("-recnum=-5");
    EXPECT_EQ(mApp.mDemoFileName, mFolder.path() + "quorapp8.dmo");
}

TEST_F(AppSwitches, AnUnknownSwitchEndsTheProgramWithItsName)
{
    const plat::ScopedMessageBoxScript boxes;
    const plat::ScopedExitInterception exits;
    try {
        mApp.SplitCommandLine("-play -bogus=1");
        FAIL() << "no exit";
    } catch (const plat::ExitRequested& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid command line parameter: -bogus");
}

// The command line arrives in UTF-8; the message is 1252 text. A character 1252 has shows as
// itself, any other one (and a control character) as a visible escape, never as its bytes.
TEST_F(AppSwitches, ARefusedSwitchIsEchoedAsTyped)
{
    const struct {
        const char* line;
        const char* shown;
    } kCases[] = {
        {"-\xD9\xA3", "-<U+0663>"},                  // Arabic-Indic digit three
        {"-caf\xC3\xA9", "-caf\xE9"},                // e acute, 1252 has it
        {"-\xE2\x82\xAC", "-\x80"},                  // the euro sign
        {"-playnum=\xD9\xA3", "-playnum=<U+0663>"},  // a refused value too
        {"-\x1B]0;x\x07", "-<U+001B>]0;x<U+0007>"},  // no terminal control
        {"-\xFF\xD9", "-<0xFF><0xD9>"},              // bytes that are not UTF-8
    };
    for (const auto& c : kCases) {
        ScriptedApp app{mTime};
        const plat::ScopedMessageBoxScript boxes;
        const plat::ScopedExitInterception exits;
        try {
            app.SplitCommandLine(c.line);
            ADD_FAILURE() << "no exit: " << c.line;
        } catch (const plat::ExitRequested& exit) {
            EXPECT_EQ(exit.code, 1) << c.line;
        }
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.line;
        EXPECT_EQ(boxes.Calls()[0].text, std::string("Invalid command line parameter: ") + c.shown) << c.line;
    }
}

}  // namespace
}  // namespace Quor::test
