// A two-state box drawn from images or as an outlined square with a cross.
#pragma once

#include "framework/widgets/Widget.h"

namespace Quor {

class CheckboxListener;

class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    virtual void SetChecked(bool checked, bool tellListener = true);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;

    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    Rect mCheckedRect;  // source rects in the unchecked image
    Rect mUncheckedRect;
    Color mOutlineColor = Color::White;
    Color mBkgColor{80, 80, 80};
    Color mCheckColor{255, 255, 0};
};

}  // namespace Quor
