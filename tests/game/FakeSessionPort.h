// A recording stand-in for the running session, for screen tests: every call a screen makes is
// logged by name, and the state, score, stats and level are plain fields a test sets.
#pragma once

#include <string>
#include <vector>

#include "game/play/SessionPort.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/save/PlayerProfile.h"

// Calls that change state both update the field and add a line to calls, so a test can check
// either the outcome or the order. Plain getters log nothing, and neither do the three fade
// setters.
class FakeSessionPort : public SessionPort {
public:
    int GetSessionState() const override { return state; }
    void SetSessionState(int s) override
    {
        // Logged even if the state is unchanged, so a repeated call shows up twice.
        state = s;
        calls.push_back("SetSessionState " + std::to_string(s));
    }
    int GetHabitatIndex() const override { return habitatIndex; }
    int GetScore() const override { return score; }
    void AddScore(int amount) override
    {
        // Adds to the running score; the log holds the amount and not the new total.
        score += amount;
        calls.push_back("AddScore " + std::to_string(amount));
    }
    // Stats and level are handed out by reference, so a screen's changes land in these fields
    // directly and leave no log entry.
    SessionStats& GetStats() override { return stats; }
    LevelInfo& GetLevel() override { return level; }
    GameBoard* GetBoard() override { return board; }
    bool IsFrozen() const override { return frozen; }
    void Unfreeze() override
    {
        frozen = false;
        calls.push_back("Unfreeze");
    }

    void CreateControls() override { calls.push_back("CreateControls"); }
    void RefreshBonusPattern() override { calls.push_back("RefreshBonusPattern"); }
    void SetElementsHintBlink(bool on) override
    {
        // Flags are logged as 1 or 0, here "SetElementsHintBlink 1" for on.
        calls.push_back(std::string("SetElementsHintBlink ") + (on ? "1" : "0"));
    }
    void SetBackpackHintBlink(bool on) override
    {
        calls.push_back(std::string("SetBackpackHintBlink ") + (on ? "1" : "0"));
    }
    // The fade setters only store the last value; check the fields, since calls shows nothing.
    void SetFadePanelIn(bool on) override { fadePanelIn = on; }
    void SetFadeProgressIn(bool on) override { fadeProgressIn = on; }
    void SetFadeInventoryIn(bool on) override { fadeInventoryIn = on; }

    // Separate from the flag of the same name in FakeGameServices; a test that uses both fakes has
    // to keep the two in step.
    bool IsPauseMenuOpen() const override { return pauseMenuOpen; }
    void ClosePauseMenu(bool quit) override
    {
        // The menu counts as closed whatever quit says; only the log tells the two cases apart.
        pauseMenuOpen = false;
        calls.push_back(std::string("ClosePauseMenu ") + (quit ? "1" : "0"));
    }
    void RestartLevel() override { calls.push_back("RestartLevel"); }
    void SaveProgress() override { calls.push_back("SaveProgress"); }
    bool IsFoodWebScreenOpen() const override { return foodWebOpen; }
    void CloseFoodWebScreen() override
    {
        foodWebOpen = false;
        calls.push_back("CloseFoodWebScreen");
    }
    void CloseGameOverMenu() override { calls.push_back("CloseGameOverMenu"); }
    void OnSurvivorTallyClosed(int choice) override
    {
        // The choice is logged and not acted on: state and score stay as they were.
        calls.push_back("OnSurvivorTallyClosed " + std::to_string(choice));
    }
    void CloseLevelCompleteMenu() override { calls.push_back("CloseLevelCompleteMenu"); }
    void CloseNewAwardTransition() override { calls.push_back("CloseNewAwardTransition"); }
    void CloseTravelMap() override { calls.push_back("CloseTravelMap"); }

    int state = 0;
    int habitatIndex = 0;
    int score = 0;
    // The braces value-initialise the stats, so plain numbers in them do not start with
    // indeterminate values.
    SessionStats stats{};
    LevelInfo level;
    // Null unless a test supplies a board, which the test keeps owning.
    GameBoard* board = nullptr;
    bool frozen = false;
    bool fadePanelIn = false;
    bool fadeProgressIn = false;
    bool fadeInventoryIn = false;
    bool pauseMenuOpen = false;
    bool foodWebOpen = false;
    // One list for all logged calls, oldest first.
    std::vector<std::string> calls;
};
