#include "framework/core/QuorAppBase.h"

#include <unistd.h>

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
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/SystemCursor.h"
#include "platform/TextCodec.h"
#include "platform/VideoWindow.h"

namespace Quor {

namespace {

std::atomic<QuorAppBase*> gApp{nullptr};

// The framework's texts and their English defaults.
const std::pair<const char*, const char*> kDefaultStrings[] = {
    {"DIALOG_BUTTON_OK", "OK"},
    {"DIALOG_BUTTON_CANCEL", "CANCEL"},
    {"DIALOG_BUTTON_YES", "YES"},
    {"DIALOG_BUTTON_NO", "NO"},
    {"UPDATE_CHECK_TITLE", "Update Check"},
    {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", "Up to Date"},
    {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", "New Version"},
    {"NEW_VERSION_BODY", "There is an update available for this product.  Would you like to visit the web site to "
                         "download it?"},
    {"YOU_NEED_DIRECTX", "You need DirectX"},
    {"APP_REQUIRES_DIRECTX", "This application requires DirectX to run.  You can get DirectX at "
                             "https://www.libsdl.org/"},
    {"FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: "},
    {"PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."},
};

std::string WideToNarrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        uint8_t byte = '?';
        if (!plat::UnicodeToCp1252(char32_t(c), byte))
            byte = '?';
        out += char(byte);
    }
    return out;
}

}  // namespace

QuorAppBase* GetApp() { return gApp.load(); }

QuorAppBase::QuorAppBase() {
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

QuorAppBase::~QuorAppBase() {
    // No thread may outlive the object it works on.
    mShutdownRequested = true;
    mShutdown = true;
    mCursorThread.Join();
    mLoadingThread.Join();

    for (auto& dialog : mDialogs) {
        mWidgetManager->RemoveWidget(dialog.second);
        delete dialog.second;
    }
    mDialogs.clear();
    ProcessDeferredDeletes();
    for (auto& entry : mDeferredDeletes)
        delete entry.second;
    mDeferredDeletes.clear();
    mWidgetManager->RemoveAllWidgets();
    mWidgetManager->mImage = nullptr;
    mResourceManager.reset();
    mImageCache.reset();
    mWidgetManager.reset();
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
    mInstance.reset();
    mHosts->Uninstall();
    QuorAppBase* self = this;
    gApp.compare_exchange_strong(self, nullptr);
}

std::string QuorAppBase::GetProductVersion(const std::string& path) {
    // The version is compiled in; only the program's own folder or file carries it.
    if (!path.empty() && path.rfind(plat::ProgramFolder(), 0) == 0)
        return BRAMBLEWAY_VERSION;
    return std::string();
}

// ---- Start-up

void QuorAppBase::Init() {
    mMainThreadId = std::this_thread::get_id();
    if (mShutdown)
        return;

    // Without a video system there is no window to run in.
    if (!plat::StartVideo() || !plat::StartEvents()) {
        plat::ShowMessageBox(LookupString("APP_REQUIRES_DIRECTX"), LookupString("YOU_NEED_DIRECTX"),
                             plat::MB_OK | plat::MB_ICONERROR);
        ExitWithCode(1);
    }

    BeforeSettingsLoad();
    LoadRegistrySettings();

    SetAppDataPath(StripTrailingSlash(plat::DataHome()) + "/" + mCompanyName + "/" + mProductName + "/");
    if (!mDemoFileName.empty() && mDemoFileName[0] != '/')
        mDemoFileName = GetAppDataPath() + mDemoFileName;

    if (!mCommandLineRead)
        ReadCommandLine();
    if (mScreenSaverMode)
        mHandOverToRunningInstance = false;

    if (!SkipChangeDirectory(mStartFolder) && !mStartFolder.empty()) {
        if (::chdir(mStartFolder.c_str()) != 0)
            plat::DebugOutput("Could not change to the program folder\r\n");
    }
    if (PakInterface* const pak = GetSharedPakInterface())
        pak->AddArchive("main.pak");

    mInstance = std::make_unique<plat::SingleInstance>(mProductName, mInstanceFolder);
    if (mInstance->Acquire() == plat::SingleInstance::Result::AlreadyRunning)
        OnSecondInstance();
    plat::SingleInstance* const instance = mInstance.get();
    mEventPump->SetInstanceNotification([instance] { return instance->TakeNotification(); });

    mRandSeed = plat::TickCount();
    SeedRandom(mRandSeed);
    // A recorded or replayed run deals from the demo's seed, so the replay sees the same boards.
    SeedRuntimeRand(mRecordingDemo || mPlayingDemo ? mRandSeed : plat::TickCount());

    MakeBuiltInCursors();
    BeforeWindowSetup();
    mWidgetManager->Resize(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));

    int desktopWidth = 0;
    int desktopHeight = 0;
    plat::GetDesktopSize(desktopWidth, desktopHeight);
    if (mWantWindowed && desktopWidth > 0 && (mWidth >= desktopWidth || mHeight >= desktopHeight)) {
        mWantWindowed = false;
        mForceFullscreen = true;
    }

    CreateMainWindow();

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

void QuorAppBase::OnSecondInstance() {
    if (!mHandOverToRunningInstance)
        return;
    mInstance->NotifyRunningInstance();
    ExitWithCode(0);
}

void QuorAppBase::OnInstanceNotify(const uintptr_t first, intptr_t) {
    if (first != 0 || !mMainWindow)
        return;
    mMainWindow->Show(true);
}

void QuorAppBase::ReadCommandLine() {
    mCommandLineRead = true;
    std::vector<uint8_t> bytes;
    if (mCommandLine.empty() && plat::ReadWholeFile("/proc/self/cmdline", bytes)) {
        std::string current;
        bool first = true;
        for (const uint8_t byte : bytes) {
            if (byte != 0) {
                current += char(byte);
                continue;
            }
            if (!first)
                mCommandLine.push_back(current);
            first = false;
            current.clear();
        }
    }
    for (const std::string& argument : mCommandLine) {
        if (argument.empty() || argument[0] != '-')
            continue;
        const size_t equals = argument.find('=');
        HandleCommandLineSwitch(argument.substr(0, equals),
                                equals == std::string::npos ? std::string() : argument.substr(equals + 1));
    }
}

std::vector<std::string> QuorAppBase::SplitCommandLine(const std::string& line) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

void QuorAppBase::HandleCommandLineSwitch(const std::string&, const std::string&) {}

// ---- Settings and files

void QuorAppBase::LoadRegistrySettings() {
    mRegistryRead = true;
    if (mRegKey.empty())
        return;
    if (!mSettings)
        mSettings = std::make_unique<plat::SettingsStore>(mRegKey);
    uint32_t value = 0;
    if (mSettings->ReadNumber("", "ScreenMode", value))
        mWantWindowed = value == 0;
    if (mSettings->ReadNumber("", "MusicVolume", value))
        mMusicVolume = std::min(value, 100u) / 100.0;
    if (mSettings->ReadNumber("", "SfxVolume", value))
        mSfxVolume = std::min(value, 100u) / 100.0;
    if (mSettings->ReadNumber("", "CustomCursors", value))
        mCustomCursors = value != 0;
    if (mSettings->ReadNumber("", "PreferredX", value))
        mPreferredX = int32_t(value);
    if (mSettings->ReadNumber("", "PreferredY", value))
        mPreferredY = int32_t(value);
}

void QuorAppBase::SaveRegistrySettings() {
    if (mRegKey.empty() || mPlayingDemo)
        return;
    if (!mSettings)
        mSettings = std::make_unique<plat::SettingsStore>(mRegKey);
    mSettings->WriteNumber("", "ScreenMode", mWantWindowed ? 0 : 1);
    mSettings->WriteNumber("", "MusicVolume", uint32_t(mMusicVolume * 100 + 0.5));
    mSettings->WriteNumber("", "SfxVolume", uint32_t(mSfxVolume * 100 + 0.5));
    mSettings->WriteNumber("", "CustomCursors", mCustomCursors ? 1 : 0);
    mSettings->WriteNumber("", "PreferredX", uint32_t(mPreferredX));
    mSettings->WriteNumber("", "PreferredY", uint32_t(mPreferredY));
}

bool QuorAppBase::RegistryReadBool(const std::string& name, bool& value) {
    if (mRegKey.empty())
        return false;
    if (!mSettings)
        mSettings = std::make_unique<plat::SettingsStore>(mRegKey);
    uint32_t number = 0;
    if (!mSettings->ReadNumber("", name, number))
        return false;
    value = number != 0;
    return true;
}

bool QuorAppBase::RegistryWriteBool(const std::string& name, const bool value) {
    if (mRegKey.empty())
        return false;
    if (!mSettings)
        mSettings = std::make_unique<plat::SettingsStore>(mRegKey);
    return mSettings->WriteNumber("", name, value ? 1 : 0);
}

bool QuorAppBase::DeleteRegValue(const std::string& name) {
    if (mRegKey.empty())
        return false;
    if (!mSettings)
        mSettings = std::make_unique<plat::SettingsStore>(mRegKey);
    return mSettings->DeleteValue("", name);
}

bool QuorAppBase::FileExists(const std::string& path) { return plat::FileExists(path); }

bool QuorAppBase::LoadFileToBuffer(const std::string& path, Buffer& buffer) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes))
        return false;
    buffer.Clear();
    buffer.SetBytes(bytes.data(), bytes.size());
    return true;
}

