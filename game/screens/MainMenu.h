// The hub between adventures: a full-screen menu with a column of large buttons (start the
// adventure, awards, options, how to play, high scores, quit), a change-player button, a
// welcome line with the current player's name and, when the publisher's two logo pictures are
// beside the program, a logo button that opens the publisher's link. Each time it is shown
// without a current player it reads "profiles.dat" once; without a player there it asks for a
// name. The application sets it aside during a game (mode 2) and brings it back (mode 1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/BasicMenu.h"

class HighScoresDisplayWidget;
class SelectGameMenu;

class MainMenu : public BasicMenu {
public:
    enum Mode : int { InTree = 1, SetAside = 2 };

    static constexpr const char* kLogoFile = "fsdata//logo_na.png";
    static constexpr const char* kLogoOverFile = "fsdata//logo_a.png";
    static constexpr const char* kWebsiteLink = "website.url";
    // The logo button's label until the button is made (it shows no text).
    static constexpr const char* kLogoLabel = "lanternbay";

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
    void OnWebsite();
    void OnChangeProfile();

    void ShowSelectGameMenu();
    void CloseSelectGameMenu();
    void CloseHighScores();
    // The table opened over the menu with a player's new row (from 0) highlighted.
    void ShowNewHighScore(int row);
    // Buttons without images, hidden and silent while a sub-screen is open.
    void DisableButtons();
    // Images, sounds and a fade-in back on every button.
    void RestoreButtonImages();
    void ResetOnShow() { RestoreButtonImages(); }

    bool HasLogo() const { return mLogo && mLogoOver; }
    HighScoresDisplayWidget* GetHighScores() const { return mHighScores; }
    SelectGameMenu* GetSelectGameMenu() const { return mSelectGame; }

    HighScoresDisplayWidget* mHighScores = nullptr;
    SelectGameMenu* mSelectGame = nullptr;
    std::vector<void (MainMenu::*)()> mActions;
    std::vector<std::string> mLabels;
    int mMode = InTree;
    // The profiles were looked for during this showing (found or not, not again until shown anew).
    bool mProfilesTried = false;
    std::unique_ptr<Quor::Image> mLogo;
    std::unique_ptr<Quor::Image> mLogoOver;

private:
    bool IsNameEntryOpen() const;
};
