/*
 * Bridges the framework's host interfaces to the application object: a service calls its host, and
 * the adapter reads a field of mApp or forwards the call to it. Install and Uninstall bracket the
 * time in which crash handling can reach this object. Display settings are collected again on each
 * request, so there is no separate copy to keep in step with the application. Font creation and
 * file loading do not involve mApp at all.
 */
#include "framework/core/AppHostAdapters.h"

#include "framework/core/QuorAppBase.h"
#include "framework/graphics/SysFont.h"
#include "platform/FileSystem.h"

namespace Quor {

// The widget services go to the widget manager's constructor; only the crash host is process-wide.
void AppHostAdapters::Install() { SetCrashHost(this); }

// Clears the registration only while it still points here, so a host installed later by someone
// else stays in place.
void AppHostAdapters::Uninstall()
{
    if (GetCrashHost() == this)
        SetCrashHost(nullptr);
}

// ---- widgets

void AppHostAdapters::SetCursorKind(const int kind) { mApp.SetCursorKind(kind); }

bool AppHostAdapters::AllowHighCharacters() const { return mApp.mAllowHighCharacters; }

// The third argument is ignored. Each call allocates a new font and nothing here keeps the
// pointer, so its lifetime is up to the caller.
Font* AppHostAdapters::MakeSystemFont(const std::string& face, const int points, int)
{
    return new SysFont(face, points);
}

DialogListener* AppHostAdapters::GetDialogListener() { return &mApp; }

bool AppHostAdapters::LoopStep() { return mApp.LoopStep(); }

void AppHostAdapters::CloseDialog(const int id) { mApp.CloseDialog(id); }

std::string AppHostAdapters::GetClipboardText() { return mApp.GetClipboardText(); }

// ---- display

const DisplaySettings& AppHostAdapters::GetDisplaySettings() const
{
    // One member is refilled and returned by reference, even though the method is const. A caller
    // that holds on to the reference sees its values change with the next call, so copy the struct
    // if a snapshot is needed.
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

void AppHostAdapters::AddCrashReportFields(std::map<std::string, std::string>& fields)
{
    mApp.AddCrashReportFields(fields);
}

std::string AppHostAdapters::GetCrashAttachmentPath() { return mApp.GetCrashAttachmentPath(); }

bool AppHostAdapters::LoadFileToBuffer(const std::string& path, std::vector<uint8_t>& bytes)
{
    return plat::ReadWholeFile(path, bytes);
}

bool AppHostAdapters::IsRecordingDemo() { return mApp.mRecordingDemo; }

bool AppHostAdapters::IsPlayingDemo() { return mApp.mPlayingDemo; }

}  // namespace Quor
