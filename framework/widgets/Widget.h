// A visible element of the widget tree: visibility, input state, colours, focus order and the
// default handlers of every input event. Screens and stock controls derive from it.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/widgets/WidgetContainer.h"

namespace Quor {

class Image;

class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override = default;

    void Update() override;

    virtual void OnStackingChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColors(const int (*colors)[4], int count);
    virtual void SetColors(const int (*colors)[3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index, const Color& defaultColor) const;
    virtual const Color& GetColor(int index) const;
    virtual void SetDisabled(bool disabled);
    virtual void ShowHandCursor(bool show);
    virtual void Resize(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool AcceptsFocus();
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    // button 0 left, 1 right, 2 middle; the click count is positive.
    virtual void MouseDown(int x, int y, int button, int clickCount);
    // Signed count: 1/2 left, -1/-2 right, 3 middle.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int button, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    // Local coordinates; shaped widgets refine the hit test here.
    virtual bool IsPointInside(int x, int y);
    virtual Rect DrawCenteredLine(Graphics* g, int y, const std::string& text, const Color& textColor,
                                  const Color& shadowColor, const Point& offset);
    virtual Rect DrawCenteredLine(Graphics* g, int y, const std::string& text);
    // In the context's current colour, with colour escapes read for the call.
    virtual int DrawTaggedString(Graphics* g, const std::string& text, int x, int y, int width, int justify = -1,
                                 bool draw = true, int offset = 0, int length = -1);
    virtual int DrawWrappedText(Graphics* g, const std::string& text, const Rect& rect, int lineSpacing = -1,
                                int justify = -1);
    virtual int MeasureWrappedHeight(Graphics* g, const std::string& text, int width, int lineSpacing = -1);
    virtual int CountDigits(int n);
    virtual void DrawNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    // Parent coordinates, right and bottom exclusive.
    virtual bool Contains(int x, int y) const;
    virtual Rect GetInnerRect() const;

    // Draws DrawOverlay later in the current redraw (at this priority).
    void QueueOverlay(int priority);

    // At 0 or above: the overlay this widget queues at that priority paints every pixel of the
    // widget's rectangle opaquely. Over the whole screen, whatever would be painted before it
    // is not drawn (hidden pixels cost nothing).
    int mOpaqueOverlayPriority = -1;
    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    Insets mMouseInsets;
    bool mDoFinger = false;  // hand cursor while the mouse is over it
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

}  // namespace Quor
