/*
 * Tests how the application places its window, brings up and recovers its display, gives way to a
 * running instance and seeds its random numbers. All but the placement test share a fixture that
 * starts the video layer on a pretend 1024 x 768 desktop. Faults injected into that layer make a
 * chosen video call fail, and the app then has to fall back, try again or leave. Leaving does not
 * end the test process: an interception turns the exit into an exception with the exit code, while
 * a script records message boxes. Faults, screen overrides and the app data path outlive a single
 * app object, so the order of setting, running and restoring matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "framework/core/CrashHost.h"
#include "framework/core/PathUtils.h"
#include "framework/core/RuntimeRandom.h"
#include "framework/core/QuorAppBase.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/SingleInstance.h"
#include "platform/VideoDevice.h"
#include "platform/VideoFaults.h"
#include "platform/VideoWindow.h"

namespace Quor::test {
namespace {

TEST(AppWindow, PlacementKeepsTheWindowInsideTheWorkArea)
{
    struct Case {
        int preferredX;
        int preferredY;
        Rect work;
        Point expected;
    };
    // The window is 806 x 629, so with a margin of 4 the largest x on a 1920 wide work area is
    // 1920 - 806 - 4 = 1110, and the largest y in a height of 1040 is 1040 - 629 - 4 = 407. Rect
    // takes a corner and a size, which is why the panel case starts at y = 30 and gives 30 + 4 =
    // 34.
    const int w = 806;
    const int h = 629;
    const Case kCases[] = {
        {-500, -500, Rect(0, 0, 1920, 1040), Point(4, 4)},      // far off-screen: 4 pixels inside
        {-500, -500, Rect(0, 30, 1920, 1010), Point(4, 34)},    // below a top panel
        {1800, 100, Rect(0, 0, 1920, 1040), Point(1110, 100)},  // right edge stays 4 pixels inside
        {100, 900, Rect(0, 0, 1920, 1040), Point(100, 407)},    // so does the bottom edge
        {100, 200, Rect(0, 0, 1920, 1040), Point(100, 200)},    // inside: kept
        {-1, 200, Rect(0, 0, 1920, 1040), Point(64, 64)},       // none: placed at (64, 64) first
    };
    for (const Case& c : kCases) {
        const Point at = QuorAppBase::WindowPositionFor(c.preferredX, c.preferredY, w, h, c.work);
        EXPECT_EQ(at.mX, c.expected.mX) << c.preferredX << "," << c.preferredY;
        EXPECT_EQ(at.mY, c.expected.mY) << c.preferredX << "," << c.preferredY;
    }
    // Without a preferred point: centred across, 0.382 of the free height down.
    const Point centred = QuorAppBase::CentredWindowPosition(w, h, Rect(0, 0, 1920, 1040));
    // Across: (1920 - 806) / 2 = 557. Down: (1040 - 629) x 0.382 = 157.002, kept as the whole
    // number 157.
    EXPECT_EQ(centred.mX, 557);
    EXPECT_EQ(centred.mY, 157);
}

// Gives each test a started video layer and a known desktop size, so that results do not depend on
// the machine's real screen.
class DisplayApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plat::StartVideo());
        // The current overrides are read, changed and written back, so fields other than the
        // desktop size keep their values.
        plat::ScreenOverrides overrides = plat::GetScreenOverrides();
        overrides.desktopWidth = 1024;
        overrides.desktopHeight = 768;
        plat::SetScreenOverrides(overrides);
    }
    void TearDown() override
    {
        // Faults and overrides belong to the video layer and not to this fixture object, so
        // whatever a test leaves behind would otherwise reach the next one.
        plat::ClearVideoFaults();
        plat::ResetScreenOverrides();
    }
};

struct Fault {
    plat::VideoCall call;
    int skip;
};

// Each fallback may be used once: a window whose colour depth is refused goes to full screen, and
// a refused full screen goes to a window. When the way back is already used up, or no device can
// be made, the app shows one box and exits with 1.
TEST_F(DisplayApp, EachInitialisationResultGetsItsReaction)
{
    using plat::VideoCall;
    const plat::VideoResult kRefused = plat::video_error::DDERR_EXCLUSIVEMODEALREADYSET;
    struct Case {
        const char* name;
        bool wantWindowed;
        bool forcedWindowedBefore;
        std::vector<Fault> faults;
        int exitCode;  // -1: keeps running
        // The start of the expected message, or null when no box may appear.
        const char* box;
        // Compared only in the cases that keep running, since the others end in an exit.
        bool windowedAfter;
    };
    const Case kCases[] = {
        {"working window", true, false, {}, -1, nullptr, true},
        {"colour depth refused in a window", true, false, {{VideoCall::CreateSurface, 0}}, -1, nullptr, false},
        {"full screen refused", false, false, {{VideoCall::SetCooperativeLevel, 0}}, -1, nullptr, true},
        {"both fallbacks used up",
         true,
         false,
         {{VideoCall::CreateSurface, 0}, {VideoCall::SetCooperativeLevel, 0}},
         1,
         "The video system could not be started: ",
         false},
        {"colour depth after full screen failed",
         true,
         true,
         {{VideoCall::CreateSurface, 0}},
         1,
         "Please set your desktop color depth to 16 bit.",
         true},
        {"no device", true, false, {{VideoCall::CreateDevice, 0}}, 1, "The video system could not be started: ", true},
    };
    for (const Case& c : kCases) {
        // A fault that an earlier case never reached would still be waiting and would hit this
        // one.
        plat::ClearVideoFaults();
        for (const Fault& fault : c.faults) {
            // The result code selects the reaction: a refused surface has to report an invalid
            // pixel format to be treated as a colour depth problem, while the other calls report
            // that exclusive mode is taken.
            const plat::VideoResult code =
                fault.call == VideoCall::CreateSurface ? plat::video_error::DDERR_INVALIDPIXELFORMAT : kRefused;
            plat::InjectVideoFault(fault.call, code, fault.skip);
        }
        plat::ScopedMessageBoxScript boxes;
        // Must be in place before CreateMainWindow, so that an exit arrives below as ExitRequested
        // and the remaining cases still run.
        plat::ScopedExitInterception interception;
        int exitCode = -1;
        QuorAppBase app;
        app.mWidth = 800;
        app.mHeight = 600;
        app.mWantWindowed = c.wantWindowed;
        app.mForceWindowed = c.forcedWindowedBefore;
        try {
            app.CreateMainWindow();
        } catch (const plat::ExitRequested& exit) {
            exitCode = exit.code;
        }
        EXPECT_EQ(exitCode, c.exitCode) << c.name;
        if (c.box) {
            // An assertion and not an expectation, because the next line reads the first entry.
            ASSERT_EQ(boxes.Calls().size(), 1u) << c.name;
            // Searching backwards from position 0 can only match at the very start, so this is a
            // "begins with" check and the rest of the text is free to vary.
            EXPECT_EQ(boxes.Calls()[0].text.rfind(c.box, 0), 0u) << c.name << ": " << boxes.Calls()[0].text;
        } else {
            EXPECT_TRUE(boxes.Calls().empty()) << c.name;
            ASSERT_NE(app.GetDisplay(), nullptr);
            EXPECT_TRUE(app.GetDisplay()->IsReady()) << c.name;
            EXPECT_EQ(app.mIsWindowed, c.windowedAfter) << c.name;
            // After a fallback the widgets must draw on the image of the display that finally came
            // up, not on one from the failed attempt.
            EXPECT_EQ(app.GetWidgetManager()->mImage, static_cast<Image*>(app.GetDisplay()->GetScreenImage()))
                << c.name;
        }
    }
}

TEST_F(DisplayApp, A3DFailureFallsBackTo2DWithoutAMessage)
{
    plat::ScopedMessageBoxScript boxes;
    QuorAppBase app;
    app.mWidth = 800;
    app.mHeight = 600;
    app.CreateMainWindow();
    ASSERT_TRUE(app.GetDisplay()->IsReady());
    // Injected only after the window is up, so the failure hits the switch to 3D and not the
    // start. It fails one attempt: the later SetScreenMode call gets its 3D device.
    plat::InjectVideoFault(plat::VideoCall::Create3DDevice, plat::video_error::DDERR_EXCLUSIVEMODEALREADYSET);
    app.SwitchHardware3D(true, true);
    EXPECT_FALSE(app.IsHardware3DOn());
    EXPECT_TRUE(app.GetDisplay()->IsReady());
    EXPECT_TRUE(app.m3DSwitchedWhileRunning);
    EXPECT_TRUE(boxes.Calls().empty());

    // The same mode without force re-creates nothing and only switches 3D.
    const uint32_t window = app.GetMainWindowId();
    app.SetScreenMode(true, true, false);
    // An unchanged id shows that the window was kept and not closed and opened again.
    EXPECT_EQ(app.GetMainWindowId(), window);
    EXPECT_TRUE(app.IsHardware3DOn());
}

TEST_F(DisplayApp, AfterTheDestructorEveryProcessWidePointerIsNull)
{
    {
        // The inner block ends the app's life before the checks below, which is what runs the
        // destructor under test.
        QuorAppBase app;
        app.mWidth = 320;
        app.mHeight = 240;
        app.CreateMainWindow();
        EXPECT_EQ(GetApp(), &app);
        EXPECT_EQ(GetNativeDisplay(), app.GetDisplay());
        EXPECT_NE(GetCrashHost(), nullptr);
    }
    EXPECT_EQ(GetApp(), nullptr);
    EXPECT_EQ(GetNativeDisplay(), nullptr);
    EXPECT_EQ(GetCrashHost(), nullptr);
}

// Answers yes to skipping the directory change, whatever folder is asked about, so that Init can
// run in a test.
class StayApp : public QuorAppBase {
public:
    bool SkipChangeDirectory(const std::string&) override { return true; }
};

TEST_F(DisplayApp, ASecondInstanceNotifiesTheFirstAndExitsWithZero)
{
    testsupport::TempFolder folder;
    // The data path is process-wide and outlasts the app, so its value from before Init is kept
    // here and put back once the app is gone.
    const std::string savedDataPath = GetAppDataPath();
    // Holds the lock under the same name and folder the app is given below. That match is what
    // makes the app the second instance.
    plat::SingleInstance running("InstanceTest", folder.path(), folder.path());
    ASSERT_EQ(running.Acquire(), plat::SingleInstance::Result::First);

    plat::ScopedExitInterception interception;
    plat::ScopedMessageBoxScript boxes;
    int exitCode = -1;
    {
        StayApp app;
        app.mProductName = "InstanceTest";
        app.mInstanceFolder = folder.path();
        app.mCommandLineRead = true;
        try {
            app.Init();
        } catch (const plat::ExitRequested& exit) {
            exitCode = exit.code;
        }
        EXPECT_EQ(app.GetMainWindow(), nullptr);  // it never made a window
    }
    SetAppDataPath(savedDataPath);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(boxes.Calls().empty());  // a hand-over says nothing
    bool notified = false;
    // The notification may take a moment to arrive, so it is polled for. The limit on the rounds
    // turns a lost notification into a failed test instead of an endless wait.
    for (int i = 0; i < 100000 && !notified; i++) {
        notified = running.TakeNotification();
        if (!notified)
            std::this_thread::yield();
    }
    EXPECT_TRUE(notified);
}

// Two ways to fail before any window exists: the instance folder is really a plain file, so no
// lock can be made in it, or the lock is held by a copy that cannot be told to come forward. Both
// must end in one box and exit code 1, unlike a successful hand-over, which is silent and exits
// with 0.
TEST_F(DisplayApp, AStartThatCannotLockOrHandOverSaysWhyAndExitsWithOne)
{
    testsupport::TempFolder folder;
    folder.Write("file", "x");
    // A running copy that has no socket to be reached by: it holds the lock, nothing more.
    const std::string unreachable = folder.path() + "held/";
    // A folder name of 120 characters is by itself longer than a Unix socket address can hold (108
    // bytes on Linux), so the holder gets its lock but no socket.
    plat::SingleInstance holder("InstanceTest", unreachable, folder.path() + std::string(120, 'r'));
    // The long folder has to exist before Acquire, so that the length of the path is what stands
    // in the way and not a missing folder.
    ASSERT_TRUE(plat::MakeDirectories(folder.path() + std::string(120, 'r'), 0700));
    ASSERT_EQ(holder.Acquire(), plat::SingleInstance::Result::First);
    struct Case {
        std::string instanceFolder;
        std::string message;
        std::string reason;
    };
    const Case kCases[] = {
        {folder.path() + "file/", "could not lock its data folder\n" + folder.path() + "file/\n(Not a directory)", ""},
        {unreachable, "InstanceTest is already running", "brought to the front\n(it has no notify socket)."},
    };
    const std::string savedDataPath = GetAppDataPath();
    for (const Case& c : kCases) {
        plat::ScopedExitInterception interception;
        plat::ScopedMessageBoxScript boxes;
        int exitCode = -1;
        {
            StayApp app;
            app.mProductName = "InstanceTest";
            app.mInstanceFolder = c.instanceFolder;
            app.mCommandLineRead = true;
            try {
                app.Init();
            } catch (const plat::ExitRequested& exit) {
                exitCode = exit.code;
            }
            EXPECT_EQ(app.GetMainWindow(), nullptr) << c.instanceFolder;
            EXPECT_FALSE(app.IsSoleInstance()) << c.instanceFolder;
        }
        SetAppDataPath(savedDataPath);
        EXPECT_EQ(exitCode, 1) << c.instanceFolder;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.instanceFolder;
        EXPECT_NE(boxes.Calls()[0].text.find(c.message), std::string::npos) << boxes.Calls()[0].text;
        EXPECT_NE(boxes.Calls()[0].text.find(c.reason), std::string::npos) << boxes.Calls()[0].text;
    }
}

TEST_F(DisplayApp, ALostDisplayComesBackWhenActiveAndAtMostOnceASecondInAnInactiveWindow)
{
    // Starts well above zero because a last try of 0 is read below as "never tried"; a try at
    // offset 0 is then stored as 50000.
    uint32_t now = 50000;
    plat::ScopedFakeClock clock([&now] { return now; }, [&now](uint32_t ms) { now += ms; });
    struct Case {
        bool windowed;
        plat::VideoCall presentCall;
    };
    for (const Case c : {Case{true, plat::VideoCall::Present}, Case{false, plat::VideoCall::Present}}) {
        QuorAppBase app;
        app.mWidth = 320;
        app.mHeight = 240;
        app.mWantWindowed = c.windowed;
        app.CreateMainWindow();
        ASSERT_TRUE(app.GetDisplay()->IsReady());
        app.mActive = false;
        std::vector<uint32_t> tries;
        for (const uint32_t at : {0u, 500u, 1100u, 1200u}) {
            now = 50000 + at;
            // Injected anew in each round, so that the display is still lost when the next round
            // begins.
            plat::InjectVideoFault(c.presentCall, plat::video_error::DDERR_SURFACELOST);
            // Set by hand so that the check below can see PresentFrame clear it.
            D3DInterface::gRenderTargetFailed = true;
            app.PresentFrame(nullptr);
            EXPECT_TRUE(app.mDisplayLost);
            EXPECT_FALSE(D3DInterface::gRenderTargetFailed);  // a lost frame is not the 3D device's fault
            // Notes a try only when its time has changed. At offset 500 the field still holds
            // 50000 from the first round, so nothing is added.
            if (app.mLastReinitTry != 0 && (tries.empty() || tries.back() != app.mLastReinitTry - 50000))
                tries.push_back(app.mLastReinitTry - 50000);
        }
        // Inactive in full screen: never; inactive in a window: once a second.
        const std::vector<uint32_t> expected = c.windowed ? std::vector<uint32_t>{0, 1100} : std::vector<uint32_t>{};
        // In a window, offset 500 is too soon after 0, 1100 is more than a second later, and 1200
        // is only 100 ms after that, which leaves 0 and 1100.
        EXPECT_EQ(tries, expected) << c.windowed;
        app.mActive = true;
        // Rounds that did not get as far as presenting may have left faults waiting, and these
        // would spoil the recovery.
        plat::ClearVideoFaults();
        // The clock still stands at offset 1200, 100 ms after the last windowed try, so this also
        // shows that the one-second limit does not hold back an active app.
        app.PresentFrame(nullptr);
        EXPECT_FALSE(app.mDisplayLost) << c.windowed;
        EXPECT_EQ(app.GetWidgetManager()->mImage, static_cast<Image*>(app.GetDisplay()->GetScreenImage()));
    }
}

// The 800 x 600 client area needs strictly more room than its own size in both directions, because
// the frame comes on top: a usable width of 800 or a usable height of 600 is already too little.
TEST_F(DisplayApp, AWindowMustFitTheDesktopLessItsPanels)
{
    struct Case {
        int usableWidth, usableHeight;
        bool tooLarge;
    } const kCases[] = {
        {0, 0, false},       // no panels: the whole 1024 x 768 desktop
        {1024, 740, false},  // a panel that leaves room
        {1024, 600, true},   // a panel that leaves exactly the height: no room for the frame
        {800, 768, true},    // a side panel
    };
    for (const Case& c : kCases) {
        plat::ScreenOverrides overrides = plat::GetScreenOverrides();
        overrides.usableWidth = c.usableWidth;
        overrides.usableHeight = c.usableHeight;
        plat::SetScreenOverrides(overrides);
        QuorAppBase app;
        app.mWidth = 800;
        app.mHeight = 600;
        EXPECT_EQ(app.TooLargeForAWindow(), c.tooLarge) << c.usableWidth << " x " << c.usableHeight;
    }
}

// Compares the first number dealt after Init with the first one dealt after seeding again from
// mRandSeed. They agree only if Init seeded the generator with that same value, as a demo needs in
// order to replay.
TEST_F(DisplayApp, ARecordedOrReplayedRunDealsFromTheDemoSeed)
{
    // Every tick reading differs, so a seed taken from the clock twice is two seeds.
    uint32_t tick = 5000;
    plat::ScopedFakeClock clock([&tick] { return tick += 7; }, [&tick](uint32_t ms) { tick += ms; });
    struct Case {
        bool recording;
        bool playing;
        bool dealsFromDemoSeed;
    };
    const Case kCases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : kCases) {
        testsupport::TempFolder folder;
        const std::string savedDataPath = GetAppDataPath();
        int first = 0;
        uint32_t seed = 0;
        {
            StayApp app;
            app.mProductName = "SeedTest";
            app.mInstanceFolder = folder.path();
            app.mCommandLineRead = true;
            app.mNoSoundNeeded = true;
            app.mRecordingDemo = c.recording;
            app.mPlayingDemo = c.playing;
            app.mWidth = 320;
            app.mHeight = 240;
            app.Init();
            // Has to be the first draw after Init; a draw in between would shift the sequence and
            // break the comparison.
            first = RuntimeRand();
            seed = app.mRandSeed;
        }
        SetAppDataPath(savedDataPath);
        // Seeding comes right before the second draw, so both numbers are the first of their
        // sequence.
        SeedRuntimeRand(seed);
        EXPECT_EQ(first == RuntimeRand(), c.dealsFromDemoSeed) << c.recording << c.playing;
    }
}

}  // namespace
}  // namespace Quor::test
