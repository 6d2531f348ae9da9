// A one-line text entry: blinking cursor, keyboard and mouse selection, clipboard, one level of
// undo, password character, limits in characters and pixels, and a listener that can veto.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/Widget.h"

namespace Quor {

class EditListener;
class Font;

class EditWidget : public Widget {
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int keyCode, char c);
    virtual void SelectWord();
    // Keeps copies; any earlier width-check fonts are dropped.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    // Selects the whole new text.
    virtual void SetText(const std::string& text, bool resetScroll = true);
    virtual bool IsWordChar(char c);
    virtual int GetCharAt(int x, int y);
    // Where the shown text from the first visible character starts, in the field's own
    // coordinates: drawing and hit-testing both read it, so a click lands where the letter is.
    virtual int GetTextX();
    virtual void ScrollToCursor(bool bigSteps);

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    bool AcceptsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char c) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // The text as drawn: password characters when a password character is set.
    const std::string& GetShownText();

    // The text is clipped to the field less this margin on the left and on the right.
    static constexpr int kTextMargin = 4;

    int mId;
    std::string mString;
    std::string mPasswordDisplayString;
    Font* mFont = nullptr;
    std::vector<std::pair<Font*, int>> mWidthCheckList;  // owned fonts and their pixel limits
    EditListener* mEditListener;
    bool mShowingCursor = false;
    bool mDrawSelOverride = false;
    bool mHadDoubleClick = false;
    int mCursorPos = 0;
    int mHilitePos = -1;  // the selection's other end
    int mBlinkAcc = 0;
    int mBlinkDelay = 40;
    int mLeftPos = 0;  // first visible character
    int mMaxChars = -1;
    int mMaxPixels = -1;
    char mPasswordChar = 0;
    std::string mUndoString;
    int mUndoCursor = 0;
    int mUndoHilitePos = 0;
    int mLastModifyIdx = 0;

private:
    Font* GetFont();
    int ShownWidth(int length);
    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }
    void EraseSelection();
    bool CanTake(char c);
    void EnforceLimits();
};

}  // namespace Quor
