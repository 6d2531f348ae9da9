// The framework's one application object: it owns the main window, the display, the widget
// manager, the resource manager, the sound manager and the music back end; it runs start-up,
// the fixed-step loop with its worker threads, the input queue, the screen modes and the
// recovery of a lost display. The game derives its own application object from it.
//
// Its work is split by concern: QuorAppBase.cpp (construction, start-up, single instance and
// the simple services), QuorAppBaseLoop.cpp (loop, timing, threads), QuorAppBaseInput.cpp
// (window procedure, queue, activation, links, clipboard), QuorAppBaseDisplay.cpp (main window,
// display, screen modes, presenting) and QuorAppBaseHosts.cpp (what the framework's lower
// layers reach the application through); the facilities for developers and testers live in
// QuorAppBaseDebug.cpp, QuorAppBaseOverlays.cpp and QuorAppBaseImageDump.cpp, the screen-saver
// mode in QuorAppBaseScreenSaver.cpp.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/AspectRatio.h"
#include "framework/core/DemoFile.h"
#include "framework/core/DemoStream.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/ImageRef.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetListeners.h"
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/WindowMessages.h"

namespace plat {
class ClickSound;
class Cursor;
class EventPump;
class SettingsStore;
class SingleInstance;
class VideoWindow;
}  // namespace plat

namespace Quor {

class Buffer;
class DDImage;
class Dialog;
class Font;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;
class AppHostAdapters;
class SharedImageCache;

// The number of cursor kinds (0 arrow .. 12 the custom kind).
constexpr int kCursorKindCount = 13;

class QuorAppBase : public ButtonListener, public DialogListener {
public:
    QuorAppBase();
    virtual ~QuorAppBase();
    QuorAppBase(const QuorAppBase&) = delete;
    QuorAppBase& operator=(const QuorAppBase&) = delete;

    // ---- Loop (QuorAppBaseLoop.cpp)
    virtual bool AdvanceFrame(bool maySleep);
    virtual void RunUpdate();
    virtual bool TryRunUpdate();
    // The game steps its physics here, then the widgets' smooth update.
    virtual void RunPartialUpdate(float steps);

    // ---- Main window and display (QuorAppBaseDisplay.cpp)
    virtual void CreateMainWindow();
    // The main window's icon (0xAARRGGBB pixels), set now and on every window made later.
    void SetWindowIcon(const std::vector<uint32_t>& pixels, int width, int height);
    // The logical screen does not fit the desktop's usable area: windowed mode is refused.
    bool TooLargeForAWindow() const;

    // ---- Images and cursors
    virtual void ApplyCursor();
    virtual void ReapplyImageLoadFlags();
    virtual void FreeImageNativeCaches();
    virtual void FreeImageDerivedData();

