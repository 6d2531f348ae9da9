// The loop: fixed 10 ms updates, frames drawn as often as the machine allows and presented
// only when something changed, deferred deletion, and the cursor and loading threads.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/audio/MusicInterface.h"
#include "framework/audio/SoundManager.h"
#include "framework/core/QuorAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/DisplayLoss.h"
#include "platform/EventPump.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

// a is at or after b on the wrapping tick clock.
bool TickNotBefore(const uint32_t a, const uint32_t b) { return plat::TickDelta(a, b) < 0x80000000u; }

// Two overloads exist so that the conversion in the format matches the argument: %g gets a double
// and %d an int. Text beyond 63 characters is cut off rather than written past the buffer.
std::string Line(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Line(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Runs the whole program on the calling thread: it returns only after the loop has ended, both
// helper threads are joined and the settings are saved. A call after shutdown does nothing.
void QuorAppBase::Start()
{
    if (mShutdown)
        return;
    StartCursorThread();
    if (mAutoStartLoadingThread)
        StartLoadingThread();
    if (mMainWindow)
        mMainWindow->Show(true);
    // No screen saver until loading was handed over (and never in full screen).
    plat::HoldScreenSaverOff(true);

    // The time stamps all start from one clock reading, so idle and timer intervals are measured
    // from the start of the loop and not from construction.
    mMainLoopRunning = true;
    const uint32_t now = plat::TickCount();
    mTimingDisturbance = now;
    mLastInputTime = now;
    mLastTimerTick = now;

    RunMainLoop();
    ProcessDeferredDeletes();
    mMainLoopRunning = false;
    // The loading thread is waited for before the cursor thread is joined. The cursor thread
    // leaves its loop only once mShutdown is set, so the flag must be set before that join.
    WaitForLoadingThread();
    mShutdown = true;
    mCursorThread.Join();

    const uint32_t runTime = plat::TickDelta(plat::TickCount(), mConstructedAt);
    plat::DebugOutput(Line("Seconds       = %g\r\n", runTime / 1000.0));
    plat::DebugOutput(Line("Sleep Count   = %d\r\n", mSleepCount));
    plat::DebugOutput(Line("Update Count  = %d\r\n", mUpdateCount));
    plat::DebugOutput(Line("Draw Count    = %d\r\n", mDrawCount.load()));
    plat::DebugOutput(Line("Draw Time     = %d\r\n", int(mDrawTime)));
    plat::DebugOutput(Line("Screen Blt    = %d\r\n", int(mLastPresentDuration)));
    // The rate covers time spent drawing plus the last present, not the whole run: 600 draws with
    // 2900 ms of drawing and a 100 ms present give 200. The 64-bit product keeps long runs from
    // overflowing, and the test avoids a division by zero.
    if (mDrawTime + mLastPresentDuration > 0)
        plat::DebugOutput(Line("Avg FPS       = %d\r\n",
                               int(int64_t(mDrawCount.load()) * 1000 / (mDrawTime + mLastPresentDuration))));

    // The hook runs before the settings are saved, so values it changes are still stored.
    OnMainLoopDone();
    SaveRegistrySettings();
}

void QuorAppBase::RunMainLoop()
{
    while (!mShutdown) {
        // A request to leave makes LoopStep refuse to go on. It is cleared here so that it ends
        // only the current LoopUntilUpdate, while mShutdown alone ends this loop.
        mLeavingLoops = false;
        LoopUntilUpdate();
    }
}

// Returns true as soon as one step has run at least one update, and false when LoopStep refuses
// because the loops are being left.
bool QuorAppBase::LoopUntilUpdate()
{
    for (;;) {
        bool updated = false;
        if (!LoopStep(&updated))
            return false;
        if (updated)
            return true;
    }
}

void QuorAppBase::PumpWindowMessages()
{
    // The messages are collected into a local list before any is handled, so a handler that pumps
    // again works on a list of its own. Once a handler shuts the program down, the rest are
    // dropped.
    std::vector<plat::WindowMessage> records;
    mEventPump->Pump(records);
    for (const plat::WindowMessage& record : records) {
        if (mShutdown)
            break;
        WindowProc(record.window, record.message, record.wParam, record.lParam);
    }
}

// Does one small piece of work chosen by mLoopState: 0 handles input, 1 tries the first update of
// a round, 2 runs the further updates due, and 3 marks the round as over, so the next call starts
// at 0 again. Input is therefore handled between rounds of updates. Returns false only when the
// loops are being left.
bool QuorAppBase::LoopStep(bool* updateRan)
{
    if (updateRan)
        *updateRan = false;
    if (mLeavingLoops)
        return false;
    if (mLoopState == 3)
        mLoopState = 0;
    const DeferNesting nesting;

    if (mLoopState == 0) {
        ShowPendingBoxes();
        PumpWindowMessages();
        ShowMovedCursor();
        PlaybackDemoCommands();
        // The state stays at 0 while ReplayQueuedMessages returns true, so no update starts before
        // that has finished.
        mLoopState = ReplayQueuedMessages() ? 0 : 1;
        return true;
    }
    // Value 2 holds the program still. Setting state 3 sends the next step back to input handling,
    // so the pause can still be ended from there.
    if (mDebugPause == 2) {
        SleepInLoop(uint32_t(mFrameTime));
        mLoopState = 3;
        return true;
    }
    // Value 1 asks for a single step: one update and one redraw, after which the pause is back in
    // force.
    if (mDebugPause == 1) {
        mDebugPause = 2;
        TryRunUpdate();
        RunPartialUpdate(1.0f);
        RedrawScreen();
        return true;
    }
    // The counter is compared because AdvanceFrame's result does not tell whether an update ran:
    // it also returns true after a draw or a sleep.
    const int before = mUpdateCount;
    AdvanceFrame(true);
    if (updateRan)
        *updateRan = mUpdateCount != before;
    return true;
}

// Adds the real time since the last stamp to the time waiting to be turned into updates. The first
// call only sets the stamp. The backlog is held to 200 ms, so after a stall of 5 seconds at a 10
// ms step at most 20 steps are made up, not 500.
void QuorAppBase::AccumulateFrameTime()
{
    const uint32_t now = plat::TickCount();
    if (mLastFrameStampSet) {
        const uint32_t elapsed = plat::TickDelta(now, mLastFrameStamp);
        mPendingTime = std::min(mPendingTime + double(elapsed), 200.0);
        // The limit on elapsed keeps the cast to int from turning negative, which would lengthen
        // the hold instead of shortening it.
        if (mHoldTime > 0)
            mHoldTime = std::max(0, mHoldTime - int(std::min<uint32_t>(elapsed, 0x7FFFFFFF)));
    }
    mLastFrameStamp = now;
    mLastFrameStampSet = true;
}

// Drops the backlog and stamps the present moment, so time spent fast-forwarding is not made up
// afterwards as a burst of updates.
void QuorAppBase::RestartFrameTiming()
{
    mPendingTime = 0.0;
    mLastFrameStamp = plat::TickCount();
    mLastFrameStampSet = true;
}

void QuorAppBase::RunDueUpdatesOfFrame(const float updatesPerFrame)
{
    // The caller has already run one update of this frame, hence the minus one; the fraction
    // carries over. At 40 Hz and 10 ms updates a frame is worth 2.5: the first frame runs one more
    // and keeps 0.5, the second runs two more, giving 5 updates in 50 ms.
    mUpdateFraction += updatesPerFrame - 1.0;
    ProcessDeferredDeletes();
    while (mUpdateFraction >= 1.0) {
        PlaybackDemoCommands();
        mUpdatesThisFrame++;
        // A refused update leaves the fraction as it is, so the update is still owed to a later
        // frame.
        if (!TryRunUpdate())
            break;
        ProcessDeferredDeletes();
        mUpdateFraction -= 1.0;
    }
    RunPartialUpdate(updatesPerFrame);
    ProcessDeferredDeletes();
}

// Carries out states 1 and 2 of a round, or draws or sleeps when no update is due. With maySleep
// false it returns false where it would have to sleep, so the caller gets control back instead of
// waiting.
bool QuorAppBase::AdvanceFrame(const bool maySleep)
{
    const uint32_t callStart = plat::TickCount();
    if (const char* lost = plat::DisplayLossReason())
        EndForLostDisplay(lost);
    if (mShutdownRequested && !mShutdown)
        Shutdown();

    // With vsync in effect, time is added only after a present, in RedrawScreen. A skipped draw
    // presents nothing, so the next call must fall back to reading the clock here or no time would
    // build up.
    const bool vsyncInEffect = !mPlayingDemo && mVSyncUpdates && !mLastDrawSkipped && !mVSyncBroken &&
                               (!mIsWindowed || (mWaitForVSync && !mPaceBySleeping));
    double step = 0.0;
    float updatesPerFrame = 1.0f;
    if (mVSyncUpdates && mRefreshRate > 0) {
        // With vsync updates a step is one refresh, not one update: at 60 Hz and normal speed
        // about 16.7 ms, worth about 1.67 updates of 10 ms.
        step = 1000.0 / mRefreshRate / mUpdateMultiplier;
        updatesPerFrame = float(1000.0 / (double(mRefreshRate) * mFrameTime));
    } else {
        step = double(mFrameTime) / mUpdateMultiplier;
    }

    // A playback fast-forwarding to a target update: no drawing but once a second.
    if (mPlayingDemo && (mUpdateCount < mDemoJumpTarget || mDemoJumpToEnd)) {
        if (!mMutedForJump && !mDemoSingleStep) {
            Mute(true);
            mMutedForJump = true;
        }
        static uint32_t drawStamp = plat::TickCount();
        while (mUpdateCount < mDemoJumpTarget || mDemoJumpToEnd) {
            // Restarted on every pass, so the updates are run back to back and leave no backlog
            // when the target is reached.
            RestartFrameTiming();
            if (!TryRunUpdate()) {
                // At the end of the recording (or waiting for loading): a frame once a second.
                if (plat::TickDelta(plat::TickCount(), drawStamp) >= 1000) {
                    drawStamp = plat::TickCount();
                    RedrawScreen();
                } else if (maySleep) {
                    SleepInLoop(uint32_t(mFrameTime));
                }
                return true;
            }
            RunDueUpdatesOfFrame(updatesPerFrame);
            if (plat::TickDelta(plat::TickCount(), drawStamp) >= 1000 || mDemoSingleStep) {
                mDemoSingleStep = false;
                drawStamp = plat::TickCount();
                RedrawScreen();
                return true;
            }
        }
        // Sounds begun during the jump are stopped before the volume returns, or they would all be
        // heard at once at the target.
        if (mMutedForJump) {
            if (mSoundManager)
                mSoundManager->StopAllSounds();
            mMutedForJump = false;
            Unmute(true);
        }
    }

    if (mDemoPaused || mUpdateMultiplier <= 0.0) {
        ProcessDeferredDeletes();
        return true;
    }

    const uint32_t now = plat::TickCount();
    if (!vsyncInEffect)
        AccumulateFrameTime();

    uint32_t slept = 0;
    bool goToSleepStep = true;
    if (mLoopState == 1) {
        // After loading was handed over a frame runs at most ceil(10 x multiplier) updates;
        // while loading runs there is no cap.
        const int cap = int(std::ceil(mUpdateMultiplier * 10.0));
        if (++mUpdatesThisFrame <= cap || !mLoadingHandedOver) {
            double threshold = step;
            // The first update after a draw starts at once, since the present has already paced
            // the loop. Another before the next draw needs three quarters of a step: 12 ms at 60
            // Hz.
            if (vsyncInEffect)
                threshold = mUpdateSinceDraw ? double(int(0.75 * step)) : 0.0;
            if (mPendingTime >= threshold) {
                if (!mPlayingDemo && mUpdateMultiplier == 1.0) {
                    mVSyncCheckUpdates++;
                    // Checks whether presents really wait for the display. With 10 ms updates a
                    // check falls due after 100 passes here; if they took 800 ms or less three
                    // checks running, vsync is taken as not working and the clock paces the loop
                    // instead.
                    if (mVSyncCheckUpdates >= (mFrameTime + 999) / mFrameTime) {
                        if (plat::TickDelta(now, mVSyncCheckTime) <= 800) {
                            if (++mVSyncFastChecks >= 3)
                                mVSyncBroken = true;
                        } else {
                            mVSyncFastChecks = 0;
                        }
                        mVSyncCheckTime = now;
                        mVSyncCheckUpdates = 0;
                    }
                }
                if (TryRunUpdate()) {
                    mLoopState = 2;
                    mUpdateSinceDraw = true;
                    goToSleepStep = false;
                }
            }
        }
    } else if (mLoopState == 2) {
        // Set before the updates run, so the next step returns to input handling. A further step
        // of backlog is then taken up in a new round, before any drawing.
        mLoopState = 3;
        RunDueUpdatesOfFrame(updatesPerFrame);
        // One step is paid for, however many updates it held. Under vsync a round may start with
        // less than a full step pending, so the result is held at zero: 14 ms less a step of 16.7
        // ms would otherwise leave a debt.
        mPendingTime -= step;
        if (vsyncInEffect)
            mPendingTime = std::max(0.0, mPendingTime - 0.2);
        // While a hold is running the backlog is thrown away after each round, so updates are not
        // caught up in a burst.
        if (mHoldTime > 0)
            mPendingTime = 0.0;
        goToSleepStep = false;
    }

    if (goToSleepStep) {
        mLoopState = 3;
        // The cap counts updates between two visits here, so a machine too slow to keep up still
        // gets to draw after at most that many rounds.
        mUpdatesThisFrame = 0;
        if (mUpdateSinceDraw) {
            RedrawScreen();
        } else {
            // The fraction is cut off, so with less than 1 ms to go the loop comes round again
            // rather than oversleep.
            const int wait = int(step - mPendingTime);
            if (wait >= 1) {
                if (!maySleep)
                    return false;
                mSleepCount++;
                SleepInLoop(uint32_t(wait));
                slept = uint32_t(wait);
            }
        }
    }

    // While the loading thread works, the main thread leaves it most of the processor.
    if (mMainThreadRaised) {
        // Sleeps about twice as long as it worked, counting the sleep already taken: 30 ms of work
        // adds 60 ms, while 10 ms of work after a 20 ms sleep adds none. A single pause is held to
        // 250 ms.
        const int spent = int(plat::TickDelta(plat::TickCount(), callStart));
        const int extra = std::min(2 * (spent - int(slept)) - int(slept), 250);
        if (extra >= 0) {
            if (!maySleep)
                return false;
            SleepInLoop(uint32_t(extra));
        }
    }

    ProcessDeferredDeletes();
    return true;
}

// Every update goes through here, so this is the one place where an idle pause, a replay without
// its next entry or the handover of loading can act on it. Returns false when no update ran;
// callers must then stop their round.
bool QuorAppBase::TryRunUpdate()
{
    if (mIdlePaused)
        return false;
    // The acquire pairs with the release store at the end of the loading thread: once the flag is
    // seen, all that thread wrote is visible here.
    const bool loadingFinished = mLoadingFinished.load(std::memory_order_acquire);
    if (mPlayingDemo) {
        // A replay runs no update ahead of its recording: loading is handed over where the
        // recording handed it over, and an entry due at this count is executed first.
        PlaybackDemoCommands();
        if (loadingFinished && !mLoadingHandedOver && mDemoLoadingDone)
            HandOverLoading();
        if (!mWindowClosed &&
            (mLoadingHandedOver != mDemoLoadingDone || mUpdateCount == mDemoStream.GetLastEntryCount())) {
            EndPlaybackIfDemoRanOut();
            return false;
        }
    } else if (loadingFinished && !mLoadingHandedOver) {
        HandOverLoading();
        // Written before RunUpdate raises the count, so a replay hands over ahead of the same
        // update.
        if (mRecordingDemo)
            mDemoStream.WriteCommand(mUpdateCount, DemoCode::LoadingDone);
    }
    RunUpdate();
    return true;
}

void QuorAppBase::HandOverLoading()
{
    plat::SetCurrentThreadPriority(plat::ThreadPriority::Normal);
    // Set before OnLoadingDone, so code called from it already sees the loading as complete and
    // GetLoadingProgress returns 1.
    mLoadingHandedOver = true;
    mMainThreadRaised = false;
    OnLoadingDone();
    if (mIsWindowed)
        plat::HoldScreenSaverOff(false);
}

void QuorAppBase::RunUpdate()
{
    // Counted even while minimised, because demo entries are matched by this count; skipping it
    // would put a recording and its replay out of step.
    mUpdateCount++;
    if (!mMinimised && mWidgetManager->RunFrameUpdate())
        mChangedUpdateCount++;
    if (mMusicInterface)
        mMusicInterface->Update();
    PruneSharedImages();
}

void QuorAppBase::RunPartialUpdate(const float steps)
{
    if (mVSyncUpdates && !mMinimised)
        mWidgetManager->RunFrameUpdateSmooth(steps);
}

// Draws what changed and presents it if a present is both wanted and allowed by now. Returns true
// only when a frame was presented.
bool QuorAppBase::RedrawScreen()
{
    const uint32_t start = plat::TickCount();
    if (mDisplayLost) {
        PresentFrame(nullptr);
        return false;
    }
    RefreshOverlays();
    if (plat::TickDelta(start, mLastIdleCheck) >= 1000) {
        mLastIdleCheck = start;
        CheckIdlePause(start);
    }
    if (mIdlePaused) {
        mUpdateSinceDraw = false;
        mLastDrawSkipped = true;
        return false;
    }

    bool drew = false;
    if (mWidgetManager->mImage) {
        mDrawing = true;
        drew = mWidgetManager->DrawDirtyWidgets();
        mDrawing = false;
    }
    const uint32_t now = plat::TickCount();
    // An unchanged screen is still presented once a second.
    const bool wanted = drew || plat::TickDelta(now, mLastPresentTime.load()) >= 1000 || mForcePresent;
    if (!wanted || !TickNotBefore(now, mNextPresentAllowed.load())) {
        mUpdateSinceDraw = false;
        mLastDrawSkipped = true;
        return false;
    }

    mDrawCount++;
    mLastDrawSkipped = false;
    mDrawTime += plat::TickDelta(now, start);
    DrawOverlaysOnScreen();
    if (mIsWindowed && mWaitForVSync && mPaceBySleeping && mDisplay) {
        const uint32_t period = uint32_t(std::max(0, mDisplay->GetRefreshPeriod()));
        const uint32_t since = plat::TickDelta(plat::TickCount(), mLastPresentTime.load());
        // Sleeps out the rest of the refresh period: 10 ms after the last present with a period of
        // 16 ms, it waits 6 ms more.
        if (since < period)
            plat::SleepMs(period - since);
    }
    const uint32_t presentStart = plat::TickCount();
    // Stamped before the present, since the cursor thread reads it to decide whether frames are
    // still coming.
    mLastPresentTime = presentStart;
    PresentFrame(nullptr);
    mPresentCount++;
    AccumulateFrameTime();
    const uint32_t end = plat::TickCount();
    mLastPresentDuration = plat::TickDelta(end, presentStart);

    if (mLoadingStarted.load(std::memory_order_acquire) && !mLoadingFinished.load(std::memory_order_acquire)) {
        const uint32_t whole = plat::TickDelta(end, start);
        // While loading runs, presents are allowed at least 50 ms after the previous allowed time:
        // 1000 with a frame of 20 ms gives 1055. If that moment has passed already, the end of
        // this frame is used, so lateness does not pile up.
        const uint32_t next = mNextPresentAllowed.load() + std::max<uint32_t>(whole, 15) + 35;
        mNextPresentAllowed = TickNotBefore(next, end) ? next : end;
    } else {
        mNextPresentAllowed = end;
    }
    mUpdateSinceDraw = false;
    mForcePresent = false;
    return true;
}

void QuorAppBase::CheckIdlePause(uint32_t)
{
    // The system offers no screen-saver timeout to read here: the stand-in reports the screen
    // saver as inactive, and an inactive screen saver never pauses the program.
    mScreenSaverActive = false;
    if (mIdlePaused) {
        mIdlePaused = false;
        // Nothing was drawn during the pause, so the whole screen is marked for drawing again.
        mWidgetManager->MarkAllDirty();
    }
}

// The qualified name is needed: DeferDelete alone would find this method and call itself without
// end.
void QuorAppBase::DeferDelete(Widget* widget) { Quor::DeferDelete(widget); }

void QuorAppBase::ProcessDeferredDeletes() { DeleteDeferredWidgets(); }

double QuorAppBase::GetLoadingProgress()
{
    if (mLoadingHandedOver)
        return 1.0;
    if (!mLoadingStarted.load(std::memory_order_acquire))
        return 0.0;
    // A total of zero counts as no progress, which also avoids the division. Three tasks of four
    // give 0.75, and more tasks done than announced still give 1.
    const int total = mLoadingTasksTotal.load();
    if (total <= 0)
        return 0.0;
    return std::min(1.0, double(mLoadingTasksDone.load()) / total);
}

void QuorAppBase::StartLoadingThread()
{
    if (mLoadingStarted.load())
        return;
    // The calling thread is raised to stay responsive; AdvanceFrame makes up for it with extra
    // sleep until HandOverLoading resets both.
    mMainThreadRaised = true;
    plat::SetCurrentThreadPriority(plat::ThreadPriority::AboveNormal);
    mLoadingStarted.store(true, std::memory_order_release);
    mLoadingThread.Start([this] {
        LoadingThreadBody();
        const uint32_t took = plat::TickDelta(plat::TickCount(), mConstructedAt);
        plat::DebugOutput(Line("Resource Loading Time: %d\r\n", int(took)));
        // Under the box lock, so a main thread waiting for boxes or the end sees it.
        const std::lock_guard<std::mutex> lock(mBoxMutex);
        mLoadingFinished.store(true, std::memory_order_release);
        mBoxesChanged.notify_all();
    });
}

void QuorAppBase::WaitForLoadingThread() { JoinLoadingThread(); }

void QuorAppBase::JoinLoadingThread()
{
    if (OnMainThread()) {
        // The loading thread may be waiting for a box: it is shown before the wait goes on.
        for (;;) {
            ShowPendingBoxes();
            // The boxes are shown without the lock held. One added just before the lock is taken
            // is still found by the wait condition, so it cannot be missed.
            std::unique_lock<std::mutex> lock(mBoxMutex);
            if (!mLoadingStarted.load(std::memory_order_acquire) || mLoadingFinished.load(std::memory_order_acquire))
                break;
            mBoxesChanged.wait(
                lock, [this] { return !mPendingBoxes.empty() || mLoadingFinished.load(std::memory_order_acquire); });
        }
    }
    mLoadingThread.Join();
}

void QuorAppBase::StartCursorThread()
{
    // The exchange lets only one caller start the thread, even if two arrive together.
    if (mCursorThreadRunning.exchange(true))
        return;
    plat::SetCurrentThreadPriority(plat::ThreadPriority::AboveNormal);
    mCursorThread.Start([this] { CursorThreadBody(); });
}

void QuorAppBase::ShowMovedCursor()
{
    if (mDisplay && !mDisplayLost)
        mDisplay->PresentPendingCursor();
}

// Sleeps the full time asked for even if woken early to show the cursor: woken after 5 of 20 ms,
// it shows the cursor and sleeps 15 more.
void QuorAppBase::SleepInLoop(const uint32_t milliseconds)
{
    const uint32_t start = plat::TickCount();
    uint32_t left = milliseconds;
    while (mLoopSleep.Sleep(left)) {
        ShowMovedCursor();
        const uint32_t spent = plat::TickDelta(plat::TickCount(), start);
        if (spent >= milliseconds)
            return;
        left = milliseconds - spent;
    }
}

// Polls the mouse about every 10 ms, so the cursor can follow it even while the main thread sleeps
// or is busy.
void QuorAppBase::CursorThreadBody()
{
    plat::SetCurrentThreadPriority(plat::ThreadPriority::AboveNormal);
    int lastX = -1;
    int lastY = -1;
    while (!mShutdown.load()) {
        int x = 0;
        int y = 0;
        if (mPlayingDemo) {
            x = mDemoMouseX.load();
            y = mDemoMouseY.load();
        } else {
            mEventPump->GetMousePosition(x, y);
        }
        DDInterface* const display = mDisplay.get();
        const bool drawn = display && mDrawCount.load() > 0;
        // Once frames are drawn, the cursor is compared with where the display last drew it.
        if (drawn)
            display->GetDrawnCursorPos(lastX, lastY);
        if (display && (x != lastX || y != lastY)) {
            const uint32_t since = plat::TickDelta(plat::TickCount(), mLastPresentTime.load());
            // Between frames the cursor moves at once; while frames come, the next present
            // draws it at the new place.
            if (drawn && since > uint32_t(display->GetRefreshPeriod() + 5)) {
                {
                    // The inner block releases the display lock before the wake, so the main
                    // thread does not wake up to a lock still held here.
                    LockScope lock(display->GetDisplayLock());
                    display->SetCursorPos(x, y);
                }
                // Only the main thread may draw the window: it shows the moved cursor now.
                mLoopSleep.Wake();
            } else {
                display->StoreCursorPos(x, y);
            }
            lastX = x;
            lastY = y;
        }
        // This also bounds how long Start waits in its join after shutdown.
        plat::SleepMs(10);
    }
    mCursorThreadRunning = false;
}

}  // namespace Quor
