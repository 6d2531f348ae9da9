// The game's button: a normal and an over image (the over one may animate), a word-wrapped
// label in two colours, hover and click sounds, a fade, and an action calling a member of the
// screen that made it. Screens add their items to the widget manager beside themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

namespace Quor {
class Font;
class Graphics;
class Image;
}  // namespace Quor

// Shared by screens and their buttons.
enum MenuFadeState : int { FadingIn = 0, FadingOut = 1, FadeIdle = 2 };

class MenuItem : public Quor::Widget {
public:
    MenuItem() = default;
    ~MenuItem() override = default;

    void UpdateSmooth(float steps) override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;
    void MouseEnter() override;
    void MouseLeave() override;
    // Acts on the press of any button, and on each press of a double click.
    void MouseDown(int x, int y, int clickCount) override;
    using Quor::Widget::MouseDown;

    void SetImage(Quor::Image* image) { mImage = image; }
    void SetOverImage(Quor::Image* image) { mOverImage = image; }
    void SetLabelCenterY(int y)
    {
        mLabelX = 0;
        mLabelCenterY = y;
    }
    void SetTextColor(const Quor::Color& color) { mLabelColor = color; }
    void SetTextHoverColor(const Quor::Color& color) { mLabelHoverColor = color; }
    template <typename Screen>
    void SetAction(Screen* screen, void (Screen::*handler)())
    {
        mAction = [screen, handler] { (screen->*handler)(); };
    }

    int mOverlayPriority = -1;
    int mImageX = 0;  // where the over image is drawn
    int mImageY = 0;
    int mLabelX = 0;
    int mLabelCenterY = 0;
    int mLabelJustify = -1;
    int mLabelLineSpacing = -1;
    std::string mLabel;
    Quor::Image* mOverImage = nullptr;
    int mOverFrame = 0;
    std::vector<int> mOverFrameDelays;
    int mOverTickCounter = 0;
    bool mOverLoops = false;
    Quor::Image* mImage = nullptr;
    bool mMouseOver = false;
    Quor::Font* mLabelFont = nullptr;
    std::function<void()> mAction = [] {};
    float mAlpha = 255.0f;
    int mFadeState = FadeIdle;
    int mClickSound = -1;
    int mHoverSound = -1;
    bool mHoverSoundArmed = true;
    float mFacing = 1.0f;  // 0 or below mirrors the images
    Quor::Color mLabelColor{255, 255, 255, 255};
    Quor::Color mLabelHoverColor{255, 255, 255, 255};

private:
    void DrawImage(Quor::Graphics* g, Quor::Image* image, int x, int y);
};
