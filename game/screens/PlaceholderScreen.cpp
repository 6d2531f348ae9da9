/*
 * Gives an unfinished screen a working frame: a darkened background, an optional panel and title,
 * and a back button that runs the close function it was given. The constructor only stores its
 * arguments, so the size must be set before the screen is attached, because OnAttached places the
 * button from it.
 */
#include "game/screens/PlaceholderScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/shell/GameServices.h"
#include "game/shell/ResourceBinding.h"
#include "game/shell/StringLookup.h"

PlaceholderScreen::PlaceholderScreen(std::string titleId, std::function<void()> close, Quor::Image* panel)
    : mTitleId(std::move(titleId)), mClose(std::move(close)), mPanel(panel)
{
}

void PlaceholderScreen::PlaceCentred()
{
    if (!mPanel) {
        Resize(0, 0, 800, 600);
        return;
    }
    const int w = mPanel->GetWidth();
    const int h = mPanel->GetHeight();
    // A panel of 400 x 300 lands at (200, 150).
    Resize((800 - w) / 2, (600 - h) / 2, w, h);
}

void PlaceholderScreen::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    // One priority above the panel's own overlay, so that the button is drawn over it.
    mBackButton = AddStandardButton("BTN_BACK", mX + (mWidth - buttonWidth) / 2, mY + mHeight - 80,
                                    mOverlayPriority + 1, this, &PlaceholderScreen::OnBack, true);
    BasicMenu::OnAttached(manager);
}

void PlaceholderScreen::Draw(Quor::Graphics*) { QueueOverlay(mOverlayPriority); }

void PlaceholderScreen::DrawOverlay(Quor::Graphics* g)
{
    DarkenScreen(g, 75);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, static_cast<int>(mAlpha)));
    if (mPanel)
        g->DrawImage(mPanel, 0, 0);
    if (FONT_IN_GAME_LABELS && !mTitleId.empty()) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GetGameServices()->GetStrings().GetString(mTitleId), 35);
    }
    DrawScanLines(g);
}

void PlaceholderScreen::OnBack()
{
    // Calling an empty std::function throws std::bad_function_call; without a close function the
    // button does nothing.
    if (mClose)
        mClose();
}
