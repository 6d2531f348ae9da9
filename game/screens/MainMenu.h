// The hub between adventures: a full-screen menu with a column of large buttons (start the
// adventure, awards, options, how to play, high scores, quit) and a change-player button. The
// application sets it aside during a game (mode 2) and brings it back (mode 1).
//
// Options, high scores and quit work, and the saved players are read on the first update;
// starting an adventure waits for the select-game screen, and a first start without players
// for the name-entry screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/shell/BasicMenu.h"

class HighScoresDisplayWidget;

class MainMenu : public BasicMenu {
public:
    enum Mode : int { InTree = 1, SetAside = 2 };

    MainMenu();
    ~MainMenu() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    void OnStartAdventure();
    void OnViewAwards();
    void OnOptions();
    void OnHowToPlay();
    void OnHighScores();
    void OnQuit();
    void OnChangeProfile();

    void CloseHighScores();
    // Buttons without images, hidden and silent while a sub-screen is open.
    void DisableButtons();
    // Images, sounds and a fade-in back on every button.
    void RestoreButtonImages();
    void ResetOnShow() { RestoreButtonImages(); }

    HighScoresDisplayWidget* GetHighScores() const { return mHighScores; }

    HighScoresDisplayWidget* mHighScores = nullptr;
    std::vector<void (MainMenu::*)()> mActions;
    std::vector<std::string> mLabels;
    int mMode = InTree;
    bool mProfilesTried = false;
};
