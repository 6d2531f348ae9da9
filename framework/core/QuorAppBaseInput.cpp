// The window procedure and the input queue: the procedure does almost nothing itself, it copies
// input, activation, size, close and timer messages into the queue, and the loop replays one
// record per step at a defined point between updates.
#include <algorithm>

#include "framework/core/QuorAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/EventPump.h"
#include "platform/LinkOpener.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

// Decides which messages reach the queue; HandleWindowMessage drops the rest unless it has already
// answered them. The range in the default branch takes in mouse moves and the button messages up
// to WM_MBUTTONUP, while the wheel needs its own case.
bool IsQueuedKind(const uint32_t message)
{
    switch (message) {
    case plat::WM_MOVE:
    case plat::WM_SIZE:
    case plat::WM_CLOSE:
    case plat::WM_SYSCOLORCHANGE:
    case plat::WM_DISPLAYCHANGE:
    case plat::WM_ACTIVATEAPP:
    case plat::WM_KEYDOWN:
    case plat::WM_KEYUP:
    case plat::WM_CHAR:
    case plat::WM_SYSKEYDOWN:
    case plat::WM_SYSKEYUP:
    case plat::WM_TIMER:
    case plat::WM_MOUSEWHEEL:
        return true;
    default:
        return message >= plat::WM_MOUSEMOVE && message <= plat::WM_MBUTTONUP;
    }
}

bool IsKeyDownMessage(const uint32_t message) { return message == plat::WM_KEYDOWN || message == plat::WM_SYSKEYDOWN; }

bool IsKeyUpMessage(const uint32_t message) { return message == plat::WM_KEYUP || message == plat::WM_SYSKEYUP; }

// Only the text is lowered, so the tail must be given in lower case: "Page.URL" matches ".url",
// but nothing would match ".URL".
bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

}  // namespace

// Before the application has its own window object, the event pump's window stands in. The result
// can be 0, which callers treat as having no main window.
uint32_t QuorAppBase::GetMainWindowId() const
{
    return mMainWindow ? mMainWindow->GetId() : mEventPump->GetMainWindow();
}

// Outside screen saver mode this is a plain pass-through. In that mode the password check sees
// each message first and may answer it alone, in which case neither the queue nor the close below
// is reached.
intptr_t QuorAppBase::WindowProc(const uint32_t window, const uint32_t message, const uintptr_t first,
                                 const intptr_t second)
{
    if (mScreenSaverMode) {
        intptr_t result = 0;
        if (CheckScreenSaverPassword(window, message, first, second, result))
            return result;
        // The flag is set before any handling, so messages that arrive meanwhile cannot send a
        // second close. The caller gets the result of its own message, not that of the close.
        if (mScreenSaverClosing && !mScreenSaverClosePosted) {
            // The message that ends the saver is handled first, then the close that follows it.
            mScreenSaverClosePosted = true;
            result = HandleWindowMessage(window, message, first, second);
            HandleWindowMessage(window, plat::WM_CLOSE, 0, 0);
            return result;
        }
    }
    return HandleWindowMessage(window, message, first, second);
}

