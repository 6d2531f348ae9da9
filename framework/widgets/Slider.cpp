/*
 * Turns mouse presses and drags into a value from 0 to 1 and draws it as a thumb image on a track
 * of repeated cells. OverThumb, Draw and the drag code share one mapping: the thumb's near edge
 * lies at the value times the travel, which is the widget's length minus the thumb's. Pressing the
 * thumb starts a drag that reports changes, pressing the track jumps, and MouseUp reports the
 * final value in both cases.
 */
#include "framework/widgets/Slider.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetListeners.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

namespace {
double Clamp01(const double v) { return std::min(1.0, std::max(0.0, v)); }
}  // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, const int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

// Doesn't call the listener, so an owner can set the value without hearing it back.
void Slider::SetValue(const double value)
{
    mVal = Clamp01(value);
    MarkDirtyAndBelow();
}

bool Slider::QueryTrue() { return true; }

// Without a thumb image the size is 0, so OverThumb is false everywhere and no drag can start.
int Slider::ThumbWidth() const { return mThumbImage ? mThumbImage->GetWidth() : 0; }

int Slider::ThumbHeight() const { return mThumbImage ? mThumbImage->GetHeight() : 0; }

// Tests along the slider's direction only. With width 200, thumb 20 and value 0.5 the thumb covers
// x 90 to 109.
bool Slider::OverThumb(const int x, const int y) const
{
    if (mHorizontal) {
        const int thumbX = int((mWidth - ThumbWidth()) * mVal);
        return x >= thumbX && x < thumbX + ThumbWidth();
    }
    const int thumbY = int((mHeight - ThumbHeight()) * mVal);
    return y >= thumbY && y < thumbY + ThumbHeight();
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage) {
        if (mHorizontal) {
            const int cell = mTrackImage->GetWidth() / 3;
            const int cellHeight = mTrackImage->GetHeight();
            // A track narrower than three pixels has no cells to repeat.
            if (cell > 0) {
                const int y = (mHeight - cellHeight) / 2;
                g->DrawImage(mTrackImage, 0, y, Rect(0, 0, cell, cellHeight));
                Graphics* const middle = g->Create();
                middle->ClipRect(cell, y, mWidth - 2 * cell, cellHeight);
                // Rounds up so the middle has no gap, and the clip cuts the excess: at width 100
                // and cell 30, tiles at 30 and 60 fill the 40 pixels before the end cell at 70.
                const int count = (mWidth - cell - 1) / cell;
                for (int i = 0; i < count; i++)
                    middle->DrawImage(mTrackImage, cell + i * cell, y, Rect(cell, 0, cell, cellHeight));
                delete middle;
                g->DrawImage(mTrackImage, mWidth - cell, y, Rect(2 * cell, 0, cell, cellHeight));
            }
        } else {
            const int cell = mTrackImage->GetHeight() / 3;
            const int cellWidth = mTrackImage->GetWidth();
            if (cell > 0) {
                g->DrawImage(mTrackImage, 0, 0, Rect(0, 0, cellWidth, cell));
                Graphics* const middle = g->Create();
                middle->ClipRect(0, cell, cellWidth, mHeight - 2 * cell);
                const int count = (mHeight - cell - 1) / cell;
                for (int i = 0; i < count; i++)
                    middle->DrawImage(mTrackImage, 0, cell + i * cell, Rect(0, cell, cellWidth, cell));
                delete middle;
                g->DrawImage(mTrackImage, 0, mHeight - cell, Rect(0, 2 * cell, cellWidth, cell));
            }
        }
    }
    if (mThumbImage) {
        if (mHorizontal)
            g->DrawImage(mThumbImage, int((mWidth - ThumbWidth()) * mVal), (mHeight - ThumbHeight()) / 2);
        else
            g->DrawImage(mThumbImage, (mWidth - ThumbWidth()) / 2, int((mHeight - ThumbHeight()) * mVal));
    }
}

void Slider::MouseDown(const int x, const int y, int)
{
    if (OverThumb(x, y)) {
        SetCursorKind(2);
        mDragging = true;
        // Keeps the thumb from jumping under the mouse: pressed at 95 with the thumb at 90, mRelX
        // is 5 and MouseDrag subtracts it.
        if (mHorizontal)
            mRelX = x - int((mWidth - ThumbWidth()) * mVal);
        else
            mRelY = y - int((mHeight - ThumbHeight()) * mVal);
        return;
    }
    // A jump on the track; the listener hears of it at the release.
    const int length = mHorizontal ? mWidth : mHeight;
    // Divides by the full length, not the travel: x 150 of 200 gives 0.75. mDragging stays false,
    // so moving on with the button held changes nothing.
    if (length > 0)
        SetValue(double(mHorizontal ? x : y) / length);
}

void Slider::MouseDrag(const int x, const int y)
{
    if (!mDragging)
        return;
    const int travel = mHorizontal ? mWidth - ThumbWidth() : mHeight - ThumbHeight();
    // A thumb at least as large as the widget leaves no travel to divide by.
    if (travel <= 0)
        return;
    const double value = Clamp01(mHorizontal ? double(x - mRelX) / travel : double(y - mRelY) / travel);
    if (value != mVal) {
        mVal = value;
        if (mListener)
            mListener->OnSliderMoved(mId, mVal);
        MarkDirtyAndBelow();
    }
}

// Reports at every release, even when the value hasn't changed.
void Slider::MouseUp(int, int)
{
    mDragging = false;
    SetCursorKind(0);
    if (mListener)
        mListener->OnSliderMoved(mId, mVal);
}

void Slider::MouseMove(const int x, const int y) { SetCursorKind(OverThumb(x, y) ? 2 : 0); }

void Slider::MouseLeave()
{
    // A drag may leave the widget and keeps its cursor until MouseUp.
    if (!mDragging)
        SetCursorKind(0);
}

}  // namespace Quor
