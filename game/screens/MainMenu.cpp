/*
 * Builds the main menu from a list of labels and a list of actions in the same order, and manages
 * the panels opened over it. Handlers that put a panel over the menu hide its buttons with
 * DisableButtons, and RestoreButtonImages brings them back with a new fade. The select-game and
 * high-score panels are separate widgets in the manager, held here by pointer and removed on
 * close, on detach or in the destructor. Without a current player the buttons start hidden, and
 * Update then reads the stored players or asks for a name.
 */
#include "game/screens/MainMenu.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/LegalLine.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectGameMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/HighScoresDisplayWidget.h"
#include "game/shell/ImageSize.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

MainMenu::MainMenu()
{
    GameServices* services = GetGameServices();
    mLogo.reset(services->LoadProgramPicture(kLogoFile));
    mLogoOver.reset(services->LoadProgramPicture(kLogoOverFile));
    const StringLookup& strings = services->GetStrings();
    // The order must match mActions, because OnAttached pairs the two lists by index. Quit has to
    // stay last here, since its button is recognised by its distance from the end.
    for (const char* id :
         {"BTN_START_ADVENTURE", "BTN_VIEWMYAWARDS", "BTN_OPTIONS", "BTN_HOWTOPLAY", "BTN_SCORELIST", "BTN_QUITGAME"})
        mLabels.push_back(strings.GetString(id));
    if (HasLogo())
        mLabels.push_back(kLogoLabel);
    // The website action is listed even when there is no logo; with only six labels the loop in
    // OnAttached never reaches it.
    mActions = {&MainMenu::OnStartAdventure, &MainMenu::OnViewAwards, &MainMenu::OnOptions, &MainMenu::OnHowToPlay,
                &MainMenu::OnHighScores,     &MainMenu::OnQuit,       &MainMenu::OnWebsite};
}

MainMenu::~MainMenu()
{
    if (mHighScores)
        RemoveAndDefer(mMenuManager, mHighScores);
    if (mSelectGame)
        RemoveAndDefer(mMenuManager, mSelectGame);
}

void MainMenu::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    // Each showing of the menu gets one new attempt at finding a player.
    mProfilesTried = false;
    const int w = ImageWidth(IMAGE_GAME_BUTTON_LARGE);
    const int h = ImageHeight(IMAGE_GAME_BUTTON_LARGE);
    const size_t count = mLabels.size();
    int row = 0;
    for (size_t i = 0; i < count; ++i) {
        // An empty label makes no button and leaves no gap; the actions keep their indexes.
        if (mLabels[i].empty())
            continue;
        // The place comes from row, which counts only the buttons made, while the action comes
        // from i. If the third label were empty, the fourth would take its place in the column and
        // still run OnHowToPlay.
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
        // With the logo there are seven labels, so quit is index 5 and the logo index 6. Without
        // it there are six, and quit, again index 5, is the last and is handled in the branch
        // below.
        if (HasLogo() && i + 2 == count) {
            item->mFacing = -1.0f;  // quit faces back
        } else if (i + 1 == count) {
            if (HasLogo()) {
                // The logo's label only brings it past the test for empty labels and is not shown.
                // The item leaves the column for the lower left corner; being last, it opens no
                // gap there.
                item->mLabel.clear();
                item->SetImage(mLogo.get());
                item->SetOverImage(mLogoOver.get());
                item->Resize(10, 500, mLogo->GetWidth(), mLogo->GetHeight());
            } else {
                item->mFacing = -1.0f;
            }
        }
        AddMenuItem(item);
        ++row;
    }

    auto* change = new MenuItem();
    change->Resize(28, 309, ImageWidth(IMAGE_MENU_NEW_PLAYER) - 20, ImageHeight(IMAGE_MENU_NEW_PLAYER));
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

    // Without a player the buttons stay hidden until one is found. This must come after the last
    // AddMenuItem, because DisableButtons reaches only the items already in the list.
    if (!GetGameServices()->GetProfiles().GetCurrentProfile())
        DisableButtons();
    BasicMenu::OnAttached(manager);
}

void MainMenu::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    if (mHighScores) {
        RemoveAndDefer(manager, mHighScores);
        mHighScores = nullptr;
    }
    if (mSelectGame) {
        RemoveAndDefer(mMenuManager, mSelectGame);
        mSelectGame = nullptr;
    }
}

bool MainMenu::IsNameEntryOpen() const
{
    if (!mMenuManager)
        return false;
    // The name entry is opened by the services and the menu keeps no pointer to it, so it is
    // looked for by type among the manager's widgets.
    for (const Quor::Widget* widget : mMenuManager->GetChildren()) {
        if (dynamic_cast<const PlayerNameEntry*>(widget))
            return true;
    }
    return false;
}

