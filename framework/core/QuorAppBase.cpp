#include "framework/core/QuorAppBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"
#include "framework/audio/MusicInterface.h"
#include "framework/audio/SoundManager.h"
#include "framework/core/AppHostAdapters.h"
#include "framework/core/Buffer.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/PathUtils.h"
#include "framework/core/PakInterface.h"
#include "framework/core/RuntimeRandom.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/J2kReader.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SharedImageCache.h"
#include "framework/graphics/SysFont.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ClickSound.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/DisplayLoss.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/StandardDescriptors.h"
#include "platform/SystemCursor.h"
#include "platform/TextCodec.h"
#include "platform/Thread.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

std::atomic<QuorAppBase*> gApp{nullptr};

// The framework's texts and their English defaults. The first eight are for the game; the
// framework looks up the others. The ids naming DirectX are kept for the string tables that
// carry them.
const std::pair<const char*, const char*> kDefaultStrings[] = {
    {"DIALOG_BUTTON_OK", "OK"},
    {"DIALOG_BUTTON_CANCEL", "CANCEL"},
    {"UPDATE_CHECK_TITLE", "Update Check"},
    {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", "Up to Date"},
    {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", "New Version"},
    {"NEW_VERSION_BODY",
     "There is an update available for this product.  Would you like to visit the web site to "
     "download it?"},
    {"DIALOG_BUTTON_YES", "YES"},
    {"DIALOG_BUTTON_NO", "NO"},
    {"YOU_NEED_DIRECTX", "Video system unavailable"},
    {"APP_REQUIRES_DIRECTX", "The video system could not be started.  This program needs a working display to run."},
    {"FAILED_INIT_DIRECTDRAW", "The video system could not be started: "},
    {"FATAL_ERROR", "FATAL ERROR"},
    {"PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."},
    {"INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: "},
    {"HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation"},
    {"HARDWARE_ACCEL_SWITCHED_ON",
     "Hardware Acceleration was switched on during this session.\r\nIf this resulted in slower performance, it "
     "should be switched off.\r\nWould you like to keep Hardware Acceleration switched on?"},
    {"HARDWARE_ACCEL_NOT_WORKING",
     "Hardware Acceleration may not have been working correctly during this session.\r\nIf you noticed graphics "
     "problems, you may want to turn off Hardware Acceleration.\r\nWould you like to keep Hardware Acceleration "
     "switched on?"},
};

}  // namespace

QuorAppBase* GetApp() { return gApp.load(); }

QuorAppBase::QuorAppBase()
{
    gApp = this;
    for (int i = 0; i < 512; i++)
        mSaturationTable[i] = uint8_t(std::min(i, 255));
    ImageLib::LoadJ2KCodec();

    mStartFolder = plat::ProgramFolder();
    mProductVersion = GetProductVersion(mStartFolder);

    const uint32_t now = plat::TickCount();
    mConstructedAt = now;
    mLastPresentTime = now;
    mNextPresentAllowed = now;
    mVSyncCheckTime = now;
    mLastTimerTick = now;
    mTimerRunStart = now;

    for (const auto& entry : kDefaultStrings)
        mStrings[entry.first] = entry.second;
    mDemoFileName = mDemoFilePrefix + ".dmo";

    mEventPump = std::make_unique<plat::EventPump>();
    mHosts = std::make_unique<AppHostAdapters>(*this);
    mHosts->Install();
    // A name beginning with '!' is a blank image for the game to fill; others are image files.
    mImageCache = std::make_unique<SharedImageCache>(
        [this](const std::string& path, const std::string&, uint32_t maskColor) -> Image* {
            if (!path.empty() && path[0] == '!')
                return new DDImage(mDisplay.get());
            return LoadImageFile(path, false, maskColor);
        });
    mWidgetManager = std::make_unique<WidgetManager>(mHosts.get());
    mResourceManager = std::make_unique<ResourceManager>(nullptr, mImageCache.get(),
                                                         [this](const std::string& text) { ShowErrorPopup(text); });
}

QuorAppBase::~QuorAppBase()
{
    Shutdown();
    AskAboutHardwareAcceleration();
    // The loading thread may still use the managers and images deleted below: it is stopped
    // and joined before anything goes.
    mShutdownRequested = true;
    mShutdown = true;
    mCursorThread.Join();
    JoinLoadingThread();

    for (auto& dialog : mDialogs) {
        mWidgetManager->RemoveWidget(dialog.second);
        delete dialog.second;
    }
    mDialogs.clear();
    ProcessDeferredDeletes();
    mWidgetManager->RemoveAllWidgets();
    mWidgetManager->mImage = nullptr;
    mResourceManager.reset();
    mImageCache.reset();
    mWidgetManager.reset();
    mFpsOverlayImage.reset();
    mDemoClockOverlayImage.reset();
    mOverlayFont.reset();
    if (mDisplay)
        mDisplay->SetCursorImage(nullptr);
    if (GetNativeDisplay() == mDisplay.get())
        SetNativeDisplay(nullptr);
    mDisplay.reset();
    mMusicInterface.reset();
    mSoundManager.reset();
    for (auto& cursor : mSystemCursors)
        cursor.reset();
    DestroyMainWindow();
    mHosts->Uninstall();
    QuorAppBase* self = this;
    gApp.compare_exchange_strong(self, nullptr);
    WriteDemoFile();
    mInstance.reset();
}

std::string QuorAppBase::GetProductVersion(const std::string& path)
{
    // The version is compiled in; only the program's own folder or file carries it.
    if (!path.empty() && path.rfind(plat::ProgramFolder(), 0) == 0)
        return BRAMBLEWAY_VERSION;
    return std::string();
}

// ---- Start-up

void QuorAppBase::Init()
{
    mMainThreadId = std::this_thread::get_id();
    mMainThreadNumber = plat::CurrentThreadNumber();
    if (mShutdown)
        return;
    // A message to a terminal or pipe that has gone must not end the game before it saves.
    plat::IgnoreBrokenPipes();

    // Without a video system there is no window to run in.
    if (!plat::StartVideo() || !plat::StartEvents()) {
        plat::ShowMessageBox(LookupString("APP_REQUIRES_DIRECTX"), LookupString("YOU_NEED_DIRECTX"),
                             plat::MB_OK | plat::MB_ICONERROR);
        ExitWithCode(1);
    }

    plat::WatchDisplay();

    BeforeSettingsLoad();
    LoadRegistrySettings();

    SetAppDataPath(StripTrailingSlash(plat::DataHome()) + "/" + mCompanyName + "/" + mProductName + "/");
    if (!mDemoFileName.empty() && mDemoFileName[0] != '/')
        mDemoFileName = GetAppDataPath() + mDemoFileName;

    if (!mCommandLineRead)
        ReadCommandLine();
    if (mScreenSaverMode)
        mHandOverToRunningInstance = false;
    if (mPlayingDemo) {
        // Before anything can write: a playback, also one that ends here, changes no setting.
        KeepSettingsOffDisk();
        std::string error;
        if (!ReadDemoFile(error)) {
            mPlayingDemo = false;
            ShowErrorPopup(error);
            ExitWithCode(1);
        }
    }
    // Before anything is written: another copy may be using the same settings and saves.
    TakeInstanceLock();
    BeginDemoRecording();
    MarkRunInProgress();

    if (!SkipChangeDirectory(mStartFolder) && !mStartFolder.empty()) {
        if (!plat::SetWorkingFolder(mStartFolder))
            plat::DebugOutput("Could not change to the program folder\r\n");
    }
    // A missing archive leaves the loose data files; one that is there but unusable would only
    // show up later as a missing resource, so it is named here.
    PakInterface* const pak = GetSharedPakInterface();
    if (pak != nullptr && pak->AddArchiveWithStatus("main.pak") == PakArchiveStatus::Damaged) {
        ShowErrorPopup("The data archive main.pak is damaged or unreadable. Please reinstall the game.");
        ExitWithCode(1);
    }

    if (mSoleInstance && !mRegKey.empty())
        Settings()->RemoveStaleTemporaries();

    // A playback keeps the seed of its recording (ReadDemoFile set it).
    if (!mPlayingDemo)
        mRandSeed = plat::TickCount();
    SeedRandom(mRandSeed);
    // A recorded or replayed run deals from the demo's seed, so the replay sees the same boards.
    SeedRuntimeRand(mRecordingDemo || mPlayingDemo ? mRandSeed : plat::TickCount());

    MakeBuiltInCursors();
    BeforeWindowSetup();
    mWidgetManager->Resize(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));

    if (mWantWindowed && TooLargeForAWindow()) {
        mWantWindowed = false;
        mForceFullscreen = true;
    }

    CreateMainWindow();
    if (mPlayingDemo && mDemoStream.ReadHeader(0) && !mDemoStream.IsMouseEntry() &&
        mDemoStream.GetCode() == DemoCode::ScreenSetting) {
        mDemoStream.TakeEntry();
        mDemoStream.ExecuteEntry(*mHosts);
    }

    if (!mSoundManager) {
        plat::VideoWindow* const window = mNoSoundNeeded ? nullptr : mMainWindow.get();
        mSoundManager = std::make_unique<DSoundManager>(window, mUseFmod);
    }
    mResourceManager->SetSoundManager(mSoundManager.get());
    SetSfxVolume(mSfxVolume);
    mMusicInterface.reset(MakeMusicBackend());
    SetMusicVolume(mMusicVolume);

    if (mScreenSaverMode)
        SetCursorKind(11);
    OnInitDone();
    mStartupComplete = true;
}

