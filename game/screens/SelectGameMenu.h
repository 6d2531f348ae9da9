// The panel the main menu's start button opens: continue the adventure saved in the current
// profile (offered only when its habitat is one this run knows) or start a new one from the
// first habitat, which over a saved adventure asks first. It starts the game through the
// application's OpenGameSession.
#pragma once

#include "game/shell/BasicMenu.h"

class AreYouSureMenu;
class HabitatRegistry;
class PlayerProfile;

class SelectGameMenu : public BasicMenu {
public:
    SelectGameMenu() = default;
    ~SelectGameMenu() override = default;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    void OnContinue();
    void OnStartNew();
    void OnBack();
    // Closes the panel, then opens the game unless the panel was left through its back button.
    void StartGame();
    void ShowAreYouSure();
    void CloseAreYouSure();

    // A saved adventure that can be continued: started at least once, a habitat saved, and that
    // habitat registered in this run.
    static bool HasSavedGame(const PlayerProfile* profile, const HabitatRegistry& habitats);
    // The lowest habitat index with a habitat, -1 without any.
    static int FirstHabitatIndex(const HabitatRegistry& habitats);

    bool mContinueSaved = false;
    int mHabitatIndex = 0;
    bool mStartRequested = true;
    bool mHasSavedGame = false;
    MenuItem* mBackButton = nullptr;
    MenuItem* mContinueButton = nullptr;
    MenuItem* mNewGameButton = nullptr;
    AreYouSureMenu* mQuestion = nullptr;
};