    virtual void OnLoadingDone() {}
    virtual MusicInterface* MakeMusicBackend();
    virtual void OnInitDone() {}
    virtual void OnShutdown() {}
    // After OnShutdown: false when it could not save everything it had to (it has said what).
    virtual bool SavedAtShutdown() const { return true; }
    virtual void OnMainLoopDone() {}
    // Runs on the loading thread.
    virtual void LoadingThreadBody() {}
    virtual void SaveRegistrySettings();
    virtual void LoadRegistrySettings();
    // "InProgress" = 1 until the settings are saved at a clean end; not in a playback.
    void MarkRunInProgress();
    // A playback leaves the player's settings file as it is: once Init knows one was asked for
    // (even one whose demo then fails to load), every settings write and delete, whoever makes
    // it and the shutdown's save among them, stays in memory. There is no way back.
    void KeepSettingsOffDisk();
    virtual Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual void BeforeWindowSetup() {}
    virtual void EnterPopupMode();
    virtual void LeavePopupMode();
    virtual int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
    virtual void ShowErrorPopup(const std::wstring& text);
    virtual void ShowErrorPopup(const std::string& text);
    virtual void LogScreenSaverError(const std::string& text);
    // Boxes and popups asked for by other threads (the loading thread's errors): the main thread
    // shows them here, from its loop and while it waits for the loading thread.
    void ShowPendingBoxes();
    // Deletes the widget once the loop step that queued it has returned.
    virtual void DeferDelete(Widget* widget);
    virtual void OnUrlOpenFailed(const std::string& url);
    virtual void OnUrlOpened(const std::string& url);
    // Only http:// and https:// addresses are opened.
    virtual bool OpenUrl(const std::string& url, bool shutDownAfterwards = false);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void OnCrash();
    virtual std::string GetCrashInfoText();
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) {}
    virtual void Shutdown();
    // The arguments after the program name (mCommandLine, else the process's own). They arrive
    // split already, so each is one switch: its name up to the first '=', the rest its value,
    // blanks and quotes in it kept as they are.
    virtual void ReadCommandLine();
    void HandleCommandLineArgument(const std::string& argument);
    // Tokens of name or name=value separated by blanks; double quotes keep blanks. Each token
    // goes to HandleCommandLineSwitch.
    virtual void SplitCommandLine(const std::string& text);
    virtual void HandleCommandLineSwitch(const std::string& name, const std::string& value);
    // The highest number of the demo files "<prefix><n>.dmo" in the data folder (0 for none);
    // deletes the oldest when asked and at least keep files are there. A numbered recording
    // deletes only once it begins (BeginDemoRecording).
    virtual int NextDemoNumber(const std::string& prefix, int keep, bool deleteOldest);
    // The highest number a numbered demo file carries (nine digits).
    static constexpr int64_t kMaxDemoNumber = 999999999;
    // The count a numbered-demo switch gives: 0 when empty; a value that is not a whole number
    // within the demo numbers' range ends the program with the invalid-parameter message.
    int CommandLineCount(const std::string& name, const std::string& value);
    [[noreturn]] void RefuseCommandLineSwitch(const std::string& name, const std::string& value);
    virtual void OnInstanceNotify(uintptr_t first, intptr_t second);
    virtual void OnSecondInstance();
    // Shows the window and runs the loop until the program ends.
    virtual void Start();
    virtual void Init();
    virtual void BeforeDisplayInit() {}
    virtual void AfterDisplayInit() {}
    virtual bool SkipChangeDirectory(const std::string& folder) { return false; }

    // ---- Sound front
    virtual void PlaySoundById(int id, int pan);
    virtual void PlaySoundById(int id);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    // Mutes are counted: each Mute needs its Unmute. Automatic ones (minimise, focus, the
    // demo's fast-forward) are counted apart from the user's.
    virtual void Mute(bool automatic = false);
    virtual void Unmute(bool automatic = false);

    virtual double GetLoadingProgress();
    // A new display image owned by the caller, or null.
    virtual Image* LoadImageFile(const std::string& path, bool scanAlphaNow = true);
    // maskColor colours an image made of an alpha mask alone.
    Image* LoadImageFile(const std::string& path, bool scanAlphaNow, uint32_t maskColor);
    virtual ImageRef AcquireSharedImage(const std::string& path, const std::string& variant, bool* isNew = nullptr);
    virtual void SetScreenMode(bool windowed, bool use3D, bool force = false);
    virtual void SetWindowed(bool windowed);
    virtual void ReapplyScreenMode();
    virtual void SetUseVideoMemoryBuffer(bool use);

    // ---- Dialogs (their full behaviour builds on these)
    virtual Dialog* ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual Dialog* FindDialog(int id);
    virtual void PlaceDialog(Dialog* dialog);
    virtual void PlaceDialog(int id, Dialog* dialog);
    virtual bool CloseDialog(Dialog* dialog);
    virtual bool CloseDialog(int id);
    virtual bool CloseDialog(int id, bool removeWidget, bool deleteWidget);
    virtual int CountDialogs();
    virtual void OnModalDialogOpened() {}
    virtual void OnModalDialogClosed() {}
    // Button 1000 of dialog d reaches the game as button d + 2000, button 1001 as d + 3000.
    void OnDialogButtonDown(int dialogId, int buttonId) override;
    void OnDialogButtonClick(int dialogId, int buttonId) override;

