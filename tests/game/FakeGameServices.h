// A recording stand-in for the application, for screens, board, session and entity tests. It
// owns a real widget manager, real player data and an empty habitat registry (tests fill it),
// records every sound, cursor, music, story and screen call, and frees deferred widgets on Flush().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/ProfileList.h"
#include "tests/game/ContentFakes.h"
#include "tests/support/ImageFakes.h"

// Constructing one makes it the application that GetGameServices returns, so code under test finds
// it without being handed a pointer. Fields are public: tests set what the getters answer and read
// what the calls left behind. Pointers to menus, music and the session are borrowed and start
// null.
class FakeGameServices : public GameServices {
public:
    // The latest instance constructed becomes the current one.
    FakeGameServices() { SetGameServices(this); }
    ~FakeGameServices() override
    {
        // Flush has to run in the body, while the widget manager and the other members still exist
        // and this object can still be the registered application for widget destructors that call
        // it.
        Flush();
        // If another instance has registered itself since, it stays registered.
        if (GetGameServices() == this)
            SetGameServices(nullptr);
    }

    Quor::WidgetManager* GetWidgetManager() override { return &widgetManager; }
    // Takes over the widget but leaves it alive until Flush, so a widget can defer itself from
    // inside its own callback. Defer a widget only once, since Flush deletes every entry.
    void DeferDelete(Quor::Widget* widget) override { deferred.push_back(widget); }
    // Deletes what was deferred, as the application does between updates.
    void Flush()
    {
        // The list is swapped out before anything is deleted. A destructor that defers another
        // widget then appends to the emptied member and not to the vector being walked; that
        // widget waits for the next Flush.
        std::vector<Quor::Widget*> doomed;
        doomed.swap(deferred);
        for (Quor::Widget* w : doomed)
            delete w;
    }

    void PlaySoundById(int soundId) override { sounds.push_back(soundId); }
    Quor::MusicInterface* GetMusic() override { return music; }
    // Mutes nest: after two calls it takes two Unmute calls to get back to 0. The argument is
    // ignored.
    void Mute(bool) override { ++muteCount; }
    void Unmute(bool) override
    {
        // A surplus Unmute stays at 0, so the next Mute still counts as 1.
        if (muteCount > 0)
            --muteCount;
    }
    void SetMusicVolume(double volume) override { musicVolume = volume; }
    void SetSfxVolume(double volume) override { sfxVolume = volume; }

    void SetCursorKind(int kind) override { cursorKinds.push_back(kind); }
    // Only the pointer is kept, so tests can compare it; the image is neither copied nor freed
    // here.
    void SetCursorImage(int kind, Quor::Image* image) override { cursorImages.push_back({kind, image}); }
    void GetMousePos(float& x, float& y) const override
    {
        x = mouseX;
        y = mouseY;
    }

    ProfileList& GetProfiles() override { return profiles; }
    GameOptions& GetOptions() override { return options; }
    HighScoreLists& GetHighScores() override { return highScores; }
    bool WriteProfiles() override
    {
        // Attempts are counted whether or not they succeed. Set writeProfilesResult to false to
        // play a failed save.
        ++profileWrites;
        return writeProfilesResult;
    }

    bool ReadProfiles() override
    {
        // Nothing is loaded. The read succeeds exactly when the test has already put at least one
        // profile in the list.
        ++profileReads;
        return profiles.GetCount() > 0;
    }
    HabitatRegistry& GetHabitats() override { return habitats; }
    const StringLookup& GetStrings() override { return strings; }

    void ShowStoryScreens(int page) override
    {
        storyPages.push_back(page);
        storyOpen = true;
    }
    void HideStoryScreens() override
    {
        // Counted even when no story screen is open, so a needless hide shows up in the tests.
        ++storyHides;
        storyOpen = false;
    }
    bool IsStoryScreenOpen() const override { return storyOpen; }

    void SetPhysicsStep(float step) override { physicsStep = step; }
    float GetPhysicsStep() const override { return physicsStep; }

    bool IsWindowed() const override { return windowed; }
    void SetScreenMode(bool w) override
    {
        windowed = w;
        // Counts calls, not changes: asking for the mode already in use adds one too.
        ++screenModeChanges;
    }

    // Opens nothing and reports success.
    bool OpenUrl(const std::string& url) override
    {
        openedUrls.push_back(url);
        return true;
    }
    void RequestQuit() override { ++quitRequests; }

