// A screen whose full content is still to come: its panel (when it has one), its title and a
// back button that closes it through the application, so every way through the menus already
// opens and closes it as the finished screen will.
#pragma once

#include <functional>
#include <string>

#include "game/shell/BasicMenu.h"

namespace Quor {
class Image;
}

class PlaceholderScreen : public BasicMenu {
public:
    // titleId: string id of the title (empty: none); close: what the back button does.
    PlaceholderScreen(std::string titleId, std::function<void()> close, Quor::Image* panel);

    void OnAttached(Quor::WidgetManager* manager) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the panel itself do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    void OnBack();

    MenuItem* mBackButton = nullptr;

protected:
    // Sizes the screen to its panel, centred on the 800 x 600 screen (full screen without one).
    void PlaceCentred();

    std::string mTitleId;
    std::function<void()> mClose;
    Quor::Image* mPanel;
    int mOverlayPriority = 55;
};
