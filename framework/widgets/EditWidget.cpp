/*
 * Keeps one line of text with a caret at mCursorPos and a selection that runs from there to
 * mHilitePos, where -1 means no selection. Typed characters and key codes both end in ProcessKey,
 * which edits, trims to the limits, clamps the caret, scrolls, and then lets the listener refuse
 * the result. Mouse presses and drags set the same two positions through GetCharAt. Drawing,
 * hit-testing and scrolling share mLeftPos and measure the shown text instead of the stored one,
 * so a password mask is handled as the text the user sees.
 */
#include "framework/widgets/EditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetListeners.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetServices.h"
#include "platform/Clipboard.h"

namespace Quor {

EditWidget::EditWidget(const int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    // As Draw uses them: background, outline, normal text, caret and selection fill, text inside
    // the selection.
    static const int kColors[5][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    SetColors(kColors, 5);
}

EditWidget::~EditWidget()
{
    delete mFont;
    for (const auto& entry : mWidthCheckList)
        delete entry.first;
}

Font* EditWidget::GetFont()
{
    if (!mFont)
        mFont = MakeSystemFont(kSystemFontFace, 10, 0);
    return mFont;
}

const std::string& EditWidget::GetShownText()
{
    if (mPasswordChar == 0)
        return mString;
    if (mPasswordDisplayString.size() != mString.size())
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

int EditWidget::ShownWidth(const int length)
{
    Font* const font = GetFont();
    const std::string& shown = GetShownText();
    if (!font || length <= 0)
        return 0;
    return font->StringWidth(shown.substr(0, std::min(size_t(length), shown.size())));
}

void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    // The old fonts are deleted before the new ones are copied, so neither argument may be a font
    // this field holds. After a null font, GetFont makes the system font on next use.
    delete mFont;
    mFont = font ? font->Duplicate() : nullptr;
    for (const auto& entry : mWidthCheckList)
        delete entry.first;
    mWidthCheckList.clear();
    if (widthCheckFont)
        mWidthCheckList.emplace_back(widthCheckFont->Duplicate(), -1);
}

void EditWidget::SetText(const std::string& text, const bool resetScroll)
{
    mString = text;
    mCursorPos = int(mString.size());
    mHilitePos = 0;
    if (resetScroll) {
        mLeftPos = 0;
        MarkDirty();
    } else {
        ScrollToCursor(true);
        MarkDirty();
    }
}

bool EditWidget::IsWordChar(const char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || u >= 192;
}

// Callers check HasSelection first: with mHilitePos at -1 the erase would start at a huge unsigned
// index and throw. Either end may be the lower one, so a caret at 5 with the other end at 2
// removes three characters and leaves the caret at 2.
void EditWidget::EraseSelection()
{
    const int from = std::min(mCursorPos, mHilitePos);
    const int to = std::max(mCursorPos, mHilitePos);
    mString.erase(size_t(from), size_t(to - from));
    mCursorPos = from;
    mHilitePos = -1;
}

bool EditWidget::CanTake(const char c)
{
    // Without any font there is nothing to ask for a glyph.
    Font* const font = GetFont();
    if (font && font->CharWidth(c) <= 0)
        return false;
    return !mEditListener || mEditListener->AcceptsChar(mId, c);
}

// Cuts from the end of the text, wherever the caret is, so ProcessKey has to clamp the caret
// afterwards. A character limit of 0 allows no text and a negative one switches that check off,
// while pixel limits count only when positive.
void EditWidget::EnforceLimits()
{
    if (mMaxChars >= 0 && int(mString.size()) > mMaxChars)
        mString.resize(size_t(mMaxChars));
    auto fitTo = [this](Font* font, const int limit) {
        while (!mString.empty() && font->StringWidth(mString) > limit)
            mString.pop_back();
    };
    if (mWidthCheckList.empty()) {
        Font* const font = GetFont();
        if (font && mMaxPixels > 0)
            fitTo(font, mMaxPixels);
    } else {
        for (const auto& entry : mWidthCheckList) {
            const int limit = entry.second > 0 ? entry.second : mMaxPixels;
            if (limit > 0)
                fitTo(entry.first, limit);
        }
    }
}

// KeyChar passes only a character and KeyDown only a key code, the other being 0. Caret moves run
// the whole path too, so AcceptsText is asked even when the text did not change.
void EditWidget::ProcessKey(const int keyCode, const char c)
{
    // A modifier alone edits nothing: Alt, the first key of Alt+Enter, keeps the selection too.
    if (keyCode == KEYCODE_SHIFT || keyCode == KEYCODE_CONTROL || keyCode == KEYCODE_MENU)
        return;
    const bool shift = mWidgetManager && mWidgetManager->IsKeyDown(KEYCODE_SHIFT);
    const bool ctrl = mWidgetManager && mWidgetManager->IsKeyDown(KEYCODE_CONTROL);
    bool clearSelection = !shift;
    bool startUndo = false;
    // Shift pins the selection's fixed end at the caret before it moves. If the caret stays where
    // it was, the empty selection is dropped again after the switch.
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;

    const std::string oldString = mString;
    const int oldCursor = mCursorPos;
    const int oldHilite = mHilitePos;
    const int length = int(mString.size());

    auto copySelection = [this] {
        const int from = std::min(mCursorPos, mHilitePos);
        const int to = std::max(mCursorPos, mHilitePos);
        // Takes the shown text, so copying from a masked field yields mask characters.
        plat::SetClipboardText(GetShownText().substr(size_t(from), size_t(to - from)));
    };

    switch (c) {
    case CHAR_CTRL_C:
        if (HasSelection())
            copySelection();
        break;
    case CHAR_CTRL_X:
        if (HasSelection()) {
            copySelection();
            EraseSelection();
            startUndo = true;
        }
        break;
    case CHAR_CTRL_V: {
        // The paste is filtered before anything is erased, so a clipboard with no acceptable
        // character leaves the selected text in place. A carriage return ends the paste but a line
        // feed is only skipped: ab, line feed, cd pastes as abcd, while a carriage return between
        // them leaves ab.
        const std::string clip = GetClipboardText();
        std::string taken;
        for (const char ch : clip) {
            if (ch == CHAR_RETURN)
                break;
            if (ch != CHAR_LINE_FEED && CanTake(ch))
                taken += ch;
        }
        if (!taken.empty()) {
            if (HasSelection())
                EraseSelection();
            mString.insert(size_t(mCursorPos), taken);
            mCursorPos += int(taken.size());
            startUndo = true;
        }
        break;
    }
    case CHAR_CTRL_Z:  // swaps, so a second one redoes
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
        mLastModifyIdx = -1;
        // Keeps the swapped-in selection. startUndo stays false as well, so the state just swapped
        // out is not overwritten below.
        clearSelection = false;
        break;
    default:
        switch (keyCode) {
        case KEYCODE_BACK:
            if (length == 0)
                break;
            if (HasSelection()) {
                EraseSelection();
                startUndo = true;
            } else if (mCursorPos > 0) {
                mString.erase(size_t(mCursorPos) - 1, 1);
                mCursorPos--;
                mHilitePos = -1;
                // A run of Backspaces shares one undo state. Deleting from caret 5 moves it to 4
                // and stores 3; the next one lands on 3, matches, and keeps the undo text from
                // before the run.
                startUndo = mCursorPos != mLastModifyIdx;
                mLastModifyIdx = mCursorPos - 1;
            }
            break;
        case KEYCODE_RETURN:
            // Fields are still used after this call, so the listener must not destroy the widget
            // from within it.
            if (mEditListener)
                mEditListener->OnEditCommitted(mId, mString);
            break;
        case KEYCODE_END:
            mCursorPos = length;
            break;
        case KEYCODE_HOME:
            mCursorPos = 0;
            break;
        case KEYCODE_LEFT: {
            const std::string& shown = GetShownText();
            if (ctrl) {
                // Word jumps read the shown text, so a masked field is crossed in one go and does
                // not reveal its word breaks. In "ab cd" a caret at 5 goes to 3, and from there to
                // 0.
                while (mCursorPos > 0 && !IsWordChar(shown[size_t(mCursorPos) - 1]))
                    mCursorPos--;
                while (mCursorPos > 0 && IsWordChar(shown[size_t(mCursorPos) - 1]))
                    mCursorPos--;
            } else if (shift || !HasSelection()) {
                mCursorPos--;
            } else {
                mCursorPos = std::min(mCursorPos, mHilitePos);
            }
            break;
        }
        case KEYCODE_RIGHT: {
            const std::string& shown = GetShownText();
            if (ctrl) {
                // Stops one short of the next word, and the plain step below completes the move:
                // in "ab cd" an unselected caret at 0 goes to 2 here and then to 3.
                while (mCursorPos + 1 < length && IsWordChar(shown[size_t(mCursorPos) + 1]))
                    mCursorPos++;
                while (mCursorPos + 1 < length && !IsWordChar(shown[size_t(mCursorPos) + 1]))
                    mCursorPos++;
            }
            if (shift || !HasSelection())
                mCursorPos++;
            else
                mCursorPos = std::max(mCursorPos, mHilitePos);
            break;
        }
        case KEYCODE_DELETE:
            if (length == 0)
                break;
            if (HasSelection()) {
                EraseSelection();
                startUndo = true;
            } else if (mCursorPos < length) {
                mString.erase(size_t(mCursorPos), 1);
                startUndo = mCursorPos != mLastModifyIdx;
                mLastModifyIdx = mCursorPos;
            }
            break;
        default: {
            const unsigned char u = static_cast<unsigned char>(c);
            const WidgetServices* const services = GetServices();
            const int highest = services && services->AllowHighCharacters() ? 255 : 127;
            // Control codes below 32 end here, so Backspace and Return act through their key codes
            // and not a second time as characters.
            if (u < 32 || u > highest || !CanTake(c))
                break;
            if (HasSelection()) {
                EraseSelection();
                startUndo = true;
            } else {
                // Typing straight on continues the current undo state: a character at caret 5
                // stores 5, and the next, at 6, equals 5 + 1.
                startUndo = mCursorPos != mLastModifyIdx + 1;
                mLastModifyIdx = mCursorPos;
                mHilitePos = -1;
            }
            mString.insert(size_t(mCursorPos), 1, c);
            mCursorPos++;
            ScrollToCursor(false);
            break;
        }
        }
        break;
    }

    EnforceLimits();

    // EnforceLimits may have shortened the text, and the arrow cases may have stepped past either
    // end. ScrollToCursor depends on this clamp: with a negative caret its first loop would never
    // finish.
    mCursorPos = std::max(0, std::min(mCursorPos, int(mString.size())));
    if (mCursorPos != oldCursor) {
        mShowingCursor = true;
        mBlinkAcc = 0;
    }
    ScrollToCursor(true);
    if (clearSelection || mHilitePos == mCursorPos)
        mHilitePos = -1;

    // The listener judges the finished result, after the limits. A new undo state is stored only
    // for an accepted edit that begins a new run.
    if (mEditListener && !mEditListener->AcceptsText(mId, mString)) {
        mString = oldString;
        mCursorPos = oldCursor;
        mHilitePos = oldHilite;
    } else if (startUndo) {
        mUndoString = oldString;
        mUndoCursor = oldCursor;
        mUndoHilitePos = oldHilite;
    }
    MarkDirty();
}

void EditWidget::SelectWord()
{
    const std::string& shown = GetShownText();
    const int length = int(shown.size());
    if (mCursorPos >= length)
        return;
    mHilitePos = mCursorPos;
    while (mHilitePos > 0 && IsWordChar(shown[size_t(mHilitePos) - 1]))
        mHilitePos--;
    while (mCursorPos + 1 < length && IsWordChar(shown[size_t(mCursorPos) + 1]))
        mCursorPos++;
    if (mCursorPos < length)
        mCursorPos++;
}

int EditWidget::GetCharAt(const int x, int)
{
    Font* const font = GetFont();
    const std::string& shown = GetShownText();
    int result = 0;
    if (!font)
        return result;
    const int first = std::min(mLeftPos, int(shown.size()));
    const int textX = GetTextX();
    // The nearer side of a character, one pixel into it.
    for (int i = first; i < int(shown.size()); i++) {
        // Widths are measured from the first visible character, as the text is drawn. With a first
        // character 10 pixels wide and text starting at 4, the caret goes behind it from x = 10
        // on, since 4 + 10 / 2 + 1 = 10.
        const int before = font->StringWidth(shown.substr(size_t(first), size_t(i - first)));
        const int through = font->StringWidth(shown.substr(size_t(first), size_t(i - first + 1)));
        if (x >= textX + (before + through) / 2 + 1)
            result = i + 1;
    }
    return result;
}

int EditWidget::GetTextX() { return kTextMargin; }

void EditWidget::ScrollToCursor(const bool bigSteps)
{
    const int step = bigSteps ? 10 : 1;
    while (mCursorPos < mLeftPos) {
        mLeftPos = std::max(0, mLeftPos - step);
        MarkDirty();
    }
    if (!GetFont() || mWidth < 9)
        return;
    // Scrolling stops at the last character, so the loop ends even when the caret still does not
    // fit.
    const int last = std::max(0, int(GetShownText().size()) - 1);
    while (ShownWidth(mCursorPos) - ShownWidth(mLeftPos) >= mWidth - 8) {
        const int next = std::min(mLeftPos + step, last);
        if (next <= mLeftPos)
            break;
        mLeftPos = next;
        MarkDirty();
    }
}

// A background that is not fully opaque lets the widgets beneath show through, so they must be
// repainted as well.
void EditWidget::MarkDirty()
{
    if (GetColor(0).mAlpha == 255)
        Widget::MarkDirty();
    else
        Widget::MarkDirtyAndBelow();
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    if (++mBlinkAcc > mBlinkDelay) {
        MarkDirty();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

void EditWidget::Draw(Graphics* g)
{
    Font* const font = GetFont();
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);

    const std::string& shown = GetShownText();
    const std::string visible = shown.substr(std::min(size_t(std::max(mLeftPos, 0)), shown.size()));
    const int fontHeight = font ? font->GetHeight() : 0;
    const int baseline = (mHeight - fontHeight) / 2 + (font ? font->GetAscent() : 0);

    const int textX = GetTextX();
    const int boxWidth = mWidth - 2 * kTextMargin;
    Graphics* const textG = g->Create();
    textG->SetFont(font);
    textG->ClipRect(kTextMargin, 0, boxWidth, mHeight);
    textG->SetColor(GetColor(2));
    textG->DrawString(visible, textX, baseline);
    delete textG;

    // The caret and selection band, from the box's left edge.
    const int leftWidth = ShownWidth(mLeftPos);
    int start = textX - kTextMargin + ShownWidth(mCursorPos) - leftWidth;
    // Without a selection the band is a caret two pixels wide. Moving start by 2 in the hidden
    // phase makes it empty, which is why end is worked out first.
    int end = mHilitePos != -1 ? textX - kTextMargin + ShownWidth(mHilitePos) - leftWidth : start + 2;
    if (!mShowingCursor)
        start += 2;
    start = std::max(0, std::min(start, boxWidth));
    end = std::max(0, std::min(end, boxWidth));
    Graphics* const bandG = g->Create();
    bandG->SetFont(font);
    // The whole text is drawn a second time over the first, and this clip limits the new colours
    // to the band.
    bandG->ClipRect(std::min(start, end) + kTextMargin, (mHeight - fontHeight) / 2, std::abs(end - start), fontHeight);
    if (mHasFocus || mDrawSelOverride) {
        bandG->SetColor(GetColor(3));
        bandG->FillRect(0, 0, mWidth, mHeight);
        bandG->SetColor(GetColor(4));
    } else {
        bandG->SetColor(GetColor(2));
    }
    bandG->DrawString(visible, textX, baseline);
    delete bandG;

    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

void EditWidget::Resize(const int x, const int y, const int width, const int height)
{
    Widget::Resize(x, y, width, height);
    ScrollToCursor(false);
}

bool EditWidget::AcceptsFocus() { return true; }

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mShowingCursor = true;
    mBlinkAcc = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    mShowingCursor = false;
    MarkDirty();
}

void EditWidget::KeyChar(const char c) { ProcessKey(0, c); }

void EditWidget::KeyDown(const int keyCode)
{
    // Letters arrive as typed characters instead.
    if ((keyCode < 'A' || keyCode >= 'Z') && (!mEditListener || mEditListener->AcceptsKey(mId, keyCode)))
        ProcessKey(keyCode, 0);
    Widget::KeyDown(keyCode);
}

void EditWidget::MouseEnter() { SetCursorKind(3); }

void EditWidget::MouseLeave() { SetCursorKind(0); }

void EditWidget::MouseDown(const int x, const int y, int, const int clickCount)
{
    // No fixed end yet, so a plain click selects nothing; MouseDrag pins it at the pressed
    // position on its first call.
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    if (clickCount > 1) {
        mHadDoubleClick = true;
        SelectWord();
    }
    MarkDirty();
    ScrollToCursor(false);
}

void EditWidget::MouseUp(const int x, const int y, int, int)
{
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
    // After a double click the word is selected again from the release point, replacing whatever a
    // drag in between selected.
    if (mHadDoubleClick) {
        mHilitePos = -1;
        mCursorPos = GetCharAt(x, y);
        mHadDoubleClick = false;
        SelectWord();
    }
    MarkDirty();
}

void EditWidget::MouseDrag(const int x, const int y)
{
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    ScrollToCursor(false);
}

}  // namespace Quor