// Works in two stages. Messages that need an immediate answer are settled in the first switch; the
// others update a little state that cannot wait, then are queued for ReplayQueuedMessages.
intptr_t QuorAppBase::HandleWindowMessage(const uint32_t window, const uint32_t message, const uintptr_t first,
                                          const intptr_t second)
{
    // Without the test for 0, a message with no window would count as the main window's while none
    // exists.
    const bool mainWindow = window != 0 && window == GetMainWindowId();
    switch (message) {
    case plat::WM_DESTROY:
        plat::DebugOutput("DESTROYED HWND: " + std::to_string(window) + "\r\n");
        return 0;
    case plat::WM_ENABLE:
        mWindowDisabled = first == 0;
        return 0;
    case plat::WM_PAINT:
        if (mDisplay)
            mDisplay->MarkWindowStale();
        // Painting can be requested during startup or after a crash, when no frame may be
        // presented; the display has been marked stale by then in any case.
        if (mStartupComplete && !mCrashed && mMainLoopRunning)
            PresentFrame(nullptr);
        return 0;
    case plat::WM_QUERYOPEN:
        return MayRestoreWindow() ? 1 : 0;
    case plat::WM_ENDSESSION:
        Shutdown();
        return 0;
    case plat::WM_SETCURSOR:
        if (!mCrashed)
            ApplyCursor();
        // A non-zero answer tells the system that the cursor is set, so it does not put its own
        // back. The same goes for WM_ERASEBKGND below, where it prevents a background fill.
        return 1;
    case plat::WM_ERASEBKGND:
        return 1;
    case plat::WM_SYSCHAR:
        // Consumed or not, no system beep follows here.
        ConsumesAltChar(int(first));
        return 0;
    case plat::WM_INSTANCE_NOTIFY:
        OnInstanceNotify(first, second);
        return 0;
    default:
        break;
    }
    if (!IsQueuedKind(message))
        return 0;

    // Changes on arrival, while the reaction to it, in OnActiveStateChanged, waits for the replay.
    // During playback the real activation is ignored so that it cannot disturb the demo.
    if (message == plat::WM_ACTIVATEAPP && mainWindow && !mPlayingDemo)
        mActive = first != 0;
    // While a popup is shown all queued kinds are dropped here, closes included; only the
    // activation state above is still followed.
    if (mPopupShown)
        return 0;

    if (IsKeyDownMessage(message) || IsKeyUpMessage(message)) {
        const bool down = IsKeyDownMessage(message);
        // These two flags follow the keys as they arrive and may run ahead of the widget manager's
        // key table, which changes only at replay.
        if (first == KEYCODE_CONTROL)
            mCtrlHeld = down;
        else if (first == KEYCODE_MENU)
            mAltHeld = down;
        // A key taken here never enters the queue, so neither the widgets nor a demo recording see
        // it. Its release is queued as usual.
        if (down && InterceptKeyDown(int(first), mCtrlHeld, mAltHeld))
            return 0;
    }
    // Playback keys act on arrival, because the replay ignores key records while a demo plays
    // without its dialog.
    if (mPlayingDemo && !mDemoDialogOpen && message == plat::WM_KEYDOWN)
        HandleDebugKey(int(first), plat::IsKeyRepeat(second));
    if (mPlayingDemo && !mDemoDialogOpen && message == plat::WM_CHAR)
        HandlePlaybackKey(int(first));

    // Keeps the queue short. Timers merge only with a timer at the very end: timer, timer leaves
    // one record, but timer, key, timer leaves all three. Colour and display changes are both
    // answered by the same full refresh, so one waiting anywhere in the queue is enough for
    // either.
    bool queue = true;
    if (!mMessageQueue.empty() && mMessageQueue.back().message == plat::WM_CLOSE) {
        queue = false;  // nothing follows a close that is still waiting
    } else if (message == plat::WM_TIMER && !mMessageQueue.empty() && mMessageQueue.back().message == plat::WM_TIMER) {
        queue = false;
    } else if (message == plat::WM_SYSCOLORCHANGE || message == plat::WM_DISPLAYCHANGE) {
        queue = std::none_of(mMessageQueue.begin(), mMessageQueue.end(), [](const plat::WindowMessage& m) {
            return m.message == plat::WM_SYSCOLORCHANGE || m.message == plat::WM_DISPLAYCHANGE;
        });
    }
    if (queue) {
        plat::WindowMessage record;
        record.window = window;
        record.message = message;
        record.wParam = first;
        record.lParam = second;
        mMessageQueue.push_back(record);
    }

    // Runs whether or not the message was queued, so a repeated close still calls OnCloseRequest
    // although only one record waits.
    switch (message) {
    case plat::WM_SIZE:
        // The state as of arrival; mMinimised follows when the record is replayed.
        mMinimisedSeenByWindowProc = first == plat::SIZE_MINIMIZED;
        return 0;
    case plat::WM_SYSKEYDOWN:
        // Alt+F4 closes the window, as the system's own handling of the key does.
        if (first == KEYCODE_F4 && mAltHeld)
            return HandleWindowMessage(window, plat::WM_CLOSE, 0, 0);
        return 0;
    case plat::WM_CLOSE:
        OnCloseRequest();
        return 0;
    default:
        return 0;
    }
}

