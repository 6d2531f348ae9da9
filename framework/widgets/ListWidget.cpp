/*
 * Shows a scrolling column of text lines, and can be linked with other lists through mParentList
 * and mChildList so that they act as the columns of one table. Adding, removing, sorting,
 * colouring and selecting start at the chain's head and walk down it, which keeps rows aligned
 * across columns, while SetLine changes the text of one column. Layout, hit-testing and drawing
 * share GetLineHeight, a 4-pixel margin and mPosition, the possibly fractional line at the top, so
 * the line under the mouse is the one drawn there.
 */
#include "framework/widgets/ListWidget.h"

#include <algorithm>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"

namespace Quor {

// The font passed in is not owned; the destructor deletes only the system font that GetFont makes
// for a list without one.
ListWidget::ListWidget(const int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListener(listener), mItemHeight(font ? font->GetHeight() : -1)
{
    // As Draw uses them: background, outline, normal text, highlighted text, fill behind a
    // selected line, selected text.
    static const int kColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                      {0, 192, 0},     {0, 0, 128},     {255, 255, 255}};
    SetColors(kColors, 6);
}

ListWidget::~ListWidget() { delete mOwnedFont; }

ListWidget* ListWidget::ChainHead()
{
    ListWidget* head = this;
    while (head->mParentList)
        head = head->mParentList;
    return head;
}

Font* ListWidget::GetFont()
{
    if (!mFont && !mOwnedFont)
        mOwnedFont = MakeSystemFont(kSystemFontFace, 10, 0);
    return mFont ? mFont : mOwnedFont;
}

int ListWidget::GetLineHeight()
{
    // One height for layout, hit testing and drawing; a list without a usable height would
    // otherwise divide by -1 or 0.
    int height = mItemHeight;
    if (height <= 0) {
        Font* const font = GetFont();
        height = font ? font->GetHeight() : 0;
    }
    return height > 0 ? height : 1;
}

// Pads with leading zeros so that whole numbers compare correctly as text: with mMaxNumericPlaces
// at 3, 7 becomes 007 and sorts before 012. The child column's key is appended, or put in front
// when mSortFromChild is set.
std::string ListWidget::GetSortKey(const int line)
{
    std::string key = line >= 0 && line < int(mLines.size()) ? mLines[size_t(line)] : std::string();
    if (int(key.size()) < mMaxNumericPlaces)
        key.insert(0, size_t(mMaxNumericPlaces) - key.size(), '0');
    if (!mChildList)
        return key;
    const std::string childKey = mChildList->GetSortKey(line);
    return mSortFromChild ? childKey + key : key + childKey;
}

// The keys come from this list and the columns below it, while the resulting order is applied to
// the whole chain.
void ListWidget::Sort(const bool ascending)
{
    const int count = int(mLines.size());
    std::vector<std::string> keys;
    std::vector<int> order;
    for (int i = 0; i < count; i++) {
        keys.push_back(GetSortKey(i));
        order.push_back(i);
    }
    // Swapping neighbours only on a strict difference leaves equal lines in their earlier order.
    // The work grows with the square of the count: 100 lines take 99 * 99 = 9801 comparisons.
    for (int pass = 0; pass < count - 1; pass++) {
        for (int i = 0; i < count - 1; i++) {
            const bool swap = ascending ? keys[size_t(i)] > keys[size_t(i) + 1] : keys[size_t(i)] < keys[size_t(i) + 1];
            if (swap) {
                std::swap(keys[size_t(i)], keys[size_t(i) + 1]);
                std::swap(order[size_t(i)], order[size_t(i) + 1]);
            }
        }
    }
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        // Columns of another length cannot take this order.
        if (list->mLines.size() != size_t(count) || list->mLineColors.size() != size_t(count))
            continue;
        std::vector<std::string> lines;
        std::vector<Color> colors;
        for (const int from : order) {
            lines.push_back(list->mLines[size_t(from)]);
            colors.push_back(list->mLineColors[size_t(from)]);
        }
        list->mLines.swap(lines);
        list->mLineColors.swap(colors);
        list->MarkDirty();
    }
}

std::string ListWidget::GetLineText(const int line)
{
    return line >= 0 && line < int(mLines.size()) ? mLines[size_t(line)] : std::string();
}

