// The question over the select-game panel before a new adventure replaces a saved one: yes
// starts the new adventure, no goes back to the panel.
#pragma once

#include "game/shell/BasicMenu.h"

class SelectGameMenu;

class AreYouSureMenu : public BasicMenu {
public:
    explicit AreYouSureMenu(SelectGameMenu* owner) : mOwnerMenu(owner) {}

    void OnAttached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;

    void OnYes();
    void OnNo();

    SelectGameMenu* mOwnerMenu;
};