// Handles one record and returns true while more are waiting. The record is removed before it is
// acted on, so a handler that leads back into the queue cannot meet it twice.
bool QuorAppBase::ReplayQueuedMessages()
{
    if (mMessageQueue.empty())
        return false;
    plat::WindowMessage record = mMessageQueue.front();
    mMessageQueue.pop_front();
    const uint32_t message = record.message;
    if (mRecordingDemo && !mShutdown) {
        // Positions outside the recorded fields would replay elsewhere: the widgets see what
        // the demo stores.
        if (message >= plat::WM_MOUSEMOVE && message <= plat::WM_MBUTTONUP) {
            // A position of x = -5 becomes 0. It is written back to the record, because the mouse
            // branch below reads lParam again.
            const int x = std::clamp(plat::LowWordSigned(record.lParam), 0, DemoStream::kMaxCoordinate);
            const int y = std::clamp(plat::HighWordSigned(record.lParam), 0, DemoStream::kMaxCoordinate);
            record.lParam = plat::MakeLParam(x, y);
        }
        RecordQueuedMessage(record);
    }
    const uintptr_t first = record.wParam;
    const bool mainWindow = record.window != 0 && record.window == GetMainWindowId();

    // During playback live records have no effect here unless the demo dialog is open. The close
    // at the end lies outside this test, so the window can still be closed.
    if (!mPlayingDemo || mDemoDialogOpen) {
        if (message == plat::WM_ACTIVATEAPP && mainWindow && !mCrashed && !mShutdown) {
            OnActiveStateChanged();
            if (mActive && !mWantWindowed)
                mWidgetManager->MarkAllDirty();
            // Losing the focus while an address is being opened is taken as the sign that another
            // program has come up to show it.
            if (mOpeningUrl && !mActive)
                OnUrlOpened(mOpeningUrlText);
        } else if (message == plat::WM_MOVE && mainWindow && mWantWindowed && mMainWindow) {
            // The position is remembered only for a normal window; a minimised or full-screen one
            // would overwrite it with a useless place.
            if (!mMainWindow->IsMinimized() && !mMainWindow->IsFullScreen())
                mMainWindow->GetPosition(mPreferredX, mPreferredY);
        } else if (message == plat::WM_SIZE) {
            const bool minimised = first == plat::SIZE_MINIMIZED;
            if (mainWindow && !mShutdown && minimised != mMinimised) {
                mMinimised = minimised;
                if (minimised) {
                    // Minimising can mute here and once more in OnActiveStateChanged. Restoring
                    // unmutes in both places too, so the calls stay paired as long as
                    // mMuteOnLostFocus does not change in between.
                    if (mMuteOnLostFocus)
                        Mute(true);
                } else {
                    if (mMuteOnLostFocus)
                        Unmute(true);
                    mWidgetManager->MarkAllDirty();
                }
            }
            OnActiveStateChanged();
            // Maximising is treated as a request for full screen.
            if (first == plat::SIZE_MAXIMIZED)
                SetWindowed(false);
        } else if (message == plat::WM_SYSCOLORCHANGE || message == plat::WM_DISPLAYCHANGE) {
            mWidgetManager->DisplayChangedAll();
            mWidgetManager->MarkAllDirty();
        } else if (IsKeyDownMessage(message)) {
            // Input is stamped with the last handled timer tick, not the current time, so idle
            // time is only as fine as the timer.
            mLastInputTime = mLastTimerTick;
            // A held key repeats for typing and the arrows; the toggles act once per press.
            const bool repeat = plat::IsKeyRepeat(record.lParam);
            // Alt+Enter switches between window and full screen unless a mode is forced. The key
            // table is cleared afterwards, so Alt does not stay down if its release gets lost in
            // the switch. The widgets do not see this key press in either case.
            if (message == plat::WM_SYSKEYDOWN && first == KEYCODE_RETURN) {
                if (!repeat && !mForceFullscreen && !mForceWindowed) {
                    SetWindowed(!mWantWindowed);
                    ClearKeyStates();
                }
            } else {
                // Ctrl+Alt+D turns the debug keys on or off. It asks the widget manager's table,
                // which is in step with the replay, instead of the flags set on arrival. The key
                // then goes on to the handling below.
                if (!repeat && first == 'D' && mWidgetManager->IsKeyDown(KEYCODE_CONTROL) &&
                    mWidgetManager->IsKeyDown(KEYCODE_MENU)) {
                    PlayClick();
                    mDebugKeysEnabled = !mDebugKeysEnabled;
                }
                if (!(mDebugKeysEnabled && HandleDebugKey(int(first), repeat)))
                    mWidgetManager->KeyDown(int(first));
            }
        } else if (IsKeyUpMessage(message)) {
            mLastInputTime = mLastTimerTick;
            mWidgetManager->KeyUp(int(first));
        } else if (message == plat::WM_CHAR) {
            mLastInputTime = mLastTimerTick;
            mWidgetManager->KeyChar(char(first & 0xFF));
        } else if (message == plat::WM_TIMER) {
            if (mMainLoopRunning && !mCrashed) {
                const uint32_t now = plat::TickCount();
                // A gap of more than 500 ms between ticks, as after a stall, starts a new run. The
                // address checks below wait for 5000 ms of steady ticks, so time lost in a stall
                // does not by itself decide the outcome.
                if (plat::TickDelta(now, mLastTimerTick) > 500)
                    mTimerRunStart = now;
                mLastTimerTick = now;
                if (mOpeningUrl && plat::TickDelta(now, mTimerRunStart) > 5000) {
                    // Past 8000 ms without focus the address counts as opened; past 12000 ms with
                    // focus still here it counts as failed. At 10000 ms with focus, nothing is
                    // decided yet.
                    const uint32_t elapsed = plat::TickDelta(now, mUrlRequestTime);
                    if (elapsed > 8000 && !mActive)
                        OnUrlOpened(mOpeningUrlText);
                    else if (elapsed > 12000 && mActive)
                        OnUrlOpenFailed(mOpeningUrlText);
                }
                int x = 0;
                int y = 0;
                mEventPump->GetMousePosition(x, y);
                const bool inside = mEventPump->IsMouseInWindow() && x >= 0 && y >= 0 && x < mWidth && y < mHeight;
                // Acts on changes only. Leaving may produce no mouse message, so the timer has to
                // find it out by asking for the position.
                if (inside != mMouseInWindow) {
                    if (mRecordingDemo)
                        mDemoStream.WriteCommand(mUpdateCount, inside ? DemoCode::MouseEntered : DemoCode::MouseLeft);
                    if (!inside) {
                        mWidgetManager->MapMouseToWidgetSpace(x, y);
                        mWidgetManager->MouseLeftWindow();
                    }
                    mMouseInWindow = inside;
                    ApplyCursor();
                }
            }
        } else if (message >= plat::WM_MOUSEMOVE && message <= plat::WM_MBUTTONUP && !mCrashed) {
            int x = plat::LowWordSigned(record.lParam);
            int y = plat::HighWordSigned(record.lParam);
            mWidgetManager->MapMouseToWidgetSpace(x, y);
            mLastInputTime = mLastTimerTick;
            // The move goes first, so the widget manager knows the position before it handles a
            // press or release there.
            mWidgetManager->MouseMove(x, y);
            if (!mMouseInWindow) {
                mMouseInWindow = true;
                ApplyCursor();
            }
            // The sign and size name the button: 1 left, 2 left double, -1 right, -2 right double,
            // 3 middle. A plain move leaves 0 and takes neither branch below.
            int clicks = 0;
            bool down = true;
            switch (message) {
            case plat::WM_LBUTTONDOWN:
                clicks = 1;
                break;
            case plat::WM_RBUTTONDOWN:
                clicks = -1;
                break;
            case plat::WM_MBUTTONDOWN:
                clicks = 3;
                break;
            case plat::WM_LBUTTONDBLCLK:
                clicks = 2;
                break;
            case plat::WM_RBUTTONDBLCLK:
                clicks = -2;
                break;
            case plat::WM_LBUTTONUP:
                clicks = 1;
                down = false;
                break;
            case plat::WM_RBUTTONUP:
                clicks = -1;
                down = false;
                break;
            case plat::WM_MBUTTONUP:
                clicks = 3;
                down = false;
                break;
            default:
                break;
            }
            if (clicks != 0 && down) {
                // Captured before the press is handled, so that a drag keeps sending moves and the
                // release after the pointer leaves the window.
                if (mMainWindow)
                    mMainWindow->SetMouseCapture(true);
                mWidgetManager->MouseDown(x, y, clicks);
            } else if (clicks != 0) {
                // Capture ends with the last button. The mask is read before MouseUp, so the
                // released button's bit is left out by hand. With left and right down (3),
                // releasing right gives 3 & ~2 = 1 and keeps the capture; releasing left then
                // gives 0 and ends it.
                const int bit = clicks < 0 ? 2 : clicks == 3 ? 4 : 1;
                if ((mWidgetManager->mDownButtons & ~bit) == 0 && mMainWindow)
                    mMainWindow->SetMouseCapture(false);
                mWidgetManager->MouseUp(x, y, clicks);
            }
        } else if (message == plat::WM_MOUSEWHEEL) {
            // Whole notches only, rounded toward zero.
            mWidgetManager->MouseWheel(plat::HighWordSigned(intptr_t(first)) / plat::WHEEL_DELTA);
        }
    }

    // A close for some other window is ignored while a main window exists. The hidden window's
    // close counts too, and so does any close when there is no main window.
    if (message == plat::WM_CLOSE &&
        (mainWindow || record.window == plat::HIDDEN_WINDOW_ID || GetMainWindowId() == 0)) {
        mWindowClosed = true;
        Shutdown();
    }
    return !mMessageQueue.empty();
}

