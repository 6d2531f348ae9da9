#include "game/screens/MainMenu.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameServices.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileList.h"
#include "game/shell/ResourceBinding.h"
#include "game/shell/StringLookup.h"
#include "game/shell/TextColors.h"

namespace {

int WidthOf(const Quor::Image* image) { return image ? image->GetWidth() : 0; }
int HeightOf(const Quor::Image* image) { return image ? image->GetHeight() : 0; }

void RemoveAndDefer(Quor::WidgetManager* manager, Quor::Widget* widget)
{
    if (manager && manager->HasWidget(widget))
        manager->RemoveWidget(widget);
    if (GameServices* services = GetGameServices())
        services->DeferDelete(widget);
    else
        delete widget;
}

}  // namespace

MainMenu::MainMenu()
{
    const StringLookup& strings = GetGameServices()->GetStrings();
    for (const char* id : {"BTN_START_ADVENTURE", "BTN_VIEWMYAWARDS", "BTN_OPTIONS", "BTN_HOWTOPLAY",
                           "BTN_SCORELIST", "BTN_QUITGAME"})
        mLabels.push_back(strings.GetString(id));
    mActions = {&MainMenu::OnStartAdventure, &MainMenu::OnViewAwards, &MainMenu::OnOptions,
                &MainMenu::OnHowToPlay, &MainMenu::OnHighScores, &MainMenu::OnQuit};
}

MainMenu::~MainMenu()
{
    if (mHighScores)
        RemoveAndDefer(mMenuManager, mHighScores);
}

void MainMenu::OnAttached(Quor::WidgetManager* manager)
{
    BasicMenu::OnAttached(manager);
    const int w = WidthOf(IMAGE_GAME_BUTTON_LARGE);
    const int h = HeightOf(IMAGE_GAME_BUTTON_LARGE);
    int row = 0;
    for (size_t i = 0; i < mLabels.size(); ++i) {
        // An empty label makes no button and leaves no gap.
        if (mLabels[i].empty())
            continue;
        auto* item = new MenuItem();
        item->Resize((800 - w) / 2, 215 + row * h, w, h);
        item->mLabelFont = FONT_IN_GAME_LABELS;
        item->mLabel = mLabels[i];
        item->mLabelJustify = 0;
        item->SetLabelCenterY(23);
        item->SetTextColor(GetTextColor());
        item->SetTextHoverColor(GetTextHoverColor());
        item->SetImage(IMAGE_GAME_BUTTON_LARGE);
        item->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        item->mAlpha = 0.0f;
        item->mFadeState = FadingIn;
        item->SetAction(this, mActions[i]);
        if (i + 1 == mLabels.size())
            item->mFacing = -1.0f;  // quit faces back
        AddMenuItem(item);
        ++row;
    }

    auto* change = new MenuItem();
    change->Resize(28, 309, WidthOf(IMAGE_MENU_NEW_PLAYER) - 20, HeightOf(IMAGE_MENU_NEW_PLAYER));
    change->mLabelFont = FONT_LEGALS;
    change->mLabel = GetGameServices()->GetStrings().GetString("BTN_CHANGE_PROFILE");
    change->mLabelJustify = 0;
    change->SetLabelCenterY(15);
    change->mLabelLineSpacing = 12;
    change->SetTextColor(GetTextColor());
    change->SetTextHoverColor(GetTextHoverColor());
    change->mAlpha = 0.0f;
    change->mFadeState = FadingIn;
    change->SetAction(this, &MainMenu::OnChangeProfile);
    AddMenuItem(change);

    // Until the first-start profile reading is in place the buttons come up with their sounds.
    RestoreButtonImages();
}

void MainMenu::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    if (mHighScores) {
        RemoveAndDefer(manager, mHighScores);
        mHighScores = nullptr;
    }
}

void MainMenu::Update()
{
    GameServices* services = GetGameServices();
    if (mMode != InTree || mProfilesTried || static_cast<int>(mAlpha) != 255 ||
        services->GetProfiles().GetCurrentProfile())
        return;
    // Once: a file without players would otherwise be read again on every update.
    mProfilesTried = true;
    if (services->ReadProfiles())
        RestoreButtonImages();
}

void MainMenu::Draw(Quor::Graphics* g)
{
    const int alpha = static_cast<int>(mAlpha);
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, alpha));
    if (IMAGE_MENU_BACKGROUND)
        g->DrawImage(IMAGE_MENU_BACKGROUND, 0, 0);
    GameServices* services = GetGameServices();
    if (FONT_LEGALS) {
        g->SetFont(FONT_LEGALS);
        g->SetColor(Quor::Color(216, 205, 144, alpha));
        DrawTaggedString(g, "Brambleway - a puzzle adventure", 1, 591, 800, 0);
    }
    const PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    if (profile && FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        g->SetColor(Quor::Color(108, 102, 72, alpha));
        DrawTaggedString(g, services->GetStrings().GetString("LABEL_WELCOME"), 20, 280, 140, 0);
        const bool fits = FONT_IN_GAME_LABELS->StringWidth(profile->name) <= 140;
        DrawTaggedString(g, profile->name, 10, 300, 140, fits ? 0 : -1);
    }
    QueueOverlay(100);
}

void MainMenu::DrawOverlay(Quor::Graphics* g)
{
    DrawScanLines(g);
}

void MainMenu::OnStartAdventure() {}

void MainMenu::OnViewAwards() { GetGameServices()->ShowAwardsScreen(-1); }

void MainMenu::OnOptions()
{
    DisableButtons();
    GetGameServices()->ShowOptionsMenu();
}

void MainMenu::OnHowToPlay()
{
    DisableButtons();
    GetGameServices()->ShowHowToPlay();
}

void MainMenu::OnHighScores()
{
    DisableButtons();
    auto* panel = new HighScoresDisplayWidget();
    const int w = WidthOf(IMAGE_GAME_SUBMENU);
    const int h = HeightOf(IMAGE_GAME_SUBMENU);
    panel->Resize((800 - w) / 2, (600 - h) / 2, w, h);
    panel->mOwner = this;
    panel->mAlpha = 0.0f;
    panel->mFadeState = FadingIn;
    mHighScores = panel;
    Quor::WidgetManager* manager = mMenuManager ? mMenuManager : GetGameServices()->GetWidgetManager();
    manager->AddWidget(panel);
}

void MainMenu::OnQuit() { GetGameServices()->RequestQuit(); }

void MainMenu::OnChangeProfile()
{
    DisableButtons();
    GetGameServices()->ShowSelectProfile();
}

void MainMenu::CloseHighScores()
{
    if (!mHighScores)
        return;
    RestoreButtonImages();
    RemoveAndDefer(mMenuManager, mHighScores);
    mHighScores = nullptr;
}

void MainMenu::DisableButtons()
{
    for (MenuItem* item : mMenuItems) {
        item->SetImage(nullptr);
        item->SetOverImage(nullptr);
        item->mVisible = false;
        item->mClickSound = -1;
        item->mHoverSound = -1;
    }
}

void MainMenu::RestoreButtonImages()
{
    const int largeWidth = WidthOf(IMAGE_GAME_BUTTON_LARGE);
    for (MenuItem* item : mMenuItems) {
        if (item->mWidth == largeWidth && largeWidth > 0) {
            item->SetImage(IMAGE_GAME_BUTTON_LARGE);
            item->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        }
        item->mVisible = true;
        item->mAlpha = 0.0f;
        item->mFadeState = FadingIn;
        item->mClickSound = SOUND_BUTTON_ACTION;
        item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    }
}