void MainMenu::Update()
{
    GameServices* services = GetGameServices();
    ProfileList& profiles = services->GetProfiles();
    // Nothing happens until the menu is in place and fully faded in, and nothing at all while
    // there is a current player or the name entry is already open.
    if (mMode != InTree || mProfilesTried || static_cast<int>(mAlpha) != 255 || profiles.GetCurrentProfile() ||
        IsNameEntryOpen())
        return;
    // Once per showing, and only into an empty list: a read appends, and a file without players
    // would otherwise be read again on every update.
    mProfilesTried = true;
    if (profiles.GetCount() == 0 && services->ReadProfiles()) {
        RestoreButtonImages();
        return;
    }
    // Reached when the read fails, and also when the list already holds players but none is
    // current.
    DisableButtons();
    services->ShowPlayerNameEntry();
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
        DrawTaggedString(g, kLegalLine, 1, 591, 800, 0);
    }
    const PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    if (profile && FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        g->SetColor(Quor::Color(108, 102, 72, alpha));
        DrawTaggedString(g, services->GetStrings().GetString("LABEL_WELCOME"), 20, 280, 140, 0);
        // The name is the player's text: every "^" in it is shown, never read as a colour.
        const bool fits = FONT_IN_GAME_LABELS->StringWidth(profile->name) <= 140;
        // The limit of 140 pixels is the width given to the text; a longer name changes the
        // justification from 0 to -1.
        g->DrawTaggedUserString(profile->name, 10, 300, 140, fits ? 0 : -1);
    }
    QueueOverlay(100);
}

void MainMenu::DrawOverlay(Quor::Graphics* g)
{
    // The select-game and name-entry panels draw their own scan lines.
    if (mSelectGame || IsNameEntryOpen())
        return;
    DrawScanLines(g);
}

void MainMenu::OnStartAdventure()
{
    // ShowSelectGameMenu hides the buttons as well; doing it twice does no harm, since
    // DisableButtons only sets fixed values.
    DisableButtons();
    ShowSelectGameMenu();
}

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
    const int w = ImageWidth(IMAGE_GAME_SUBMENU);
    const int h = ImageHeight(IMAGE_GAME_SUBMENU);
    panel->Resize((800 - w) / 2, (600 - h) / 2, w, h);
    panel->mOwner = this;
    // The panel starts transparent and fades in, centred on the 800 x 600 screen. mOwner gives it
    // the way back to this menu.
    panel->mAlpha = 0.0f;
    panel->mFadeState = FadingIn;
    mHighScores = panel;
    Quor::WidgetManager* manager = mMenuManager ? mMenuManager : GetGameServices()->GetWidgetManager();
    manager->AddWidget(panel);
}

void MainMenu::ShowNewHighScore(const int row)
{
    // Must come first: it creates the panel that mHighScores points to on the next line.
    OnHighScores();
    mHighScores->mHighlightedRow = row;
}

void MainMenu::OnQuit() { GetGameServices()->RequestQuit(); }

// The link file's "URL=" address is all that is opened, and only an http(s) one (the
// application's link opener reads the file; the file itself is never opened).
void MainMenu::OnWebsite() { GetGameServices()->OpenUrl(kWebsiteLink); }

void MainMenu::OnChangeProfile()
{
    DisableButtons();
    GetGameServices()->ShowSelectProfile();
}

void MainMenu::ShowSelectGameMenu()
{
    // A second call while the panel is open would otherwise lose the pointer to the first one.
    if (mSelectGame)
        return;
    DisableButtons();
    auto* panel = new SelectGameMenu();
    const int w = ImageWidth(IMAGE_GAME_SUBMENU);
    const int h = ImageHeight(IMAGE_GAME_SUBMENU);
    panel->Resize((800 - w) / 2, (600 - h) / 2, w, h);
    mSelectGame = panel;
    Quor::WidgetManager* manager = mMenuManager ? mMenuManager : GetGameServices()->GetWidgetManager();
    manager->AddWidget(panel);
}

void MainMenu::CloseSelectGameMenu()
{
    if (!mSelectGame)
        return;
    RestoreButtonImages();
    RemoveAndDefer(mMenuManager, mSelectGame);
    // Clearing the pointer makes a second close do nothing and lets DrawOverlay draw the menu's
    // scan lines again.
    mSelectGame = nullptr;
}

void MainMenu::CloseHighScores()
{
    if (!mHighScores)
        return;
    RestoreButtonImages();
    RemoveAndDefer(mMenuManager, mHighScores);
    mHighScores = nullptr;
}

// Takes away pictures, visibility and both sounds but keeps the items with their places, labels
// and actions, so RestoreButtonImages can bring them back without building the menu again.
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
    // Items are told apart by their widths: the column's buttons, the logo, the change-player
    // item (which has no pictures).
    const int largeWidth = ImageWidth(IMAGE_GAME_BUTTON_LARGE);
    // A new item needs a width of its own: one as wide as the column's buttons would be given
    // their pictures, and a logo of that width would lose its own. The test for a width above 0
    // keeps items of no width from matching when the button picture has none.
    for (MenuItem* item : mMenuItems) {
        if (item->mWidth == largeWidth && largeWidth > 0) {
            item->SetImage(IMAGE_GAME_BUTTON_LARGE);
            item->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        } else if (HasLogo() && item->mWidth == mLogo->GetWidth()) {
            item->SetImage(mLogo.get());
            item->SetOverImage(mLogoOver.get());
        }
        item->mVisible = true;
        // Starting again from zero alpha makes the buttons fade in as they do when the menu first
        // appears.
        item->mAlpha = 0.0f;
        item->mFadeState = FadingIn;
        item->mClickSound = SOUND_BUTTON_ACTION;
        item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    }
}
