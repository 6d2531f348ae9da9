#include "game/screens/CustomEditWidget.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

int CustomEditWidget::GetTextX()
{
    if (!mFont)
        return kTextMargin;
    const std::string& shown = GetShownText();
    const std::string visible = shown.substr(std::min(static_cast<size_t>(std::max(mLeftPos, 0)), shown.size()));
    return kTextMargin + (mWidth - 2 * kTextMargin - mFont->StringWidth(visible)) / 2;
}

void CustomEditWidget::Draw(Quor::Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    Quor::Font* const font = mFont;
    if (font) {
        const std::string& shown = GetShownText();
        const size_t left = std::min(static_cast<size_t>(std::max(mLeftPos, 0)), shown.size());
        const std::string visible = shown.substr(left);
        const auto widthOf = [&](int length) {
            return font->StringWidth(shown.substr(0, std::min(static_cast<size_t>(std::max(length, 0)), shown.size())));
        };
        const int fontHeight = font->GetHeight();
        const int baseline = (mHeight - fontHeight) / 2 + font->GetAscent();
        // Text, caret and band start at one origin, centred in the clipped inside of the
        // outline, so the caret stands right after the last letter however wide the name, and a
        // click maps to the letter under it.
        const int boxX = kTextMargin;
        const int boxWidth = mWidth - 2 * kTextMargin;
        const int textX = GetTextX();
        const int centre = textX - boxX;

        // Pass 0: the whole text; pass 1: the caret or selection band and the text inside it.
        for (int pass = 0; pass < 2; ++pass) {
            std::unique_ptr<Quor::Graphics> textG(g->Create());
            textG->SetFont(font);
            Quor::Color textColor = GetColor(2);
            if (pass == 0) {
                textG->ClipRect(boxX, 0, boxWidth, mHeight);
            } else {
                const int leftWidth = widthOf(mLeftPos);
                int x = widthOf(mCursorPos) - leftWidth + centre;
                int y = x + 2;
                if (mHilitePos != -1 && mHilitePos != mCursorPos)
                    y = widthOf(mHilitePos) - leftWidth + centre;
                if (!mShowingCursor)
                    x += 2;  // the caret's hidden phase: a band only with a selection
                x = std::max(0, std::min(x, boxWidth));
                y = std::max(0, std::min(y, boxWidth));
                textG->ClipRect(boxX + std::min(x, y), (mHeight - fontHeight) / 2, std::abs(y - x), fontHeight);
                if (mHasFocus) {
                    Quor::Color band = GetColor(3);
                    band.mAlpha = 128;
                    textG->SetColor(band);
                    textG->FillRect(0, 0, mWidth, mHeight);
                    textColor = GetColor(4);
                }
            }
            textG->SetColor(textColor);
            // A typed or pasted name is shown as it stands: "^" is never read as a colour.
            textG->DrawTaggedUserString(visible, textX, baseline, boxWidth, -1);
        }
    }
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}
