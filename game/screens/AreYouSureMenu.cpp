/*
 * Asks the player to confirm and passes the answer to the select-game menu that owns the dialog.
 * OnAttached places the two buttons relative to the centred picture, Draw only queues the overlay,
 * and DrawOverlay paints the picture and texts from the same origin. Both answers end in calls on
 * mOwnerMenu, which must therefore outlive this menu.
 */
#include "game/screens/AreYouSureMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/screens/SelectGameMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"

namespace {

// Where the question's picture sits: centred on the screen.
float PictureX() { return IMAGE_GAME_TUTORIAL ? (800 - IMAGE_GAME_TUTORIAL->GetWidth()) * 0.5f : 0.0f; }
float PictureY() { return IMAGE_GAME_TUTORIAL ? (600 - IMAGE_GAME_TUTORIAL->GetHeight()) * 0.5f : 0.0f; }

}  // namespace

void AreYouSureMenu::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    // Button places are worked out once, here, while DrawOverlay recomputes the origin whenever it
    // paints, so the picture has to be bound before attaching. Without it the origin is (0, 0) and
    // BTN_YES lands at (210, 300).
    const int px = static_cast<int>(PictureX());
    const int py = static_cast<int>(PictureY());
    AddStandardButton("BTN_YES", px + 210, py + 300, 70, this, &AreYouSureMenu::OnYes);
    AddStandardButton("BTN_NO", px + 20, py + 300, 70, this, &AreYouSureMenu::OnNo, true);
    BasicMenu::OnAttached(manager);
}

void AreYouSureMenu::Draw(Quor::Graphics*) { QueueOverlay(70); }

void AreYouSureMenu::DrawOverlay(Quor::Graphics* g)
{
    DarkenScreen(g, 128);
    g->SetTintImages(true);
    g->SetColor(Quor::Color::White);
    const float fx = PictureX();
    const float fy = PictureY();
    const int px = static_cast<int>(fx);
    const int py = static_cast<int>(fy);
    const int width = IMAGE_GAME_TUTORIAL ? IMAGE_GAME_TUTORIAL->GetWidth() : 0;
    if (IMAGE_GAME_TUTORIAL)
        g->DrawImageF(IMAGE_GAME_TUTORIAL, fx, fy);
    if (FONT_IN_GAME_LABELS) {
        const StringLookup& strings = GetGameServices()->GetStrings();
        g->SetFont(FONT_IN_GAME_LABELS);
        const std::string title = strings.GetString("LABEL_AREYOUSURE");
        g->SetColor(Quor::Color::White);
        // A white copy one pixel right and down goes first, so that the coloured title covers it
        // and leaves an edge.
        DrawTaggedString(g, title, px + 1, py + 36, width, 0);
        g->SetColor(GetTitleColor());
        DrawTaggedString(g, title, px, py + 35, width, 0);
        g->SetColor(GetTextColor());
        DrawWrappedText(g, strings.GetString("LABEL_SUREQUESTION"), Quor::Rect(px + 20, py + 100, width - 40, 100), -1,
                        0);
    }
    DrawScanLines(g);
}

void AreYouSureMenu::OnYes()
{
    // Kept in a local so that nothing after CloseAreYouSure reads this menu's members.
    SelectGameMenu* owner = mOwnerMenu;
    owner->CloseAreYouSure();
    owner->StartGame();
}

void AreYouSureMenu::OnNo() { mOwnerMenu->CloseAreYouSure(); }
