// An image slider: a thumb on a three-piece track, value 0.0 to 1.0.
#pragma once

#include "framework/widgets/Widget.h"

namespace Quor {

class SliderListener;

class Slider : public Widget {
public:
    // Either image may be null; that part is then not drawn.
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    virtual void SetValue(double value);
    virtual bool QueryTrue();

    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseLeave() override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;

    // May be null; called from MouseDrag on a change and from MouseUp.
    SliderListener* mListener;
    // Kept within 0 and 1 by SetValue and MouseDrag.
    double mVal = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    // Distance from the thumb's near edge to the press, meaningful during a drag.
    int mRelX = 0;
    int mRelY = 0;
    bool mHorizontal = true;

private:
    int ThumbWidth() const;
    int ThumbHeight() const;
    bool OverThumb(int x, int y) const;
};

}  // namespace Quor
