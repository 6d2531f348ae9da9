/*
 * Draws a push button and turns mouse events into calls on its listener. The mouse handlers set
 * where a fade of the over image starts, Update moves mOverAlpha one step at a time, and Draw
 * picks the picture from that value and the down, over and disabled flags. Whatever can change the
 * look marks the widget dirty so that it is drawn again. The label font is made during drawing if
 * none was set before.
 */
#include "framework/widgets/ButtonWidget.h"

#include <algorithm>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetListeners.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

ButtonWidget::ButtonWidget(const int id, ButtonListener* listener) : mId(id), mButtonListener(listener)
{
    mHasAlpha = true;
    // Draw uses these by index: 0 is the label, 1 the label under the mouse, 2 the dark edge, 3
    // the light edge, 4 the shadow and 5 the face.
    static const int kColors[6][3] = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},
                                      {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColors(kColors, 6);
}

ButtonWidget::~ButtonWidget() { delete mFont; }

// A source rect with a width is cut from mButtonImage whichever image is passed, so the states can
// share one sheet. The image argument counts only when the rect is empty.
void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, const int x, const int y)
{
    if (srcRect.mWidth != 0)
        g->DrawImage(mButtonImage, x, y, srcRect);
    else if (image)
        g->DrawImage(image, x, y);
}

// The button owns its duplicate and deletes it here or in the destructor. After a null font, the
// next Draw makes a system font if there is a label.
void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    mFont = font ? font->Duplicate() : nullptr;
}

bool ButtonWidget::IsPressedAndOver() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::EnsureLabelFont(const int points, const int charset)
{
    if (!mFont && !mLabel.empty())
        mFont = MakeSystemFont(kSystemFontFace, points, charset);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    EnsureLabelFont(10, 0);
    bool pressed = mIsDown && mIsOver && !mDisabled;
    // Inversion flips the look only; IsPressedAndOver and the listener calls do not take it into
    // account.
    if (mInverted)
        pressed = !pressed;
    int labelX = 0;
    int labelY = 0;
    if (mFont) {
        const int labelWidth = mFont->StringWidth(mLabel);
        // For a width of 100 and a label of 40 this gives 30 when centred, 60 when right-aligned
        // and 0 otherwise.
        labelX = mLabelJustify == 0 ? (mWidth - labelWidth) / 2 : mLabelJustify == 1 ? mWidth - labelWidth : 0;
        const int ascent = mFont->GetAscent();
        // This is the text baseline: height 30 and ascent 12 give (30 + 12 - 2 - 1) / 2 = 19.
        labelY = (mHeight + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(mFont);

    // The frame is drawn only when both the normal and the down image are absent; an over image
    // alone does not replace it.
    if (!mButtonImage && !mDownImage) {
        if (!mFrameNoDraw) {
            g->SetColor(GetColor(5));
            g->FillRect(0, 0, mWidth, mHeight);
        }
        if (!mFrameNoDraw) {
            // Pressed swaps the dark and light edges and moves the shadow inside the top-left.
            g->SetColor(GetColor(pressed ? 2 : 3));
            g->FillRect(0, 0, mWidth - 1, 1);
            g->FillRect(0, 0, 1, mHeight - 1);
            g->SetColor(GetColor(pressed ? 3 : 2));
            g->FillRect(0, mHeight - 1, mWidth, 1);
            g->FillRect(mWidth - 1, 0, 1, mHeight);
            g->SetColor(GetColor(4));
            if (pressed) {
                g->FillRect(1, 1, mWidth - 3, 1);
                g->FillRect(1, 1, 1, mHeight - 3);
            } else {
                g->FillRect(1, mHeight - 2, mWidth - 2, 1);
                g->FillRect(mWidth - 2, 1, 1, mHeight - 2);
            }
        }
        if (pressed) {
            labelX++;
            labelY++;
        }
        g->SetColor(GetColor(mIsOver ? 1 : 0));
    } else if (pressed) {
        // A down image is drawn in place. The over or normal image used instead is shifted by one
        // pixel, so that the press can still be seen.
        if (HaveButtonImage(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (HaveButtonImage(mOverImage, mOverRect))
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
        g->SetColor(GetColor(1));
        labelX++;
        labelY++;
    } else {
        const bool haveNormal = HaveButtonImage(mButtonImage, mNormalRect);
        const bool haveOver = HaveButtonImage(mOverImage, mOverRect);
        // The disabled picture wins over a running fade, and the fade over the plain hover
        // picture.
        if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect)) {
            DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
        } else if (mOverAlpha > 0 && haveOver) {
            // The normal picture lies beneath the over picture until the fade is complete. An
            // mOverAlpha of 0.5 tints with an alpha of 127.
            if (haveNormal && mOverAlpha < 1)
                DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
            const Color saved = g->GetColor();
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, int(mOverAlpha * 255)));
            DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
            g->SetTintImages(false);
            g->SetColor(saved);
        } else if ((mIsOver || mIsDown) && haveOver) {
            DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        } else if (haveNormal) {
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        }
        g->SetColor(GetColor(mIsOver ? 1 : 0));
    }
    g->DrawString(mLabel, labelX, labelY);
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mButtonListener)
        mButtonListener->OnButtonHeld(mId);
    // Fading out waits until the mouse has left and the button is up. From 1 with a step of 0.25
    // it takes four updates, and a step of 0 clears the value at once. The clamps here and below
    // keep it between 0 and 1.
    if (!mIsOver && !mIsDown && mOverAlpha > 0) {
        mOverAlpha = mOverAlphaSpeed > 0 ? std::max(0.0, mOverAlpha - mOverAlphaSpeed) : 0.0;
        MarkDirty();
    } else if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1) {
        mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
        MarkDirty();
    }
}

void ButtonWidget::SetDisabled(const bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(mDisabledImage, mDisabledRect))
        MarkDirty();
}

// Redraws only if hovering can alter the look: the button is down, it has an over picture, or
// label colours 0 and 1 differ.
void ButtonWidget::MarkDirtyForHover()
{
    const Color& normal = GetColor(0);
    const Color& over = GetColor(1);
    const bool colorsDiffer = normal.mRed != over.mRed || normal.mGreen != over.mGreen || normal.mBlue != over.mBlue ||
                              normal.mAlpha != over.mAlpha;
    if (mIsDown || HaveButtonImage(mOverImage, mOverRect) || colorsDiffer)
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in step, the rest of an old fade-out is cleared, so that Draw shows the over
    // picture at full strength through its mIsOver branch.
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    MarkDirtyForHover();
    if (mButtonListener)
        mButtonListener->OnButtonHoverIn(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    else if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1;  // fade out even when it did not fade in
    MarkDirtyForHover();
    if (mButtonListener)
        mButtonListener->OnButtonHoverOut(mId);
}

void ButtonWidget::MouseMove(const int x, const int y)
{
    if (mButtonListener)
        mButtonListener->OnButtonHoverMove(mId, x, y);
}

void ButtonWidget::MouseDown(int, int, int, const int clickCount)
{
    if (mButtonListener)
        mButtonListener->OnButtonDown(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int, int, int, int)
{
    // A release counts as a click only while the mouse is over the button and the widget manager
    // has the focus.
    if (mIsOver && mWidgetManager && mWidgetManager->mHasFocus && mButtonListener)
        mButtonListener->OnButtonClick(mId);
    MarkDirty();
}

}  // namespace Quor
