// The pause menu of a running level: resume, options, restart the level, save and exit. Its
// buttons are built whenever it enters the widget tree, so it shows fresh ones after the options
// panel that took it out has closed.
#pragma once

#include "game/shell/BasicMenu.h"

class PauseMenu : public BasicMenu {
public:
    // The button rows below the panel's top.
    static constexpr int kResumeY = 95;
    static constexpr int kRestartY = 150;
    static constexpr int kOptionsY = 205;
    static constexpr int kSaveExitY = 260;

    PauseMenu();
    ~PauseMenu() override = default;

    void OnAttached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the panel itself do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    void OnResume();
    void OnRestartLevel();
    void OnOptions();
    void OnSaveExit();
};
