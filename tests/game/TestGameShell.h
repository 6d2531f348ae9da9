// The game shell over a scripted application base: resource groups that load or fail on
// demand, a recording music player, an in-memory save folder, a counting physics world, and one
// log of everything the shell asked of the base, in order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "framework/audio/MusicInterface.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameShell.h"
#include "game/shell/content/HabitatResources.h"
#include "tests/game/SaveFakes.h"

// Logs music calls as text and plays nothing. The log is separate from the shell's, so the order
// between a music call and a call to the base cannot be read from the two.
class RecordingMusic : public Quor::MusicInterface {
public:
    bool LoadMusic(int songId, const std::string& fileName) override
    {
        // Logged before the answer, so an attempt that loadSucceeds makes fail is still seen.
        log.push_back("load " + std::to_string(songId) + " " + fileName);
        return loadSucceeds;
    }
    void StopAllMusic() override { log.push_back("stop all"); }
    void FadeIn(int songId, int, double, bool noLoop) override
    {
        log.push_back("fade in " + std::to_string(songId) + (noLoop ? " once" : " looping"));
    }
    void FadeOut(int songId, bool, double) override { log.push_back("fade out " + std::to_string(songId)); }

    std::vector<std::string> log;
    bool loadSucceeds = true;
};

// Habitat pictures resolve to nothing; their groups always load.
class NoHabitatPictures : public HabitatResourceLoader {
public:
    bool LoadGroup(const std::string&) override { return true; }
    bool BindHabitatResources(const std::string&) override { return true; }
    void DeleteGroup(const std::string&) override {}
    void ReportLoadFailure() override {}
    ImageHandle FindImage(const std::string&) const override { return ImageHandle(); }
};

// Overrides the base's side of GameShell: flags and sets that a test fills in decide what a call
// answers, while the logs, lists and counters keep what was asked.
class TestGameShell : public GameShell {
public:
    // The services are one shared registration, so two of these must not be alive together: the
    // first to end would clear it for both.
    TestGameShell() { SetGameServices(this); }
    ~TestGameShell() override
    {
        // Closing has to happen here, because in ~GameShell these members are gone and the
        // overrides no longer apply. Widgets queued by closing are deleted by Flush, and the
        // services are cleared last so that widget destructors can still reach them.
        CloseAllScreens();
        Flush();
        SetGameServices(nullptr);
    }
    void Flush()
    {
        // Deleting a widget may defer others. Swapping the list out first keeps the inner loop's
        // vector unchanged, and the outer loop goes round again for whatever was added meanwhile.
        while (!deferred.empty()) {
            std::vector<Quor::Widget*> doomed;
            doomed.swap(deferred);
            for (Quor::Widget* w : doomed)
                delete w;
        }
    }

    // ---- GameServices, the base's side
    Quor::WidgetManager* GetWidgetManager() override { return &widgetManager; }
    // The widget stays alive until Flush, called by the test or by the destructor. It must be
    // queued once only, since each entry is deleted.
    void DeferDelete(Quor::Widget* widget) override { deferred.push_back(widget); }
    void PlaySoundById(int soundId) override { log.push_back("sound " + std::to_string(soundId)); }
    Quor::MusicInterface* GetMusic() override { return &music; }
    void Mute(bool) override {}
    void Unmute(bool) override {}
    // std::to_string writes six decimals, so 0.5 is logged as "music volume 0.500000".
    void SetMusicVolume(double v) override { log.push_back("music volume " + std::to_string(v)); }
    void SetSfxVolume(double v) override { log.push_back("sound volume " + std::to_string(v)); }
    void SetCursorKind(int) override {}
    void SetCursorImage(int kind, Quor::Image*) override { log.push_back("cursor " + std::to_string(kind)); }
    void GetMousePos(float& x, float& y) const override { x = y = 0; }
    bool IsWindowed() const override { return true; }
    void SetScreenMode(bool) override {}
    bool OpenUrl(const std::string& url) override
    {
        log.push_back("open " + url);
        return true;
    }
    void RequestQuit() override { log.push_back("quit"); }
    double GetLoadingProgress() override { return loadingProgress; }
    Quor::Image* LoadProgramPicture(const std::string& path) override
    {
        log.push_back("picture " + path);
        return nullptr;
    }

