// The paged help of the main menu: eighteen pages of titles, texts and pictures, six with a small
// looping demonstration. Next and Previous wrap around; Done returns to the main menu. All of it
// is drawn in the overlay, and the screen never fades.
#pragma once

#include <array>

#include "bscMath.h"
#include "game/shell/BasicMenu.h"

class HowToPlay : public BasicMenu {
public:
    static constexpr int kPageCount = 18;
    static constexpr int kDemoPathLength = 6;

    HowToPlay();

    void OnAttached(Quor::WidgetManager* manager) override;
    // Per drawn frame, not scaled by the steps: the demonstrations' clock.
    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using BasicMenu::DrawOverlay;
    // Clicks on the page itself do nothing.
    void MouseDown(int, int, int) override {}
    using BasicMenu::MouseDown;

    void OnNext();
    void OnPrevious();
    void OnDone();

    int mPage = 0;
    // The chain traced over page 0's 3 x 2 grid, with two diagonal steps.
    std::array<BriscaPHX2D::Vec2, kDemoPathLength> mDemoPath;
    int mDemoStep = 1;     // 0..6, shared by every page's demonstration; a page change keeps it
    int mTickCounter = 0;  // drawn frames since the last page change

private:
    void DrawDemonstration(Quor::Graphics* g, float bottom);
};

// The dotted line of the demonstrations: one line piece every 8 pixels from b towards a, b
// included, each turned along the line.
void DrawDemoLine(const BriscaPHX2D::Vec2& a, Quor::Graphics* g, const BriscaPHX2D::Vec2& b);
