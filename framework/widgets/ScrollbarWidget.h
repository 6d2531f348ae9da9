// The drawn scroll bar with its two arrow buttons.
#pragma once

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetListeners.h"

namespace Quor {

class ScrollListener;

// An arrow button: id 0 points up (left when horizontal), any other id down (right).
class ScrollbuttonWidget : public ButtonWidget {
public:
    ScrollbuttonWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    // Copied from the bar by its SetHorizontal.
    bool mHorizontal = false;
    int mType = 0;  // 1 forces up, 3 left; 3 and 4 draw sideways
};

// Values and page sizes are in the owner's units, thumb and track sizes in pixels;
// GetThumbPosition and SetThumbPosition convert between the two.
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    explicit ScrollbarWidget(ScrollListener* listener);
    ~ScrollbarWidget() override;

    virtual void SetHideWhenUnneeded(bool hide);
    virtual void SetMaxValue(double value);
    virtual void SetPageSize(double size);
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    virtual void FitToRect(int x, int y, int width, int height);
    virtual bool IsAtEnd();
    virtual void ScrollToEnd();
    virtual void DrawThumbBox(Graphics* g, int x, int y, int width, int height);
    virtual int GetTrackSize();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 0 on it, 1 after it.
    virtual int CompareToThumb(int x, int y);

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::OnButtonDown;
    void OnButtonDown(int id) override;
    void OnButtonHeld(int id) override;

    // Both buttons are created in the constructor and used without null tests by the geometry
    // methods and ClampValue.
    ScrollbuttonWidget* mUpButton;
    ScrollbuttonWidget* mDownButton;
    // While set, ClampValue shows the bar only if the maximum exceeds the page.
    bool mInvisIfNoScroll = false;
    // Passed to the listener with the value; bars sharing a listener need different ids to be told
    // apart.
    int mId = 1;
    double mValue = 0;
    double mMaxValue = 0;
    // The visible amount, and also the distance of one track press.
    double mPageSize = 0;
    bool mHorizontal = false;
    bool mPressedOnThumb = false;
    // Thumb and mouse position at the press, from which MouseDrag computes the new thumb position.
    int mMouseDownThumbPos = 0;
    int mMouseDownX = 0;
    int mMouseDownY = 0;
    int mUpdateMode = 0;  // 0 none, 1 paging back, 2 paging forward
    int mUpdateAcc = 0;
    int mButtonAcc = 0;
    // The side of the thumb this point lies on decides whether paging goes on.
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    // May be null; the bar doesn't delete it.
    ScrollListener* mScrollListener;

private:
    void StepArrow(int buttonId);
    void ShowAll(bool visible);
};

}  // namespace Quor