bool QuorAppBase::SaveBufferToFile(const Buffer& buffer, const std::string& path) {
    return WriteBytesToFile(path, buffer.GetData(), size_t(buffer.GetSize()));
}

bool QuorAppBase::WriteBytesToFile(const std::string& path, const void* data, const size_t size) {
    if (mPlayingDemo)
        return true;
    return plat::ReplaceFileAtomically(path, data, size);
}

// ---- Texts, boxes and popups

std::string QuorAppBase::LookupString(const std::string& id) const {
    const auto found = mStrings.find(id);
    return found == mStrings.end() ? id : found->second;
}

void QuorAppBase::SetString(const std::string& id, const std::string& text) { mStrings[id] = text; }

void QuorAppBase::EnterPopupMode() {
    mPopupShown = true;
    Mute(true);
}

void QuorAppBase::LeavePopupMode() {
    mPopupShown = false;
    Unmute(true);
    ClearKeyStates();
    RestartFrameTiming();
}

int QuorAppBase::ShowMessageBox(const std::wstring& text, const std::wstring& caption, const unsigned flags) {
    return ShowMessageBox(WideToNarrow(text), WideToNarrow(caption), flags);
}

int QuorAppBase::ShowMessageBox(const std::string& text, const std::string& caption, const unsigned flags) {
    EnterPopupMode();
    const int result = plat::ShowMessageBox(text, caption, flags);
    LeavePopupMode();
    return result;
}

