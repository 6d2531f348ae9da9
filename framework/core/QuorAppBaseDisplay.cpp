// The main window, windowed or full screen, the display initialised on it with the reactions to
// each result code, the screen-mode and 3D switches, and presenting with lost-display recovery.
#include <algorithm>
#include <thread>

#include "framework/audio/SoundManager.h"
#include "framework/core/AppHostAdapters.h"
#include "framework/core/QuorAppBase.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/EventPump.h"
#include "platform/SettingsStore.h"
#include "platform/VideoWindow.h"

namespace Quor {

// Keeps a remembered position at least 4 pixels inside the work area. In a 1920 by 1080 area at
// the origin, an 800 by 600 window wanted at 1500, 700 would reach past 1916 and 1076, so it moves
// to 1116, 476. The right and bottom limits are applied last, so a window larger than the area
// sticks out at the left or top.
Point QuorAppBase::WindowPositionFor(const int preferredX, const int preferredY, const int windowWidth,
                                     const int windowHeight, const Rect& workArea)
{
    if (preferredX == -1)
        return Point(64, 64);
    int x = std::max(preferredX, workArea.mX + 4);
    int y = std::max(preferredY, workArea.mY + 4);
    if (x + windowWidth >= workArea.mX + workArea.mWidth - 4)
        x = workArea.mX + workArea.mWidth - 4 - windowWidth;
    if (y + windowHeight >= workArea.mY + workArea.mHeight - 4)
        y = workArea.mY + workArea.mHeight - 4 - windowHeight;
    return Point(x, y);
}

// Centres across, but leaves only 38.2 percent of the spare height above the window. An 800 by 600
// window in a 1920 by 1080 area lands at 560, 183.
Point QuorAppBase::CentredWindowPosition(const int windowWidth, const int windowHeight, const Rect& workArea)
{
    return Point(workArea.mX + (workArea.mWidth - windowWidth) / 2,
                 workArea.mY + int((workArea.mHeight - windowHeight) * 0.382));
}

void QuorAppBase::DestroyMainWindow()
{
    if (!mMainWindow)
        return;
    // The pump is cut off from the window and its timer stopped first, so neither refers to a
    // window that is being torn down.
    mEventPump->SetMainWindow(0);
    mEventPump->KillTimer();
    // The display lets go of the window before it goes: its clean-up still talks to it.
    if (mDisplay) {
        // The widget manager only borrows the display's screen image, so it drops the pointer
        // before the clean-up. The display object itself survives and is initialised again on the
        // next window.
        mWidgetManager->mImage = nullptr;
        FreeImageNativeCaches();
        mDisplay->Cleanup();
    }
    mMainWindow.reset();
}

void QuorAppBase::SetupDisplayHooks()
{
    auto renderer = std::make_unique<D3DInterface>(mSettings.get());
    // Through the application, so that a demo records the write; the stream belongs to the main
    // thread, so another thread writes the settings alone.
    renderer->SetRuntimeErrorWriter([this](const std::string& text) {
        if (std::this_thread::get_id() == mMainThreadId || mMainThreadId == std::thread::id())
            WriteRegString("Test3D\\RuntimeError", text);
        else if (!mRegKey.empty() && !mSettingsOffDisk)
            plat::SettingsStore(mRegKey,
                                mSettingsFolder.empty() ? plat::SettingsStore::DefaultFolder() : mSettingsFolder)
                .WriteString("Test3D", "RuntimeError", text);
    });
    // The factory keeps plain pointers to the settings and host adapters, so both must outlive any
    // call the display makes to it. The folder is copied and has no such tie.
    plat::SettingsStore* const settings = mSettings.get();
    const std::string folder = mStartFolder;
    AppHostAdapters* const sync = mHosts.get();
    mDisplay = std::make_unique<DDInterface>(mHosts.get(), std::move(renderer), [settings, folder, sync] {
        return std::unique_ptr<Renderer3DTester>(new D3DTester(settings, folder, sync));
    });
    // Memory images made without a display join this one.
    SetNativeDisplay(mDisplay.get());
}

void QuorAppBase::FailDisplay(const DisplayInitResult result)
{
    std::string text = LookupString("FAILED_INIT_DIRECTDRAW") + DDInterface::ResultToString(result);
    if (mDisplay)
        text += " " + mDisplay->GetLastError();
    ShowErrorPopup(text);
    ExitWithCode(1);
}

// Builds a new window and brings the display up on it. A failed start may change the mode through
// SetWindowed, which calls this method again; the outer call then returns, since the inner one has
// already done the rest.
void QuorAppBase::CreateMainWindow()
{
    DestroyMainWindow();
    mWidgetManager->mImage = nullptr;

    // Playback runs in a window without changing mWantWindowed, so the player's own choice of mode
    // is kept.
    const bool windowed = mPlayingDemo || mWantWindowed;
    mMainWindow = plat::VideoWindow::Create(mTitle, mWidth, mHeight);
    if (!mMainWindow)
        FailDisplay(RESULT_DD_CREATE_FAIL);
    plat::WatchWindow(*mMainWindow);
    if (!mIconPixels.empty())
        mMainWindow->SetIcon(mIconPixels, mIconWidth, mIconHeight);
    if (windowed) {
        Rect work(0, 0, 0, 0);
        int wx = 0;
        int wy = 0;
        int ww = 0;
        int wh = 0;
        if (plat::GetWorkArea(wx, wy, ww, wh))
            work = Rect(wx, wy, ww, wh);
        const Point at = mPreferredX == -1 ? CentredWindowPosition(mWidth, mHeight, work)
                                           : WindowPositionFor(mPreferredX, mPreferredY, mWidth, mHeight, work);
        // Without a known work area its width stays zero, and the window is left where the
        // platform put it.
        if (work.mWidth > 0)
            mMainWindow->SetPosition(at.mX, at.mY);
        mIsWindowed = true;
    } else {
        mMainWindow->SetFullScreen(true);
        mIsWindowed = false;
    }
    mEventPump->SetMainWindow(mMainWindow->GetId());
    mEventPump->SetPictureSize(mWidth, mHeight);

    // Runs for the first window only, as the display outlives later ones. The 3D choice has to be
    // set before ReinitDisplay, which initialises with it.
    if (!mDisplay) {
        SetupDisplayHooks();
        bool is3D = false;
        if (RegistryReadBool("Is3D", is3D)) {
            // A stored choice, on or off, takes the place of the automatic 3D test. Only a stored
            // "on" counts as explicit when no automatic test was due.
            if (mAutoTest3D) {
                mAutoTest3D = false;
                mChose3DExplicitly = true;
            }
            if (is3D)
                mChose3DExplicitly = true;
            mDisplay->Set3D(is3D);
        }
    }

    const DisplayInitResult result = ReinitDisplay();
    // A fresh verdict from the tester outdates the stored choice, so the value is removed and the
    // next start does not find it.
    if (const Renderer3DTester* const tester = mDisplay->GetTester()) {
        if (tester->HasFreshVerdict())
            DeleteRegValue("Is3D");
    }

    if (result == RESULT_INVALID_COLORDEPTH && mWantWindowed) {
        if (mForceWindowed) {
            ShowErrorPopup(LookupString("PLEASE_SET_COLOR_DEPTH"));
            ExitWithCode(1);
        }
        // Set before the switch so that SetScreenMode turns down later requests for a window,
        // which this desktop's colour depth has just refused.
        mForceFullscreen = true;
        SetWindowed(false);
        return;
    }
    if (!mWantWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        // Both fallbacks used up: a window was refused before, and now full screen fails too.
        if (mForceFullscreen)
            FailDisplay(result);
        mForceWindowed = true;
        SetWindowed(true);
        // The nested call may itself have failed or changed the mode, so success is judged by the
        // state it left: a window exists, it is windowed and the display is ready.
        if (mMainWindow && mIsWindowed && mDisplay->IsReady())
            return;
        FailDisplay(result);
    }
    if (result != RESULT_OK) {
        // Any failure while 3D is on earns a second attempt without it; only a failure in software
        // mode is final.
        if (result == RESULT_3D_FAIL || mDisplay->Is3D()) {
            SwitchHardware3D(false, true);
            return;
        }
        FailDisplay(result);
    }

    // The common tail of a working display.
    const bool wasActive = mActive;
    mMinimisedSeenByWindowProc = false;
    // Focus is read from the new window, since the old one's state says nothing about it. Coming
    // back from minimised always reports an active-state change; otherwise it is reported only if
    // the value differs.
    mActive = mMainWindow->HasInputFocus();
    if (mMinimised) {
        mMinimised = false;
        if (mMuteOnLostFocus)
            Unmute(true);
        OnActiveStateChanged();
    } else if (mActive != wasActive) {
        OnActiveStateChanged();
    }
    ReapplyImageLoadFlags();
    mWidgetManager->mImage = mDisplay->GetScreenImage();
    mWidgetManager->MarkAllDirty();
    mEventPump->SetTimer(plat::FRAME_TIMER_ID, uint32_t(mFrameTime));
    // The screen saver stays away in full screen and until loading was handed over.
    if (mMainLoopRunning)
        plat::HoldScreenSaverOff(!mIsWindowed || !mLoadingHandedOver);
}

// Initialises the display on the current window and refits everything that depends on its size. On
// failure it returns before the placement, the widget manager and AfterDisplayInit are touched, so
// callers must deal with the result before drawing.
DisplayInitResult QuorAppBase::ReinitDisplay()
{
    BeforeDisplayInit();
    // Cached native copies of images are tied to the display as it was, so they go before it is
    // initialised anew.
    FreeImageNativeCaches();
    const DisplayInitResult result = mDisplay->Init(mMainWindow.get(), mIsWindowed);
    mRefreshRate = int(mDisplay->GetRefreshRate());
    if (result != RESULT_OK)
        return result;
    const int drawWidth = mDisplay->GetDrawWidth();
    const int drawHeight = mDisplay->GetDrawHeight();
    // Centres the drawn area in the game's picture: a 640 by 480 area in an 800 by 600 picture is
    // placed at 80, 60.
    mPicturePlacement = Rect((mWidth - drawWidth) / 2, (mHeight - drawHeight) / 2, drawWidth, drawHeight);
    mEventPump->SetPictureSize(mDisplay->GetDisplayWidth(), mDisplay->GetDisplayHeight());
    mWidgetManager->Resize(mDisplay->GetPictureRect(), mPicturePlacement);
    AfterDisplayInit();
    SyncScreenSettingWithDemo();
    return RESULT_OK;
}

// Changes windowed mode and 3D together. If the mode stays the same and nothing is forced, only
// the 3D switch is done and the window is kept.
void QuorAppBase::SetScreenMode(bool windowed, const bool use3D, const bool force)
{
    if (mForceFullscreen)
        windowed = false;
    if (windowed == mWantWindowed && !force) {
        SwitchHardware3D(use3D, true);
        return;
    }
    // Only the flag changes here. CreateMainWindow initialises the display right after, so doing
    // it now would be wasted on a window about to be destroyed.
    SwitchHardware3D(use3D, false);
    mWantWindowed = windowed;
    CreateMainWindow();
    if (mMainWindow)
        mMainWindow->Show(!mOpeningUrl);
    // The sound manager still refers to the destroyed window and has to be given the new one.
    if (mSoundManager && mMainWindow)
        mSoundManager->SetOwnerWindow(mMainWindow.get(), mIsWindowed);
    mTimingDisturbance = plat::TickCount();
}

void QuorAppBase::SetWindowed(const bool windowed) { SetScreenMode(windowed, IsHardware3DOn(), false); }

// Forces a rebuild of window and display although the mode is unchanged.
void QuorAppBase::ReapplyScreenMode() { SetScreenMode(mWantWindowed, IsHardware3DOn(), true); }

void QuorAppBase::SwitchHardware3D(const bool use3D, const bool reinitialise)
{
    if (!mDisplay || mDisplay->Is3D() == use3D)
        return;
    m3DSwitchedWhileRunning = true;
    mDisplay->Set3D(use3D);
    if (!reinitialise)
        return;
    const DisplayInitResult result = ReinitDisplay();
    if (result != RESULT_OK) {
        // A failed switch to 3D falls back to software by one recursive call. That call has use3D
        // false, so if it fails too it ends in FailDisplay and cannot recurse again.
        if (use3D) {
            SwitchHardware3D(false, true);
            return;
        }
        FailDisplay(result);
    }
    ReapplyImageLoadFlags();
    mWidgetManager->mImage = mDisplay->GetScreenImage();
    mWidgetManager->MarkAllDirty();
}

bool QuorAppBase::IsHardware3DOn() const { return mDisplay && mDisplay->Is3D(); }

// Without a display or a tester the answer is no. Is3DRecommended is stricter: a card that passes
// with a warning is supported but not recommended.
bool QuorAppBase::Is3DSupported() const
{
    const Renderer3DTester* const tester = mDisplay ? mDisplay->GetTester() : nullptr;
    return tester && !tester->HasFailureReason();
}

bool QuorAppBase::Is3DRecommended() const
{
    const Renderer3DTester* const tester = mDisplay ? mDisplay->GetTester() : nullptr;
    return tester && !tester->HasFailureReason() && !tester->HasWarning();
}

void QuorAppBase::SetUseVideoMemoryBuffer(const bool use)
{
    if (use == mUseVideoMemoryBuffer)
        return;
    // Remembered even when no display is ready. With a ready display the screen image is made
    // again at once, and the widget manager must be pointed at the new one.
    mUseVideoMemoryBuffer = use;
    if (!mDisplay || !mDisplay->IsReady())
        return;
    mDisplay->CreateScreenImage(use);
    mWidgetManager->mImage = mDisplay->GetScreenImage();
    mWidgetManager->MarkAllDirty();
}

// The pixels are kept because each new main window starts without the icon; CreateMainWindow sets
// it again from this copy.
void QuorAppBase::SetWindowIcon(const std::vector<uint32_t>& pixels, const int width, const int height)
{
    mIconPixels = pixels;
    mIconWidth = width;
    mIconHeight = height;
    if (mMainWindow)
        mMainWindow->SetIcon(pixels, width, height);
}

bool QuorAppBase::TooLargeForAWindow() const
{
    // Compared with what a window can use: the desktop less its panels.
    int usableWidth = 0;
    int usableHeight = 0;
    plat::GetUsableDesktopSize(usableWidth, usableHeight);
    // An unknown desktop size, reported as zero, never counts as too small. A picture exactly as
    // wide as the usable area is already too large.
    return usableWidth > 0 && (mWidth >= usableWidth || mHeight >= usableHeight);
}

// Puts the drawn picture on the screen and, if that fails, tries to bring a lost display back.
// After a failed try the widget manager has no image until a later call succeeds.
void QuorAppBase::PresentFrame(const Rect* rect)
{
    if (mDrawing || mShutdown || mIdlePaused || !mDisplay)
        return;
    if (mDisplay->Redraw(rect)) {
        if (mDisplayLost) {
            mDisplayLost = false;
            // Clearing the time of the last try lets the next loss be handled without waiting out
            // the one-second pause.
            mLastReinitTry = 0;
        }
        return;
    }
    mDisplayLost = true;
    // A lost frame is no sign against the 3D device: the exit question must not count it.
    D3DInterface::gRenderTargetFailed = false;
    if (!mMainWindow)
        return;
    const uint32_t now = plat::TickCount();
    // An active game tries again at each failed present. An inactive one does so only in a window
    // and at most about once a second, and a minimised one not at all.
    const bool tryNow = mActive || (plat::TickDelta(now, mLastReinitTry) > 1000 && mIsWindowed);
    if (!tryNow || mMainWindow->IsMinimized() || mMinimised)
        return;
    mLastReinitTry = now;
    mWidgetManager->mImage = nullptr;
    // The desktop may have shrunk since the window was made. Full screen is the way out, unless it
    // already failed and forced the window; then neither mode is left and the game shuts down.
    if (mWantWindowed && TooLargeForAWindow()) {
        if (!mForceWindowed) {
            mForceFullscreen = true;
            SetWindowed(false);
        } else {
            ShowErrorPopup(LookupString("PLEASE_SET_COLOR_DEPTH"));
            Shutdown();
        }
        return;
    }
    const DisplayInitResult result = ReinitDisplay();
    if (result == RESULT_INVALID_COLORDEPTH && mWantWindowed) {
        // An inactive game does not seize the whole screen; it waits and tries again later.
        if (mActive) {
            mForceFullscreen = true;
            SetWindowed(false);
        }
    } else if (result == RESULT_3D_FAIL) {
        SwitchHardware3D(false, true);
    } else if (result == RESULT_OK) {
        ReapplyImageLoadFlags();
        mWidgetManager->mImage = mDisplay->GetScreenImage();
        mWidgetManager->MarkAllDirty();
        // Recovery takes time that is not play time, so the moment is noted as a disturbance of
        // the frame timing.
        mTimingDisturbance = plat::TickCount();
    }
}

}  // namespace Quor
