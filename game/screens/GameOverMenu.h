// Game over: the screen darkens while the letters of GAME OVER slide together, and the done
// button ends the adventure (a score that earns a row enters the high-score list, which then
// opens over the main menu with that row highlighted).
#pragma once

#include "game/shell/BasicMenu.h"

class GameOverMenu : public BasicMenu {
public:
    static constexpr int kLastTick = 201;

    GameOverMenu();
    ~GameOverMenu() override = default;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the dark screen do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    void OnDone();

    int mTick = 0;  // drawn frames, up to kLastTick
    MenuItem* mDoneButton = nullptr;
};