    // ---- the base as the shell asks for it
    bool ReadResourceManifest(const std::string& file) override
    {
        log.push_back("manifest " + file);
        return manifestReads;
    }
    bool LoadAndBindGroup(const std::string& group) override
    {
        // The attempt is logged even for a group in failingGroups.
        log.push_back("load " + group);
        return failingGroups.count(group) == 0;
    }
    void DeleteResourceGroup(const std::string& group) override { log.push_back("delete " + group); }
    int CountGroupResources(const std::string&) override { return gameResources; }
    void BeginGroupLoad(const std::string& group) override
    {
        log.push_back("begin " + group);
        // Starts the count again, so each load steps through all of gameResources.
        loaded = 0;
    }
    bool LoadNextInGroup() override
    {
        // Returns true once per resource, then false. With gameResources 5 and stopAfter 2, the
        // second call sets shuttingDown but still returns true, so the shell learns of it only
        // from IsShuttingDown. The default stopAfter of -1 never matches, as loaded is at least 1
        // here.
        if (loaded == gameResources)
            return false;
        ++loaded;
        if (loaded == stopAfter)
            shuttingDown = true;
        return true;
    }
    // Looks up "Game" whichever group was begun. LoadNextInGroup counts on as usual in a failing
    // group, so the failure shows only here.
    bool GroupLoadFailed() override { return failingGroups.count("Game") > 0; }
    bool BindGroup(const std::string& group) override
    {
        log.push_back("bind " + group);
        return !bindFails;
    }
    std::string GetResourceError() override { return resourceError; }
    void SetLoadingTotal(int total) override { loadingTotal = total; }
    void AddLoadingDone() override { ++loadingDone; }
    bool IsShuttingDown() const override { return shuttingDown; }
    bool LoadStringTable(std::string& error) override
    {
        log.push_back("strings");
        // Set whatever the result, so a test of a failed load sets both stringsLoad and
        // stringsError.
        error = stringsError;
        return stringsLoad;
    }
    void UseCustomCursors(bool) override {}
    bool PrepareSaveFolder(const std::string& folder, std::string& reason) override
    {
        // The folder asked for plays no part in the answer; folderUsable and folderFailure are set
        // independently.
        reason = folderFailure;
        return folderUsable;
    }
    std::string FindSaveFolder() override { return "save/"; }
    SaveFileStore& GetSaveFiles() override { return saves; }
    void ShowPopup(const std::string& text) override { popups.push_back(text); }
    void ShowSaveFailure(const std::string& text, bool atExit) override
    {
        saveFailures.push_back((atExit ? "at exit: " : "in play: ") + text);
    }
    void EndWithError(const std::string& text) override
    {
        // Shares the list with ShowPopup, so fatalErrors is what tells a fatal text from an
        // ordinary one. The call returns, and the shell's code after it still runs.
        popups.push_back(text);
        ++fatalErrors;
    }
    bool FrameUpdatesRunning() override { return updatesRunning; }
    // Keeps the length of each step and simulates nothing; the list's size is the number of steps.
    void StepPhysicsWorld(float step) override { worldSteps.push_back(step); }
    bool ProgramFileExists(const std::string& path) override { return programFiles.count(path) > 0; }
    void OpenExitLink(const std::string& urlFile) override { log.push_back("exit link " + urlFile); }
    void StartExitProgram(const std::string& path) override { log.push_back("exit program " + path); }
    HabitatResourceLoader& GetHabitatResources() override { return habitatPictures; }

    Quor::WidgetManager widgetManager;
    std::vector<Quor::Widget*> deferred;
    RecordingMusic music;
    MemorySaveFiles saves;
    NoHabitatPictures habitatPictures;
    std::vector<std::string> log;
    std::vector<std::string> popups;
    std::vector<std::string> saveFailures;  // "in play: " or "at exit: " and the text
    std::vector<float> worldSteps;
    std::set<std::string> failingGroups;
    std::set<std::string> programFiles;
    std::string resourceError = "Failed to load group";
    std::string stringsError;
    bool manifestReads = true;
    bool stringsLoad = true;
    bool bindFails = false;
    bool folderUsable = true;
    std::string folderFailure;  // why the folder is not usable
    bool updatesRunning = true;
    bool shuttingDown = false;
    int fatalErrors = 0;
    // The answer for any group's count as well as the number of loading steps; 0 ends a load at
    // its first step.
    int gameResources = 5;
    int stopAfter = -1;
    int loaded = 0;
    int loadingTotal = 0;
    int loadingDone = 0;
    double loadingProgress = 0.0;
};