// With sorted, the line goes before the first greater one, so it lands behind equal lines, and the
// existing lines must already be in ascending order. The other columns get "-" in the same row as
// a placeholder, which SetLine on that column can replace.
int ListWidget::AddLine(const std::string& text, const bool sorted)
{
    int index = int(mLines.size());
    if (sorted) {
        for (int i = 0; i < int(mLines.size()); i++) {
            if (mLines[size_t(i)] > text) {
                index = i;
                break;
            }
        }
    }
    const Color color = GetColor(2);
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        const size_t at = std::min(size_t(index), list->mLines.size());
        list->mLines.insert(list->mLines.begin() + long(at), list == this ? text : std::string("-"));
        const size_t colorAt = std::min(size_t(index), list->mLineColors.size());
        list->mLineColors.insert(list->mLineColors.begin() + long(colorAt), color);
        list->MarkDirty();
    }
    if (mScrollbar)
        mScrollbar->SetMaxValue(double(mLines.size()));
    return index;
}

void ListWidget::SetLine(const int line, const std::string& text)
{
    if (line >= 0 && line < int(mLines.size()))
        mLines[size_t(line)] = text;
    MarkDirty();
}

int ListWidget::GetLineCount() { return int(mLines.size()); }

int ListWidget::GetLineIndex(const std::string& text)
{
    const auto it = std::find(mLines.begin(), mLines.end(), text);
    return it == mLines.end() ? -1 : int(it - mLines.begin());
}

void ListWidget::SetColor(const std::string& text, const Color& color) { SetLineColor(GetLineIndex(text), color); }

void ListWidget::SetLineColor(const int line, const Color& color)
{
    if (line < 0 || line >= int(mLines.size()))
        return;
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        if (line < int(list->mLineColors.size()))
            list->mLineColors[size_t(line)] = color;
        list->MarkDirty();
    }
}

void ListWidget::RemoveLine(const int line)
{
    // Tested once before the loop, because this list's own mLines shrinks when its turn comes.
    if (line >= 0 && line < int(mLines.size())) {
        for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
            if (line < int(list->mLines.size()))
                list->mLines.erase(list->mLines.begin() + line);
            if (line < int(list->mLineColors.size()))
                list->mLineColors.erase(list->mLineColors.begin() + line);
            list->MarkDirty();
        }
    }
    if (mScrollbar)
        mScrollbar->SetMaxValue(double(mLines.size()));
}

void ListWidget::RemoveAll()
{
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        list->mLines.clear();
        list->mLineColors.clear();
        // Reset directly and not through HighlightLine, so no listener is told that the highlight
        // moved.
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    }
    if (mScrollbar)
        mScrollbar->SetMaxValue(0);
}

int ListWidget::GetFittingWidth()
{
    Font* const font = GetFont();
    int widest = 0;
    if (font) {
        for (const std::string& line : mLines)
            widest = std::max(widest, font->StringWidth(line));
    }
    return widest + 16;
}

// The 8 covers the margins above and below: three lines of 12 need 44.
int ListWidget::GetFittingHeight() { return GetLineHeight() * int(mLines.size()) + 8; }

void ListWidget::SelectLine(const int line)
{
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        list->mSelectIdx = line;
        list->MarkDirty();
    }
}

// Changes this column only. MouseMove and MouseLeave call it along the chain, so each list reports
// to its own listener, and only when its line changed.
void ListWidget::HighlightLine(const int line)
{
    const int old = mHiliteIdx;
    mHiliteIdx = line;
    if (old != line && mListener)
        mListener->OnListHighlightMoved(mId, old, line);
}

void ListWidget::OnDetached(WidgetManager* manager)
{
    Widget::OnDetached(manager);
    if (mListener)
        mListener->OnListClosed(mId);
}

void ListWidget::Resize(const int x, const int y, const int width, const int height)
{
    Widget::Resize(x, y, width, height);
    const int lineHeight = GetLineHeight();
    // Lines per page, fractions included: a height of 118 with 20-pixel lines gives 110 / 20 =
    // 5.5. A list too low for more than one line counts as 1.
    mPageSize = mHeight > lineHeight + 8 ? double(mHeight - 8) / lineHeight : 1.0;
    if (mScrollbar)
        mScrollbar->SetPageSize(mPageSize);
}