void QuorAppBase::ShowErrorPopup(const std::wstring& text) { ShowErrorPopup(WideToNarrow(text)); }

void QuorAppBase::ShowErrorPopup(const std::string& text) {
    ShowMessageBox(text, "FATAL ERROR", plat::MB_OK | plat::MB_ICONERROR);
}

void QuorAppBase::LogScreenSaverError(const std::string& text) { plat::DebugOutput(text + "\r\n"); }

void QuorAppBase::ReportResourceError(const bool exitAfterwards) {
    ShowErrorPopup(mResourceManager->GetFailureText());
    if (exitAfterwards)
        ExitWithCode(1);
}

void QuorAppBase::ExitWithCode(const int code) {
    mShutdownRequested = true;
    mShutdown = true;
    mLeavingLoops = true;
    if (std::this_thread::get_id() == mMainThreadId || mMainThreadId == std::thread::id()) {
        mCursorThread.Join();
        mLoadingThread.Join();
    }
    plat::ExitProcess(code);
}

void QuorAppBase::Shutdown() {
    if (mShutdown)
        return;
    OnShutdown();
    mShutdown = true;
    mLeavingLoops = true;
    mShutdownRequested = true;
    mCursorThread.Join();
    if (mMainWindow)
        mMainWindow->Hide();
    plat::HoldScreenSaverOff(false);
}