    // ---- Input hooks (QuorAppBaseInput.cpp)
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual bool ConsumesAltChar(int c);
    // The debug keys (QuorAppBaseDebug.cpp); true when the key was consumed. A repeat of a held
    // key is consumed as its press was and does nothing again.
    virtual bool HandleDebugKey(int keyCode, bool repeat = false);
    // The screen's picture as "image<n>.png" in the data folder's "_screenshots", n one above
    // the highest there.
    void TakeScreenshot();
    static int HighestScreenshotNumber(const std::string& folder);
    // Every live image into "_dump" below the data folder, listed in "imagelist.html" by the
    // memory it takes (QuorAppBaseImageDump.cpp).
    void DumpImages();
    void ShowVideoStats();
    // The text of the "Video Stats" box.
    std::string VideoStatsText();
    // The overlays (QuorAppBaseOverlays.cpp): the frame rate is measured over about a second.
    void DrawFpsOverlay();
    void DrawMousePosOverlay(int x, int y);
    void DrawDemoClockOverlay();
    // Redraws the overlays that are on; DrawOverlaysOnScreen puts them onto the screen image.
    void RefreshOverlays();
    void DrawOverlaysOnScreen();
    DDImage* GetFpsOverlayImage() const { return mFpsOverlayImage.get(); }
    // A new display image holding a copy of the image (or of a rectangle of it).
    Image* CopyImage(Image* image);
    Image* CopyImage(Image* image, const Rect& rect);
    virtual bool InterceptKeyDown(int keyCode, bool ctrlHeld, bool altHeld) { return false; }
    virtual void OnCloseRequest() {}
    virtual void On3DTestDone() {}
    virtual std::string GetCrashAttachmentPath() { return std::string(); }
    virtual bool SpareQuery(int, int) { return false; }
    // True when a frame was presented.
    virtual bool RedrawScreen();
    // rect null: the whole picture.
    virtual void PresentFrame(const Rect* rect = nullptr);
    virtual void BeforeSettingsLoad() {}
    virtual void RunMainLoop();
    virtual bool LoopStep(bool* updateRan = nullptr);
    virtual bool LoopUntilUpdate();
    virtual bool MayRestoreWindow() { return !mWindowDisabled; }

    // ---- Non-virtual operations
    bool IsScreenSaverMode() const { return mScreenSaverMode; }
    DisplayInitResult ReinitDisplay();
    void SwitchHardware3D(bool use3D, bool reinitialise);
    bool IsHardware3DOn() const;
    bool Is3DSupported() const;
    bool Is3DRecommended() const;

    void AccumulateFrameTime();
    void RestartFrameTiming();
    void ProcessDeferredDeletes();
    void StartCursorThread();
    void StartLoadingThread();
    void WaitForLoadingThread();
    void CheckIdlePause(uint32_t now);
    void PruneSharedImages();

    // The window procedure of the main and the hidden window: handles a few messages at once
    // and queues the rest for ReplayQueuedMessages.
    intptr_t WindowProc(uint32_t window, uint32_t message, uintptr_t first, intptr_t second);
    // In screen-saver mode every message passes here first: true when it took the message (its
    // result in result). Input that ends the saver sets the closing flag; the window procedure
    // then closes the window after the message. There is never a password to ask for.
    bool CheckScreenSaverPassword(uint32_t window, uint32_t message, uintptr_t first, intptr_t second,
                                  intptr_t& result);
    // Handles one queued record; true while more remain.
    bool ReplayQueuedMessages();
    void OnActiveStateChanged();
    void ClearKeyStates();
    void CopyToClipboard(const std::string& text);
    std::string GetClipboardText();