void QuorAppBase::TakeInstanceLock()
{
    // A playback writes nothing of the player's (the demo stands in for every file), so it
    // neither needs the lock nor leaves a lock file behind.
    if (mPlayingDemo)
        return;
    // The lock guards the data folder, where the saves live: every copy that would write them
    // meets it, whatever runtime folder its session has. The notify socket stays in the runtime
    // folder; the lock file tells a later copy where it is.
    const std::string lockFolder = mInstanceFolder.empty() ? GetAppDataPath() : mInstanceFolder;
    mInstance = std::make_unique<plat::SingleInstance>(mProductName, lockFolder, mInstanceFolder);
    const plat::SingleInstance::Result result = mInstance->Acquire();
    // A start that ends here recorded nothing: it writes no demo and deletes none.
    if (result != plat::SingleInstance::Result::First)
        mRecordingDemo = false;
    switch (result) {
    case plat::SingleInstance::Result::First:
        break;
    case plat::SingleInstance::Result::AlreadyRunning:
        OnSecondInstance();
        break;
    case plat::SingleInstance::Result::Failed:
        // Running without the lock could let a second copy write over this one's progress.
        mRegistryRead = false;  // the settings file is left as it is, too
        // A message box does not wrap: the lines are broken here.
        ShowErrorPopup(mProductName + " could not lock its data folder\n" + plat::SystemTextForMessage(lockFolder) +
                       "\n(" + mInstance->FailureReason() + ").\n\nWithout that lock another copy of the game " +
                       "could overwrite your progress,\nso the game does not start.\nCheck that the folder is " +
                       "yours and that you may write to it.");
        ExitWithCode(1);
        return;
    }
    mSoleInstance = true;
    if (mInstance->SocketPath().empty()) {
        // The game runs, but a later start will find no way to reach it: say why once, here.
        std::fprintf(stderr, "%s: a later start cannot bring this copy to the front: %s\n", mProductName.c_str(),
                     mInstance->SocketProblem().c_str());
    }
    plat::SingleInstance* const instance = mInstance.get();
    mEventPump->SetInstanceNotification([instance] { return instance->TakeNotification(); });
}