void QuorAppBase::OnCrash() {
    mCrashed = true;
    if (mMusicInterface)
        mMusicInterface->SetVolume(0);
    if (mMainWindow)
        mMainWindow->Hide();
}

std::string QuorAppBase::GetCrashInfoText() {
    return "Product: " + mProductName + "\r\nVersion: " + mProductVersion + "\r\n";
}

// ---- Dialogs

Dialog* QuorAppBase::MakeDialog(const int id, const bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, const int buttonMode) {
    return new Dialog(id, modal, header, lines, footer, buttonMode);
}

Dialog* QuorAppBase::ShowDialog(const int id, const bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, const int buttonMode) {
    CloseDialog(id);
    Dialog* const dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    dialog->mDialogListener = this;
    mDialogs[id] = dialog;
    PlaceDialog(dialog);
    mWidgetManager->AddWidget(dialog);
    if (modal) {
        mWidgetManager->PushModalLayer(dialog);
        OnModalDialogOpened();
    }
    mWidgetManager->SetFocus(dialog);
    return dialog;
}

Dialog* QuorAppBase::FindDialog(const int id) {
    const auto found = mDialogs.find(id);
    return found == mDialogs.end() ? nullptr : found->second;
}

void QuorAppBase::PlaceDialog(Dialog* dialog) {
    if (!dialog)
        return;
    dialog->Resize((mWidth - dialog->mWidth) / 2, (mHeight - dialog->mHeight) / 2, dialog->mWidth, dialog->mHeight);
}

void QuorAppBase::PlaceDialog(int, Dialog* dialog) { PlaceDialog(dialog); }

bool QuorAppBase::CloseDialog(Dialog* dialog) { return dialog && CloseDialog(dialog->mId); }

bool QuorAppBase::CloseDialog(const int id) { return CloseDialog(id, true, true); }

bool QuorAppBase::CloseDialog(const int id, const bool removeWidget, const bool deleteWidget) {
    const auto found = mDialogs.find(id);
    if (found == mDialogs.end())
        return false;
    Dialog* const dialog = found->second;
    mDialogs.erase(found);
    if (removeWidget) {
        if (dialog->mIsModal) {
            mWidgetManager->PopModalLayer(dialog);
            OnModalDialogClosed();
        }
        mWidgetManager->RemoveWidget(dialog);
    }
    if (deleteWidget)
        DeferDelete(dialog);
    return true;
}

int QuorAppBase::CountDialogs() { return int(mDialogs.size()); }

// ---- Images

Image* QuorAppBase::LoadImageFile(const std::string& path, const bool scanAlphaNow) {
    return LoadImageFile(path, scanAlphaNow, ImageLib::kDefaultMaskColor);
}

Image* QuorAppBase::LoadImageFile(const std::string& path, const bool scanAlphaNow, const uint32_t maskColor) {
    const std::unique_ptr<ImageLib::DecodedImage> file(ImageLib::LoadImageFile(path, true, maskColor));
    if (!file || !file->GetBits())
        return nullptr;
    DDImage* const image = new DDImage(mDisplay.get());
    image->mFilePath = path;
    image->TakeBits(*file, scanAlphaNow);
    return image;
}

ImageRef QuorAppBase::AcquireSharedImage(const std::string& path, const std::string& variant, bool* isNew) {
    return mImageCache->Acquire(path, variant, isNew);
}

void QuorAppBase::PruneSharedImages() {
    if (mImageCache->IsPruneRequested())
        mImageCache->Prune();
}

namespace {
template <typename Fn>
void ForEachLiveImage(DDInterface* display, Fn fn) {
    if (!display)
        return;
    LockScope lock(display->GetDisplayLock());
    for (MemoryImage* image : display->GetMemoryImages())
        fn(image);
}
}  // namespace

void QuorAppBase::FreeImageNativeCaches() {
    ForEachLiveImage(mDisplay.get(), [](MemoryImage* image) { image->FreeNativeCaches(); });
}

