/*
 * Lays out the awards, marks a newly received one as earned and returns control to whatever is
 * waiting behind the screen. The constructor computes positions, sets the profile flag and picks
 * the stats before it builds the cells, which copy their progress from those stats. Attaching
 * hands the cells to the widget manager, and detaching removes them and gives them up for
 * deletion. The screen draws the icons itself, and the cells add only the hover tooltips.
 */
#include "game/screens/AwardsScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/SessionPort.h"
#include "game/screens/AwardCatalogue.h"
#include "game/screens/AwardInfo.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/ProfileList.h"

namespace {

constexpr int kPulses = 3;
// Going from 255 to 0 takes 32 drawn frames at this step, and so does the way back.
constexpr int kPulseStep = 8;

}  // namespace

// An id outside the catalogue becomes -1, so later code need only test for -1 before using it as
// an index.
AwardsScreen::AwardsScreen(int awardId) : mNewAward(awardId >= 0 && awardId < kAwardCount ? awardId : -1)
{
    Resize(0, 0, 800, 600);
    // Five columns, the first row bowed; each column three more cells 120 px apart.
    const CellPosition firstRow[5] = {{85, 30}, {220, 54}, {360, 60}, {500, 54}, {618, 30}};
    // Indices 0 to 4 are the top row, and after that the numbering runs down the columns. Column
    // 2, row 3 gives index 5 + 6 + 2 = 13, at (360, 420).
    for (int column = 0; column < 5; ++column) {
        mCellPositions[column] = firstRow[column];
        for (int row = 1; row <= 3; ++row)
            mCellPositions[5 + column * 3 + row - 1] = {firstRow[column].x, firstRow[column].y + 120.0f * row};
    }

    GameServices* services = GetGameServices();
    PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    if (mNewAward != -1 && profile)
        profile->awards[mNewAward] = true;

    // A new award earned in play counts the running level's totals; the profile has not got them yet.
    SessionPort* session = services->GetSessionPort();
    if (mNewAward != -1 && session)
        mProgressStats = session->GetStats();
    else if (profile)
        mProgressStats = profile->stats;
    BuildCells();
}

AwardsScreen::~AwardsScreen()
{
    // OnDetached empties the list, so only cells that were not given up there are deleted here.
    for (AwardInfo* cell : mAwardCells)
        delete cell;
}

void AwardsScreen::BuildCells()
{
    for (int id = 0; id < kAwardCount; ++id) {
        const CellPosition& cell = mCellPositions[id];
        // The paper is shifted from the cell towards the middle of the screen. The cell at (85,
        // 30) gets its panel at (185, 80), and the one at (618, 270) gets (468, 195).
        float panelX = cell.x;
        if (cell.x < 450)
            panelX += 100;
        else if (cell.x > 450)
            panelX -= 150;
        float panelY = cell.y;
        if (cell.y < 256)
            panelY += 50;
        else if (cell.y > 256)
            panelY -= 75;
        int value = -1;
        int target = -1;
        // The result can be ignored: for a habitat award both values stay -1, which the cell takes
        // as no progress.
        GetStatAwardProgress(id, mProgressStats, value, target);
        mAwardCells.push_back(
            new AwardInfo(id, AwardNameKey(id), AwardDescriptionKey(id), panelX, panelY, value, target));
    }
}

void AwardsScreen::OnAttached(Quor::WidgetManager* manager)
{
    mMenuManager = manager;
    mBackButton = AddStandardButton("BTN_BACK", 60, 540, 300, this, &AwardsScreen::OnBack, true);
    BasicMenu::OnAttached(manager);
    if (mAwardCells.empty())
        BuildCells();  // attached again after its cells were let go
    for (int id = 0; id < kAwardCount; ++id) {
        AwardInfo* cell = mAwardCells[id];
        cell->Resize(static_cast<int>(mCellPositions[id].x) + 3, static_cast<int>(mCellPositions[id].y), 90, 80);
        manager->AddWidget(cell);
    }
}

void AwardsScreen::OnDetached(Quor::WidgetManager* manager)
{
    BasicMenu::OnDetached(manager);
    GameServices* services = GetGameServices();
    for (AwardInfo* cell : mAwardCells) {
        // The cell must leave the manager before it is queued for deletion, or the manager would
        // keep a pointer to a deleted widget.
        if (manager && manager->HasWidget(cell))
            manager->RemoveWidget(cell);
        if (services)
            services->DeferDelete(cell);
        else
            delete cell;  // the application is already gone (end of the process)
    }
    mAwardCells.clear();
    mBackButton = nullptr;
}

// Per drawn frame, not scaled by the steps.
void AwardsScreen::UpdateSmooth(float)
{
    // The fade starts downwards from full alpha, and a pulse is counted at the bottom. After the
    // third count DrawOverlay stops using the alpha, so the icon jumps to its steady colour
    // although the value keeps cycling here.
    if (mPulseRising) {
        mPulseAlpha += kPulseStep;
        if (mPulseAlpha > 254) {
            mPulseAlpha = 255;
            mPulseRising = false;
        }
    } else {
        mPulseAlpha -= kPulseStep;
        if (mPulseAlpha <= 0) {
            mPulseAlpha = 0;
            ++mPulseCount;
            mPulseRising = true;
        }
    }
}

void AwardsScreen::Draw(Quor::Graphics*) { QueueOverlay(300); }

void AwardsScreen::DrawOverlay(Quor::Graphics* g)
{
    GameServices* services = GetGameServices();
    g->SetColor(Quor::Color::White);
    if (Quor::Image* background = IMAGE_AWARD_BACKGROUND)
        g->DrawImage(background, (800 - background->GetWidth()) / 2, (600 - background->GetHeight()) / 2);
    if (FONT_IN_GAME_LABELS) {
        g->SetFont(FONT_IN_GAME_LABELS);
        DrawPanelTitle(g, services->GetStrings().GetString("LABEL_AWARDS"), 40);
    }

    const PlayerProfile* profile = services->GetProfiles().GetCurrentProfile();
    for (int id = 0; id < kAwardCount; ++id) {
        Quor::Color color = Quor::Color::White;
        if (!profile || !profile->awards[id])
            color = Quor::Color(64, 64, 64, 255);
        // Must come after the earned test, as it replaces that colour while the pulses last.
        if (id == mNewAward && mPulseCount < kPulses)
            color = Quor::Color(255, 255, 255, mPulseAlpha);
        g->SetColor(color);
        g->SetTintImages(true);
        DrawAwardIcon(id, g, mCellPositions[id].x, mCellPositions[id].y, false, Quor::Color(240, 200, 0), true);
    }
    DrawScanLines(g);
}

void AwardsScreen::OnBack()
{
    GameServices* services = GetGameServices();
    const int award = mNewAward;
    services->HideAwardsScreen();  // deferred: this screen lives until the frame is over
    // The ceremony is asked first, so the session is told only when no ceremony is present. Award
    // 9, the last habitat award, leads to the plaque, and other awards let the ceremony continue.
    // Opened without a new award and without a ceremony, the screen just closes.
    if (ReceivingAwardsScreen* ceremony = services->GetReceivingAwardsScreen()) {
        if (award == 9)
            ceremony->SpawnPlaque();
        else
            ceremony->OnContinue();
    } else if (SessionPort* session = services->GetSessionPort(); session && award != -1) {
        session->CloseNewAwardTransition();
    }
}
