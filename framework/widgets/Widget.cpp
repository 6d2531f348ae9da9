/*
 * Supplies a widget's default behaviour: state changes that mark the right area for redraw, input
 * handlers to override, and helpers that draw text and numbers. Changes of geometry or visibility
 * also have the manager recheck what the mouse is over; a widget without a manager skips that.
 * Several overloads forward to one another, so a derived class overrides the form whose arguments
 * suit it.
 */
#include "framework/widgets/Widget.h"

#include <algorithm>
#include <cstdlib>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

void Widget::Update() { mUpdateCnt++; }

void Widget::OnStackingChanged() {}

void Widget::SetVisible(const bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    // Showing repaints the widget itself; hiding exposes what lies under it, so that is repainted
    // too.
    if (visible)
        MarkDirty();
    else
        MarkDirtyAndBelow();
    if (mWidgetManager)
        mWidgetManager->RecheckHover();
}

void Widget::SetColors(const int (*colors)[4], const int count)
{
    mColors.clear();
    for (int i = 0; i < count; i++)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColors(const int (*colors)[3], const int count)
{
    mColors.clear();
    for (int i = 0; i < count; i++)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], 255));
    MarkDirty();
}

// Grows the palette on demand and fills gaps with opaque black: setting index 3 on an empty
// palette makes entries 0 to 2 black. Negative indices are ignored.
void Widget::SetColor(const int index, const Color& color)
{
    if (index < 0)
        return;
    if (index >= int(mColors.size()))
        mColors.resize(size_t(index) + 1, Color(0, 0, 0, 255));
    mColors[size_t(index)] = color;
    MarkDirty();
}

Color Widget::GetColor(const int index, const Color& defaultColor) const
{
    return index >= 0 && index < int(mColors.size()) ? mColors[size_t(index)] : defaultColor;
}

// The reference may point into mColors, so don't keep it across a call that changes the palette.
const Color& Widget::GetColor(const int index) const
{
    static const Color kDefault(0, 0, 0, 255);
    return index >= 0 && index < int(mColors.size()) ? mColors[size_t(index)] : kDefault;
}