// Active means focused and not minimised. Comparing with the last state makes each side run once
// per change: losing the focus and then being minimised gives one LostFocus, not two.
void QuorAppBase::OnActiveStateChanged()
{
    const bool active = mActive && !mMinimised;
    if (active == mLastActiveState)
        return;
    mLastActiveState = active;
    if (active) {
        if (mMuteOnLostFocus)
            Unmute(true);
        mWidgetManager->GotFocus();
        OnActivated();
    } else {
        if (mMuteOnLostFocus)
            Mute(true);
        mWidgetManager->LostFocus();
        OnDeactivated();
        if (mMainWindow)
            mMainWindow->SetMouseCapture(false);
        mWidgetManager->ReleaseMouseCapture();
    }
}

// Clears the widget manager's table and the arrival flags together, since clearing one alone would
// leave them disagreeing about Ctrl and Alt.
void QuorAppBase::ClearKeyStates()
{
    std::fill(std::begin(mWidgetManager->mKeyDown), std::end(mWidgetManager->mKeyDown), false);
    mCtrlHeld = false;
    mAltHeld = false;
}

// True for Enter and for R in either case; other characters give false.
bool QuorAppBase::ConsumesAltChar(const int c)
{
    const int lower = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
    return lower == '\r' || lower == 'r';
}

