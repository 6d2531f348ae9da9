/*
 * Shows a box with a header, wrapped text, a footer and up to two buttons, which can be dragged
 * and waited on. The constructor creates the buttons, but OnAttached adds them to the widget
 * manager beside the dialog, so Resize places them in the manager's coordinates and
 * OnStackingChanged keeps them in front. A click stores its id in mResult, which ends the loop in
 * WaitForResult. GetPreferredHeight and Draw lay out the text from the same insets and spacings,
 * so a change to one usually needs the same change in the other.
 */
#include "framework/widgets/Dialog.h"

#include <algorithm>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

namespace {
const char* const kYes = "YES";
const char* const kNo = "NO";
const char* const kOk = "OK";
const char* const kCancel = "CANCEL";
}  // namespace

DialogButton::DialogButton(const int id, ButtonListener* listener) : ButtonWidget(id, listener)
{
    mDoFinger = true;
    static const int kColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                      {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColors(kColors, 6);
}

void DialogButton::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    if (!mComponentImage) {
        ButtonWidget::Draw(g);
        return;
    }
    EnsureLabelFont(12, 1);
    const bool pressed = IsPressedAndOver();
    // A normal rect with a width means that the component image holds one part for each state;
    // otherwise the whole image serves for all of them.
    if (mNormalRect.mWidth != 0) {
        const Rect dest(0, 0, mWidth, mHeight);
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
            g->DrawBoxFromImage(dest, mDisabledRect, mComponentImage);
        } else if (pressed) {
            g->DrawBoxFromImage(dest, mDownRect, mComponentImage);
        } else if (mOverAlpha > 0) {
            // The normal box is needed beneath only while the over box is partly transparent. At
            // an mOverAlpha of 0.25 the over box is drawn with an alpha of 63.
            if (mOverAlpha < 1)
                g->DrawBoxFromImage(dest, mNormalRect, mComponentImage);
            const Color saved = g->GetColor();
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, int(mOverAlpha * 255)));
            g->DrawBoxFromImage(dest, mOverRect, mComponentImage);
            g->SetTintImages(false);
            g->SetColor(saved);
        } else if (mIsOver) {
            g->DrawBoxFromImage(dest, mOverRect, mComponentImage);
        } else {
            g->DrawBoxFromImage(dest, mNormalRect, mComponentImage);
        }
        // Translating after the box is drawn moves only the label of a pressed button. The
        // opposite translation at the end restores the origin for later drawing.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
    } else {
        // A whole-image box moves with its label.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawBoxFromImage(Rect(0, 0, mWidth, mHeight), mComponentImage);
    }
    if (mFont) {
        g->SetFont(mFont);
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        const int ascent = mFont->GetAscent();
        const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
        // With height 40, ascent 12, ascent padding 2 and no offset, the baseline is (12 + 40 - 2
        // - 2 - 1) / 2 = 23.
        const int y = mTextOffsetY + (ascent + mHeight - ascent / 6 - mFont->GetAscentPadding() - 1) / 2;
        g->DrawString(mLabel, x, y);
    }
    if (pressed)
        g->Translate(-mTranslateX, -mTranslateY);
}

Dialog::Dialog(const int id, const bool modal, const std::string& header, const std::string& lines,
               const std::string& footer, const int buttonMode)
    : mDialogListener(nullptr),
      mDialogHeader(header),
      mDialogFooter(footer),
      mDialogLines(lines),
      mButtonMode(buttonMode),
      mId(id),
      mIsModal(modal)
{
    // Both two-button modes use the same ids, so OK reports ID_YES and CANCEL reports ID_NO. In
    // footer mode the footer text becomes the label of a single button and is not drawn as text.
    // Other modes create no button, which is why the methods test the pointers.
    if (buttonMode == BUTTONS_YES_NO || buttonMode == BUTTONS_OK_CANCEL) {
        mYesButton = new DialogButton(ID_YES, this);
        mNoButton = new DialogButton(ID_NO, this);
        mYesButton->mLabel = buttonMode == BUTTONS_YES_NO ? kYes : kOk;
        mNoButton->mLabel = buttonMode == BUTTONS_YES_NO ? kNo : kCancel;
    } else if (buttonMode == BUTTONS_FOOTER) {
        mYesButton = new DialogButton(ID_YES, this);
        mYesButton->mLabel = footer;
    }
    mHasTransparencies = true;
    mHasAlpha = true;
    mPriority = 1;
    // Draw uses 0 for the header, 1 for the text, 2 for the footer, 5 for the fill and 6 for the
    // outline; SetColor passes 3 and 4 on to the buttons.
    static const int kColors[7][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0},
                                      {0, 0, 0},       {80, 80, 80},  {255, 255, 255}};
    SetColors(kColors, 7);
}

// The dialog owns its buttons and its font copies; OnDetached only takes the buttons out of the
// manager.
Dialog::~Dialog()
{
    delete mYesButton;
    delete mNoButton;
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton)
        mYesButton->SetFont(font);
    if (mNoButton)
        mNoButton->SetFont(font);
}

