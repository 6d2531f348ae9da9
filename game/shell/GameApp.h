// The game's one application object: the framework's application base configured for this
// game, with the game shell (screens, player data, habitats, start-up and exit) on top. Every
// screen and game object reaches it through GetGameServices().
#pragma once

#include <memory>
#include <string>

#include "framework/core/QuorAppBase.h"
#include "game/shell/GameShell.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ManagerHabitatResources.h"
#include "game/shell/save/DemoSyncedSaveFiles.h"
#include "game/shell/save/SaveFiles.h"

class GameApp : public Quor::QuorAppBase, public GameShell {
public:
    GameApp();
    ~GameApp() override;

    static Quor::Color GetTextColor() { return ::GetTextColor(); }
    static Quor::Color GetTextHoverColor() { return ::GetTextHoverColor(); }

    // ---- the application base's hooks
    void Init() override;
    void LoadingThreadBody() override;
    void OnLoadingDone() override;
    void RunPartialUpdate(float steps) override;
    void OnShutdown() override;
    bool SavedAtShutdown() const override { return !ExitSaveFailed(); }
    void BeforeDisplayInit() override;
    void OnActivated() override { OnWindowActivated(); }
    void OnDeactivated() override { OnWindowDeactivated(); }
    // Removes and deletes every screen, frees the physics world, the profiles and every resource
    // group; runs at the end of main(), after the main loop.
    void Teardown();

    // ---- GameServices, answered by the base
    Quor::WidgetManager* GetWidgetManager() override { return QuorAppBase::GetWidgetManager(); }
    void DeferDelete(Quor::Widget* widget) override { QuorAppBase::DeferDelete(widget); }
    void PlaySoundById(int soundId) override { QuorAppBase::PlaySoundById(soundId); }
    using QuorAppBase::PlaySoundById;
    Quor::MusicInterface* GetMusic() override { return GetMusicInterface(); }
    void Mute(bool automatic) override { QuorAppBase::Mute(automatic); }
    void Unmute(bool automatic) override { QuorAppBase::Unmute(automatic); }
    void SetMusicVolume(double volume) override { QuorAppBase::SetMusicVolume(volume); }
    void SetSfxVolume(double volume) override { QuorAppBase::SetSfxVolume(volume); }
    void SetCursorKind(int kind) override { QuorAppBase::SetCursorKind(kind); }
    void SetCursorImage(int kind, Quor::Image* image) override { QuorAppBase::SetCursorImage(kind, image); }
    void GetMousePos(float& x, float& y) const override;
    bool IsWindowed() const override { return mIsWindowed; }
    void SetScreenMode(bool windowed) override { QuorAppBase::SetScreenMode(windowed, true, false); }
    bool OpenUrl(const std::string& url) override { return QuorAppBase::OpenUrl(url, false); }
    void RequestQuit() override { RequestShutdown(); }
    double GetLoadingProgress() override { return QuorAppBase::GetLoadingProgress(); }
    void OnTitleScreenDone() override;
    Quor::Image* LoadProgramPicture(const std::string& path) override;

protected:
    // ---- GameShell's needs, answered by the base
    bool ReadResourceManifest(const std::string& file) override;
    bool LoadAndBindGroup(const std::string& group) override;
    void DeleteResourceGroup(const std::string& group) override;
    int CountGroupResources(const std::string& group) override;
    void BeginGroupLoad(const std::string& group) override;
    bool LoadNextInGroup() override;
    bool GroupLoadFailed() override;
    bool BindGroup(const std::string& group) override;
    std::string GetResourceError() override;
    void SetLoadingTotal(int total) override { mLoadingTasksTotal = total; }
    void AddLoadingDone() override { ++mLoadingTasksDone; }
    bool IsShuttingDown() const override { return QuorAppBase::IsShuttingDown() || mShutdownRequested; }
    void UseCustomCursors(bool on) override { QuorAppBase::UseCustomCursors(on); }
    // A playback leaves the disk alone: its save files come from the demo.
    bool PrepareSaveFolder(const std::string& folder, std::string& reason) override
    {
        return IsPlayingDemo() || SetUpSaveFolder(folder, &reason);
    }
    std::string FindSaveFolder() override { return GetSaveFolder(); }
    SaveFileStore& GetSaveFiles() override { return mDemoSaveFiles; }
    void ShowPopup(const std::string& text) override { ShowErrorPopup(text); }
    void ShowNotice(const std::string& text) override;
    void ShowSaveFailure(const std::string& text, bool atExit) override;
    [[noreturn]] void EndWithError(const std::string& text) override;
    bool FrameUpdatesRunning() override { return mVSyncUpdates && !IsMinimised(); }
    void StepPhysicsWorld(float step) override;
    bool ProgramFileExists(const std::string& path) override { return FileExists(path); }
    void OpenExitLink(const std::string& urlFile) override;
    void StartExitProgram(const std::string& path) override;
    HabitatResourceLoader& GetHabitatResources() override;

private:
    // For the start-to-main-menu time in the debug log (ticks).
    uint32_t mMadeAt;
    uint32_t mTitleReadyAt = 0;  // the game's resources handed over, the title can go on
    bool mStartedUp = false;     // the game's start-up ran to its end (save files read)
    PlatformSaveFiles mSaveFiles;
    // The game's only way to its save files, so that a demo records and replays them.
    DemoSyncedSaveFiles mDemoSaveFiles{*this, mSaveFiles};
    std::unique_ptr<ManagerHabitatResources> mHabitatResources;
};