// A true result means only that the opening was started or that the same address is already under
// way. The outcome comes later through OnUrlOpened or OnUrlOpenFailed, driven by loss of focus or
// by the timer. A different address replaces the pending one.
bool QuorAppBase::OpenUrl(const std::string& url, const bool shutDownAfterwards)
{
    if (mOpeningUrl && mOpeningUrlText == url)
        return true;
    mShutdownAfterUrl = shutDownAfterwards;
    // Set before the start, because a failure below calls OnUrlOpenFailed, which has to find the
    // request pending in order to clear it.
    mOpeningUrl = true;
    mOpeningUrlText = url;
    mUrlRequestTime = plat::TickCount();
    // An internet shortcut file opens the address of its URL= line; anything else must be a
    // web address (never a local program or file).
    const bool started = EndsWithNoCase(url, ".url") ? plat::OpenUrlFile(url) : plat::OpenLink(url);
    if (!started) {
        OnUrlOpenFailed(url);
        return false;
    }
    return true;
}

void QuorAppBase::OnUrlOpened(const std::string&)
{
    mOpeningUrl = false;
    if (mShutdownAfterUrl)
        Shutdown();
}

// A failure keeps the application running even if a shutdown was requested for after the opening.
void QuorAppBase::OnUrlOpenFailed(const std::string&) { mOpeningUrl = false; }

// Playback must not overwrite the user's real clipboard with text from a demo.
void QuorAppBase::CopyToClipboard(const std::string& text)
{
    if (mPlayingDemo)
        return;
    plat::SetClipboardText(text);
}

std::string QuorAppBase::GetClipboardText()
{
    std::string text;
    if (!mPlayingDemo)
        text = plat::GetClipboardText();
    // Called in every mode. During playback the text is still empty here, so the real clipboard
    // cannot influence the demo.
    SyncStringWithDemo(text);
    return text;
}

}  // namespace Quor
