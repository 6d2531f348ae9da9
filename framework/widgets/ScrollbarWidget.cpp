/*
 * Keeps a value between 0 and mMaxValue - mPageSize, draws it as a thumb between two arrow buttons
 * and reports moves to one listener. Thumb drags, track presses and arrow steps go through
 * SetValue; its ClampValue also derives the enabled state and, on request, the visibility from the
 * range. Presses start a repeat that Update or OnButtonHeld continues. SetHorizontal must come
 * before FitToRect, which lays out the buttons by direction.
 */
#include "framework/widgets/ScrollbarWidget.h"

#include "framework/graphics/Graphics.h"

namespace Quor {

namespace {
const Color kFace(212, 212, 212);
const Color kShadow(132, 132, 132);
}  // namespace

ScrollbuttonWidget::ScrollbuttonWidget(const int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    const int p = mIsDown && mIsOver && !mDisabled ? 1 : 0;
    g->SetColor(kFace);
    g->FillRect(0, 0, mWidth, mHeight);
    if (p == 1) {
        g->SetColor(kShadow);
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    } else {
        g->SetColor(Color::White);
        g->FillRect(1, 1, mWidth - 2, 1);
        g->FillRect(1, 1, 1, mHeight - 2);
        g->SetColor(Color::Black);
        g->FillRect(0, mHeight - 1, mWidth, 1);
        g->FillRect(mWidth - 1, 0, 1, mHeight);
        g->SetColor(kShadow);
        g->FillRect(1, mHeight - 2, mWidth - 2, 1);
        g->FillRect(mWidth - 2, 1, 1, mHeight - 2);
    }
    g->SetColor(mDisabled ? kShadow : Color::Black);
    const bool sideways = (mHorizontal && mType != 1) || mType == 3 || mType == 4;
    const bool backward = mType == 1 || mType == 3 || (mType == 0 && mId == 0);
    // Strips of 1, 3, 5 and 7 pixels build the triangle from its tip. At 16 by 16, unpressed and
    // pointing up, the tip is at x 7, y 6 and the base spans x 4 to 10 at y 9.
    for (int i = 0; i < 4; i++) {
        const int length = 2 * i + 1;
        if (!sideways) {
            const int x = mWidth / 2 - i + p - 1;
            const int y = backward ? (mHeight - 4) / 2 + i + p : (mHeight - 4) / 2 - i + p + 3;
            g->FillRect(x, y, length, 1);
        } else {
            const int y = mHeight / 2 - i + p - 1;
            const int x = backward ? (mWidth - 4) / 2 + i + p : (mWidth - 4) / 2 - i + p + 3;
            g->FillRect(x, y, 1, length);
        }
    }
}

// Starts disabled because the range is empty; ClampValue enables it once the maximum exceeds a
// page. The ids 0 and 1 decide both the arrow's direction and StepArrow's step.
ScrollbarWidget::ScrollbarWidget(ScrollListener* listener) : mScrollListener(listener)
{
    SetDisabled(true);
    mUpButton = new ScrollbuttonWidget(0, this);
    mUpButton->SetDisabled(true);
    mDownButton = new ScrollbuttonWidget(1, this);
    mDownButton->SetDisabled(true);
    AddWidget(mUpButton);
    AddWidget(mDownButton);
}

ScrollbarWidget::~ScrollbarWidget() { RemoveAllWidgets(true, false); }

void ScrollbarWidget::ShowAll(const bool visible)
{
    SetVisible(visible);
    mUpButton->SetVisible(visible);
    mDownButton->SetVisible(visible);
}

// Hides the bar at once; the next ClampValue shows it again if the maximum exceeds a page. Passing
// false leaves the visibility as it is.
void ScrollbarWidget::SetHideWhenUnneeded(const bool hide)
{
    mInvisIfNoScroll = hide;
    if (hide)
        ShowAll(false);
}

void ScrollbarWidget::SetMaxValue(const double value)
{
    mMaxValue = value;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(const double size)
{
    mPageSize = size;
    ClampValue();
    MarkDirty();
}

// Notifies even when the value stays the same, so a listener that calls SetValue from
// OnScrollMoved needs a guard against recursion. An out-of-range value is reported by ClampValue
// first and then again here.
void ScrollbarWidget::SetValue(const double value)
{
    mValue = value;
    ClampValue();
    if (mScrollListener)
        mScrollListener->OnScrollMoved(mId, mValue);
    MarkDirty();
}

void ScrollbarWidget::SetHorizontal(const bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

// The buttons are squares as wide as the bar is thick, placed in the bar's own coordinates.
// GetTrackSize relies on this when it uses mWidth for both directions.
void ScrollbarWidget::FitToRect(const int x, const int y, const int width, const int height)
{
    Resize(x, y, width, height);
    if (mHorizontal) {
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    } else {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

// One unit of slack counts as the end: with maximum 100 and page 20, value 79 is at the end and 78
// is not.
bool ScrollbarWidget::IsAtEnd() { return mMaxValue - mPageSize - mValue <= 1.0; }

void ScrollbarWidget::ScrollToEnd()
{
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

void ScrollbarWidget::DrawThumbBox(Graphics* g, const int x, const int y, const int width, const int height)
{
    g->SetColor(kFace);
    g->FillRect(x, y, width, height);
    g->SetColor(Color::White);
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Color::Black);
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    g->SetColor(kShadow);
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

int ScrollbarWidget::GetTrackSize() { return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth; }

// The thumb takes the page's share of the track, but at least 8 pixels: on a track of 100 with
// maximum 200, page 20 gives 10, while page 10 gives 5, raised to 8. A size of 0 means no thumb is
// drawn.
int ScrollbarWidget::GetThumbSize()
{
    if (mMaxValue < mPageSize)
        return 0;
    if (mMaxValue <= 0)
        return 8;
    const int size = int(GetTrackSize() * mPageSize / mMaxValue + 0.5);
    return size < 8 ? 8 : size;
}

int ScrollbarWidget::GetThumbPosition()
{
    // Without a range the divisor below would be zero or negative, so the thumb rests at the start
    // of the track.
    if (mMaxValue <= mPageSize)
        return mUpButton->mWidth;
    // With 16-pixel buttons, track 100, thumb 10, maximum 200 and page 20, value 90 gives 90 * 90
    // / 180 = 45, plus 16 is 61.
    return int((GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize) + 0.5) + mUpButton->mWidth;
}

void ScrollbarWidget::ClampValue()
{
    const double old = mValue;
    // The upper bound goes first: it is negative when the page exceeds the maximum, and the second
    // test then brings the value to 0.
    if (mValue > mMaxValue - mPageSize)
        mValue = mMaxValue - mPageSize;
    if (mValue < 0)
        mValue = 0;
    const bool enabled = mMaxValue > mPageSize;
    SetDisabled(!enabled);
    mUpButton->SetDisabled(!enabled);
    mDownButton->SetDisabled(!enabled);
    if (mInvisIfNoScroll)
        ShowAll(enabled);
    if (mValue != old && mScrollListener)
        mScrollListener->OnScrollMoved(mId, mValue);
}

// The inverse of GetThumbPosition: in the example there, position 61 gives 180 * 45 / 90 = 90.
// Positions beyond the track are clamped by SetValue.
void ScrollbarWidget::SetThumbPosition(const int position)
{
    const int free = GetTrackSize() - GetThumbSize();
    if (free == 0)
        SetValue(0);
    else
        SetValue((mMaxValue - mPageSize) * (position - mUpButton->mWidth) / free);
}

int ScrollbarWidget::CompareToThumb(const int x, const int y)
{
    const int c = mHorizontal ? x : y;
    const int position = GetThumbPosition();
    if (c < position)
        return -1;
    if (c >= position + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mUpdateMode != 1 && mUpdateMode != 2)
        return;
    const int towardMouse = mUpdateMode == 1 ? -1 : 1;
    // Once the thumb reaches the mouse, or the mouse crosses to its other side, paging ends until
    // the next press.
    if (CompareToThumb(mLastMouseX, mLastMouseY) == towardMouse) {
        // One page at the press, one after 25 updates, then one every 5.
        if (++mUpdateAcc >= 25) {
            SetValue(mValue + towardMouse * mPageSize);
            mUpdateAcc = 20;
        }
    } else {
        mUpdateMode = 0;
        MarkDirty();
    }
}

void ScrollbarWidget::Draw(Graphics* g)
{
    const int thumbSize = GetThumbSize();
    const int thumbPos = GetThumbPosition();
    const Color dark(48, 48, 48);
    const Color light(232, 232, 232);
    const int length = mHorizontal ? mWidth : mHeight;
    auto fill = [&](const int from, const int extent) {
        if (mHorizontal)
            g->FillRect(from, 0, extent, mHeight);
        else
            g->FillRect(0, from, mWidth, extent);
    };
    // The side being paged towards is dark. With a thumb size of 0 the two fills still meet and
    // cover the whole bar.
    g->SetColor(mUpdateMode == 1 ? dark : light);
    fill(0, thumbPos);
    if (thumbSize > 0) {
        if (mHorizontal)
            DrawThumbBox(g, thumbPos, 0, thumbSize, mHeight);
        else
            DrawThumbBox(g, 0, thumbPos, mWidth, thumbSize);
    }
    g->SetColor(mUpdateMode == 2 ? dark : light);
    fill(thumbPos + thumbSize, length - thumbPos - thumbSize);
}

void ScrollbarWidget::MouseDown(const int x, const int y, int, int)
{
    if (mDisabled)
        return;
    switch (CompareToThumb(x, y)) {
    case -1:
        SetValue(mValue - mPageSize);
        mUpdateMode = 1;
        mUpdateAcc = 0;
        break;
    case 1:
        SetValue(mValue + mPageSize);
        mUpdateMode = 2;
        mUpdateAcc = 0;
        break;
    default:
        mPressedOnThumb = true;
        // MouseDrag measures from these press-time values, not from the previous event, so
        // rounding of the thumb position can't add up.
        mMouseDownThumbPos = GetThumbPosition();
        mMouseDownX = x;
        mMouseDownY = y;
        break;
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUp(int, int, int, int)
{
    mUpdateMode = 0;
    mPressedOnThumb = false;
    MarkDirty();
}

void ScrollbarWidget::MouseDrag(const int x, const int y)
{
    if (mPressedOnThumb)
        SetThumbPosition(mMouseDownThumbPos + (mHorizontal ? x - mMouseDownX : y - mMouseDownY));
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::StepArrow(const int buttonId) { SetValue(mValue + (buttonId == 1 ? 1 : -1)); }

void ScrollbarWidget::OnButtonDown(const int id)
{
    mButtonAcc = 0;
    StepArrow(id);
}

void ScrollbarWidget::OnButtonHeld(const int id)
{
    // After 25 updates held, one step per update.
    if (++mButtonAcc >= 25) {
        StepArrow(id);
        // Leaves the counter one short of the limit, so the next held update steps again.
        mButtonAcc = 24;
    }
}

}  // namespace Quor
