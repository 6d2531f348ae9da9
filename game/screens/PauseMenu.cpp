/*
 * Draws the pause panel and turns its four buttons into calls on the session and the services. The
 * constructor settles the panel's place and size, which OnAttached then needs to line up the
 * buttons. Resume, restart and save all leave through the session's ClosePauseMenu, whose argument
 * is true just for leaving the level; options opens over the menu without closing it here.
 */
#include "game/screens/PauseMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/play/SessionPort.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"

PauseMenu::PauseMenu()
{
    // The panel's size, centred on the screen (as its opener places it).
    if (IMAGE_GAME_SUBMENU) {
        const int w = IMAGE_GAME_SUBMENU->GetWidth();
        const int h = IMAGE_GAME_SUBMENU->GetHeight();
        Resize((800 - w) / 2, (600 - h) / 2, w, h);
    }
}

void PauseMenu::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    // Centres the buttons on the panel: a panel 400 wide at x 200 with buttons 200 wide gives 300.
    const int x = mX + (mWidth - buttonWidth) / 2;
    AddStandardButton("BTN_RESUMEGAME", x, mY + kResumeY, 51, this, &PauseMenu::OnResume);
    // The order of these calls is not the order on the screen: kRestartY (150) puts restart above
    // options (205).
    AddStandardButton("BTN_OPTIONS", x, mY + kOptionsY, 51, this, &PauseMenu::OnOptions);
    AddStandardButton("BTN_RESTARTLEVEL", x, mY + kRestartY, 51, this, &PauseMenu::OnRestartLevel);
    AddStandardButton("BTN_SAVEEXIT", x, mY + kSaveExitY, 51, this, &PauseMenu::OnSaveExit);
    BasicMenu::OnAttached(manager);
}

void PauseMenu::Draw(Quor::Graphics*) { QueueOverlay(50); }

void PauseMenu::DrawOverlay(Quor::Graphics* g)
{
    DarkenScreen(g, 75);
    g->SetColor(Quor::Color::White);
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, 0, 0);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GetGameServices()->GetStrings().GetString("LABEL_PAUSEMENU"), 35);
    }
    DrawScanLines(g);
}

void PauseMenu::OnResume()
{
    if (SessionPort* session = GetGameServices()->GetSessionPort())
        session->ClosePauseMenu(false);
}

void PauseMenu::OnRestartLevel()
{
    SessionPort* session = GetGameServices()->GetSessionPort();
    if (!session)
        return;
    // The food web screen sits over the board the restart replaces.
    if (session->IsFoodWebScreenOpen())
        session->CloseFoodWebScreen();
    // The menu goes first and the level restarts after it. The session is held in a local, so the
    // second call needs nothing from the menu.
    session->ClosePauseMenu(false);
    session->RestartLevel();
}

void PauseMenu::OnOptions() { GetGameServices()->ShowOptionsMenu(); }

void PauseMenu::OnSaveExit()
{
    GameServices* services = GetGameServices();
    SessionPort* session = services->GetSessionPort();
    if (!session)
        return;
    services->MarkAlreadySaved();
    // SaveProgress has to come before the write, or the file would miss the progress of this run.
    session->SaveProgress();
    // The file is written while the session still exists; closing it returns to the main menu.
    services->WriteProfiles();
    session->ClosePauseMenu(true);
}