void Dialog::SetTitleFont(Font* font)
{
    delete mHeaderFont;
    mHeaderFont = font ? font->Duplicate() : nullptr;
}

void Dialog::SetBodyFont(Font* font)
{
    delete mLinesFont;
    mLinesFont = font ? font->Duplicate() : nullptr;
}

// Both measuring and drawing call this first, so the height is worked out with the same fonts that
// are drawn later.
void Dialog::EnsureFonts()
{
    if (!mHeaderFont)
        mHeaderFont = MakeSystemFont(kSystemFontFace, 14, 0);
    if (!mLinesFont)
        mLinesFont = MakeSystemFont(kSystemFontFace, 12, 0);
}

// Adds up the parts that are present, with a gap only where something stands above. With insets of
// 40 in all, a header of 20 less 4 padding, a space of 10, text of 30 and a button of 24 with 8
// above and below, the result is 40 + 16 + 10 + 30 + 40 = 136.
int Dialog::GetPreferredHeight(const int width)
{
    EnsureFonts();
    int height = mContentInsets.mTop + mContentInsets.mBottom + mBackgroundInsets.mTop + mBackgroundInsets.mBottom;
    bool somethingAbove = false;
    if (!mDialogHeader.empty()) {
        if (mHeaderFont)
            height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        somethingAbove = true;
    }
    if (!mDialogLines.empty()) {
        if (somethingAbove)
            height += mSpaceAfterHeader;
        Graphics scratch;
        scratch.SetFont(mLinesFont);
        // The 4 is the two-pixel margin on each side that Draw also leaves; a different width here
        // would wrap the text differently from what is drawn.
        const int textWidth = width - mContentInsets.mRight - mContentInsets.mLeft - mBackgroundInsets.mRight -
                              mBackgroundInsets.mLeft - 4;
        const int spacing = (mLinesFont ? mLinesFont->GetLineSpacing() : 0) + mLineSpacingOffset;
        height += MeasureWrappedHeight(&scratch, mDialogLines, textWidth, spacing);
        somethingAbove = true;
    }
    if (!mDialogFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
        if (somethingAbove)
            height += 8;
        if (mHeaderFont)
            height += mHeaderFont->GetLineSpacing();
        somethingAbove = true;
    }
    if (mYesButton) {
        if (somethingAbove)
            height += 8;
        height += mButtonHeight + 8;
    }
    return height;
}

bool Dialog::IsModal() { return mIsModal; }

// Blocks by running the application's loop until a button sets mResult, the loop stops, or the
// dialog loses its manager. INT_MAX means that no button has been clicked yet, so it is also what
// comes back if the wait ends without an answer.
int Dialog::WaitForResult(const bool autoClose)
{
    WidgetServices* const services = GetServices();
    if (!services)
        return mResult;
    while (services->LoopStep() && mWidgetManager && mResult == INT_MAX) {
    }
    const int id = mId;
    if (autoClose)
        services->CloseDialog(id);
    // Deletion is deferred, so the dialog is still here to read.
    return mResult;
}

void Dialog::OnAttached(WidgetManager* manager)
{
    Widget::OnAttached(manager);
    // Unless one was given, the dialog reports to the application's listener.
    if (!mDialogListener && manager->GetServices())
        mDialogListener = manager->GetServices()->GetDialogListener();
    if (mYesButton)
        manager->AddWidget(mYesButton);
    if (mNoButton)
        manager->AddWidget(mNoButton);
}

// Removing the buttons leaves them allocated, so the dialog can be attached again and the
// destructor can still delete them.
void Dialog::OnDetached(WidgetManager* manager)
{
    Widget::OnDetached(manager);
    if (mYesButton)
        manager->RemoveWidget(mYesButton);
    if (mNoButton)
        manager->RemoveWidget(mNoButton);
}

void Dialog::Update() { Widget::Update(); }

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    if (mComponentImage) {
        g->DrawBoxFromImage(Rect(mBackgroundInsets.mLeft, mBackgroundInsets.mTop,
                                 mWidth - mBackgroundInsets.mRight - mBackgroundInsets.mLeft,
                                 mHeight - mBackgroundInsets.mBottom - mBackgroundInsets.mTop),
                            mComponentImage);
    } else {
        g->SetColor(GetColor(6));
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColor(5));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        g->SetColor(Color(0, 0, 0, 128));
        // This strip of the shadow ends at mHeight - 12, exactly where the bottom strip begins, so
        // the half-transparent corner is not darkened twice.
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }
    int y = mContentInsets.mTop + mBackgroundInsets.mTop;
    if (!mDialogHeader.empty() && mHeaderFont) {
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(0));
        // The padding above the letters is taken off, so the visible text starts at the inset.
        // With y at 30, padding 3, ascent 15 and height 20 the baseline is 42, and the next part
        // starts at 47 plus mSpaceAfterHeader.
        const int baseline = y - mHeaderFont->GetAscentPadding() + mHeaderFont->GetAscent();
        DrawCenteredLine(g, baseline, mDialogHeader);
        y = baseline - mHeaderFont->GetAscent() + mHeaderFont->GetHeight() + mSpaceAfterHeader;
    }
    g->SetFont(mLinesFont);
    g->SetColor(GetColor(1));
    const Rect linesRect(
        mBackgroundInsets.mLeft + mContentInsets.mLeft + 2, y,
        mWidth - mContentInsets.mRight - mBackgroundInsets.mLeft - mContentInsets.mLeft - mBackgroundInsets.mRight - 4,
        0);
    const int spacing = (mLinesFont ? mLinesFont->GetLineSpacing() : 0) + mLineSpacingOffset;
    const int used = DrawWrappedText(g, mDialogLines, linesRect, spacing, mTextAlign);
    if (!mDialogFooter.empty() && mButtonMode != BUTTONS_FOOTER && mHeaderFont) {
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(2));
        // The footer is placed below the height that the wrapped text really used, not at the
        // bottom edge.
        DrawCenteredLine(g, y + used + mHeaderFont->GetLineSpacing() + 8, mDialogFooter);
    }
}