    // Cursors.
    void SetCursorKind(int kind);
    void SetCursorImage(int kind, Image* image);
    void UseCustomCursors(bool use);
    int GetCursorKind() const { return mCursorKind; }

    // Framework texts by id; an unknown id gives the id itself.
    std::string LookupString(const std::string& id) const;
    void SetString(const std::string& id, const std::string& text);
    // A resource error: the popup with the manager's error text; exit code 1 when asked.
    void ReportResourceError(bool exitAfterwards = true);
    // Ends the process after joining the worker threads.
    [[noreturn]] void ExitWithCode(int code);
    // The display connection or the main window went away: saves what a quit saves (making no
    // further call to the display), then says so on standard error and ends with exit code 1.
    [[noreturn]] void EndForLostDisplay(const std::string& what);

    // ---- Registry values and files, synchronised with the demo (QuorAppBaseSettings.cpp):
    // recording stores each outcome, playback takes it from the stream instead of the system,
    // and after the window was closed in a playback writes succeed, and reads and existence
    // tests fail, untouched.
    // A value name "Sub\\Name" is the value Name in the key's subkey Sub.
    bool WriteRegValue(const std::string& name, uint32_t type, const void* data, uint32_t size);
    bool WriteRegString(const std::string& name, const std::string& text);
    bool WriteRegInt(const std::string& name, int value);
    bool WriteRegBool(const std::string& name, bool value);
    // size: the caller's buffer in, the value's size out. A value larger than the buffer fails.
    bool ReadRegValue(const std::string& name, uint32_t& type, void* data, uint32_t& size);
    bool ReadRegInt(const std::string& name, int& value);
    bool ReadRegBool(const std::string& name, bool& value);
    // Not synchronised; failures are ignored.
    void DeleteRegValue(const std::string& name);
    bool RegistryReadBool(const std::string& name, bool& value) { return ReadRegBool(name, value); }
    bool RegistryWriteBool(const std::string& name, bool value) { return WriteRegBool(name, value); }

    bool FileExists(const std::string& path);
    // noSync reads the real file and leaves the demo alone (the crash report's attachment).
    bool LoadFileToBuffer(const std::string& path, Buffer& buffer, bool noSync = false);
    bool SaveBufferToFile(const Buffer& buffer, const std::string& path);
    // Replaces the file atomically (its folders made first); the result is the real outcome.
    bool WriteBytesToFile(const std::string& path, const void* data, size_t size);
    // The demo side of the file operations, for callers with their own disk access: playback
    // takes the outcome (and a read's bytes) from the stream without running the operation,
    // recording runs it and stores what it gave, otherwise it just runs.
    bool SyncFileWrite(const std::function<bool()>& write);
    bool SyncFileRead(const std::function<bool(std::vector<uint8_t>&)>& read, std::vector<uint8_t>& bytes);
    bool SyncFileExists(const std::function<bool()>& exists);
    bool IsPlayingDemo() const { return mPlayingDemo; }
    bool IsRecordingDemo() const { return mRecordingDemo; }

    // ---- Demo (QuorAppBaseDemo.cpp)
    // Reads the demo file into the stream; the error text says why it failed.
    bool ReadDemoFile(std::string& error);
    // Once the start knows it records: a demo file path where nothing stands, or an earlier demo,
    // in a folder that exists, else the message and exit code 1 with nothing written. Then the
    // oldest numbered demo goes, for a numbered recording.
    void BeginDemoRecording();
    // Only while recording, and only over an earlier demo or where nothing stands. False, after
    // saying why on standard error, when the demo could not be written.
    bool WriteDemoFile();
    // Whether a demo write of this process failed: a run that lost its recording ends with code 1.
    static bool DemoWriteFailed();
    void WriteDemoDelta();
    bool ReadDemoHeader();
    void PlaybackDemoCommands();
    // A playback caught up with the end of its stream before its recorded run ended (the file was
    // cut short): says so on standard error and ends with exit code 1.
    void EndPlaybackIfDemoRanOut();
    // The same once the run asked the stream for more than it holds, also during the saves at
    // shutdown.
    void EndPlaybackIfDemoRanShort();
    void SyncBufferWithDemo(Buffer& buffer);
    void SyncStringWithDemo(std::string& text);
    void SyncBoolWithDemo(bool& value);
    void SyncScreenSettingWithDemo();
    // The playback keys of a typed character.
    void HandlePlaybackKey(int c);
    void ToggleSilence();
    void ShowMarkerList();
    void ShowJumpToTime();
    const DemoStream& GetDemoStream() const { return mDemoStream; }