void Widget::SetDisabled(const bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    if (disabled && mWidgetManager)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
    // A widget enabled under a resting mouse would otherwise get no hover until the mouse moves,
    // so the last position is replayed.
    if (!disabled && mWidgetManager && Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->HoverMove(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::ShowHandCursor(const bool show)
{
    if (mWidgetManager)
        SetCursorKind(show ? 1 : 0);
}

void Widget::Resize(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

// The Rect overload and Move both end here, so overriding this form catches them all. An unchanged
// rectangle returns before anything is marked.
void Widget::Resize(const int x, const int y, const int width, const int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    MarkDirtyAndBelow();  // the old area
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();  // the new one
    if (mWidgetManager)
        mWidgetManager->RecheckHover();
}

void Widget::Move(const int x, const int y) { Resize(x, y, mWidth, mHeight); }

bool Widget::AcceptsFocus() { return mWantsFocus; }

void Widget::DrawOverlay(Graphics* g, int) { DrawOverlay(g); }

void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(char) {}

void Widget::KeyDown(const int keyCode)
{
    if (keyCode != KEYCODE_TAB || !mWidgetManager)
        return;
    // Shift reverses the direction. An unset link leaves the focus where it is, and an override
    // that doesn't call this method loses Tab traversal.
    Widget* const target = mWidgetManager->IsKeyDown(KEYCODE_SHIFT) ? mTabPrev : mTabNext;
    if (target)
        mWidgetManager->SetFocus(target);
}

void Widget::KeyUp(int) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int, int) {}
void Widget::MouseDown(int, int, int, int) {}

namespace {
// Signed click count to (button, positive count): 3 middle, negative right, else left.
void DecodeClickCount(const int clickCount, int* button, int* count)
{
    *button = clickCount == 3 ? 2 : clickCount < 0 ? 1 : 0;
    *count = clickCount == 3 ? 1 : clickCount < 0 ? -clickCount : clickCount;
}
}  // namespace

// Override this form to receive the signed count; by default it is split for the four-argument
// form. -2 becomes button 1 with count 2, and 3 becomes button 2 with count 1.
void Widget::MouseDown(const int x, const int y, const int clickCount)
{
    int button = 0;
    int count = 0;
    DecodeClickCount(clickCount, &button, &count);
    MouseDown(x, y, button, count);
}

void Widget::MouseUp(int, int, int, int) {}

// Calls both other forms, the plain one first, so a class overriding both of them handles each
// release twice.
void Widget::MouseUp(const int x, const int y, const int clickCount)
{
    MouseUp(x, y);
    int button = 0;
    int count = 0;
    DecodeClickCount(clickCount, &button, &count);
    MouseUp(x, y, button, count);
}

void Widget::MouseUp(int, int) {}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(int) {}

bool Widget::IsPointInside(int, int) { return true; }

// y is the baseline, so the returned rectangle starts one ascent above it. Text 60 wide in a
// widget 200 wide starts at x 70.
Rect Widget::DrawCenteredLine(Graphics* g, const int y, const std::string& text)
{
    Font* const font = g->GetFont();
    const int width = font ? font->StringWidth(text) : 0;
    const int x = (mWidth - width) / 2;
    g->DrawString(text, x, y);
    return Rect(x, y - (font ? font->GetAscent() : 0), width, font ? font->GetHeight() : 0);
}

Rect Widget::DrawCenteredLine(Graphics* g, const int y, const std::string& text, const Color& textColor,
                              const Color& shadowColor, const Point& offset)
{
    Font* const font = g->GetFont();
    const int width = font ? font->StringWidth(text) : 0;
    const int x = (mWidth - width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(text, x + offset.mX, y + offset.mY);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    const int ascent = font ? font->GetAscent() : 0;
    const int height = font ? font->GetHeight() : 0;
    // Covers text and shadow together: offset (-2, 3) moves the left edge 2 to the left and adds 2
    // to the width and 3 to the height.
    return Rect(x + std::min(offset.mX, 0), y + std::min(offset.mY, 0) - ascent, width + std::abs(offset.mX),
                height + std::abs(offset.mY));
}

int Widget::DrawTaggedString(Graphics* g, const std::string& text, const int x, const int y, const int width,
                             const int justify, const bool draw, const int offset, const int length)
{
    // The flag belongs to the context, which the caller goes on using, so its old value is put
    // back after the call.
    const bool old = g->mWriteColoredString;
    g->mWriteColoredString = true;
    const int result = g->DrawTaggedString(text, x, y, width, justify, draw, offset, length, -1);
    g->mWriteColoredString = old;
    return result;
}

int Widget::DrawWrappedText(Graphics* g, const std::string& text, const Rect& rect, const int lineSpacing,
                            const int justify)
{
    const bool old = g->mWriteColoredString;
    g->mWriteColoredString = true;
    const int result = g->DrawWrappedText(text, rect, lineSpacing, justify);
    g->mWriteColoredString = old;
    return result;
}

int Widget::MeasureWrappedHeight(Graphics* g, const std::string& text, const int width, const int lineSpacing)
{
    return g->MeasureWrappedHeight(text, width, lineSpacing);
}

// Zero and negative numbers count as one digit.
int Widget::CountDigits(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        digits++;
    }
    return digits;
}

void Widget::DrawNumberFromStrip(Graphics* g, const int number, const int x, const int y, Image* strip,
                                 const int spacing)
{
    if (!strip)
        return;
    const int cell = strip->GetWidth() / 10;
    const int digits = CountDigits(number);
    // Becomes the place value of the first digit, 100 for 250, and drops by a factor of 10 per
    // digit drawn.
    int divisor = 1;
    for (int i = 1; i < digits; i++)
        divisor *= 10;
    int offset = 0;
    for (int i = 0; i < digits; i++, divisor /= 10) {
        const int digit = std::abs((number / divisor) % 10);
        Graphics* const cellG = g->Create();
        // The whole strip is drawn shifted left so that the wanted cell falls inside the clip: for
        // digit 5 with cells 12 wide it starts 60 pixels left of the digit's place.
        cellG->ClipRect(x + offset, y, cell, strip->GetHeight());
        cellG->DrawImage(strip, x + offset - cell * digit, y);
        delete cellG;
        offset += cell + spacing;
    }
}

bool Widget::Contains(const int x, const int y) const
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

// Stays in parent coordinates. Insets larger than the widget give a negative size.
Rect Widget::GetInnerRect() const
{
    return Rect(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop, mWidth - mMouseInsets.mLeft - mMouseInsets.mRight,
                mHeight - mMouseInsets.mTop - mMouseInsets.mBottom);
}

void Widget::QueueOverlay(const int priority)
{
    if (mWidgetManager)
        mWidgetManager->QueueOverlay(this, priority);
}

}  // namespace Quor
