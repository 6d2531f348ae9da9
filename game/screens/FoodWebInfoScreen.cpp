/*
 * Arranges a habitat's creatures in centred rows by food level, with the highest level on top, and
 * creates a region widget for each creature laid out. OnAttached counts the rows, places the
 * regions and then adds the back button. The regions belong to this screen until ReleaseRegions
 * takes them out of the manager and gives them up for deletion, on detaching or at the latest in
 * the destructor. Leaving goes through the session, which closes the screen.
 */
#include "game/screens/FoodWebInfoScreen.h"

#include <algorithm>
#include <array>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/SessionPort.h"
#include "game/screens/InfoRegion.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"

namespace {

bool LaidOut(const Creature* creature)
{
    // Only these levels have a row counter; power items and anything outside get no cell.
    return creature && creature->foodLevel >= FoodWebInfoScreen::kFirstLevel &&
           creature->foodLevel <= FoodWebInfoScreen::kLastLevel;
}

}  // namespace

FoodWebInfoScreen::FoodWebInfoScreen(const Habitat* habitat) : mHabitat(habitat) {}

FoodWebInfoScreen::~FoodWebInfoScreen()
{
    // Regions the screen never handed over (it is deleted without leaving the tree) go now.
    ReleaseRegions(mDetachManager ? mDetachManager : mMenuManager);
}

// Handled entries are set to null and skipped next time, so the destructor can run this again
// after OnDetached without releasing a region twice.
void FoodWebInfoScreen::ReleaseRegions(Quor::WidgetManager* manager)
{
    GameServices* services = GetGameServices();
    for (InfoRegion*& region : mRegions) {
        if (!region)
            continue;
        if (manager && manager->HasWidget(region))
            manager->RemoveWidget(region);
        if (services)
            services->DeferDelete(region);
        else
            delete region;
        region = nullptr;
    }
}

void FoodWebInfoScreen::OnAttached(Quor::WidgetManager* manager)
{
    BasicMenu::OnAttached(manager);
    // The reference below needs an object to bind to, so a missing habitat gets an empty list and
    // the screen shows no cells.
    static const std::vector<Creature*> kNoCreatures;
    const std::vector<Creature*>& creatures = mHabitat ? mHabitat->creatures : kNoCreatures;

    // A row can be centred only when its length is known, so this pass counts creatures per level
    // and finds the top level before the next one places anything.
    std::array<int, kLastLevel + 1> perLevel{};
    int highest = 0;
    for (const Creature* creature : creatures) {
        if (!LaidOut(creature))
            continue;
        ++perLevel[static_cast<size_t>(creature->foodLevel)];
        highest = std::max(highest, creature->foodLevel);
    }

    std::array<int, kLastLevel + 1> placed{};
    for (const Creature* creature : creatures) {
        if (!LaidOut(creature))
            continue;
        const size_t level = static_cast<size_t>(creature->foodLevel);
        const int count = perLevel[level];
        // Cells in a row are 95 apart. A row of two gets x = 388 and 483; a row of three gets 391,
        // 486 and 581, with the halved width truncated to an integer.
        const int column = placed[level]++;
        // Odd and even rows are shifted against each other so that a lone cell sits at 486.
        const int x = column * 95 - (count * 95) / 2 + 483 + (count % 2 == 1 ? 50 : 0);
        // The highest level present is at y = 75 and each level below it is 92 further down. If
        // the highest is 4, level 2 sits at 2 * 92 + 75 = 259.
        const int y = (highest - creature->foodLevel) * 92 + 75;
        auto* region = new InfoRegion(creature, this, mHabitat);
        region->Resize(0, 0, kCellSize, kCellSize);
        region->Move(x, y);
        mRegions.push_back(region);
        manager->AddWidget(region);
    }

    mBackButton = MakeStandardButton("BTN_BACK", 10, 540, -1, true);
    mBackButton->SetAction(this, &FoodWebInfoScreen::OnBack);
    // Starts invisible and fades in.
    mBackButton->mAlpha = 0.0f;
    mBackButton->mFadeState = FadingIn;
    AddMenuItem(mBackButton);
}

void FoodWebInfoScreen::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    mBackButton = nullptr;
    // Remembered because the destructor may run after detaching, and it prefers this manager over
    // mMenuManager.
    mDetachManager = manager;
    // The regions are about to go, so a hover left set would keep the help text hidden if the
    // screen were attached again.
    mRegionHovered = false;
    ReleaseRegions(manager);
}

void FoodWebInfoScreen::Draw(Quor::Graphics* g)
{
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, GetAlphaByte()));
    if (IMAGE_GAME_FOODWEB_BACKGROUND)
        g->DrawImage(IMAGE_GAME_FOODWEB_BACKGROUND, 0, 0);
    g->SetColor(GetTextColor());
    if (FONT_STORY_TEXT) {
        g->SetFont(FONT_STORY_TEXT);
        DrawTaggedString(g, GameText("LBL_CLICKFORFOODCHAINS"), 280, 555, 500, 0);
    }
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawTaggedString(g, GameText("BTN_FOODWEB"), 300, 40, 450, 0);
    }
    QueueOverlay(10);
}

void FoodWebInfoScreen::DrawOverlay(Quor::Graphics* g)
{
    // A hovered cell puts its own panel where the help text stands.
    if (!mRegionHovered && FONT_STORY_TEXT) {
        // Works on a copy of the text colour, with the screen's current alpha, so the help text
        // fades together with the background.
        Quor::Color color = GetTextColor();
        color.mAlpha = GetAlphaByte();
        g->SetColor(color);
        g->SetFont(FONT_STORY_TEXT);
        DrawWrappedText(g, GameText("HELP_FOODWEB"), Quor::Rect(10, 200, 250, 330));
    }
    DrawScanLines(g);
}

void FoodWebInfoScreen::OnBack()
{
    SessionPort* session = GetGameServices()->GetSessionPort();
    // With no session, or while its pause menu is open, the click is ignored and the button stays
    // as it is.
    if (!session || session->IsPauseMenuOpen())
        return;
    if (mBackButton) {
        // Sets full alpha first, so the fade-out starts from the same point even if the fade-in
        // had not finished.
        mBackButton->mAlpha = 255.0f;
        mBackButton->mFadeState = FadingOut;
    }
    session->CloseFoodWebScreen();
}