void QuorAppBase::OnSecondInstance()
{
    // The running copy owns the saves and the settings: this one writes neither.
    mRegistryRead = false;
    // A screen saver started over the running game ends quietly rather than raise it.
    if (!mHandOverToRunningInstance || mInstance->NotifyRunningInstance())
        ExitWithCode(0);
    ShowErrorPopup(mProductName + " is already running with the saves in\n" +
                   plat::SystemTextForMessage(GetAppDataPath()) + "\nbut it could not be brought to the front\n(" +
                   mInstance->FailureReason() + ").\n\nSwitch to its window, or quit it before " +
                   "starting the game again.");
    ExitWithCode(1);
}

void QuorAppBase::OnInstanceNotify(const uintptr_t first, intptr_t)
{
    if (first != 0 || !mMainWindow)
        return;
    plat::DebugOutput("Another start of the program brings the window forward\n");
    mMainWindow->Show(true);
}

// ---- Texts, boxes and popups

std::string QuorAppBase::LookupString(const std::string& id) const
{
    const auto found = mStrings.find(id);
    return found == mStrings.end() ? id : found->second;
}

void QuorAppBase::SetString(const std::string& id, const std::string& text) { mStrings[id] = text; }

void QuorAppBase::ReportResourceError(const bool exitAfterwards)
{
    ShowErrorPopup(mResourceManager->GetFailureText());
    if (exitAfterwards)
        ExitWithCode(1);
}

