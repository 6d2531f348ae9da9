// A text list; lists chained through parent and child links form the columns of one table
// that share hilite, selection, sorting and scrolling.
#pragma once

#include <string>
#include <vector>

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

namespace Quor {

class Font;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener {
public:
    ListWidget(int id, Font* font, ListListener* listener);
    ~ListWidget() override;

    virtual std::string GetSortKey(int line);
    virtual void Sort(bool ascending);
    virtual std::string GetLineText(int line);
    virtual int AddLine(const std::string& text, bool sorted);
    virtual void SetLine(int line, const std::string& text);
    virtual int GetLineCount();
    virtual int GetLineIndex(const std::string& text);
    using Widget::SetColor;
    virtual void SetColor(const std::string& text, const Color& color);
    virtual void SetLineColor(int line, const Color& color);
    virtual void RemoveLine(int line);
    virtual void RemoveAll();
    virtual int GetFittingWidth();
    virtual int GetFittingHeight();
    virtual void SelectLine(int line);

    void OnDetached(WidgetManager* manager) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void OnStackingChanged() override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseLeave() override;
    void MouseWheel(int delta) override;
    void OnScrollMoved(int id, double value) override;

    void HighlightLine(int line);
    // The height of one line: the set one, else the font's; never below 1.
    int GetLineHeight();

    int mId;
    Font* mFont;
    // Smaller fonts, widest first: a line wider than the room between the borders is drawn in
    // the first one it fits in, else in the last.
    std::vector<Font*> mNarrowerFonts;
    ScrollbarWidget* mScrollbar = nullptr;
    int mJustify = 0;  // 0 left, 1 centred, other values right
    std::vector<std::string> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0;
    double mPageSize = 0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    int mMaxNumericPlaces = 0;  // sort key width
    int mItemHeight;            // -1: the font's height
    bool mDrawSelectWhenHilited = false;
    bool mDoFingerWhenHilited = true;

private:
    ListWidget* ChainHead();
    Font* GetFont();
    Font* mOwnedFont = nullptr;  // made when the list was given no font
};

}  // namespace Quor
