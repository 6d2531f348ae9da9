/*
 * Shows the credits picture with a legal line over it, and on BTN_BACK picks the way out by
 * whether an options menu exists.
 */
#include "game/screens/CreditsMenu.h"

#include "framework/graphics/Graphics.h"
#include "game/screens/LegalLine.h"
#include "game/shell/GameServices.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/content/ResourceBinding.h"

void CreditsMenu::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    // Placed from the menu's own bottom edge, so the size must be set before attaching. With mY 0
    // and a height of 600 the button is at 550.
    mBackButton = AddStandardButton("BTN_BACK", 20, mY + mHeight - 50, 55, this, &CreditsMenu::OnBack, true);
    BasicMenu::OnAttached(manager);
}

void CreditsMenu::Draw(Quor::Graphics*) { QueueOverlay(55); }

void CreditsMenu::DrawOverlay(Quor::Graphics* g)
{
    DarkenScreen(g, 75);
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_BACKGROUND_CREDITS)
        g->DrawImageF(IMAGE_GAME_BACKGROUND_CREDITS, 0.0f, 0.0f);
    if (FONT_LEGALS) {
        g->SetFont(FONT_LEGALS);
        DrawTaggedString(g, kLegalLine, 1, 591, 800, 0);
    }
    DrawScanLines(g);
}

void CreditsMenu::OnBack()
{
    GameServices* services = GetGameServices();
    // An existing options menu handles the return itself; otherwise the services hide the credits
    // directly.
    if (OptionsMenu* options = services->GetOptionsMenu())
        options->ReturnFromCredits();
    else
        services->HideCreditsMenu();
}
