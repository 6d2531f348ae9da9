#include "framework/core/AppHostAdapters.h"

#include "framework/audio/SoundManager.h"
#include "framework/core/Common.h"
#include "framework/core/QuorAppBase.h"
#include "framework/core/TweakableValues.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "platform/FileSystem.h"

namespace Quor {

void AppHostAdapters::Install() {
    GraphicsServices::Set(this);
    SetWidgetServices(this);
    SetAppHooks(this);
    SetTweakMessageHandler([this](const std::string& title, const std::string& text) {
        mApp.ShowMessageBox(text, title, 0);
    });
}

void AppHostAdapters::Uninstall() {
    if (GraphicsServices::Get() == this)
        GraphicsServices::Set(nullptr);
    if (GetWidgetServices() == this)
        SetWidgetServices(nullptr);
    if (GetAppHooks() == this)
        SetAppHooks(nullptr);
    SetTweakMessageHandler(nullptr);
}

// ---- images

namespace {
CriticalLock gNoDisplayImageLock;

CriticalLock& ImageLock(const QuorAppBase& app) {
    DDInterface* const display = app.GetDisplay();
    return display ? display->GetDisplayLock() : gNoDisplayImageLock;
}
}  // namespace

void AppHostAdapters::AddMemoryImage(MemoryImage* image) {
    LockScope lock(ImageLock(mApp));
    mApp.mLiveImages.insert(image);
}

void AppHostAdapters::RemoveMemoryImage(MemoryImage* image) {
    {
        LockScope lock(ImageLock(mApp));
        mApp.mLiveImages.erase(image);
    }
    ForgetImageOnDisplay(image);
}

void AppHostAdapters::ForgetImageOnDisplay(MemoryImage* image) {
    if (DDInterface* const display = mApp.GetDisplay())
        display->RemoveImageTexture(image);
}

bool AppHostAdapters::IsHardware3DOn() const { return mApp.IsHardware3DOn(); }

const NativeDisplay* AppHostAdapters::GetNativeDisplay() const { return mApp.GetDisplay(); }

bool AppHostAdapters::RecoverBits(MemoryImage* image) {
    return mApp.mRenderer && mApp.GetDisplay() && mApp.GetDisplay()->Is3D() && mApp.mRenderer->RecoverBits(image);
}

void AppHostAdapters::RequestSharedImagePrune() { mApp.mPruneSharedImages = true; }

// ---- widgets

void AppHostAdapters::DeferDelete(Widget* widget) { mApp.DeferDelete(widget); }

void AppHostAdapters::SetCursorKind(const int kind) { mApp.SetCursorKind(kind); }

void AppHostAdapters::CopyToClipboard(const std::string& text) { mApp.CopyToClipboard(text); }

std::string AppHostAdapters::GetClipboardText() { return mApp.GetClipboardText(); }

bool AppHostAdapters::AllowHighCharacters() const { return mApp.mAllowHighCharacters; }

Font* AppHostAdapters::MakeSystemFont(const std::string& face, const int points, int) {
    return new SysFont(face, points);
}

DialogListener* AppHostAdapters::GetDialogListener() { return &mApp; }

bool AppHostAdapters::LoopStep() { return mApp.LoopStep(); }

void AppHostAdapters::CloseDialog(const int id) { mApp.CloseDialog(id); }

// ---- resources

ImageRef AppHostAdapters::AcquireSharedImage(const std::string& path, const std::string& variant, bool& isNew) {
    return mApp.AcquireSharedImage(path, variant, &isNew);
}

Image* AppHostAdapters::LoadImageFile(const std::string& path, const bool scanAlphaNow) {
    return mApp.LoadImageFile(path, scanAlphaNow);
}

int AppHostAdapters::FindFreeSoundSlot() {
    SoundManager* const sounds = mApp.GetSoundManager();
    return sounds ? sounds->FindFreeSoundSlot() : -1;
}

bool AppHostAdapters::LoadSound(const unsigned id, const std::string& path) {
    SoundManager* const sounds = mApp.GetSoundManager();
    return sounds && sounds->LoadSound(id, path);
}

bool AppHostAdapters::SetSoundVolumeFactor(const unsigned id, const double volume) {
    SoundManager* const sounds = mApp.GetSoundManager();
    return sounds && sounds->SetSoundVolumeFactor(id, volume);
}

bool AppHostAdapters::SetSoundPanOffset(const unsigned id, const int pan) {
    SoundManager* const sounds = mApp.GetSoundManager();
    return sounds && sounds->SetSoundPanOffset(id, pan);
}

void AppHostAdapters::ReleaseSound(const unsigned id) {
    if (SoundManager* const sounds = mApp.GetSoundManager())
        sounds->ReleaseSound(id);
}

void AppHostAdapters::ShowErrorPopup(const std::string& text) { mApp.ShowErrorPopup(text); }

SharedImageEntry* AppHostAdapters::AcquireSharedImage(const std::string& path, bool* loadedNow) {
    bool isNew = false;
    // The handle is dropped at once: the font holds the entry through its own handle.
    const ImageRef ref = mApp.AcquireSharedImage(path, "", &isNew);
    if (loadedNow)
        *loadedNow = isNew;
    return mApp.FindSharedEntry(path, "");
}

// ---- display

const DisplaySettings& AppHostAdapters::GetDisplaySettings() const {
    DisplaySettings& s = mDisplaySettings;
    s.width = mApp.mWidth;
    s.height = mApp.mHeight;
    s.depth = mApp.mColorDepth;
    s.waitForVSync = mApp.mWaitForVSync;
    s.paceBySleeping = mApp.mPaceBySleeping;
    s.popupMode = mApp.mPopupShown;
    s.displayDrawsCursor = mApp.mDisplayDrawsCursor;
    s.chose3DExplicitly = mApp.mChose3DExplicitly;
    s.test3DAutomatically = mApp.mAutoTest3D;
    s.minVideoMemoryMB = mApp.m3DMinVideoMemoryMB;
    s.recommendedVideoMemoryMB = mApp.m3DRecommendedVideoMemoryMB;
    s.stretch = mApp.mKeepAspectRatio;
    s.widenAspect = mApp.mAspectRatio;
    return s;
}

void AppHostAdapters::SetPicturePlacement(const Rect& picture) { mApp.mPicturePlacement = picture; }

void AppHostAdapters::SetVSyncBroken(const bool broken) { mApp.mVSyncBroken = broken; }

void AppHostAdapters::On3DTestDone() { mApp.On3DTestDone(); }

// ---- crash catcher and HTTP transfer

void AppHostAdapters::OnCrash() { mApp.OnCrash(); }

std::string AppHostAdapters::GetCrashInfoText() { return mApp.GetCrashInfoText(); }

std::string AppHostAdapters::GetProductNameText() { return mApp.mProductName; }

std::string AppHostAdapters::GetProductVersionText() { return mApp.mProductVersion; }

void AppHostAdapters::AddCrashReportFields(std::map<std::string, std::string>& fields) {
    mApp.AddCrashReportFields(fields);
}

std::string AppHostAdapters::GetCrashAttachmentPath() { return mApp.GetCrashAttachmentPath(); }

bool AppHostAdapters::LoadFileToBuffer(const std::string& path, std::vector<uint8_t>& bytes) {
    return plat::ReadWholeFile(path, bytes);
}

bool AppHostAdapters::IsRecordingDemo() { return mApp.mRecordingDemo; }

bool AppHostAdapters::IsPlayingDemo() { return mApp.mPlayingDemo; }

std::string AppHostAdapters::FinishDemoForCrash() { return std::string(); }

void AppHostAdapters::StopDemoForCrash() {
    mApp.mRecordingDemo = false;
    mApp.mPlayingDemo = false;
}

bool AppHostAdapters::ReadDemoHTTPResult(int, int&, std::string&) { return false; }

void AppHostAdapters::WriteDemoHTTPResult(int, int, const std::string&) {}

bool AppHostAdapters::IsPlayingBack() const { return mApp.mPlayingDemo; }

}  // namespace Quor
