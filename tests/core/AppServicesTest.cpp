// Dialogs by id, message boxes and error popups, the screen-saver log, shutdown and exit.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <deque>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "AppTestSupport.h"
#include "tests/support/TempFolder.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/VideoWindow.h"

namespace Quor::test {
namespace {

// Checks application services by recording what reaches the overridable hooks: dialogs count their
// own destruction in an int held by the application, and the application keeps button ids,
// shutdowns and mute calls for the tests to compare. Scoped scripts stand in for message boxes and
// process exit, so a box becomes an entry in a call list and an exit becomes an exception carrying
// its code; each must be alive during the call it intercepts. Most tests share a fixture on
// scripted time, while the loading tests start a real second thread and check which thread does
// the work and in what order.
class TrackedDialog : public Dialog {
public:
    TrackedDialog(int id, bool modal, int& deleted)
        : Dialog(id, modal, "Head", "Lines", "", BUTTONS_YES_NO), mDeleted(deleted)
    {
    }
    ~TrackedDialog() override { mDeleted++; }
    // A reference, so the count can still be read after the dialog is gone.
    int& mDeleted;
};

class ServicesApp : public ScriptedApp {
public:
    explicit ServicesApp(ScriptedTime& time) : ScriptedApp(time)
    {
        mWidth = 800;
        mHeight = 600;
        GetWidgetManager()->Resize(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    }
    // Ignores the texts and button flags it is given: every dialog gets the fixed ones of
    // TrackedDialog, whatever a test passes to ShowDialog.
    Dialog* MakeDialog(int id, bool modal, const std::string&, const std::string&, const std::string&, int) override
    {
        return new TrackedDialog(id, modal, mDeletedDialogs);
    }
    void OnButtonClick(int id) override { mClicks.push_back(id); }
    void OnButtonDown(int id) override { mDowns.push_back(id); }
    void OnShutdown() override { mShutdowns++; }
    // Counts and then forwards, so muting still takes effect. Unmute adds to the same counter,
    // which lets a single zero rule out both directions.
    void Mute(bool automatic) override
    {
        mMuteCalls++;
        QuorAppBase::Mute(automatic);
    }
    void Unmute(bool automatic) override
    {
        mMuteCalls++;
        QuorAppBase::Unmute(automatic);
    }
    // Compares addresses only and never reads through the widget, so a dialog already taken off
    // the screen can be asked about.
    bool IsChild(Widget* widget) const
    {
        for (Widget* child : GetWidgetManager()->mWidgets)
            if (child == widget)
                return true;
        return false;
    }

    int mDeletedDialogs = 0;
    int mShutdowns = 0;
    int mMuteCalls = 0;
    std::vector<int> mClicks;
    std::vector<int> mDowns;
};

class AppServices : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the time must exist before the
    // clock and the application that receive it, and must outlast both.
    ScriptedTime mTime;
    ScriptedClock mClock{mTime};
    ServicesApp mApp{mTime};
};

TEST_F(AppServices, ADialogWithoutWidthIsPlacedInTheUpperMiddle)
{
    Dialog* const dialog = mApp.ShowDialog(5, false, "Head", "Lines", "", Dialog::BUTTONS_YES_NO);
    // On the 800 by 600 screen the dialog takes half the width, 400, which leaves 200 on either
    // side; its top lies at a fifth of the height, 600 / 5 = 120.
    EXPECT_EQ(dialog->mX, 200);
    EXPECT_EQ(dialog->mY, 120);
    EXPECT_EQ(dialog->mWidth, 400);
    EXPECT_GT(dialog->mHeight, 0);
    EXPECT_EQ(mApp.FindDialog(5), dialog);
    EXPECT_TRUE(mApp.IsChild(dialog));
}

TEST_F(AppServices, ShowingAnOpenIdReplacesTheDialogAndDeletesTheOldOneLater)
{
    Dialog* const first = mApp.ShowDialog(5, true, "", "", "", 0);
    Dialog* const second = mApp.ShowDialog(5, true, "", "", "", 0);
    EXPECT_FALSE(mApp.IsChild(first));
    EXPECT_TRUE(mApp.IsChild(second));
    EXPECT_EQ(mApp.CountDialogs(), 1);
    // The replaced dialog has left the widget manager but still exists; only
    // ProcessDeferredDeletes destroys it. Code still running inside a dialog can therefore replace
    // that dialog.
    EXPECT_EQ(mApp.mDeletedDialogs, 0);
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(mApp.mDeletedDialogs, 1);

    EXPECT_TRUE(mApp.CloseDialog(5));
    EXPECT_FALSE(mApp.CloseDialog(5));
    EXPECT_EQ(mApp.CountDialogs(), 0);
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(mApp.mDeletedDialogs, 2);
}

TEST_F(AppServices, DialogButtonsReachTheGameWithDerivedIds)
{
    mApp.OnDialogButtonClick(5, Dialog::ID_NO);
    mApp.OnDialogButtonClick(5, Dialog::ID_YES);
    mApp.OnDialogButtonClick(5, 7);
    mApp.OnDialogButtonDown(9, Dialog::ID_YES);
    // The derived id is a base plus the dialog's id: 2000 + 5 for yes, 3000 + 5 for no. Button 7
    // is neither, so it adds no entry.
    EXPECT_EQ(mApp.mClicks, (std::vector<int>{3005, 2005}));
    EXPECT_EQ(mApp.mDowns, (std::vector<int>{2009}));
}

TEST_F(AppServices, ClosingGivesAnUnsetResultZeroButKeepsNoResult)
{
    Dialog* const unset = mApp.ShowDialog(1, false, "", "", "", 0);
    // Two different "no answer" values are told apart: -1, set here by hand, becomes 0 on closing,
    // while the INT_MAX a new dialog starts with stays.
    unset->mResult = -1;
    Dialog* const untouched = mApp.ShowDialog(2, false, "", "", "", 0);
    // With these arguments closing leaves the dialogs alive, so their results can be read
    // afterwards and the test has to delete them itself.
    mApp.CloseDialog(1, true, false);
    mApp.CloseDialog(2, true, false);
    EXPECT_EQ(unset->mResult, 0);
    EXPECT_EQ(untouched->mResult, INT_MAX);
    delete unset;
    delete untouched;
}

TEST_F(AppServices, NoErrorPopupOnceShutDown)
{
    const plat::ScopedMessageBoxScript boxes;
    mApp.ShowErrorPopup(std::string("first"));
    mApp.Shutdown();
    mApp.ShowErrorPopup(std::string("second"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "first");
    EXPECT_EQ(boxes.Calls()[0].caption, "FATAL ERROR");
}

TEST_F(AppServices, BoxesAndPopupsLeaveTheSoundAlone)
{
    const plat::ScopedMessageBoxScript boxes;
    for (const bool windowed : {true, false}) {
        mApp.mIsWindowed = windowed;
        mApp.ShowMessageBox(std::string("question"), std::string("caption"), 0);
        mApp.ShowErrorPopup(std::string("error"));
    }
    // Two boxes in each of the two window modes.
    EXPECT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(mApp.mMuteCalls, 0);
}

TEST_F(AppServices, ScreenSaverModeLogsBoxesToAFreshFileThenAppends)
{
    const testsupport::TempFolder folder;
    mApp.mScreenSaverLogPath = folder.Write("ScrError.txt", "left from an earlier run\n");
    const plat::ScopedMessageBoxScript boxes;
    mApp.mScreenSaverMode = true;
    // A yes/no box still answers IDOK in this mode, since no box is shown and nobody can choose.
    EXPECT_EQ(mApp.ShowMessageBox(std::string("box text"), std::string("caption"), plat::MB_YESNO), plat::IDOK);
    mApp.ShowErrorPopup(std::string("popup text"));
    EXPECT_TRUE(boxes.Calls().empty());

    std::ifstream file(mApp.mScreenSaverLogPath);
    std::stringstream text;
    text << file.rdbuf();
    // regex_match has to cover the whole text, so the line left from the earlier run would fail
    // it. Each entry is the text, a time and a number, such as "box text 12:34:56 789".
    EXPECT_TRUE(std::regex_match(text.str(), std::regex("box text \\d\\d:\\d\\d:\\d\\d \\d+\npopup text "
                                                        "\\d\\d:\\d\\d:\\d\\d \\d+\n")))
        << text.str();
}

TEST_F(AppServices, ShutdownRunsOnceAndOnlyOnTheMainThread)
{
    // Shutdown compares the calling thread with this id, so it must be set before the other thread
    // calls.
    mApp.mMainThreadId = std::this_thread::get_id();
    std::thread other([this] { mApp.Shutdown(); });
    other.join();
    EXPECT_FALSE(mApp.IsShuttingDown());
    EXPECT_EQ(mApp.mShutdowns, 0);
    // The other thread's call was not lost: the main thread's loop carries it out. The second step
    // and the direct call below must not run OnShutdown again.
    mApp.LoopStep();
    mApp.LoopStep();
    EXPECT_TRUE(mApp.IsShuttingDown());
    mApp.Shutdown();
    EXPECT_EQ(mApp.mShutdowns, 1);
}

TEST_F(AppServices, CrashInformationText)
{
    mApp.mProductName = "Brambleway";
    mApp.mProductVersion = "1.0";
    mApp.mWantWindowed = false;
    // Printed in hexadecimal without a prefix, hence BEEF in the expected text.
    mApp.mMainThreadNumber = 0xBEEF;
    mTime.now += 3723000;  // 1 h 2 min 3 s after construction
    EXPECT_EQ(mApp.GetCrashInfoText(),
              "Product: Brambleway\r\nVersion: 1.0\r\nTime Loaded: 01:02:03\r\nFullscreen: Yes\r\n"
              "Primary ThreadId: BEEF\r\n");
}

// The loading thread keeps using the managers until it is told to stop; an exit must wait for
// it before anything is destroyed (the sanitizer build sees a use after free otherwise).
class BusyLoader : public ScriptedApp {
public:
    using ScriptedApp::ScriptedApp;
    void LoadingThreadBody() override
    {
        mStarted = true;
        while (!mShutdownRequested)
            GetWidgetManager()->IsKeyDown(0);
        // Reached only after the stop request, so it shows that the managers still existed when
        // the thread left its loop.
        mLeftSafely = GetResourceManager() != nullptr;
    }
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mLeftSafely{false};
};

TEST(AppExit, AnExitDuringLoadingJoinsTheLoadingThreadFirst)
{
    ScriptedTime time;
    const plat::ScopedExitInterception exits;
    auto app = std::make_unique<BusyLoader>(time);
    app->StartLoadingThread();
    // Without this wait the exit could come before the thread has begun to use the managers, and
    // the test would prove nothing.
    while (!app->mStarted)
        std::this_thread::yield();
    try {
        app->ExitWithCode(1);
    } catch (const plat::ExitRequested& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    // Read before the reset, because these flags are members of the application.
    EXPECT_TRUE(app->mLoadingFinished.load());
    EXPECT_TRUE(app->mLeftSafely);
    app.reset();
}

// Only the main thread shows boxes: the loading thread's question and error wait for it, whether
// it is running its loop or waiting for the loading thread to end.
class BoxAskingLoader : public ScriptedApp {
public:
    using ScriptedApp::ScriptedApp;
    void LoadingThreadBody() override
    {
        // Blocks the loading thread until the main thread has shown the box and handed back its
        // answer, so the error popup always comes second.
        mAnswer = ShowMessageBox(std::string("Try the file again?"), std::string("Loading"), plat::MB_YESNO);
        ShowErrorPopup(std::string("A resource could not be loaded."));
    }
    std::atomic<int> mAnswer{0};
};

TEST(AppLoadingBoxes, TheMainThreadShowsTheLoadingThreadsBoxes)
{
    // The first pass shows the boxes from LoopStep. The second goes straight to
    // WaitForLoadingThread, which must show them while it waits, or the two threads would wait for
    // each other forever.
    for (const bool fromLoop : {true, false}) {
        // The loading thread reads the clock too: an atomic one.
        std::atomic<uint32_t> now{100000};
        // The second function moves the time on by the milliseconds it is given, so 100000 becomes
        // 100010 after 10.
        const plat::ScopedFakeClock clock([&now] { return now.load(); }, [&now](uint32_t ms) { now += ms; });
        ScriptedTime time;
        const plat::ScopedMessageBoxScript boxes({plat::IDNO});
        BoxAskingLoader app(time);
        app.mMainThreadId = std::this_thread::get_id();
        app.StartLoadingThread();
        if (fromLoop) {
            while (!app.mLoadingFinished.load())
                app.LoopStep();
        }
        app.WaitForLoadingThread();
        ASSERT_EQ(boxes.Calls().size(), 2u) << fromLoop;
        EXPECT_EQ(boxes.Calls()[0].text, "Try the file again?");
        EXPECT_EQ(boxes.Calls()[1].caption, "FATAL ERROR");
        for (const plat::MessageBoxCall& call : boxes.Calls())
            EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.text;
        EXPECT_EQ(app.mAnswer, plat::IDNO);
    }
}

}  // namespace
}  // namespace Quor::test

namespace Quor::test {
namespace {

TEST(AppScreenshots, TheNextNumberFollowsTheHighestInTheFolder)
{
    const testsupport::TempFolder folder;
    EXPECT_EQ(QuorAppBase::HighestScreenshotNumber(folder.path()), 0);
    folder.Write("image7.png", "x");
    folder.Write("image3.png", "x");
    folder.Write("image12.jpg", "x");
    folder.Write("picture20.png", "x");
    // Only image3.png and image7.png count: image12.jpg has another extension and picture20.png
    // another prefix. An empty folder gives 0.
    EXPECT_EQ(QuorAppBase::HighestScreenshotNumber(folder.path()), 7);
}

class QuestionApp : public QuorAppBase {
public:
    using QuorAppBase::AskAboutHardwareAcceleration;
};

TEST(AppHardwareQuestions, AnsweredAfterASwitchWhileRunning)
{
    ASSERT_TRUE(plat::StartVideo());
    struct Case {
        const char* what;
        int stored;  // -1 none
        bool on;
        bool frameFailed;
        std::deque<int> answers;
        size_t boxes;
        int storedAfter;  // -1 none
        bool onAfter;
    };
    // With nothing stored, switching on asks: yes stores 1, no stores nothing and turns 3D off.
    // With 0 stored, a failed frame asks, and no keeps both the 0 and 3D; a working frame asks
    // nothing and turns the 0 into 1.
    const Case cases[] = {
        {"off, nothing stored", -1, false, false, {}, 0, -1, false},
        {"switched on, kept", -1, true, false, {plat::IDYES}, 1, 1, true},
        {"switched on, refused: the next start tests again", -1, true, false, {plat::IDNO}, 1, -1, false},
        {"stored choice, not working, refused", 0, true, true, {plat::IDNO}, 1, 0, true},
        {"stored choice, working", 0, true, false, {}, 0, 1, true},
    };
    // The flag is global to the process, so it is put back after the loop for the tests that
    // follow.
    const bool frameFailedBefore = D3DInterface::gRenderTargetFailed;
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's stored value from reaching the next.
        const testsupport::TempFolder folder;
        QuestionApp app;
        app.mWidth = 320;
        app.mHeight = 240;
        app.mColorDepth = 32;
        app.mRegKey = "Lanternbay\\Questions";
        app.mSettingsFolder = folder.path();
        app.CreateMainWindow();
        // Needs the registry key and settings folder set above. For -1 nothing is written, so the
        // value is truly absent.
        if (c.stored >= 0)
            app.WriteRegInt("Is3D", c.stored);
        app.GetDisplay()->Set3D(c.on);
        app.m3DSwitchedWhileRunning = true;
        D3DInterface::gRenderTargetFailed = c.frameFailed;
        const plat::ScopedMessageBoxScript boxes(c.answers);
        app.AskAboutHardwareAcceleration();
        EXPECT_EQ(boxes.Calls().size(), c.boxes) << c.what;
        int stored = -1;
        // A failed read means the value is absent, which the table writes as -1.
        if (!app.ReadRegInt("Is3D", stored))
            stored = -1;
        EXPECT_EQ(stored, c.storedAfter) << c.what;
        EXPECT_EQ(app.IsHardware3DOn(), c.onAfter) << c.what;
        app.m3DSwitchedWhileRunning = false;
    }
    D3DInterface::gRenderTargetFailed = frameFailedBefore;
}

}  // namespace
}  // namespace Quor::test