    // Thread-safe: asks the main thread to shut down at its next frame.
    void RequestShutdown() { mShutdownRequested = true; }
    bool IsShuttingDown() const { return mShutdown.load(); }
    // This copy holds the data folder's lock, so nothing else writes our files and what a killed
    // run left half-written may be cleared away. False in a playback, which takes no lock.
    bool IsSoleInstance() const { return mSoleInstance; }
    bool IsMinimised() const { return mMinimised; }
    bool IsActive() const { return mActive; }

    WidgetManager* GetWidgetManager() const { return mWidgetManager.get(); }
    ResourceManager* GetResourceManager() const { return mResourceManager.get(); }
    SoundManager* GetSoundManager() const { return mSoundManager.get(); }
    MusicInterface* GetMusicInterface() const { return mMusicInterface.get(); }
    SharedImageCache* GetImageCache() const { return mImageCache.get(); }
    DDInterface* GetDisplay() const { return mDisplay.get(); }
    plat::VideoWindow* GetMainWindow() const { return mMainWindow.get(); }
    uint32_t GetMainWindowId() const;
    plat::EventPump& GetEventPump() { return *mEventPump; }
    const uint8_t* GetSaturationTable() const { return mSaturationTable; }

    // The window placement of a windowed main window: the preferred point kept at least 4
    // pixels inside the work area's edges, or (64, 64) without one. Centring without a
    // preferred point happens after creation (CentredWindowPosition).
    static Point WindowPositionFor(int preferredX, int preferredY, int windowWidth, int windowHeight,
                                   const Rect& workArea);
    static Point CentredWindowPosition(int windowWidth, int windowHeight, const Rect& workArea);

    // ---- Identity and folders
    std::string mFullCompanyName;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::string mTitle = "QuorApp";
    std::string mIconName = "IDI_ICON1";
    std::string mRegKey;
    std::string mStartFolder;
    std::string mProductVersion;
    uint32_t mRandSeed = 0;
    // Where the single-instance lock and its socket live; empty for the lock in the data folder
    // and the socket in the user's runtime folder (tests change it).
    std::string mInstanceFolder;
    // Where the registry key's settings file lives; empty for the user's config folder.
    std::string mSettingsFolder;

    // ---- Screen and window
    int mWidth = 640;
    int mHeight = 480;
    int mColorDepth = 16;
    bool mWantWindowed = true;
    bool mIsWindowed = true;
    int mPreferredX = -1;
    int mPreferredY = -1;
    bool mMaximiseBox = false;
    bool mForceFullscreen = false;
    bool mForceWindowed = false;
    bool mUseVideoMemoryBuffer = false;
    bool mTabletPC = false;
    bool mDisplayDrawsCursor = true;
    bool mAllowMonitorPowerOff = true;
    Rect mPicturePlacement;
    int mRefreshRate = 100;
    AspectRatio mAspectRatio{4, 3};
    bool mKeepAspectRatio = false;
    int m3DMinVideoMemoryMB = 6;
    int m3DRecommendedVideoMemoryMB = 14;
    bool mAutoTest3D = false;
    bool mChose3DExplicitly = false;
    bool m3DSwitchedWhileRunning = false;

