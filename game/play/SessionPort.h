// The running game as the screens see it: the pause menu, game over, the survivor tally, the food
// web, level complete, the new-award transition, the travel map, the story and tutorial pages and
// the awards screen call these. GameSession implements it beside SessionHost (the board's view);
// screen tests install tests/game/FakeSessionPort.h. A screen keeps no pointer to the session: it
// asks GameServices::GetSessionPort() each time, null when no game runs.
#pragma once

class GameBoard;
class LevelInfo;
struct SessionStats;

class SessionPort {
public:
    virtual ~SessionPort() = default;

    // --- where the level stands ---
    virtual int GetSessionState() const = 0;  // SessionState
    virtual void SetSessionState(int state) = 0;
    virtual int GetHabitatIndex() const = 0;  // 0..9
    virtual int GetScore() const = 0;
    virtual void AddScore(int amount) = 0;
    virtual SessionStats& GetStats() = 0;
    virtual LevelInfo& GetLevel() = 0;
    virtual GameBoard* GetBoard() = 0;  // null before the first board
    virtual bool IsFrozen() const = 0;
    virtual void Unfreeze() = 0;

    // --- what a closed story or tutorial page hands back ---
    virtual void CreateControls() = 0;
    virtual void RefreshBonusPattern() = 0;
    virtual void SetElementsHintBlink(bool on) = 0;
    virtual void SetBackpackHintBlink(bool on) = 0;
    // Let state PanelsFadeIn raise the left panel, the habitat progress bar or the inventory.
    virtual void SetFadePanelIn(bool on) = 0;
    virtual void SetFadeProgressIn(bool on) = 0;
    virtual void SetFadeInventoryIn(bool on) = 0;

    // --- the in-level screens' own buttons ---
    virtual bool IsPauseMenuOpen() const = 0;
    virtual void ClosePauseMenu(bool quit) = 0;  // quit: close the session, back to the main menu
    virtual void RestartLevel() = 0;
    virtual void SaveProgress() = 0;
    virtual bool IsFoodWebScreenOpen() const = 0;
    virtual void CloseFoodWebScreen() = 0;
    virtual void CloseGameOverMenu() = 0;
    virtual void OnSurvivorTallyClosed(int choice) = 0;  // 0 continue with the reward, 1 done
    virtual void CloseLevelCompleteMenu() = 0;
    virtual void CloseNewAwardTransition() = 0;
    virtual void CloseTravelMap() = 0;
};
