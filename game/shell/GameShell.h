// The game's side of the application object: the screens it opens and closes, the player data,
// the habitats, the world-map points, the physics step, start-up after the framework's own, the
// hand-over from loading to the title and the main menu, and what is saved at exit. What it
// needs of the framework's application base (resource groups, popups, files, the physics world,
// the loading counters) it asks through the protected operations below, which GameApp answers
// from the base and tests answer with fakes.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "game/shell/GameServices.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/ProfileList.h"

class AwardsScreen;
class HabitatResourceLoader;
class CreditsMenu;
class GameSession;
class HowToPlay;
class PlayerNameEntry;
class ReceivingAwardsScreen;
class SaveFileStore;
class SelectProfile;
class StoryScreens;
class TitleScreen;

struct MapPoint {
    float x;
    float y;
};

class GameShell : public GameServices {
public:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    static constexpr const char* kManifestFile = "properties/resources_full.xml";
    static constexpr const char* kStringsFile = "properties/strings.xml";
    static constexpr const char* kTitleMusic = "music/title.ogg";
    static constexpr const char* kExitLinkFile = "play.url";
    static constexpr const char* kExitProgram = "fscommand//qarlo.exe";

    GameShell() = default;
    ~GameShell() override;

    // ---- GameServices: the game's side
    ProfileList& GetProfiles() override { return mProfiles; }
    GameOptions& GetOptions() override { return mOptions; }
    HighScoreLists& GetHighScores() override { return mHighScores; }
    bool WriteProfiles() override;
    HabitatRegistry& GetHabitats() override { return mHabitats; }
    const StringLookup& GetStrings() override;
    void ShowStoryScreens(int page) override;
    void HideStoryScreens() override;
    bool IsStoryScreenOpen() const override { return mStoryScreens != nullptr; }
    void SetPhysicsStep(float step) override { mPhysicsStep = step; }
    float GetPhysicsStep() const override { return mPhysicsStep; }
    void ShowOptionsMenu() override;
    void HideOptionsMenu() override;
    void ShowCreditsMenu() override;
    void HideCreditsMenu() override;
    void ShowHowToPlay() override;
    void HideHowToPlay() override;
    void ShowPlayerNameEntry() override;
    void HidePlayerNameEntry() override;
    void ShowSelectProfile() override;
    void HideSelectProfile() override;
    void ShowAwardsScreen(int awardId) override;
    void HideAwardsScreen() override;
    void ShowReceivingAwardsScreen(int habitatNumber) override;
    void HideReceivingAwardsScreen() override;
    MainMenu* GetMainMenu() override { return mMainMenu; }
    void ReturnToMainMenu() override;
    bool IsGameRunning() const override { return mGameSession != nullptr; }
    bool IsPauseMenuOpen() const override;
    OptionsMenu* GetOptionsMenu() override { return mOptionsMenu; }
    void OpenGameSession(int continueSaved, int habitatIndex) override;
    void CloseGameSession() override;
    SessionPort* GetSessionPort() override;
    ReceivingAwardsScreen* GetReceivingAwardsScreen() override { return mReceivingAwards; }
    SelectProfile* GetSelectProfile() override { return mSelectProfile; }
    int GetCarriedScore() const override { return mCarriedScore; }
    void SetCarriedScore(int score) override { mCarriedScore = score; }
    void MarkAlreadySaved() override { mAlreadySaved = true; }
    void SetCurrentSong(int songId) override { mCurrentSong = songId; }
    bool LoadHabitatResources(const std::string& habitatName) override;
    void UnloadHabitatResources(const std::string& habitatName) override;
    void OnTitleScreenDone() override;
    bool HasGameResources() const override { return mGameResourcesReady; }
    bool ReadProfiles() override;
    bool WriteHighScores() override;

    // ---- start-up, loading and the menu flow
    // After the base's own start-up: save folder, options and high scores, the manifest, group
    // "Init" and the strings, cursors, group "TitleScreen", the title screen and the loading
    // total. False once a fatal error has been reported through EndWithError.
    bool StartUp();
    // On the loading thread: loads group "Game", counting each resource, and binds it. Touches
    // no widget and shows nothing; the outcome is published for OnGameResourcesLoaded.
    void LoadGameResources();
    // On the main thread once the loading thread has ended: a failed "Game" group ends the
    // program with its error, as start-up failures do. False then.
    bool OnGameResourcesLoaded();
    void ShowMainMenu();
    void HideMainMenu();
    void SetMainMenuAside();
    void BringBackMainMenu();
    // Stops all music and starts the title song when it loads; a missing song stays silent and
    // keeps the current song.
    void PlayTitleMusic();
    // Once per drawn frame: the world steps by the step stored during the frame before, then
    // the widgets' per-frame update runs (which may store a new step).
    void RunFrame(float steps);
    // At exit: the running game (unless already saved), options, high scores, then the exit link
    // and the launcher when they are there. A file that could not be written is reported
    // (ShowSaveFailure, at exit) and counts for ExitSaveFailed.
    void SaveAtExit();
    // SaveAtExit could not write every file it had to.
    bool ExitSaveFailed() const { return mExitSaveFailed; }
    // Removes every open screen from the tree and deletes it (teardown at the end of main()).
    void CloseAllScreens();