void QuorAppBase::ReapplyImageLoadFlags() {
    ForEachLiveImage(mDisplay.get(), [](MemoryImage* image) { image->ReapplyLoadFlags(); });
}

void QuorAppBase::FreeImageDerivedData() {
    ForEachLiveImage(mDisplay.get(), [](MemoryImage* image) { image->FreeDerivedData(); });
}

// ---- Cursors

void QuorAppBase::MakeBuiltInCursors() {
    static const plat::CursorShape kShapes[kCursorKindCount] = {
        plat::CursorShape::Arrow,    plat::CursorShape::Hand,     plat::CursorShape::Hand,   plat::CursorShape::IBeam,
        plat::CursorShape::No,       plat::CursorShape::SizeAll,  plat::CursorShape::SizeNeSw,
        plat::CursorShape::SizeNS,   plat::CursorShape::SizeNwSe, plat::CursorShape::SizeWE, plat::CursorShape::Wait,
        plat::CursorShape::Arrow,    plat::CursorShape::Arrow};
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
    static const char* const kPointingHand[] = {
        "", "", "", "",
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
    static const char* const kOpenHand[] = {
        "", "", "", "",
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

void QuorAppBase::SetCursorKind(const int kind) {
    mCursorKind = std::max(0, std::min(kCursorKindCount - 1, kind));
    ApplyCursor();
}

void QuorAppBase::SetCursorImage(const int kind, Image* image) {
    if (kind < 0 || kind >= kCursorKindCount)
        return;
    mCursorImages[kind] = image;
    ApplyCursor();
}

void QuorAppBase::UseCustomCursors(const bool use) {
    mCustomCursors = use;
    ApplyCursor();
}

void QuorAppBase::ApplyCursor() {
    if (!mDisplay)
        return;
    bool changed = false;
    const auto system = [this](int kind) {
        if (kind == 11 || kind == 12 || !mSystemCursors[kind]) {
            plat::ShowSystemCursor(kind != 11 && kind != 12);
            return;
        }
        mSystemCursors[kind]->Apply();
        plat::ShowSystemCursor(true);
    };
    Image* const image = mCursorImages[mCursorKind];
    if (mCrashed || !mMouseInWindow) {
        system(0);
        changed = mDisplay->SetCursorImage(nullptr);
        mSystemCursorShown = true;
    } else if (image && (mPlayingDemo || mCustomCursors || mCursorKind == 12)) {
        changed = mDisplay->SetCursorImage(image);
        if (mPlayingDemo)
            system(4);
        else
            plat::ShowSystemCursor(false);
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

MusicInterface* QuorAppBase::MakeMusicBackend() {
    if (mNoSoundNeeded)
        return new MusicInterface();
    if (mUseFmod)
        return new FModMusicInterface();
    return new BassMusicInterface(mMainWindow.get());
}

void QuorAppBase::PlaySoundById(const int id, const int pan) {
    if (!mSoundManager || id < 0)
        return;
    SoundInstance* const instance = mSoundManager->GetSoundInstance(unsigned(id));
    if (!instance)
        return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void QuorAppBase::PlaySoundById(const int id) {
    if (!mSoundManager || id < 0)
        return;
    if (SoundInstance* const instance = mSoundManager->GetSoundInstance(unsigned(id)))
        instance->Play(false, true);
}

double QuorAppBase::GetMasterVolume() { return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0; }

double QuorAppBase::GetMusicVolume() { return mMusicVolume; }

double QuorAppBase::GetSfxVolume() { return mSfxVolume; }

bool QuorAppBase::IsMuted() { return mMuteCount > 0; }

void QuorAppBase::SetMasterVolume(const double volume) {
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void QuorAppBase::SetMusicVolume(const double volume) {
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void QuorAppBase::SetSfxVolume(const double volume) {
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void QuorAppBase::Mute(const bool automatic) {
    mMuteCount++;
    if (automatic)
        mAutoMuteCount++;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void QuorAppBase::Unmute(const bool automatic) {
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