    // ---- Saturation: entry i holds min(i, 255).
    uint8_t mSaturationTable[512];

    // ---- Audio
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    double mSavedMusicVolume = 0.0;
    double mSavedSfxVolume = 0.0;
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    bool mMuteOnLostFocus = true;
    bool mNoSoundNeeded = false;
    bool mUseFmod = false;

    bool mAllowHighCharacters = true;

    // ---- State
    std::atomic<bool> mShutdown{false};
    bool mLeavingLoops = false;
    bool mCrashed = false;
    bool mStartupComplete = false;
    bool mMainLoopRunning = false;
    bool mRegistryRead = false;
    bool mCommandLineRead = false;
    bool mDisplayGone = false;  // the display connection or the main window is lost
    std::vector<uint32_t> mIconPixels;
    int mIconWidth = 0;
    int mIconHeight = 0;
    bool mLastRunClean = true;
    bool mHandOverToRunningInstance = true;
    bool mScreenSaverMode = false;
    // The screen saver's filter: input ends it after a few real mouse moves or at once.
    bool mScreenSaverClosing = false;
    bool mScreenSaverClosePosted = false;
    bool mScreenSaverStarted = false;
    int mScreenSaverMoves = 0;
    int mScreenSaverMouseX = 0;
    int mScreenSaverMouseY = 0;
    bool mPopupShown = false;
    // Where screen-saver mode writes its boxes; the first of a process starts the file afresh.
    std::string mScreenSaverLogPath = "ScrError.txt";
    std::thread::id mMainThreadId;
    uint64_t mMainThreadNumber = 0;         // the system's number of the main thread, for crash reports
    std::vector<std::string> mCommandLine;  // the arguments after the program name

    // ---- Loop
    int mFrameTime = 10;
    double mUpdateMultiplier = 1.0;
    int mLoopState = 0;
    double mPendingTime = 0.0;
    uint32_t mLastFrameStamp = 0;
    bool mLastFrameStampSet = false;
    uint32_t mTimingDisturbance = 0;
    int mHoldTime = 0;
    int mUpdatesThisFrame = 0;
    double mUpdateFraction = 0.0;
    bool mUpdateSinceDraw = true;
    bool mLastDrawSkipped = false;
    bool mDrawing = false;
    bool mForcePresent = false;
    std::atomic<uint32_t> mLastPresentTime{0};
    std::atomic<uint32_t> mNextPresentAllowed{0};
    uint32_t mLastPresentDuration = 0;
    uint32_t mConstructedAt = 0;
    int mUpdateCount = 0;
    int mChangedUpdateCount = 0;
    std::atomic<int> mDrawCount{0};
    int mPresentCount = 0;
    int mSleepCount = 0;
    uint32_t mDrawTime = 0;
    int mDebugPause = 0;
    bool mVSyncUpdates = false;
    bool mVSyncBroken = false;
    int mVSyncFastChecks = 0;
    uint32_t mVSyncCheckTime = 0;
    int mVSyncCheckUpdates = 0;
    bool mWaitForVSync = false;
    bool mPaceBySleeping = true;
    bool mIdlePaused = false;
    uint32_t mIdleThreshold = 0;
    uint32_t mLastIdleCheck = 0;
    uint32_t mLastInputTime = 0;
    bool mAutoStartLoadingThread = true;
    std::atomic<bool> mLoadingStarted{false};
    std::atomic<bool> mLoadingFinished{false};
    bool mLoadingHandedOver = false;
    bool mMainThreadRaised = false;
    std::atomic<bool> mShutdownRequested{false};
    std::atomic<bool> mCursorThreadRunning{false};
    std::atomic<int> mLoadingTasksTotal{0};
    std::atomic<int> mLoadingTasksDone{0};