    // A game was saved from the pause menu (MarkAlreadySaved): not again at exit, unless a new
    // game opens.
    void OnGameOpened() { mAlreadySaved = false; }
    bool IsAlreadySaved() const { return mAlreadySaved; }
    // Shortened levels for the tests that walk whole habitats: every game opened afterwards ends
    // a level with the first scored chain and its mini-game at the start button. Off in play.
    void SetShortLevels(bool on) { mShortLevels = on; }
    bool AreLevelsShort() const { return mShortLevels; }
    // The window got or lost the focus: a running game resumes, or pauses as its pause button
    // does.
    void OnWindowActivated();
    void OnWindowDeactivated();
    GameSession* GetGameSession() const { return mGameSession; }

    static MapPoint GetMapPosition(int index);  // index 0..9
    int GetFirstHabitatIndex() const;
    int GetCurrentSong() const { return mCurrentSong; }
    TitleScreen* GetTitleScreen() const { return mTitleScreen; }
    // Where the three save files live, found on first use.
    const std::string& SaveFolder();
    // Removes what saves cut short by a kill left in the save folder. Only while no other
    // instance of the program can be saving there.
    void RemoveStaleSaveTemporaries();

protected:
    // ---- what the shell needs of the application base
    virtual bool ReadResourceManifest(const std::string& file) = 0;
    // Loads and binds the group's resources; false on either failure (the error is kept).
    virtual bool LoadAndBindGroup(const std::string& group) = 0;
    virtual void DeleteResourceGroup(const std::string& group) = 0;
    virtual int CountGroupResources(const std::string& group) = 0;
    virtual void BeginGroupLoad(const std::string& group) = 0;
    virtual bool LoadNextInGroup() = 0;
    // The resource manager failed during the group load, or the group could not be bound.
    virtual bool GroupLoadFailed() = 0;
    virtual bool BindGroup(const std::string& group) = 0;
    virtual std::string GetResourceError() = 0;
    virtual void SetLoadingTotal(int total) = 0;
    virtual void AddLoadingDone() = 0;        // any thread
    virtual bool IsShuttingDown() const = 0;  // any thread
    virtual bool LoadStringTable(std::string& error);
    virtual void UseCustomCursors(bool on) = 0;
    // False when the folder cannot be made or written; reason then says why.
    virtual bool PrepareSaveFolder(const std::string& folder, std::string& reason) = 0;
    virtual std::string FindSaveFolder() = 0;
    virtual SaveFileStore& GetSaveFiles() = 0;
    // Shows the text and returns (not fatal). Main thread only.
    virtual void ShowPopup(const std::string& text) = 0;
    // A message for the player that is not an error; as ShowPopup unless the host has a gentler box.
    virtual void ShowNotice(const std::string& text) { ShowPopup(text); }
    // Save files could not be written: the text names each (SaveFileWriteErrorText), one a line.
    // In play the player is shown it; at exit the window may be going or gone, and a quit by a
    // signal must not wait for anyone, so the host may write it on standard error instead.
    virtual void ShowSaveFailure(const std::string& text, bool atExit) = 0;
    // Shows the text, then ends the process with code 1 without saving; a test host records it
    // and returns, and the caller stops.
    virtual void EndWithError(const std::string& text) = 0;
    // Vsync updates on and the window not minimised.
    virtual bool FrameUpdatesRunning() = 0;
    virtual void StepPhysicsWorld(float step) = 0;
    virtual bool ProgramFileExists(const std::string& path) = 0;
    virtual void OpenExitLink(const std::string& urlFile) = 0;
    virtual void StartExitProgram(const std::string& path) = 0;
    // The habitats' picture groups, and their pictures for the builders.
    virtual HabitatResourceLoader& GetHabitatResources() = 0;

private:
    template <typename Screen>
    void Close(Screen*& screen);
    void SetCustomCursorImages();
    void ReportSaveFileState(SaveFileState state, const char* fileName, const DamagedFileCopy& copy);
    void ReportDroppedSavedGames();
    // Passes written on; a write of the file that failed is told (ShowSaveFailure), at once in
    // play, gathered into one message while the exit saves.
    bool Written(bool written, const char* fileName);

    TitleScreen* mTitleScreen = nullptr;
    HowToPlay* mHowToPlay = nullptr;
    MainMenu* mMainMenu = nullptr;
    OptionsMenu* mOptionsMenu = nullptr;
    PlayerNameEntry* mPlayerNameEntry = nullptr;
    StoryScreens* mStoryScreens = nullptr;
    SelectProfile* mSelectProfile = nullptr;
    CreditsMenu* mCreditsMenu = nullptr;
    ReceivingAwardsScreen* mReceivingAwards = nullptr;
    AwardsScreen* mAwardsScreen = nullptr;
    GameSession* mGameSession = nullptr;

    int mCurrentSong = -1;
    ProfileList mProfiles;
    GameOptions mOptions;
    HighScoreLists mHighScores;
    HabitatRegistry mHabitats;
    bool mAlreadySaved = false;
    int mCarriedScore = 0;
    bool mShortLevels = false;
    float mPhysicsStep = 0.01f;
    std::string mSaveFolder;
    bool mSaveFolderUsable = true;
    bool mProfilesRead = false;
    bool mSavingAtExit = false;
    std::string mExitFailures;
    bool mExitSaveFailed = false;

    // Written by the loading thread, read on the main thread after the release below.
    std::string mGameLoadError;
    std::atomic<bool> mGameLoadFailed{false};
    std::atomic<bool> mGameLoadEnded{false};
    bool mGameResourcesReady = false;  // main thread: loaded, bound and handed over
};