// Passes the position down the chain but not up, so a scrollbar must report to the head for all
// columns to move together.
void ListWidget::OnScrollMoved(const int id, const double value)
{
    if (mChildList)
        mChildList->OnScrollMoved(id, value);
    mPosition = value;
    MarkDirty();
}

void ListWidget::MouseWheel(const int delta)
{
    if (!mScrollbar || delta == 0)
        return;
    mScrollbar->SetValue(mScrollbar->mValue + (delta > 0 ? -5 : 5));
}

void ListWidget::OnStackingChanged()
{
    if (!mWidgetManager)
        return;
    if (mChildList)
        mWidgetManager->PlaceInFront(mChildList, this);
    if (mScrollbar)
        mWidgetManager->PlaceInFront(mScrollbar, this);
}

void ListWidget::MouseMove(int, const int y)
{
    int line = int(double(y - 4) / GetLineHeight() + mPosition);
    if (line < 0 || line >= int(mLines.size()))
        line = -1;
    if (line == mHiliteIdx)
        return;
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        list->HighlightLine(line);
        list->MarkDirty();
    }
    SetCursorKind(line != -1 && mDoFingerWhenHilited ? 1 : 0);
}

void ListWidget::MouseLeave()
{
    for (ListWidget* list = ChainHead(); list; list = list->mChildList) {
        list->HighlightLine(-1);
        list->MarkDirty();
    }
    SetCursorKind(0);
}

// Uses the line last highlighted, not the coordinates, so a press while nothing is highlighted is
// ignored.
void ListWidget::MouseDown(int, int, int, const int clickCount)
{
    if (mHiliteIdx != -1 && mListener)
        mListener->OnListLineClicked(mId, mHiliteIdx, clickCount);
}

void ListWidget::Draw(Graphics* g)
{
    Font* const font = GetFont();
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);

    Graphics textG(*g);
    textG.ClipRect(4, 4, mWidth - 8, mHeight - 8);
    textG.SetFont(font);
    Graphics backG(*g);
    backG.ClipRect(0, 4, mWidth, mHeight - 8);

    const int count = int(mLines.size());
    const int first = int(mPosition);
    // The extra row covers lines cut at the top and bottom: mPosition 2.5 and a page of 5.8 lines
    // reach 8.3, and 2 + 5 + 1 = 8.
    const int last = std::min(first + int(mPageSize) + 1, count - 1);
    const int lineHeight = GetLineHeight();
    const int fontHeight = font ? font->GetHeight() : 0;
    const int textOffset = mItemHeight > 0 ? (mItemHeight - fontHeight) / 2 : 0;
    const int ascent = font ? font->GetAscent() : 0;
    for (int i = std::max(first, 0); i <= last; i++) {
        const int y = int((i - mPosition) * lineHeight) + 4;
        if (i == mSelectIdx || (i == mHiliteIdx && mDrawSelectWhenHilited)) {
            backG.SetColor(GetColor(4));
            backG.FillRect(0, y, mWidth, lineHeight);
        }
        // The highlight colour wins when a line is both highlighted and selected. With fewer than
        // six colours set, a selected line keeps its ordinary text colour.
        if (i == mHiliteIdx)
            textG.SetColor(GetColor(3));
        else if (i == mSelectIdx && mColors.size() >= 6)
            textG.SetColor(GetColor(5));
        else
            textG.SetColor(i < int(mLineColors.size()) ? mLineColors[size_t(i)] : GetColor(2));
        const std::string& text = mLines[size_t(i)];
        int textWidth = font ? font->StringWidth(text) : 0;
        Font* lineFont = font;
        // Tries the narrower fonts in turn until the text fits between the margins; if none fits,
        // the last one tried is used and the clip cuts the rest.
        for (Font* narrower : mNarrowerFonts) {
            if (!font || !narrower || textWidth <= mWidth - 8)
                break;
            lineFont = narrower;
            textWidth = narrower->StringWidth(text);
        }
        textG.SetFont(lineFont);
        const int x = mJustify == 0 ? 4 : mJustify == 1 ? (mWidth - textWidth) / 2 : mWidth - textWidth - 4;
        // The main font's ascent serves every row, so a line in a narrower font keeps the same
        // baseline.
        textG.DrawString(text, x, y + ascent + textOffset);
    }
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

}  // namespace Quor
