// The push button: a bevelled frame or images, a label, and an over image that can fade.
#pragma once

#include <string>

#include "framework/widgets/Widget.h"

namespace Quor {

class ButtonListener;
class Font;

class ButtonWidget : public Widget {
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y);
    // Keeps a copy of the font.
    virtual void SetFont(Font* font);
    virtual bool IsPressedAndOver();

    void Draw(Graphics* g) override;
    void Update() override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    bool HaveButtonImage(const Image* image, const Rect& rect) const { return image || rect.mWidth != 0; }

    int mId;
    std::string mLabel;
    int mLabelJustify = 0;  // 0 centred, 1 right, other values left
    Font* mFont = nullptr;
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false;
    bool mBtnNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mButtonListener;
    double mOverAlpha = 0.0;
    double mOverAlphaSpeed = 0.0;  // fade-out step
    double mOverAlphaFadeInSpeed = 0.0;

protected:
    // A system font for a label that was given none; the face is mapped by the font layer.
    void EnsureLabelFont(int points, int charset);
    void MarkDirtyForHover();
};

}  // namespace Quor
