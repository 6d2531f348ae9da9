// The high-score panel: the ten best scores with rank, name and score, one row highlighted
// when a game has just entered it, and a back button.
#pragma once

#include "game/shell/BasicMenu.h"

class HighScoresDisplayWidget : public BasicMenu {
public:
    HighScoresDisplayWidget() = default;
    ~HighScoresDisplayWidget() override = default;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;

    // The back button's action: the main menu closes the panel.
    void OnBack();

    MenuItem* mBackButton = nullptr;
    int mHighlightedRow = -1;  // -1: none
};
