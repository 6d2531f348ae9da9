/*
 * Lets the player choose between the saved adventure and a new one, and hands the choice to
 * OpenGameSession. OnAttached decides once whether a saved game exists and lays out the buttons by
 * it. The button actions record the choice in mContinueSaved, mHabitatIndex and mStartRequested,
 * and StartGame reads these fields, so they must be set before it runs. A new game over a saved
 * one goes through the question first; nothing in the profile changes until StartGame.
 */
#include "game/screens/SelectGameMenu.h"

#include <memory>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/AreYouSureMenu.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

// The null test comes first, so a missing profile simply means no saved game.
bool SelectGameMenu::HasSavedGame(const PlayerProfile* profile, const HabitatRegistry& habitats)
{
    // A habitat this run does not know could not be continued: then only a new game is offered.
    return profile && profile->adventuresStarted >= 1 && profile->habitatName != PlayerProfile::kNoSavedHabitat &&
           habitats.GetHabitatIndex(profile->habitatName) >= 0;
}

int SelectGameMenu::FirstHabitatIndex(const HabitatRegistry& habitats)
{
    for (int i = 0; i <= 10; ++i) {
        if (habitats.GetHabitatName(i) != "empty")
            return i;
    }
    return -1;
}

void SelectGameMenu::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    GameServices* services = GetGameServices();
    // Kept in a field so that OnStartNew asks its question on the same finding that decided the
    // buttons.
    mHasSavedGame = HasSavedGame(services->GetProfiles().GetCurrentProfile(), services->GetHabitats());
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    const int bx = mX + (mWidth - buttonWidth) / 2;
    int rowY = mY + 95;
    // The buttons belong to the panel, not to its menu items: it removes them itself.
    if (mHasSavedGame) {
        mContinueButton = MakeStandardButton("BTN_CONTINUEADV", bx, rowY, 51, false);
        mContinueButton->SetAction(this, &SelectGameMenu::OnContinue);
        manager->AddWidget(mContinueButton);
        // The new game button moves down only when there is something to continue: it stands at mY
        // + 160 below the continue button, otherwise at mY + 95 in its place.
        rowY += 65;
    }
    mNewGameButton = MakeStandardButton("BTN_STARTNEWGAME", bx, rowY, 51, false);
    mNewGameButton->SetAction(this, &SelectGameMenu::OnStartNew);
    manager->AddWidget(mNewGameButton);
    mBackButton = MakeStandardButton("BTN_BACK", bx, mY + mHeight - 80, 51, true);
    mBackButton->SetAction(this, &SelectGameMenu::OnBack);
    manager->AddWidget(mBackButton);
    BasicMenu::OnAttached(manager);
}

void SelectGameMenu::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    RemoveAndDefer(manager, mContinueButton);
    RemoveAndDefer(manager, mNewGameButton);
    RemoveAndDefer(manager, mBackButton);
    RemoveAndDefer(manager, mQuestion);
    mContinueButton = nullptr;
    mNewGameButton = nullptr;
    mBackButton = nullptr;
    // Must be null again, since ShowAreYouSure opens nothing while a question is set.
    mQuestion = nullptr;
}

void SelectGameMenu::Draw(Quor::Graphics*) { QueueOverlay(50); }

void SelectGameMenu::DrawOverlay(Quor::Graphics* g)
{
    DarkenScreen(g, 75);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, static_cast<int>(mAlpha)));
    if (IMAGE_GAME_SUBMENU)
        g->DrawImage(IMAGE_GAME_SUBMENU, 0, 0);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, GetGameServices()->GetStrings().GetString("LABEL_START_ADVENTURE"), 35);
    }
    // The question draws its own scan lines; twice would darken them.
    if (!mQuestion)
        DrawScanLines(g);
}

void SelectGameMenu::OnContinue()
{
    GameServices* services = GetGameServices();
    mContinueSaved = true;
    mStartRequested = true;
    const PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    // The button exists only when HasSavedGame found the habitat, so -1 is just the answer for a
    // missing profile.
    mHabitatIndex = profile ? services->GetHabitats().GetHabitatIndex(profile->habitatName) : -1;
    StartGame();
}

void SelectGameMenu::OnStartNew()
{
    mContinueSaved = false;
    // The choice is stored before the question opens, because ShowAreYouSure returns without
    // waiting for an answer and StartGame needs these fields later.
    mHabitatIndex = FirstHabitatIndex(GetGameServices()->GetHabitats());
    mStartRequested = true;
    if (mHasSavedGame)
        ShowAreYouSure();
    else
        StartGame();
}

void SelectGameMenu::OnBack()
{
    // Cleared before the panel closes, so a StartGame that still follows closes the panel but
    // opens no game.
    mStartRequested = false;
    if (MainMenu* menu = GetGameServices()->GetMainMenu())
        menu->CloseSelectGameMenu();
}

void SelectGameMenu::StartGame()
{
    GameServices* services = GetGameServices();
    // The panel is only deferred: its fields stay readable to the end of this call.
    if (MainMenu* menu = services->GetMainMenu())
        menu->CloseSelectGameMenu();
    // Tested after the closing, so the panel goes in either case.
    if (!mStartRequested)
        return;
    // The reset waits until here, so a player who turns the question down keeps the saved
    // adventure.
    if (!mContinueSaved) {
        // The adventure starts over; awards and totals stay.
        if (PlayerProfile* profile = services->GetProfiles().GetCurrentProfile())
            profile->Reset(false);
    }
    // 1 continues the saved game and 0 starts the habitat afresh, as the awards ceremony does for
    // the next habitat.
    services->OpenGameSession(mContinueSaved ? 1 : 0, mHabitatIndex);
}

void SelectGameMenu::ShowAreYouSure()
{
    // One question at a time: a second would overwrite the pointer, and the first could no longer
    // be closed.
    if (mQuestion)
        return;
    mQuestion = new AreYouSureMenu(this);
    mQuestion->Resize(0, 0, 800, 600);
    // Falls back to the application's manager when the panel has not been attached.
    Quor::WidgetManager* manager = mMenuManager ? mMenuManager : GetGameServices()->GetWidgetManager();
    manager->AddWidget(mQuestion);
}

void SelectGameMenu::CloseAreYouSure()
{
    RemoveAndDefer(mMenuManager, mQuestion);
    // Lets the question be opened again, and DrawOverlay draws the panel's own scan lines once
    // more.
    mQuestion = nullptr;
}