    // ---- Demo (recording and playback fill these in)
    bool mRecordingDemo = false;
    bool mPlayingDemo = false;
    std::string mDemoFilePrefix = "quorapp";
    std::string mDemoFileName = "quorapp.dmo";
    int mDemoNumbersToKeep = 0;  // a numbered recording's count, 0 for none
    std::atomic<int> mDemoMouseX{0};
    std::atomic<int> mDemoMouseY{0};
    // Fast-forward of a playback: updates up to this count run without drawing.
    int64_t mDemoJumpTarget = 0;
    uint32_t mDemoTotalUpdates = 0;
    std::vector<DemoMarker> mDemoMarkers;
    // Command 9 was replayed: the recorded run handed loading over here.
    bool mDemoLoadingDone = false;
    // A playback dialog is open: real input goes to it, not to the playback keys.
    bool mDemoDialogOpen = false;
    bool mDemoJumpToEnd = false;
    bool mDemoPaused = false;
    bool mDemoSingleStep = false;
    bool mMutedForJump = false;

    // ---- Input queue and window state
    std::deque<plat::WindowMessage> mMessageQueue;
    bool mActive = true;
    bool mMinimised = false;
    bool mMinimisedSeenByWindowProc = false;
    bool mLastActiveState = true;
    bool mWindowDisabled = false;
    bool mMouseInWindow = false;
    bool mCtrlHeld = false;
    bool mAltHeld = false;
    bool mDebugKeysEnabled = false;
    bool mOverlaysOn = false;
    int mOverlayKind = 0;  // 0 frame rate, 1 mouse position
    int mFpsFrames = 0;    // frames since the last measurement
    int mFpsRate = 0;      // the last measured rate
    bool mFpsResetRequested = true;
    uint32_t mFpsStopwatchStart = 0;
    uint32_t mDemoClockDrawnAt = 0;
    std::string mFpsOverlayText;  // what the frame-rate (or mouse) overlay shows
    std::string mDemoClockText;
    bool mWindowClosed = false;
    // A playback found its demo cut short and is ending: nothing more is asked of the stream.
    bool mDemoCutShort = false;
    bool mOpeningUrl = false;
    bool mShutdownAfterUrl = false;
    std::string mOpeningUrlText;
    uint32_t mUrlRequestTime = 0;
    uint32_t mLastTimerTick = 0;
    uint32_t mTimerRunStart = 0;

    // ---- Cursors
    int mCursorKind = 0;
    Image* mCursorImages[kCursorKindCount] = {};
    bool mCustomCursors = false;
    bool mSystemCursorShown = true;
    int mSystemCursorKind = 0;  // the kind whose system cursor shows; -1 while it is hidden

