/*
 * Runs the game-over animation from one counter, mTick: UpdateSmooth raises it to 201, and
 * DrawOverlay derives the darkness, the letters' opacity and their places from it. OnDone doesn't
 * look at the counter, so the button works before the letters meet. It ends the adventure in a
 * fixed order, from entering the score to showing the new row.
 */
#include "game/screens/GameOverMenu.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/play/SessionPort.h"
#include "game/screens/MainMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/HighScoreLists.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

// G, A, M, E, O, V, E, R.
Quor::Image* Letter(int i)
{
    // Built on each call, so it holds the images as they are bound at that moment. The index isn't
    // checked and must be 0 to 7.
    Quor::Image* const letters[8] = {IMAGE_GAME_LETTER_G,  IMAGE_GAME_LETTER_A, IMAGE_GAME_LETTER_M,
                                     IMAGE_GAME_LETTER_E1, IMAGE_GAME_LETTER_O, IMAGE_GAME_LETTER_V,
                                     IMAGE_GAME_LETTER_E2, IMAGE_GAME_LETTER_R};
    return letters[i];
}

}  // namespace

GameOverMenu::GameOverMenu() { Resize(0, 0, 800, 600); }

void GameOverMenu::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    const int buttonWidth = IMAGE_GAME_BUTTON_LARGE ? IMAGE_GAME_BUTTON_LARGE->GetWidth() : 0;
    mDoneButton = AddStandardButton("BTN_DONE", mX + (mWidth - buttonWidth) / 2, 540, 110, this, &GameOverMenu::OnDone);
    BasicMenu::OnAttached(manager);
}

void GameOverMenu::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    mDoneButton = nullptr;
}

void GameOverMenu::UpdateSmooth(float steps)
{
    BasicMenu::UpdateSmooth(steps);
    // One step per drawn frame, whatever the frame's length.
    if (mTick <= 200)
        ++mTick;
}

void GameOverMenu::Draw(Quor::Graphics*) { QueueOverlay(100); }

void GameOverMenu::DrawOverlay(Quor::Graphics* g)
{
    const int t = mTick;
    DarkenScreen(g, t);
    // Tick 100 gives 127; the last tick, 201, would give 256 without the limit.
    const int alpha = std::min(255, t * 255 / 200);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, alpha));
    for (int i = 0; i < 8; ++i) {
        Quor::Image* letter = Letter(i);
        if (!letter)
            continue;
        const int w = letter->GetWidth();
        const int h = letter->GetHeight();
        // The O starts at 400 whatever its width. With letters 50 px wide, GAME runs from 160 to
        // 360, which leaves the 40 px gap between the words.
        const int x = 400 - (4 * w + 40) + w * i + (i >= 4 ? 40 : 0);
        // Odd letters rise from below, even ones come down; they meet when t is 200.
        const int y = (i % 2 == 1) ? 500 - t - h / 2 : 100 + t - h / 2;
        g->DrawImageF(letter, static_cast<float>(x), static_cast<float>(y));
    }
    DrawScanLines(g);
}

void GameOverMenu::OnDone()
{
    GameServices* services = GetGameServices();
    PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    int row = -1;
    if (profile) {
        // The score has to be entered before Reset starts the profile afresh. Without a profile
        // row stays -1, and no list is opened at the end.
        row = services->GetHighScores().GetList().EnterPlayer(*profile);
        profile->Reset(false);
    }
    // From here on only locals are used, so the rest doesn't depend on this menu still being
    // there.
    if (SessionPort* session = services->GetSessionPort())
        session->CloseGameOverMenu();
    services->CloseGameSession();
    services->ReturnToMainMenu();
    // Written now: otherwise a crash or kill before exit would offer the dead game again and
    // enter its score a second time.
    services->WriteProfiles();
    services->WriteHighScores();
    if (MainMenu* menu = services->GetMainMenu(); menu && row >= 0)
        menu->ShowNewHighScore(row);
}