void QuorAppBase::ExitWithCode(int code)
{
    if (OnMainThread()) {
        // Ends as a normal quit would: the game's data and the settings are saved, the worker
        // threads joined and a recorded demo written, so that a fatal error loses none of it.
        Shutdown();
        mShutdownRequested = true;
        mShutdown = true;
        mLeavingLoops = true;
        mCursorThread.Join();
        JoinLoadingThread();
        // A recording lost at the end fails the run, as a lost save does.
        if (!WriteDemoFile() && code == 0)
            code = 1;
    } else {
        mShutdownRequested = true;
        mShutdown = true;
        mLeavingLoops = true;
    }
    plat::ExitProcess(code);
}

void QuorAppBase::Shutdown()
{
    if (mMainThreadId != std::thread::id() && std::this_thread::get_id() != mMainThreadId) {
        // Only the main thread shuts down; it does at its next frame.
        mShutdownRequested = true;
        return;
    }
    if (mShutdown.exchange(true))
        return;
    mLeavingLoops = true;
    mShutdownRequested = true;
    OnShutdown();
    if (mPlayingDemo) {
        // The playback's silence toggle is not the player's setting.
        if (mMusicVolume == 0.0 && mSavedMusicVolume != 0.0)
            SetMusicVolume(mSavedMusicVolume);
        if (mSfxVolume == 0.0 && mSavedSfxVolume != 0.0)
            SetSfxVolume(mSavedSfxVolume);
    }
    mCursorThread.Join();
    if (mMainWindow && !mDisplayGone)
        mMainWindow->Hide();
    if (mRegistryRead)
        SaveRegistrySettings();
    if (!mDisplayGone)
        plat::HoldScreenSaverOff(false);
}

void QuorAppBase::EndForLostDisplay(const std::string& what)
{
    // From here on nothing may ask the display for anything.
    mDisplayGone = true;
    // Saved before anything is printed: the output may be a pipe nobody reads any more.
    Shutdown();
    WriteDemoFile();
    std::fprintf(stderr, "%s: %s; %s\n", mProductName.c_str(), what.c_str(),
                 SavedAtShutdown() ? "saved and quit" : "quit without saving everything");
    plat::EndProcessNow(1);
}

void QuorAppBase::OnCrash()
{
    SetMusicVolume(0.0);
    if (mMainWindow)
        mMainWindow->Hide();
    mCrashed = true;
    ApplyCursor();
}