// The manager stacks the buttons as separate widgets, so without this a raised dialog could cover
// them.
void Dialog::OnStackingChanged()
{
    if (!mWidgetManager)
        return;
    if (mYesButton)
        mWidgetManager->PlaceInFront(mYesButton, this);
    if (mNoButton)
        mWidgetManager->PlaceInFront(mNoButton, this);
}

void Dialog::SetColor(const int index, const Color& color)
{
    Widget::SetColor(index, color);
    // Dialog colours 3 and 4 are the buttons' label colours, plain and under the mouse, and map to
    // their indices 0 and 1.
    if (index == 3 || index == 4) {
        if (mYesButton)
            mYesButton->SetColor(index - 3, color);
        if (mNoButton)
            mNoButton->SetColor(index - 3, color);
    }
}

void Dialog::Resize(const int x, const int y, const int width, const int height)
{
    Widget::Resize(x, y, width, height);
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    // The buttons sit on the bottom insets: y 100, height 200, insets of 20 and 10 and a button
    // height of 24 give 246.
    const int buttonY = y + height - c.mBottom - b.mBottom - mButtonHeight;
    if (mYesButton && mNoButton) {
        // For a width of 300, side padding 10, insets of 20 on each side and a spacing of 8, each
        // button gets (300 - 20 - 40 - 8) / 2 = 116.
        const int buttonWidth =
            (width - 2 * mButtonSidePadding - c.mRight - b.mRight - b.mLeft - c.mLeft - mButtonHorzSpacing) / 2;
        mYesButton->Resize(x + b.mLeft + c.mLeft + mButtonSidePadding, buttonY, buttonWidth, mButtonHeight);
        // This reads the left edge just set on the first button, so that one has to be resized
        // before.
        mNoButton->Resize(mYesButton->mX + buttonWidth + mButtonHorzSpacing, buttonY, buttonWidth, mButtonHeight);
    } else if (mYesButton) {
        mYesButton->Resize(x + b.mLeft + c.mLeft, buttonY, width - c.mRight - b.mRight - b.mLeft - c.mLeft,
                           mButtonHeight);
    }
}

void Dialog::MouseDown(const int x, const int y, int, const int clickCount)
{
    // Only a single click starts a drag; a press with another click count is ignored.
    if (clickCount != 1)
        return;
    SetCursorKind(2);
    mDragging = true;
    mDragMouseX = x;
    mDragMouseY = y;
}

void Dialog::MouseDrag(const int x, const int y)
{
    if (!mDragging || !mWidgetManager)
        return;
    const int oldX = mX;
    const int oldY = mY;
    // The dialog may stick out by at most 8 pixels on each side. With a manager 800 wide and a
    // dialog 300 wide, newX stays between -8 and 508.
    int newX = mX + x - mDragMouseX;
    if (newX < -8)
        newX = -8;
    else if (newX + mWidth > mWidgetManager->mWidth + 8)
        newX = mWidgetManager->mWidth - mWidth + 8;
    int newY = mY + y - mDragMouseY;
    if (newY < -8)
        newY = -8;
    else if (newY + mHeight > mWidgetManager->mHeight + 8)
        newY = mWidgetManager->mHeight - mHeight + 8;
    // The grab point follows the mouse past the edge, so the dialog follows again at once.
    mDragMouseX = std::min(std::max(x + oldX - newX, 8), mWidth - 9);
    mDragMouseY = std::min(std::max(y + oldY - newY, 8), mHeight - 9);
    Move(newX, newY);
}

void Dialog::MouseUp(int, int, int, int)
{
    if (mDragging) {
        SetCursorKind(0);
        mDragging = false;
    }
}

void Dialog::OnButtonDown(const int id)
{
    if ((id == ID_YES || id == ID_NO) && mDialogListener)
        mDialogListener->OnDialogButtonDown(mId, id);
}

void Dialog::OnButtonClick(const int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    // The result is stored before the listener is called, so the listener can already read it and
    // the waiting loop ends even without a listener.
    mResult = id;
    if (mDialogListener)
        mDialogListener->OnDialogButtonClick(mId, id);
}

}  // namespace Quor
