// Demo recording and playback through the application: a scripted run is recorded with its
// input and file results, then played back by a second application object, which must make the
// same widget calls at the same update counts without touching the files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "tests/support/ChildWithin.h"
#include "tests/support/TempFolder.h"
#include "framework/core/Buffer.h"
#include "framework/core/DemoFile.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/ProcessExit.h"
#include "platform/SettingsStore.h"

namespace Quor::test {
namespace {

// Logs every call the widget manager makes, with the update count it came at.
class DemoProbe : public Widget {
public:
    explicit DemoProbe(const int& updates) : mUpdates(updates) {}
    void Add(const std::string& text) { mLog.push_back(std::to_string(mUpdates) + " " + text); }
    void MouseMove(int x, int y) override { Add("move " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseDown(int x, int y, int clicks) override
    {
        Add("down " + std::to_string(clicks) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(int x, int y, int clicks) override
    {
        Add("up " + std::to_string(clicks) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseWheel(int delta) override { Add("wheel " + std::to_string(delta)); }
    void KeyDown(int keyCode) override { Add("keydown " + std::to_string(keyCode)); }
    void KeyUp(int keyCode) override { Add("keyup " + std::to_string(keyCode)); }
    void KeyChar(char c) override { Add(std::string("char ") + c); }
    const int& mUpdates;
    std::vector<std::string> mLog;
};

class DemoApp : public ScriptedApp {
public:
    DemoApp(ScriptedTime& time, const std::string& folder) : ScriptedApp(time), mProbe(mUpdateCount)
    {
        GetEventPump().SetMainWindow(kMain);
        mDemoFileName = folder + "run.dmo";
        mProductVersion = "test 1";
        mMouseInWindow = true;
        mProbe.Resize(0, 0, 800, 600);
        GetWidgetManager()->Resize(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        GetWidgetManager()->AddWidget(&mProbe);
        GetWidgetManager()->SetFocus(&mProbe);
    }
    ~DemoApp() override { GetWidgetManager()->RemoveAllWidgets(); }
    void Send(uint32_t message, uintptr_t first = 0, intptr_t second = 0) { WindowProc(kMain, message, first, second); }
    void RunUntilShutDown()
    {
        for (int guard = 0; !IsShuttingDown() && guard < 100000; guard++) {
            mTime.now += 1;
            LoopStep();
        }
    }
    DemoProbe mProbe;
};

// Runs what may end the process; the exit code it asked for (-1: none) and what it said on
// standard error.
int ExitCodeOf(const std::function<void()>& run, std::string& said)
{
    int code = -1;
    testing::internal::CaptureStderr();
    {
        plat::ScopedExitInterception interception;
        try {
            run();
        } catch (const plat::ExitRequested& exit) {
            code = exit.code;
        }
    }
    said = testing::internal::GetCapturedStderr();
    return code;
}

// The input both runs are given (a playback must ignore it), and file operations in updates.
struct Script {
    void operator()(DemoApp& app, bool sendInput) const
    {
        if (!sendInput && app.mUpdateCount != 10)
            return;
        using namespace plat;
        switch (app.mUpdateCount) {
        case 3:
            app.Send(WM_KEYDOWN, 200);
            app.Send(WM_CHAR, 'q');
            app.Send(WM_KEYUP, 200);
            break;
        case 7:
            app.Send(WM_MOUSEMOVE, 0, MakeLParam(10, 12));
            app.Send(WM_MOUSEMOVE, 0, MakeLParam(41, -19));
            app.Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(400, 300));
            app.Send(WM_LBUTTONUP, 0, MakeLParam(400, 300));
            break;
        case 9:
            app.Send(WM_MOUSEMOVE, 0, MakeLParam(-40, 5000));  // outside the recorded fields
            app.Send(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(-240))) << 16, MakeLParam(0, 0));
            break;
        case 10:
            // Clamped before the widgets saw it, so that the replay can reproduce it.
            app.mProbe.Add("last mouse " + std::to_string(app.GetWidgetManager()->mLastMouseX) + "," +
                           std::to_string(app.GetWidgetManager()->mLastMouseY));
            break;
        case 40:
            app.Send(WM_RBUTTONDBLCLK, MK_RBUTTON, MakeLParam(5, 6));
            break;
        case 60:
            app.Send(WM_CLOSE);
            break;
        default:
            break;
        }
    }
};

class AppDemo : public ::testing::Test {
protected:
    // Runs the script: the file operations at update 20 go to mResults.
    void Run(DemoApp& app, bool sendInput)
    {
        app.mOnUpdate = [this, &app, sendInput] {
            mScript(app, sendInput);
            if (app.mUpdateCount == 20) {
                const std::string note = mFolder.path() + "sub/note.txt";
                mResults.push_back(app.WriteBytesToFile(note, "hello", 5) ? "written" : "not written");
                Buffer buffer;
                mResults.push_back(app.LoadFileToBuffer(note, buffer)
                                       ? std::string(reinterpret_cast<const char*>(buffer.GetData()), 5)
                                       : "no file");
                mResults.push_back(app.FileExists(mFolder.path() + "missing") ? "exists" : "missing");
            }
        };
        app.RestartFrameTiming();
        app.RunUntilShutDown();
    }

    testsupport::TempFolder mFolder;
    Script mScript;
    std::vector<std::string> mResults;
};

TEST_F(AppDemo, APlaybackMakesTheRecordedWidgetCallsAtTheSameUpdates)
{
    std::vector<std::string> recorded;
    std::vector<std::string> recordedResults;
    {
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRecordingDemo = true;
        Run(app, true);
        recorded = app.mProbe.mLog;
        recordedResults = mResults;
        app.WriteDemoFile();
    }
    const std::vector<std::string> expectedResults = {"written", "hello", "missing"};
    EXPECT_EQ(recordedResults, expectedResults);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "10 last mouse 0,4095"), recorded.end());
    ASSERT_GE(recorded.size(), 10u);
    EXPECT_EQ(recorded[0], "3 keydown 200");

    // The playback finds no file: its results come from the demo.
    ASSERT_TRUE(plat::DeleteTreeNoFollow(mFolder.path() + "sub"));
    mResults.clear();
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    app.mPlayingDemo = true;
    app.mDemoLoadingDone = true;  // the scripted application starts handed over
    std::string error;
    ASSERT_TRUE(app.ReadDemoFile(error)) << error;
    Run(app, false);
    EXPECT_EQ(app.mProbe.mLog, recorded);
    EXPECT_EQ(mResults, expectedResults);
    EXPECT_FALSE(plat::FileExists(mFolder.path() + "sub/note.txt"));
    EXPECT_EQ(app.mUpdateCount, 60);
}

// A paste in an edit field reads the clipboard through the application, so a replay pastes
// what the recorded run pasted.
TEST_F(AppDemo, APasteReplaysTheRecordedClipboard)
{
    const auto paste = [](DemoApp& app) {
        EditWidget edit(1, nullptr);
        edit.Resize(0, 0, 200, 20);
        app.GetWidgetManager()->AddWidget(&edit);
        app.GetWidgetManager()->SetFocus(&edit);
        app.GetWidgetManager()->KeyChar(char(22));  // Ctrl+V
        app.GetWidgetManager()->RemoveWidget(&edit);
        return edit.mString;
    };
    {
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRecordingDemo = true;
        plat::SetClipboardText("recorded");
        EXPECT_EQ(paste(app), "recorded");
        app.WriteDemoFile();
    }
    plat::SetClipboardText("something else");
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    app.mPlayingDemo = true;
    std::string error;
    ASSERT_TRUE(app.ReadDemoFile(error)) << error;
    EXPECT_EQ(paste(app), "recorded");
}

TEST_F(AppDemo, PlaybackAfterTheWindowClosedLeavesTheStreamAlone)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    app.mPlayingDemo = true;
    app.mWindowClosed = true;
    Buffer buffer;
    uint32_t type = 0;
    uint8_t data[8];
    uint32_t size = sizeof data;
    app.mRegKey = "Test\\Key";
    app.mSettingsFolder = mFolder.path();
    EXPECT_TRUE(app.WriteBytesToFile(mFolder.path() + "x", "x", 1));
    // No answer was recorded: nothing may act as if the file were there.
    mFolder.Write("there", "x");
    EXPECT_FALSE(app.FileExists(mFolder.path() + "there"));
    EXPECT_FALSE(app.LoadFileToBuffer(mFolder.path() + "x", buffer));
    EXPECT_TRUE(app.WriteRegInt("A", 1));
    EXPECT_FALSE(app.ReadRegValue("A", type, data, size));
    EXPECT_FALSE(plat::FileExists(mFolder.path() + "x"));
}

// A demo written before its run ended (cut short, or written by the crash catcher) plays what it
// holds, then the playback ends with its message and exit code 1 instead of waiting on its last
// update for ever.
TEST_F(AppDemo, APlaybackWhoseDemoRunsOutEndsWithExitCodeOne)
{
    const std::string cut = mFolder.path() + "cut.dmo";
    std::vector<std::string> recorded;
    {
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRecordingDemo = true;
        app.mOnUpdate = [&] {
            mScript(app, true);
            if (app.mUpdateCount == 45) {
                recorded = app.mProbe.mLog;
                app.mDemoFileName = cut;
                app.WriteDemoFile();
                app.mDemoFileName = mFolder.path() + "run.dmo";
            }
        };
        app.RestartFrameTiming();
        app.RunUntilShutDown();
    }
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    app.mPlayingDemo = true;
    app.mDemoLoadingDone = true;
    app.mDemoFileName = cut;
    std::string error;
    ASSERT_TRUE(app.ReadDemoFile(error)) << error;
    app.mOnUpdate = [&] { mScript(app, false); };
    app.RestartFrameTiming();
    std::string said;
    EXPECT_EQ(ExitCodeOf([&] { app.RunUntilShutDown(); }, said), 1);
    EXPECT_NE(said.find("the demo file " + cut + " ran out at update 40, before its recorded run ended"),
              std::string::npos)
        << said;
    EXPECT_EQ(app.mProbe.mLog, recorded);
    EXPECT_EQ(app.mUpdateCount, 40);  // the last recorded input; no update runs beyond it
}

// The recorded run may finish the frame it shut down in with one more update, so what it saved
// after its loop stands one count later than the playback, which runs no update after shutdown,
// reaches. Once shut down the playback takes those entries in order all the same; and when the
// demo was cut before them, it says so and ends with exit code 1 rather than report a failed save.
TEST_F(AppDemo, AfterShutdownThePlaybackTakesTheSavesInOrderAndFindsADemoCutBeforeThem)
{
    const std::string whole = mFolder.path() + "run.dmo";
    const std::string cut = mFolder.path() + "cut.dmo";
    {
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRegKey = "Test\\Key";
        app.mSettingsFolder = mFolder.path();
        app.mRecordingDemo = true;
        app.mUpdateCount = 7;
        ASSERT_TRUE(app.WriteRegInt("AtShutdown", 1));
        ASSERT_TRUE(app.WriteBytesToFile(mFolder.path() + "saved.dat", "x", 1));
        app.mDemoFileName = cut;
        app.WriteDemoFile();
        app.mUpdateCount = 8;
        ASSERT_TRUE(app.WriteRegInt("AfterTheLoop", 1));
        app.mDemoFileName = whole;
        app.WriteDemoFile();
        app.mRecordingDemo = false;
    }
    for (const bool isCut : {false, true}) {
        SCOPED_TRACE(isCut ? "cut before the last save" : "whole");
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRegKey = "Test\\Key";
        app.mSettingsFolder = mFolder.path() + "elsewhere/";
        app.mPlayingDemo = true;
        app.mDemoFileName = isCut ? cut : whole;
        std::string error;
        ASSERT_TRUE(app.ReadDemoFile(error)) << error;
        app.mUpdateCount = 7;
        EXPECT_TRUE(app.WriteRegInt("AtShutdown", 1));
        app.mShutdown = true;
        EXPECT_TRUE(app.WriteBytesToFile(mFolder.path() + "saved.dat", "x", 1));
        bool written = false;
        std::string said;
        const int code = ExitCodeOf([&] { written = app.WriteRegInt("AfterTheLoop", 1); }, said);
        if (isCut) {
            EXPECT_EQ(code, 1);
            EXPECT_NE(said.find("the demo file " + cut +
                                " ran out at update 7, before its recorded run ended (the "
                                "file was cut short)"),
                      std::string::npos)
                << said;
        } else {
            EXPECT_EQ(code, -1);
            EXPECT_TRUE(written);
            EXPECT_TRUE(app.GetDemoStream().IsEnded());
            EXPECT_FALSE(app.GetDemoStream().RanShort());
        }
        EXPECT_FALSE(plat::FileExists(app.mSettingsFolder));
    }
}

// A playback whose run asks for something else than its demo holds at that update (the file was
// damaged, or recorded by another version) ends at once with exit code 1 and says so, whether an
// operation meets the wrong entry, finds none before a later update, or the executor meets an
// entry no operation asked for. The saves of the exit that follows claim no failure.
TEST_F(AppDemo, APlaybackOutOfStepWithItsDemoSaysItIsDamagedAndEndsWithExitCodeOne)
{
    const std::string demo = mFolder.path() + "run.dmo";
    {
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRegKey = "Test\\Key";
        app.mSettingsFolder = mFolder.path();
        app.mRecordingDemo = true;
        app.mUpdateCount = 7;
        ASSERT_TRUE(app.WriteRegInt("Recorded", 1));
        app.mUpdateCount = 9;
        ASSERT_TRUE(app.WriteBytesToFile(mFolder.path() + "saved.dat", "x", 1));
        app.mDemoFileName = demo;
        app.WriteDemoFile();
    }
    const struct {
        const char* what;
        int update;
        std::function<void(DemoApp&)> ask;
        std::string found;
    } cases[] = {
        {"another entry", 7, [&](DemoApp& app) { app.WriteBytesToFile(mFolder.path() + "saved.dat", "x", 1); },
         "at update 7 it holds a settings write where the run asked for a file write"},
        {"none yet", 6, [](DemoApp& app) { app.WriteRegInt("Recorded", 1); },
         "at update 6 it holds nothing until update 7 where the run asked for a settings write"},
        {"one never asked for", 0,
         [](DemoApp& app) {
             for (; app.mUpdateCount <= 7; app.mUpdateCount++)
                 app.PlaybackDemoCommands();
         },
         "at update 7 it holds a settings write that the run never asked for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRegKey = "Test\\Key";
        app.mSettingsFolder = mFolder.path() + "elsewhere/";
        app.mPlayingDemo = true;
        app.mDemoFileName = demo;
        std::string error;
        ASSERT_TRUE(app.ReadDemoFile(error)) << error;
        app.mUpdateCount = c.update;
        std::string said;
        EXPECT_EQ(ExitCodeOf([&] { c.ask(app); }, said), 1);
        EXPECT_NE(said.find("the demo file " + demo + " is damaged or was not recorded by this version of the game (" +
                            c.found + "); the playback stops here"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("cut short"), std::string::npos) << said;
        EXPECT_TRUE(app.WriteBytesToFile(mFolder.path() + "elsewhere/saved.dat", "x", 1));
        EXPECT_FALSE(plat::FileExists(app.mSettingsFolder));
    }
}

TEST_F(AppDemo, ReplayedRegistryValuesMustFitTheCallersBuffer)
{
    const std::string value(16, 'v');
    {
        ScriptedTime time;
        ScriptedClock clock(time);
        DemoApp app(time, mFolder.path());
        app.mRegKey = "Test\\Key";
        app.mSettingsFolder = mFolder.path();
        app.mRecordingDemo = true;
        ASSERT_TRUE(app.WriteRegString("Long", value));
        uint32_t type = 0;
        char data[32];
        uint32_t size = sizeof data;
        ASSERT_TRUE(app.ReadRegValue("Long", type, data, size));
        ASSERT_TRUE(app.ReadRegValue("Long", type, data, size));
        app.WriteDemoFile();
    }
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    app.mRegKey = "Test\\Key";
    app.mSettingsFolder = mFolder.path() + "elsewhere/";
    app.mPlayingDemo = true;
    std::string error;
    ASSERT_TRUE(app.ReadDemoFile(error)) << error;
    EXPECT_TRUE(app.WriteRegString("Long", value));
    uint32_t type = 0;
    char small[8] = {};
    uint32_t size = sizeof small;
    EXPECT_FALSE(app.ReadRegValue("Long", type, small, size));  // 16 bytes do not fit in 8
    EXPECT_EQ(std::string(small, 8), std::string(8, '\0'));
    char data[32] = {};
    size = sizeof data;
    ASSERT_TRUE(app.ReadRegValue("Long", type, data, size));  // the stream stayed in step
    EXPECT_EQ(std::string(data, size), value);
    EXPECT_EQ(type, plat::REG_SZ);
}

TEST_F(AppDemo, ADemoFileIsRefusedWithItsReason)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    std::string error;
    EXPECT_FALSE(app.ReadDemoFile(error));
    EXPECT_EQ(error, "Demo file not found: " + mFolder.path() + "run.dmo");

    app.mRecordingDemo = true;
    app.mProductVersion = "other 2";
    app.Send(plat::WM_KEYDOWN, 65);
    app.ReplayQueuedMessages();
    app.WriteDemoFile();
    app.mProductVersion = "test 1";
    EXPECT_FALSE(app.ReadDemoFile(error));
    EXPECT_EQ(error, "This demo file appears to be for 'other 2'");

    // The key's entry given a code no recorder writes: refused before anything is played.
    app.WriteDemoFile();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(app.mDemoFileName, bytes));
    const size_t stream = 4 + 4 + 4 + 2 + 6 + 4 + 4 + 4;
    ASSERT_EQ(bytes.at(stream), 0x60);  // delta 0, a command, the low bits of code 3 (key down)
    bytes.at(stream + 1) |= 0x02;       // code 19
    ASSERT_TRUE(plat::ReplaceFileAtomically(app.mDemoFileName, bytes.data(), bytes.size()));
    EXPECT_FALSE(app.ReadDemoFile(error));
    EXPECT_EQ(error, "The demo file " + app.mDemoFileName +
                         "\nis damaged or was not recorded by this version of the game\n(at update 0 it holds an "
                         "entry of unknown kind 19).");
}

// Whatever stands in the demo file's place, the playback is refused with a reason and at once:
// a FIFO is not waited on, a device is not read until memory runs out, a file past the cap not read.
TEST_F(AppDemo, ADemoFileThatIsNoFileOrTooLargeIsRefused)
{
    const std::string fifo = mFolder.path() + "fifo.dmo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = mFolder.Write("large.dmo", "x");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(kMaxDemoFileBytes + 1)), 0);  // sparse
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {fifo, "Demo file is not a regular file: "},
        {"/dev/zero", "Demo file is not a regular file: "},
        {mFolder.path(), "Demo file is not a regular file: "},
        {large, "Demo file is too large: "},
    };
    for (const auto& c : cases) {
        const int code = testsupport::ExitCodeWithin([&] {
            ScriptedTime time;
            ScriptedClock clock(time);
            DemoApp app(time, mFolder.path());
            app.mDemoFileName = c.path;
            std::string error;
            return !app.ReadDemoFile(error) && error == c.error + c.path ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.path;
    }
}

// A file read whole for the game (a save file) that is larger than anything it writes is refused
// rather than allocated, and a FIFO in its place is not waited on.
TEST_F(AppDemo, AFileReadWholeIsRefusedPastTheCapOrWhenNoFile)
{
    const std::string large = mFolder.Write("large.dat", "x");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(plat::kWholeFileDefaultCap + 1)), 0);  // sparse
    const std::string fifo = mFolder.path() + "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {large, fifo}) {
        const int code = testsupport::ExitCodeWithin([&] {
            ScriptedTime time;
            DemoApp app(time, mFolder.path());
            Buffer buffer;
            return app.LoadFileToBuffer(path, buffer) ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << path;
    }
}

TEST_F(AppDemo, PlaybackKeysSetSpeedJumpsAndSilence)
{
    ScriptedTime time;
    ScriptedClock clock(time);
    DemoApp app(time, mFolder.path());
    app.mPlayingDemo = true;
    app.mDemoTotalUpdates = 100000;
    struct Case {
        char key;
        int64_t target;
    };
    const Case jumps[] = {{'0', 100000}, {'4', 88000}, {'9', 99500}};
    for (const Case& c : jumps) {
        app.Send(plat::WM_CHAR, uintptr_t(c.key));
        EXPECT_EQ(app.mDemoJumpTarget, c.target) << c.key;
    }
    app.mDemoTotalUpdates = 50;  // shorter than two minutes: the start, never below it
    app.Send(plat::WM_CHAR, '4');
    EXPECT_EQ(app.mDemoJumpTarget, 0);

    app.Send(plat::WM_CHAR, '+');
    EXPECT_DOUBLE_EQ(app.mUpdateMultiplier, 1.5);
    app.Send(plat::WM_CHAR, '=');
    EXPECT_DOUBLE_EQ(app.mUpdateMultiplier, 1.0);

    app.mMusicVolume = 0.6;
    app.mSfxVolume = 0.0;
    app.Send(plat::WM_CHAR, 's');
    EXPECT_EQ(app.mMusicVolume, 0.0);
    EXPECT_EQ(app.mSfxVolume, 0.0);
    app.Send(plat::WM_CHAR, 'S');
    EXPECT_EQ(app.mMusicVolume, 0.6);

    app.Send(plat::WM_CHAR, 'p');
    EXPECT_TRUE(app.mDemoPaused);
}

}  // namespace
}  // namespace Quor::test
