/*
 * Feeds window messages to an application and checks what they do to its queue, its widgets and
 * its state. Messages go straight into the window procedure, which drops, merges or queues them; a
 * replay then carries out the queue, and a probe widget with the focus logs what reaches it. A
 * check on the queue therefore belongs before the replay, and a check on the effect after it. Time
 * comes from a scripted clock, so the timeline of the link watchdog runs without waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/AudioMixer.h"
#include "platform/EventPump.h"

namespace Quor::test {
namespace {

using plat::WindowMessage;
// An app whose mode switches are recorded and not carried out, with short ways to send, replay and
// inspect messages. The event pump is told that kMain is the main window, which is the window Send
// addresses.
class InputApp : public ScriptedApp {
public:
    explicit InputApp(ScriptedTime& time) : ScriptedApp(time) { GetEventPump().SetMainWindow(kMain); }
    void SetWindowed(bool windowed) override
    {
        mWindowedCalls.push_back(windowed);
        // Alt+Enter picks the opposite of the wanted mode, so this has to follow each switch;
        // otherwise a second press would ask for full screen again.
        mWantWindowed = windowed;
    }
    intptr_t Send(uint32_t message, uintptr_t first = 0, intptr_t second = 0)
    {
        return WindowProc(kMain, message, first, second);
    }
    void ReplayAll()
    {
        // One call need not empty the queue, so it is repeated until it reports that nothing was
        // left to replay.
        while (ReplayQueuedMessages()) {
        }
    }
    // Keeps order and duplicates, so that merged and dropped messages show up as missing entries.
    std::vector<uint32_t> QueuedKinds() const
    {
        std::vector<uint32_t> kinds;
        for (const WindowMessage& m : mMessageQueue)
            kinds.push_back(m.message);
        return kinds;
    }
    std::vector<bool> mWindowedCalls;
};

// Logs the input that reaches the widget as short texts. The click count also names the button: 1
// is left, -1 right and 3 middle, while 2 and -2 are double clicks.
class InputProbe : public Widget {
public:
    void MouseDown(int, int, int clickCount) override { mLog.push_back("down " + std::to_string(clickCount)); }
    void MouseUp(int, int, int clickCount) override { mLog.push_back("up " + std::to_string(clickCount)); }
    void MouseWheel(int delta) override { mLog.push_back("wheel " + std::to_string(delta)); }
    void KeyDown(int keyCode) override { mLog.push_back("key " + std::to_string(keyCode)); }
    std::vector<std::string> mLog;
};

// Puts one focused probe over the whole 800 x 600 area, so that mouse and key input both end up in
// its log.
class AppInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        mProbe.Resize(0, 0, 800, 600);
        mApp.GetWidgetManager()->Resize(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        mApp.GetWidgetManager()->AddWidget(&mProbe);
        mApp.GetWidgetManager()->SetFocus(&mProbe);
    }
    // The probe is declared after the app and so is destroyed before it; the widget manager must
    // have let go of it by then.
    void TearDown() override { mApp.GetWidgetManager()->RemoveAllWidgets(); }

    // Declared first because the clock and the app are both built on a reference to it.
    ScriptedTime mTime;
    ScriptedClock mClock{mTime};
    InputApp mApp{mTime};
    InputProbe mProbe;
};

TEST_F(AppInput, TheQueueCoalescesClosesTimersAndDisplayChanges)
{
    using namespace plat;
    struct Case {
        std::vector<uint32_t> sent;
        std::vector<uint32_t> queued;
    };
    // A queued close shuts out whatever follows. A timer message merges only with one directly
    // before it, so a mouse move in between keeps both. A display change merges even across other
    // messages. Paint and cursor messages never enter the queue.
    const Case kCases[] = {
        {{WM_CLOSE, WM_CLOSE, WM_KEYDOWN}, {WM_CLOSE}},
        {{WM_TIMER, WM_TIMER, WM_TIMER}, {WM_TIMER}},
        {{WM_TIMER, WM_MOUSEMOVE, WM_TIMER}, {WM_TIMER, WM_MOUSEMOVE, WM_TIMER}},
        {{WM_DISPLAYCHANGE, WM_SYSCOLORCHANGE, WM_MOUSEMOVE, WM_DISPLAYCHANGE}, {WM_DISPLAYCHANGE, WM_MOUSEMOVE}},
        {{WM_PAINT, WM_SETCURSOR, WM_CHAR}, {WM_CHAR}},
    };
    for (const Case& c : kCases) {
        // Without this the close from the first case would keep the messages of all later cases
        // out.
        mApp.mMessageQueue.clear();
        for (const uint32_t message : c.sent)
            mApp.Send(message);
        EXPECT_EQ(mApp.QueuedKinds(), c.queued) << c.sent.size();
    }
    // While a popup is shown the input is lost to the game.
    mApp.mMessageQueue.clear();
    mApp.mPopupShown = true;
    mApp.Send(WM_KEYDOWN, 'A');
    EXPECT_TRUE(mApp.mMessageQueue.empty());
}

TEST_F(AppInput, ButtonsDoubleClicksAndWholeWheelNotches)
{
    using namespace plat;
    const intptr_t at = MakeLParam(30, 40);
    mApp.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    mApp.Send(WM_LBUTTONUP, 0, at);
    mApp.Send(WM_RBUTTONDOWN, MK_RBUTTON, at);
    mApp.Send(WM_RBUTTONUP, 0, at);
    mApp.Send(WM_MBUTTONDOWN, MK_MBUTTON, at);
    mApp.Send(WM_MBUTTONUP, 0, at);
    // A double click message stands in for the second press. The release after it is an ordinary
    // one, hence "down 2" followed by "up 1".
    mApp.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    mApp.Send(WM_LBUTTONUP, 0, at);
    mApp.Send(WM_RBUTTONDBLCLK, MK_RBUTTON, at);
    mApp.Send(WM_RBUTTONUP, 0, at);
    // The wheel distance is a signed 16-bit number in the upper half of the first parameter. Going
    // through uint16_t keeps a negative sign from spilling into higher bits: -240 becomes 0xFF10,
    // then 0xFF100000. One notch is 120, so -240 logs as -2, while 60 and -60 are cut to 0 and
    // still reach the widget.
    for (const int delta : {120, -240, 60, -60, 360})
        mApp.Send(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(delta))) << 16, at);
    mApp.ReplayAll();
    EXPECT_EQ(mProbe.mLog,
              (std::vector<std::string>{"down 1", "up 1", "down -1", "up -1", "down 3", "up 3", "down 2", "up 1",
                                        "down -2", "up -1", "wheel 1", "wheel -2", "wheel 0", "wheel 0", "wheel 3"}));
    EXPECT_EQ(mApp.GetWidgetManager()->mLastMouseX, 30);
    EXPECT_EQ(mApp.GetWidgetManager()->mLastMouseY, 40);
}

TEST_F(AppInput, AltEnterTogglesTheModeOncePerPressAndLeavesNoKeyHeld)
{
    using namespace plat;
    mApp.mWantWindowed = true;
    // No key release is sent between the presses. The second toggle works only if the first one
    // cleared the held keys.
    for (int press = 0; press < 2; press++) {
        mApp.Send(WM_SYSKEYDOWN, KEYCODE_MENU);
        mApp.Send(WM_SYSKEYDOWN, KEYCODE_RETURN);
        mApp.Send(WM_SYSCHAR, '\r');
        mApp.ReplayAll();
    }
    // The wanted mode starts as windowed, so the first press asks for full screen and the second
    // for a window again.
    EXPECT_EQ(mApp.mWindowedCalls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(mApp.GetWidgetManager()->IsKeyDown(KEYCODE_MENU));
    EXPECT_FALSE(mApp.mAltHeld);
    // Alt itself reaches the widgets; Enter does not.
    EXPECT_EQ(mProbe.mLog, (std::vector<std::string>{"key 18", "key 18"}));

    // Once a mode was forced, Alt+Enter does nothing.
    mApp.mForceFullscreen = true;
    mApp.Send(WM_SYSKEYDOWN, KEYCODE_MENU);
    mApp.Send(WM_SYSKEYDOWN, KEYCODE_RETURN);
    mApp.ReplayAll();
    EXPECT_EQ(mApp.mWindowedCalls.size(), 2u);
    // The character of Alt+Enter is still swallowed although it no longer switches the mode.
    EXPECT_TRUE(mApp.ConsumesAltChar('\r'));
    EXPECT_TRUE(mApp.ConsumesAltChar('R'));
    EXPECT_FALSE(mApp.ConsumesAltChar('x'));
}

// A held key repeats: the mode switch and the debug toggles act once per press, while repeats
// still reach the widgets (an arrow held in a text field).
TEST_F(AppInput, HeldTogglesActOncePerPressAndRepeatsStillReachTheWidgets)
{
    using namespace plat;
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateWithoutDevice();  // Ctrl+Alt+D's click
    AudioMixer::OverrideDeviceForTesting(mixer);
    // Bit 30 marks a key that was already down before this message, and the low bits hold a repeat
    // count of 1.
    const intptr_t kRepeat = intptr_t((1u << 30) | 1u);
    // Sends one fresh press and three repeats. Four is an even number, so a toggle that wrongly
    // acted on each message would end where it began and fail the checks below.
    const auto hold = [this, kRepeat](uint32_t message, uintptr_t key) {
        mApp.Send(message, key);
        for (int i = 0; i < 3; i++)
            mApp.Send(message, key, kRepeat);
        mApp.ReplayAll();
    };
    mApp.mWantWindowed = true;
    mApp.Send(WM_SYSKEYDOWN, KEYCODE_MENU);
    hold(WM_SYSKEYDOWN, KEYCODE_RETURN);
    EXPECT_EQ(mApp.mWindowedCalls, (std::vector<bool>{false}));

    mApp.Send(WM_KEYDOWN, KEYCODE_CONTROL);
    mApp.Send(WM_KEYDOWN, KEYCODE_MENU);
    hold(WM_KEYDOWN, 'D');
    EXPECT_TRUE(mApp.mDebugKeysEnabled);
    // Ctrl and Alt were never released, so they are cleared here to let F3 arrive as a plain key.
    mApp.ClearKeyStates();
    hold(WM_KEYDOWN, KEYCODE_F3);
    EXPECT_TRUE(mApp.mOverlaysOn);

    mProbe.mLog.clear();
    hold(WM_KEYDOWN, KEYCODE_LEFT);
    // One press and three repeats make four entries.
    EXPECT_EQ(mProbe.mLog, std::vector<std::string>(4, "key " + std::to_string(KEYCODE_LEFT)));
    // The override is static, so it is lifted here; later tests would otherwise go on using this
    // mixer.
    AudioMixer::OverrideDeviceForTesting(nullptr);
}

TEST_F(AppInput, AltF4ClosesThroughShutdown)
{
    using namespace plat;
    mApp.Send(WM_SYSKEYDOWN, KEYCODE_MENU);
    mApp.Send(WM_SYSKEYDOWN, KEYCODE_F4);
    mApp.Send(WM_KEYDOWN, 'A');  // after the close: not queued
    // The close being last shows two things: Alt+F4 was turned into a close message, and the key
    // sent after it was dropped.
    EXPECT_EQ(mApp.mMessageQueue.back().message, WM_CLOSE);
    mApp.ReplayAll();
    EXPECT_TRUE(mApp.IsShuttingDown());
    EXPECT_TRUE(mApp.mWindowClosed);
}

// Automatic and manual mutes share mMuteCount, while mAutoMuteCount remembers how many are
// automatic. Restoring takes back only those: after the minimise and one manual mute, the total
// falls to 1 and the automatic part to 0.
TEST_F(AppInput, MinimisingMutesOnceAndRestoringKeepsAManualMute)
{
    using namespace plat;
    mApp.Send(WM_SIZE, SIZE_MINIMIZED);
    mApp.Send(WM_SIZE, SIZE_MINIMIZED);
    mApp.ReplayAll();
    EXPECT_TRUE(mApp.IsMinimised());
    EXPECT_TRUE(mApp.IsMuted());
    const int automaticMutes = mApp.mMuteCount;
    mApp.Mute(false);  // the player mutes while minimised
    mApp.Send(WM_SIZE, SIZE_RESTORED);
    mApp.ReplayAll();
    EXPECT_FALSE(mApp.IsMinimised());
    EXPECT_EQ(mApp.mMuteCount, 1);
    EXPECT_EQ(mApp.mAutoMuteCount, 0);
    EXPECT_GE(automaticMutes, 1);
    mApp.Unmute(false);
    EXPECT_FALSE(mApp.IsMuted());
    // A restore that was never a minimise unmutes nothing.
    mApp.Mute(false);
    // One manual mute and no automatic one are counted here, so the restore has nothing to take
    // back.
    mApp.Send(WM_SIZE, SIZE_RESTORED);
    mApp.ReplayAll();
    EXPECT_EQ(mApp.mMuteCount, 1);
}

TEST_F(AppInput, TheLinkWatchdogShutsDownOrForgetsOnItsTimeline)
{
    using namespace plat;
    struct Case {
        bool active;
        bool deactivateAt1s;
        uint32_t shutdownAfterMs;  // 0: never
        bool stillOpening;
    };
    // Ticks are 10 ms apart and the limit must be passed, not just reached, so the 8 s case shuts
    // down at 8010.
    const Case kCases[] = {
        {true, true, 1000, false},    // the browser took the focus: at once
        {false, false, 8010, false},  // already inactive: after 8 s (the timer ran 5 s without gaps)
        {true, false, 0, false},      // stays active: forgotten after 12 s, the program keeps running
    };
    for (const Case& c : kCases) {
        ScriptedTime time;
        ScriptedClock clock(time);
        InputApp app(time);
        app.mMainLoopRunning = true;
        app.mActive = c.active;
        app.mOpeningUrl = true;
        app.mShutdownAfterUrl = true;
        app.mOpeningUrlText = "https://example.org/";
        app.mUrlRequestTime = time.now;
        app.mLastTimerTick = time.now;
        app.mTimerRunStart = time.now;
        const uint32_t start = time.now;
        uint32_t shutdownAt = 0;
        // 1400 ticks of 10 ms cover 14 s, enough to go beyond the 12 s after which the link is
        // forgotten.
        for (int tick = 0; tick < 1400 && !app.IsShuttingDown(); tick++) {
            time.now += 10;
            // The steps of 10 ms hit 1000 exactly once, so the focus is lost a single time.
            if (c.deactivateAt1s && time.now - start == 1000)
                app.Send(WM_ACTIVATEAPP, 0);
            app.Send(WM_TIMER, FRAME_TIMER_ID);
            app.ReplayAll();
            if (app.IsShuttingDown())
                shutdownAt = time.now - start;
        }
        EXPECT_EQ(shutdownAt, c.shutdownAfterMs) << c.active;
        EXPECT_EQ(app.mOpeningUrl, c.stillOpening) << c.active;
    }
}

TEST_F(AppInput, KeysAndCharactersReachTheFocusedWidget)
{
    using namespace plat;
    mApp.Send(WM_KEYDOWN, KEYCODE_LEFT);
    mApp.Send(WM_KEYUP, KEYCODE_LEFT);
    mApp.ReplayAll();
    EXPECT_EQ(mProbe.mLog, (std::vector<std::string>{"key 37"}));
    // The probe does not log releases, so the key's release is checked through the widget manager.
    EXPECT_FALSE(mApp.GetWidgetManager()->IsKeyDown(KEYCODE_LEFT));
}

TEST_F(AppInput, CtrlAltDSwitchesTheDebugKeysWithAClick)
{
    using namespace plat;
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateWithoutDevice();
    AudioMixer::OverrideDeviceForTesting(mixer);
    // Mixes the next 1024 stereo frames, hence 2 x 1024 samples, and returns the largest
    // amplitude. Each call moves the sound on, so two calls in a row hear two successive
    // stretches.
    const auto loudest = [&mixer] {
        int16_t out[2 * 1024] = {};
        mixer->Mix(out, 1024);
        int peak = 0;
        for (const int16_t sample : out)
            peak = std::max(peak, std::abs(int(sample)));
        return peak;
    };
    // D without Ctrl and Alt must neither switch the keys nor make a sound.
    mApp.Send(WM_KEYDOWN, 'D');
    mApp.ReplayAll();
    EXPECT_FALSE(mApp.mDebugKeysEnabled);
    EXPECT_EQ(loudest(), 0);

    mApp.Send(WM_KEYDOWN, KEYCODE_CONTROL);
    mApp.Send(WM_KEYDOWN, KEYCODE_MENU);
    mApp.Send(WM_KEYDOWN, 'D');
    mApp.ReplayAll();
    EXPECT_TRUE(mApp.mDebugKeysEnabled);
    EXPECT_GT(loudest(), 1000);
    EXPECT_EQ(loudest(), 0);  // a click, over within a few milliseconds
    AudioMixer::OverrideDeviceForTesting(nullptr);
}

TEST_F(AppInput, TheScreenSaverForgivesThreeMouseMovesAndEndsOnRealInput)
{
    using namespace plat;
    // Carries its own window, unlike Send, because one case addresses a window other than the main
    // one.
    struct Message {
        uint32_t window;
        uint32_t message;
        uintptr_t first;
        intptr_t second;
    };
    const auto move = [](int x, int y) { return Message{kMain, WM_MOUSEMOVE, 0, MakeLParam(x, y)}; };
    struct Case {
        const char* what;
        std::vector<Message> sent;
        bool closes;
        // Forgiven moves are swallowed. The fourth real move ends the saver and is itself queued,
        // which gives 1.
        size_t movesQueued;
    };
    const Case kCases[] = {
        {"three small moves", {move(1, 1), move(2, 1), move(2, 2)}, false, 0},
        {"the fourth move", {move(1, 1), move(2, 1), move(2, 2), move(3, 2)}, true, 1},
        {"moves that stay in place", {move(0, 0), move(0, 0), move(0, 0), move(0, 0), move(0, 0)}, false, 0},
        {"a key", {{kMain, WM_KEYDOWN, 'A', 0}}, true, 0},
        {"a click", {{kMain, WM_RBUTTONDOWN, 0, MakeLParam(5, 5)}}, true, 0},
        {"losing the focus", {{kMain, WM_ACTIVATEAPP, 0, 0}}, true, 0},
        {"gaining the focus", {{kMain, WM_ACTIVATEAPP, 1, 0}}, false, 0},
        {"a key for another window", {{kMain + 1, WM_KEYDOWN, 'A', 0}}, false, 0},
    };
    for (const Case& c : kCases) {
        // A new app for each case, because the count of forgiven moves and a queued close would
        // carry over.
        InputApp app(mTime);
        app.mScreenSaverMode = true;
        for (const Message& m : c.sent)
            app.WindowProc(m.window, m.message, m.first, m.second);
        const std::vector<uint32_t> queued = app.QueuedKinds();
        EXPECT_EQ(std::count(queued.begin(), queued.end(), WM_CLOSE), c.closes ? 1 : 0) << c.what;
        EXPECT_EQ(size_t(std::count(queued.begin(), queued.end(), WM_MOUSEMOVE)), c.movesQueued) << c.what;
        // Once closing, everything goes on as usual and no second close follows.
        app.WindowProc(kMain, WM_KEYDOWN, 'B', 0);
        const std::vector<uint32_t> after = app.QueuedKinds();
        // Holds for both kinds of case: where the saver was still running, this key is what closes
        // it, and where a close was already queued, no second one is added.
        EXPECT_EQ(std::count(after.begin(), after.end(), WM_CLOSE), 1) << c.what;
    }
}

}  // namespace
}  // namespace Quor::test