    // ---- Display recovery
    bool mDisplayLost = false;
    uint32_t mLastReinitTry = 0;

protected:
    // Publishes the window messages the platform has for the main window into the window procedure.
    void PumpWindowMessages();
    // The window procedure after the screen-saver filter.
    intptr_t HandleWindowMessage(uint32_t window, uint32_t message, uintptr_t first, intptr_t second);
    void RunDueUpdatesOfFrame(float updatesPerFrame);
    void CursorThreadBody();
    // Shows the cursor the cursor thread moved between frames (main thread).
    void ShowMovedCursor();
    // The loop's sleeps: a cursor the cursor thread moves meanwhile is shown at once.
    void SleepInLoop(uint32_t milliseconds);
    void MakeBuiltInCursors();
    // Takes the data folder's lock; a later copy hands over, and one that cannot lock ends with
    // its message and code 1.
    void TakeInstanceLock();
    void SetupDisplayHooks();
    // The "Failed to initialize DirectDraw" popup, then exit code 1.
    [[noreturn]] void FailDisplay(DisplayInitResult result);
    void DestroyMainWindow();
    // At the end, after 3D was switched while running: keep it? (the answer goes to "Is3D").
    void AskAboutHardwareAcceleration();
    // Writes the queued record into the demo stream (recording, before shutdown).
    void RecordQueuedMessage(const plat::WindowMessage& record);
    // The stream's mouse position mirrored for the cursor thread.
    void PublishDemoMousePosition();
    void HandOverLoading();
    void RestartFpsMeasurement();
    // Makes the dump's folder afresh, trying for about 5 s; false when it could not.
    bool MakeDumpFolder(const std::string& folder);
    void DrawOverlayText(std::unique_ptr<DDImage>& image, const std::string& text);
    // The short click of the debug keys (Ctrl+Alt+D, Alt+R).
    void PlayClick();
    // Joins the loading thread, showing the boxes it asks for until it has finished.
    void JoinLoadingThread();
    bool OnMainThread() const;
    // A file write or existence check through the demo: one outcome bit under the entry's code.
    bool SyncFileOutcome(int code, const std::function<bool()>& run);
    // Hands a box to the main thread and waits for its answer.
    int ShowBoxOnMainThread(const std::string& text, const std::string& caption, unsigned flags, bool errorPopup);
    // A synchronised operation's entry in playback: true with the stream at its payload.
    bool TakeDemoEntry(int code);
    // A playback whose stream gives no more answers: its window was closed, or its demo was found
    // cut short.
    bool DemoAnswersGone() const { return mWindowClosed || mDemoCutShort; }
    [[noreturn]] void EndCutShortPlayback();
    // Runs a playback dialog until done: the player's input reaches it, no update runs.
    void RunPlaybackDialog(Widget* panel, Widget* focus, const bool& done);
    plat::SettingsStore* Settings();

    DemoStream mDemoStream;

    std::unique_ptr<AppHostAdapters> mHosts;
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::unique_ptr<ResourceManager> mResourceManager;
    std::unique_ptr<SoundManager> mSoundManager;
    std::unique_ptr<MusicInterface> mMusicInterface;
    std::unique_ptr<DDInterface> mDisplay;
    std::unique_ptr<plat::VideoWindow> mMainWindow;
    std::unique_ptr<plat::EventPump> mEventPump;
    std::unique_ptr<plat::SingleInstance> mInstance;
    bool mSoleInstance = false;
    std::unique_ptr<plat::Cursor> mSystemCursors[kCursorKindCount];
    std::map<int, Dialog*> mDialogs;
    std::vector<Dialog*> mDialogList;  // in the order they were added
    std::map<std::string, std::string> mStrings;
    std::unique_ptr<SharedImageCache> mImageCache;
    plat::Thread mLoadingThread;
    plat::Thread mCursorThread;
    plat::WakeableSleep mLoopSleep;  // woken by the cursor thread when it moved the cursor
    std::unique_ptr<plat::SettingsStore> mSettings;
    std::string mSettingsFolderInUse;
    // Read by the 3D device's error writer on other threads.
    std::atomic<bool> mSettingsOffDisk{false};
    uint32_t mLastIdleSettingsRead = 0;
    bool mScreenSaverActive = false;

    // A box another thread waits on; only the main thread shows boxes.
    struct PendingBox {
        std::string text;
        std::string caption;
        unsigned flags = 0;
        bool errorPopup = false;
        int result = 0;
        bool done = false;
    };
    std::mutex mBoxMutex;                           // guards mPendingBoxes and each box's result
    std::condition_variable mBoxesChanged;          // a box was asked for or answered, or loading ended
    std::deque<PendingBox*> mPendingBoxes;          // owned by the waiting threads
    std::unique_ptr<plat::ClickSound> mClickSound;  // made on the first click
    std::unique_ptr<Font> mOverlayFont;             // made on the first overlay
    std::unique_ptr<DDImage> mFpsOverlayImage;      // the frame rate's, or the mouse position's
    std::unique_ptr<DDImage> mDemoClockOverlayImage;

    friend class AppHostAdapters;
};

// The process-wide application object, or null before it is made and after it is gone.
QuorAppBase* GetApp();

}  // namespace Quor
