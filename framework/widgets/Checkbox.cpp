/*
 * Keeps a two-state flag that flips on each mouse press, and draws it from two images, from two
 * parts of one image, or as a plain box. Both ways of changing the flag store it first, then call
 * the listener, then mark the widget dirty.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetListeners.h"

namespace Quor {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, const int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage)
{
    mDoFinger = true;
}

void Checkbox::SetChecked(const bool checked, const bool tellListener)
{
    mChecked = checked;
    // The listener is called even if the value is unchanged; pass false for tellListener to set
    // the state silently.
    if (tellListener && mListener)
        mListener->OnCheckboxToggled(mId, mChecked);
    MarkDirty();
}

bool Checkbox::IsChecked() { return mChecked; }

void Checkbox::MouseDown(int, int, int, int)
{
    mChecked = !mChecked;
    if (mListener)
        mListener->OnCheckboxToggled(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    // The width of mCheckedRect picks the mode: at zero each state has its own image, otherwise
    // both states are cut from the unchecked image.
    if (mCheckedRect.mWidth == 0 && mCheckedImage && mUncheckedImage) {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
        return;
    }
    if (mCheckedRect.mWidth != 0 && mUncheckedImage) {
        g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
        return;
    }
    if (mCheckedImage || mUncheckedImage)
        return;
    g->SetColor(mOutlineColor);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(mBkgColor);
    // The one-pixel inset leaves the outline colour visible as a border.
    g->FillRect(1, 1, mWidth - 2, mHeight - 2);
    if (mChecked) {
        g->SetColor(mCheckColor);
        g->DrawLine(1, 1, mWidth - 2, mHeight - 2);
        g->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
    }
}

}  // namespace Quor