std::string QuorAppBase::GetCrashInfoText()
{
    const uint32_t seconds = plat::TickDelta(plat::TickCount(), mConstructedAt) / 1000;
    char loaded[32];
    std::snprintf(loaded, sizeof loaded, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    char thread[32];
    std::snprintf(thread, sizeof thread, "%lX", static_cast<unsigned long>(mMainThreadNumber));
    return "Product: " + mProductName + "\r\nVersion: " + mProductVersion + "\r\nTime Loaded: " + loaded +
           "\r\nFullscreen: " + (mWantWindowed ? "No" : "Yes") + "\r\nPrimary ThreadId: " + thread + "\r\n";
}

// ---- Images

Image* QuorAppBase::LoadImageFile(const std::string& path, const bool scanAlphaNow)
{
    return LoadImageFile(path, scanAlphaNow, ImageLib::kDefaultMaskColor);
}

Image* QuorAppBase::LoadImageFile(const std::string& path, const bool scanAlphaNow, const uint32_t maskColor)
{
    const std::unique_ptr<ImageLib::DecodedImage> file(ImageLib::LoadImageFile(path, true, maskColor));
    if (!file || !file->GetBits())
        return nullptr;
    DDImage* const image = new DDImage(mDisplay.get());
    image->mFilePath = path;
    image->TakeBits(*file, scanAlphaNow);
    return image;
}

ImageRef QuorAppBase::AcquireSharedImage(const std::string& path, const std::string& variant, bool* isNew)
{
    return mImageCache->Acquire(path, variant, isNew);
}

void QuorAppBase::PruneSharedImages()
{
    if (mImageCache->IsPruneRequested())
        mImageCache->Prune();
}

namespace {
template <typename Fn>
void ForEachLiveImage(DDInterface* display, Fn fn)
{
    if (!display)
        return;
    LockScope lock(display->GetDisplayLock());
    for (MemoryImage* image : display->GetMemoryImages())
        fn(image);
}
}  // namespace

void QuorAppBase::FreeImageNativeCaches()
{
    ForEachLiveImage(mDisplay.get(), [](MemoryImage* image) { image->FreeNativeCaches(); });
}

void QuorAppBase::ReapplyImageLoadFlags()
{
    ForEachLiveImage(mDisplay.get(), [](MemoryImage* image) { image->ReapplyLoadFlags(); });
}

void QuorAppBase::FreeImageDerivedData()
{
    ForEachLiveImage(mDisplay.get(), [](MemoryImage* image) { image->FreeDerivedData(); });
}

// ---- Cursors

void QuorAppBase::MakeBuiltInCursors()
{
    static const plat::CursorShape kShapes[kCursorKindCount] = {
        plat::CursorShape::Arrow,    plat::CursorShape::Hand,    plat::CursorShape::Hand,     plat::CursorShape::IBeam,
        plat::CursorShape::No,       plat::CursorShape::SizeAll, plat::CursorShape::SizeNeSw, plat::CursorShape::SizeNS,
        plat::CursorShape::SizeNwSe, plat::CursorShape::SizeWE,  plat::CursorShape::Wait,     plat::CursorShape::Arrow,
        plat::CursorShape::Arrow};
    for (int kind = 0; kind < kCursorKindCount; kind++) {
        if (kind != 1 && kind != 2)
            mSystemCursors[kind] = plat::Cursor::MakeSystem(kShapes[kind]);
    }
    // The pointing hand (hot spot on the index finger's tip) and the open hand, 32 x 32 masks:
    // black outline (data 1, mask 1), white inside (data 0, mask 1), transparent elsewhere.
    const auto build = [](const char* const* rows, int hotX, int hotY) {
        uint8_t data[32 * 4] = {};
        uint8_t mask[32 * 4] = {};
        for (int y = 0; rows[y]; y++) {
            for (int x = 0; rows[y][x] && x < 32; x++) {
                const uint8_t bit = uint8_t(0x80 >> (x % 8));
                if (rows[y][x] == '#') {
                    data[y * 4 + x / 8] |= bit;
                    mask[y * 4 + x / 8] |= bit;
                } else if (rows[y][x] == '.') {
                    mask[y * 4 + x / 8] |= bit;
                }
            }
        }
        return plat::Cursor::MakeMonochrome(data, mask, 32, 32, hotX, hotY);
    };
    static const char* const kPointingHand[] = {"",
                                                "",
                                                "",
                                                "",
                                                "          ##",
                                                "         #..#",
                                                "         #..#",
                                                "         #..#",
                                                "         #..#",
                                                "         #..###",
                                                "         #..#..###",
                                                "         #..#..#..##",
                                                "      ## #..#..#..#.#",
                                                "     #..##..........#",
                                                "     #...#..........#",
                                                "      #.............#",
                                                "       #............#",
                                                "       #...........#",
                                                "        #..........#",
                                                "        #.........#",
                                                "         #........#",
                                                "         #........#",
                                                "         ##########",
                                                nullptr};
    static const char* const kOpenHand[] = {"",
                                            "",
                                            "",
                                            "",
                                            "            ##",
                                            "         ##.##.##",
                                            "        #..#..#..#",
                                            "        #..#..#..# #",
                                            "         #..#..#..#.#",
                                            "         #..#..#..#..#",
                                            "       ## #.......#..#",
                                            "      #..##..........#",
                                            "      #...#.........#",
                                            "       #............#",
                                            "        #...........#",
                                            "        #..........#",
                                            "         #.........#",
                                            "          #.......#",
                                            "          #.......#",
                                            "          #########",
                                            nullptr};
    mSystemCursors[1] = build(kPointingHand, 11, 4);
    mSystemCursors[2] = build(kOpenHand, 15, 10);
}

void QuorAppBase::SetCursorKind(const int kind)
{
    // Kept as given: a kind outside 0..12 shows the arrow.
    mCursorKind = kind;
    ApplyCursor();
}

void QuorAppBase::SetCursorImage(const int kind, Image* image)
{
    if (kind < 0 || kind >= kCursorKindCount)
        return;
    mCursorImages[kind] = image;
    ApplyCursor();
}

void QuorAppBase::UseCustomCursors(const bool use)
{
    mCustomCursors = use;
    ApplyCursor();
}

void QuorAppBase::ApplyCursor()
{
    if (!mDisplay)
        return;
    bool changed = false;
    const auto system = [this](int kind) {
        if (kind < 0 || kind >= kCursorKindCount)
            kind = 0;
        const bool none = kind == 11 || kind == 12;
        mSystemCursorKind = none ? -1 : kind;
        if (none || !mSystemCursors[kind]) {
            plat::ShowSystemCursor(!none);
            return;
        }
        mSystemCursors[kind]->Apply();
        plat::ShowSystemCursor(true);
    };
    // During playback the drawn cursor is the replayed one; the real mouse shows "no" over it.
    const auto realMouseInside = [this] {
        int x = 0;
        int y = 0;
        mEventPump->GetMousePosition(x, y);
        return mEventPump->IsMouseInWindow() && x >= 0 && y >= 0 && x < mWidth && y < mHeight;
    };
    const bool known = mCursorKind >= 0 && mCursorKind < kCursorKindCount;
    Image* const image = known ? mCursorImages[mCursorKind] : nullptr;
    if (mCrashed || !mMouseInWindow) {
        system(0);
        changed = mDisplay->SetCursorImage(nullptr);
        mSystemCursorShown = true;
    } else if (image && (mPlayingDemo || mCustomCursors || mCursorKind == 12)) {
        changed = mDisplay->SetCursorImage(image);
        if (mPlayingDemo) {
            system(realMouseInside() ? 4 : 0);
        } else {
            plat::ShowSystemCursor(false);
            mSystemCursorKind = -1;
        }
        mSystemCursorShown = false;
    } else {
        system(mCursorKind);
        changed = mDisplay->SetCursorImage(nullptr);
        mSystemCursorShown = true;
    }
    if (changed)
        mForcePresent = true;
}

// ---- Sound

MusicInterface* QuorAppBase::MakeMusicBackend()
{
    if (mNoSoundNeeded)
        return new MusicInterface();
    if (mUseFmod)
        return new FModMusicInterface();
    return new BassMusicInterface(mMainWindow.get());
}

void QuorAppBase::PlaySoundById(const int id, const int pan)
{
    if (!mSoundManager || id < 0)
        return;
    SoundInstance* const instance = mSoundManager->GetSoundInstance(unsigned(id));
    if (!instance)
        return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void QuorAppBase::PlaySoundById(const int id)
{
    if (!mSoundManager || id < 0)
        return;
    if (SoundInstance* const instance = mSoundManager->GetSoundInstance(unsigned(id)))
        instance->Play(false, true);
}

double QuorAppBase::GetMasterVolume() { return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0; }

double QuorAppBase::GetMusicVolume() { return mMusicVolume; }

double QuorAppBase::GetSfxVolume() { return mSfxVolume; }

bool QuorAppBase::IsMuted() { return mMuteCount > 0; }

void QuorAppBase::SetMasterVolume(const double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void QuorAppBase::SetMusicVolume(const double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void QuorAppBase::SetSfxVolume(const double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void QuorAppBase::Mute(const bool automatic)
{
    mMuteCount++;
    if (automatic)
        mAutoMuteCount++;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void QuorAppBase::Unmute(const bool automatic)
{
    if (mMuteCount <= 0)
        return;
    if (automatic) {
        // An automatic unmute only takes back an automatic mute.
        if (mAutoMuteCount <= 0)
            return;
        mAutoMuteCount--;
    }
    mMuteCount--;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

// ---- Listener forwards

}  // namespace Quor
