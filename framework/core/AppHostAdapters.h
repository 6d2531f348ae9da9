// What the framework's lower layers reach the application object through, gathered in one
// place so that the application class itself stays the one the game derives from. Each face
// forwards to the application; the object installs them while it lives and clears them after.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/core/CrashHost.h"
#include "framework/core/DemoStream.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

// A forward declaration is enough, since only a reference is kept; the application's own header
// stays out of this one.
class QuorAppBase;

// One object stands behind five interfaces, so lower layers can each hold the face they know
// without seeing QuorAppBase. It has to outlive any pointer to it that they still use.
class AppHostAdapters : public WidgetServices,
                        public DisplayHost,
                        public CrashHost,
                        public VerdictSync,
                        public DemoInputSink {
public:
    // Only binds the reference and calls nothing on the application, so it can run while the
    // application is still being constructed. Registration is the separate step Install.
    explicit AppHostAdapters(QuorAppBase& app) : mApp(app) {}

    void Install();
    void Uninstall();

    // WidgetServices
    void SetCursorKind(int kind) override;
    bool AllowHighCharacters() const override;
    Font* MakeSystemFont(const std::string& face, int points, int charset) override;
    DialogListener* GetDialogListener() override;
    bool LoopStep() override;
    void CloseDialog(int id) override;
    std::string GetClipboardText() override;

    // DisplayHost
    const DisplaySettings& GetDisplaySettings() const override;
    void SetPicturePlacement(const Rect& picture) override;
    void SetVSyncBroken(bool broken) override;
    void On3DTestDone() override;

    // CrashHost
    void OnCrash() override;
    std::string GetCrashInfoText() override;
    std::string GetProductNameText() override;
    std::string GetProductVersionText() override;
    void AddCrashReportFields(std::map<std::string, std::string>& fields) override;
    std::string GetCrashAttachmentPath() override;
    // The bool carries success and the contents go into bytes, so an empty file can be told from a
    // failed read.
    bool LoadFileToBuffer(const std::string& path, std::vector<uint8_t>& bytes) override;
    bool IsRecordingDemo() override;
    bool IsPlayingDemo() override;
    std::string FinishDemoForCrash() override;
    void StopDemoForCrash() override;
    bool ReadDemoHTTPResult(int transferId, int& result, std::string& content) override;
    void WriteDemoHTTPResult(int transferId, int result, const std::string& content) override;

    // VerdictSync
    bool IsPlayingBack() const override;
    // Takes the value by non-const reference: the caller's own variable may be different after the
    // call, so it should be used only afterwards.
    void SyncString(std::string& value) override;
    void SyncBool(bool& value) override;

    // DemoInputSink (QuorAppBaseDemo.cpp): replayed input
    void DemoMouseMove(int x, int y) override;
    // Press and release share this method, told apart by down.
    void DemoMouseButton(int x, int y, int button, bool down) override;
    void DemoActivated(bool active) override;
    void DemoMinimised(bool minimised) override;
    void DemoKeyDown(int keyCode) override;
    void DemoKeyUp(int keyCode) override;
    void DemoChar(int c) override;
    void DemoWindowClosed() override;
    void DemoMouseEntered() override;
    void DemoMouseLeft() override;
    void DemoLoadingDone() override;
    void DemoMouseWheel(int notches) override;
    void DemoScreenSetting(bool windowed, int refreshRate) override;
    // This and DemoQuitRequested return an answer to the replaying side; the other Demo calls only
    // push input in.
    bool DemoStopped() override;
    bool DemoQuitRequested() override;

private:
    // The application isn't owned and must outlive this object. The reference member also rules
    // out assignment.
    QuorAppBase& mApp;
    // Mutable so that const members such as GetDisplaySettings may write it. A reference to it
    // lasts as long as this object and shows later changes.
    mutable DisplaySettings mDisplaySettings;
};

}  // namespace Quor
