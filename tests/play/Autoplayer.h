// Plays a real game session headless over the fake application: closes the map and the pages
// as their buttons do, drags a legal chain whenever the board is idle and settled (clicks the
// target in a search level, rescues animals in the survivor game), shuffles or restarts when no
// chain is left, restarts a level lost by game over a few times, and skips the mini-game's play
// to its result. A watchdog stops a run in which nothing changes for too long; every change is
// logged, and the log's hash tells two runs apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FakeGameServices;
class GameSession;
class BoardTile;

class Autoplayer {
public:
    struct Settings {
        unsigned seed = 1;          // seeds the shared runtime generator (the boards) and GameRandom
        int watchdogFrames = 3000;  // frames without any change before a run fails
        int maxFrames = 400000;
        int restartsPerLevel = 4;         // game overs and dead ends a level may cost
        int chainsWithoutProgress = 150;  // a level whose goals stand still this long is restarted
        // Runs once the session exists, before its first frame (a test's own set-up).
        std::function<void(GameSession&)> afterOpen;
    };

    struct Result {
        bool completed = false;  // the habitat's level-complete menu opened
        bool lost = false;       // a level kept ending without moves; the run stopped there
        std::string failure;     // empty unless the watchdog or the frame limit stopped it
        int levelsByGoals = 0;
        int gameOvers = 0;
        int restarts = 0;
        int chains = 0;
        int frames = 0;
        uint64_t logHash = 0;
        std::vector<std::string> log;
    };

    Autoplayer(FakeGameServices& app, Settings settings);
    ~Autoplayer();

    // Plays the habitat from its first level as a new game, or from the given level of a stored
    // profile (a continued game whose level starts on a fresh board).
    Result PlayHabitat(const std::string& habitatName, int startLevel = 0);

    GameSession* Session() const { return mSession; }

private:
    void Open(const std::string& habitatName, int startLevel);
    void Close();
    void RunFrame();
    // What a player does before the next frame; false once the run is over.
    bool Act(Result& result);
    void CloseStoryPage(int page);
    void MarkNewAward(Result& result);
    void PlayBoard(Result& result);
    bool DragBestChain();
    bool ClickSearchTarget();
    bool RescueAnAnimal();
    void RestartOrStop(Result& result, const char* why);
    void Observe(Result& result);
    void Log(Result& result, const std::string& event);

    FakeGameServices& mApp;
    Settings mSettings;
    GameSession* mSession = nullptr;
    int mFrame = 0;
    int mRestartsThisLevel = 0;
    int mChainsWithoutProgress = 0;
    int mLastLevelIndex = -1;
    // The watched signature and when it last changed.
    std::string mLastSignature;
    int mLastChangeFrame = 0;
    // What the log last reported.
    int mLoggedState = -1;
    int mLoggedScore = -1;
    int mLoggedLevel = -1;
    int mLoggedGoals = -1;
};
