// The in-game message box: header, wrapped lines and footer on a plain shadowed box or a
// nine-slice frame, up to two buttons along the bottom, draggable. Its buttons are top-level
// widgets kept just in front of it, so their positions are manager coordinates.
#pragma once

#include <climits>
#include <string>

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetListeners.h"

namespace Quor {

class DialogListener;
class Font;

class DialogButton : public ButtonWidget {
public:
    DialogButton(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage = nullptr;
    int mTranslateX = 1;  // pressed offset
    int mTranslateY = 1;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;
};

class Dialog : public Widget, public ButtonListener {
public:
    enum { BUTTONS_YES_NO = 1, BUTTONS_OK_CANCEL = 2, BUTTONS_FOOTER = 3 };
    enum { ID_YES = 1000, ID_NO = 1001 };

    // Button mode: 1 "YES"/"NO", 2 "OK"/"CANCEL", 3 one button labelled with the footer, other
    // values none.
    Dialog(int id, bool modal, const std::string& header, const std::string& lines, const std::string& footer,
           int buttonMode);
    ~Dialog() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetTitleFont(Font* font);
    virtual void SetBodyFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();
    // Runs the application's loop until a button was clicked; INT_MAX when none was.
    virtual int WaitForResult(bool autoClose);

    void EnsureFonts();

    void OnAttached(WidgetManager* manager) override;
    void OnDetached(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OnStackingChanged() override;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::OnButtonDown;
    void OnButtonDown(int id) override;
    void OnButtonClick(int id) override;

    DialogListener* mDialogListener;
    Image* mComponentImage = nullptr;
    DialogButton* mYesButton = nullptr;
    DialogButton* mNoButton = nullptr;
    std::string mDialogHeader;
    std::string mDialogFooter;
    std::string mDialogLines;
    int mButtonMode;
    Font* mHeaderFont = nullptr;
    Font* mLinesFont = nullptr;
    int mTextAlign = 0;
    int mLineSpacingOffset = 0;
    int mButtonHeight = 24;
    Insets mBackgroundInsets;
    Insets mContentInsets{24, 24, 24, 24};
    int mSpaceAfterHeader = 10;
    bool mDragging = false;
    int mDragMouseX = 0;
    int mDragMouseY = 0;
    int mId;
    bool mIsModal;
    int mResult = INT_MAX;
    int mButtonHorzSpacing = 8;
    int mButtonSidePadding = 0;
};

}  // namespace Quor
