// The credits: one full-screen picture with the legal line and a back button that returns to
// wherever the credits were opened from (the options panel, or the main menu after the last
// habitat). Shown and removed at once, without a fade.
#pragma once

#include "game/shell/BasicMenu.h"

class CreditsMenu : public BasicMenu {
public:
    CreditsMenu() = default;

    void OnAttached(Quor::WidgetManager* manager) override;
    void UpdateSmooth(float) override {}
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    void OnBack();

    MenuItem* mBackButton = nullptr;
};
