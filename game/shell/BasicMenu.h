// The base of every game screen: a widget that fades in and out by an alpha, draws an optional
// background, and owns the MenuItems it placed in the widget manager beside itself. A screen
// that leaves the tree takes its buttons with it; a closing fade-out removes and defers the
// screen itself.
#pragma once

#include <string>
#include <vector>

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"
#include "game/shell/MenuItem.h"

namespace Quor {
class Graphics;
class Image;
class WidgetManager;
}  // namespace Quor

class BasicMenu : public Quor::Widget, public Quor::ButtonListener {
public:
    BasicMenu() = default;
    ~BasicMenu() override;

    void OnAttached(Quor::WidgetManager* manager) override;
    void OnDetached(Quor::WidgetManager* manager) override;
    void Update() override {}
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    // Swallowed, so that Tab does not move the focus between screens.
    void KeyDown(int) override {}
    virtual void OnCloseStart() {}
    virtual void OnCloseEnd() {}

    // Appends the item to the menu's list and adds it to the widget manager as a top-level widget.
    MenuItem* AddMenuItem(MenuItem* item);
    // The game's standard button (large button images, the string table's label centred in the
    // label font, the two text colours, action and rollover sounds) at (x, y), added as above.
    // Back and no buttons pass mirrored.
    template <typename Screen>
    MenuItem* AddStandardButton(const std::string& labelId, int x, int y, int overlayPriority, Screen* screen,
                                void (Screen::*action)(), bool mirrored = false)
    {
        MenuItem* item = MakeStandardButton(labelId, x, y, overlayPriority, mirrored);
        item->SetAction(screen, action);
        return AddMenuItem(item);
    }
    static MenuItem* MakeStandardButton(const std::string& labelId, int x, int y, int overlayPriority, bool mirrored);
    // The title text in white one pixel lower right, then in the title green, centred in the width.
    void DrawPanelTitle(Quor::Graphics* g, const std::string& text, int y);
    // The whole 800 x 600 screen darkened behind a panel drawn at this widget's place.
    void DarkenScreen(Quor::Graphics* g, int alpha);
    // With the scan-lines option on: the scan-lines picture tinted over the whole screen.
    void DrawScanLines(Quor::Graphics* g);

    Quor::WidgetManager* mMenuManager = nullptr;  // remembered when attached
    Quor::Image* mBackground = nullptr;
    std::vector<MenuItem*> mMenuItems;
    bool mCloseAfterFade = false;
    float mAlpha = 255.0f;
    float mFadeSpeed = 4.0f;
    int mFadeState = FadeIdle;
    Quor::Widget* mOwner = nullptr;  // the screen that opened this one

private:
    void ReleaseItems(Quor::WidgetManager* manager);
};
