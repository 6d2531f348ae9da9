/*
 * Draws the score table over a darkened screen and gives it one back button, whose press goes
 * through OnBack to the main menu. Attaching builds the button from the panel's position and size
 * at that moment, and detaching drops the pointer to it. The rows are fetched from the services on
 * each draw, so the panel keeps no scores of its own.
 */
#include "game/shell/HighScoresDisplayWidget.h"

#include <string>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/HighScoreLists.h"

void HighScoresDisplayWidget::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    // Without the image the width counts as 0, and the button's left edge then sits on the panel's
    // centre line.
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    mBackButton = AddStandardButton("BTN_BACK", (mWidth - buttonWidth) / 2 + mX, mY + mHeight - 80, 51, this,
                                    &HighScoresDisplayWidget::OnBack, true);
    BasicMenu::OnAttached(manager);
}

void HighScoresDisplayWidget::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    mBackButton = nullptr;
}

void HighScoresDisplayWidget::OnBack()
{
    if (MainMenu* mainMenu = GetGameServices()->GetMainMenu())
        mainMenu->CloseHighScores();
}

void HighScoresDisplayWidget::Draw(Quor::Graphics* g)
{
    GameServices* services = GetGameServices();
    DarkenScreen(g, 75);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, 0, 0);
    Quor::Font* font = FONT_IN_GAME_LABELS;
    if (!font)
        return;
    g->SetFont(font);
    DrawPanelTitle(g, services->GetStrings().GetString("LABEL_SCORES"), 35);

    const int alpha = static_cast<int>(mAlpha);
    const auto& rows = services->GetHighScores().GetList().rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        // With a font 18 high the rows start at 100, 120, 140 and so on.
        const int y = static_cast<int>(i) * (font->GetHeight() + 2) + 100;
        Quor::Color color = GetTextColor();
        // The highlight counts from 0 while the printed rank is i + 1, so 0 marks rank 1.
        if (static_cast<int>(i) == mHighlightedRow)
            color = Quor::Color(155, 0, 0);
        color.mAlpha = alpha;
        g->SetColor(color);
        DrawTaggedString(g, std::to_string(i + 1), 30, y, 25, 0);
        g->DrawString(rows[i].name, 70, y);
        g->DrawString(std::to_string(rows[i].score), 255, y);
    }
}