    // The screen calls share one list with the session and resource calls, so a test can check
    // their order across kinds. The entries are compared as text, so changing a string here breaks
    // the tests that expect it.
    void ShowOptionsMenu() override { screenCalls.push_back("ShowOptionsMenu"); }
    void HideOptionsMenu() override { screenCalls.push_back("HideOptionsMenu"); }
    void ShowCreditsMenu() override { screenCalls.push_back("ShowCreditsMenu"); }
    void HideCreditsMenu() override { screenCalls.push_back("HideCreditsMenu"); }
    void ShowHowToPlay() override { screenCalls.push_back("ShowHowToPlay"); }
    void HideHowToPlay() override { screenCalls.push_back("HideHowToPlay"); }
    void ShowPlayerNameEntry() override { screenCalls.push_back("ShowPlayerNameEntry"); }
    void HidePlayerNameEntry() override { screenCalls.push_back("HidePlayerNameEntry"); }
    void ShowSelectProfile() override { screenCalls.push_back("ShowSelectProfile"); }
    void HideSelectProfile() override { screenCalls.push_back("HideSelectProfile"); }
    void ShowAwardsScreen(int awardId) override
    {
        // The argument follows a space: award 3 is logged as "ShowAwardsScreen 3".
        screenCalls.push_back("ShowAwardsScreen " + std::to_string(awardId));
    }
    void HideAwardsScreen() override { screenCalls.push_back("HideAwardsScreen"); }
    void ShowReceivingAwardsScreen(int habitatNumber) override
    {
        screenCalls.push_back("ShowReceivingAwardsScreen " + std::to_string(habitatNumber));
    }
    void HideReceivingAwardsScreen() override { screenCalls.push_back("HideReceivingAwardsScreen"); }
    MainMenu* GetMainMenu() override { return mainMenu; }
    void ReturnToMainMenu() override { screenCalls.push_back("ReturnToMainMenu"); }
    bool IsGameRunning() const override { return gameRunning; }
    bool IsPauseMenuOpen() const override { return pauseMenuOpen; }
    OptionsMenu* GetOptionsMenu() override { return optionsMenu; }
    ReceivingAwardsScreen* GetReceivingAwardsScreen() override { return receivingAwards; }
    // Logs both numbers, as in "OpenGameSession 1 0", and marks the game as running. No session is
    // created: GetSessionPort keeps returning whatever the test put in sessionPort.
    void OpenGameSession(int continueSaved, int habitatIndex) override
    {
        screenCalls.push_back("OpenGameSession " + std::to_string(continueSaved) + " " + std::to_string(habitatIndex));
        gameRunning = true;
    }
    void CloseGameSession() override
    {
        screenCalls.push_back("CloseGameSession");
        gameRunning = false;
        // The port belongs to the test, so it is dropped and not deleted. A test that opens
        // another session has to set it again.
        sessionPort = nullptr;
    }
    SessionPort* GetSessionPort() override { return sessionPort; }
    int GetCarriedScore() const override { return carriedScore; }
    void SetCarriedScore(int score) override { carriedScore = score; }
    double GetLoadingProgress() override { return loadingProgress; }
    void OnTitleScreenDone() override { screenCalls.push_back("OnTitleScreenDone"); }
    void SetCurrentSong(int songId) override { currentSong = songId; }
    bool LoadHabitatResources(const std::string& habitatName) override
    {
        // Reports success without loading anything, and leaves gameResourcesReady as it was.
        screenCalls.push_back("LoadHabitatResources " + habitatName);
        return true;
    }
    void UnloadHabitatResources(const std::string& habitatName) override
    {
        screenCalls.push_back("UnloadHabitatResources " + habitatName);
    }
    void MarkAlreadySaved() override { alreadySaved = true; }
    SelectProfile* GetSelectProfile() override { return selectProfile; }
    bool HasGameResources() const override { return gameResourcesReady; }
    // A copy of the picture registered for the path (the caller owns what it gets), else null.
    Quor::Image* LoadProgramPicture(const std::string& path) override
    {
        // Noted before the lookup, so paths with no registered picture are recorded as well.
        loadedPictures.push_back(path);
        const auto it = programPictures.find(path);
        if (it == programPictures.end())
            return nullptr;
        // Each call makes a new image that has only the registered size, so callers can free
        // theirs independently.
        return new RecordingImage(it->second.first, it->second.second);
    }
    bool WriteHighScores() override
    {
        // Works like WriteProfiles, with its own counter and its own result to set.
        ++highScoreWrites;
        return writeHighScoresResult;
    }

    Quor::WidgetManager widgetManager;
    // Widgets waiting for Flush, which owns them from DeferDelete on.
    std::vector<Quor::Widget*> deferred;
    std::vector<int> sounds;
    Quor::MusicInterface* music = nullptr;
    int muteCount = 0;
    // Both volumes start below the 0 to 1 range, so a test can tell that a volume was never set.
    double musicVolume = -1;
    double sfxVolume = -1;
    std::vector<int> cursorKinds;
    struct CursorImage {
        int kind;
        Quor::Image* image;
    };
    std::vector<CursorImage> cursorImages;
    float mouseX = 0;
    float mouseY = 0;
    ProfileList profiles;
    GameOptions options;
    HighScoreLists highScores;
    int profileWrites = 0;
    int profileReads = 0;
    bool writeProfilesResult = true;
    HabitatRegistry habitats;
    FakeStrings strings;
    std::vector<int> storyPages;
    int storyHides = 0;
    bool storyOpen = false;
    float physicsStep = 0.01f;
    bool windowed = true;
    int screenModeChanges = 0;
    std::vector<std::string> openedUrls;
    int quitRequests = 0;
    std::vector<std::string> screenCalls;
    MainMenu* mainMenu = nullptr;
    bool gameRunning = false;
    bool pauseMenuOpen = false;
    OptionsMenu* optionsMenu = nullptr;
    SessionPort* sessionPort = nullptr;  // tests point it at a FakeSessionPort
    int carriedScore = 0;
    double loadingProgress = 0.0;
    // Stays -1 until SetCurrentSong is called.
    int currentSong = -1;
    // Once set it stays set; no call here clears it.
    bool alreadySaved = false;
    ReceivingAwardsScreen* receivingAwards = nullptr;
    SelectProfile* selectProfile = nullptr;
    bool gameResourcesReady = true;
    std::map<std::string, std::pair<int, int>> programPictures;  // path -> width, height
    std::vector<std::string> loadedPictures;
    int highScoreWrites = 0;
    bool writeHighScoresResult = true;
};
