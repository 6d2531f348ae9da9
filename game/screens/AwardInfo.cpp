/*
 * Paints an award's tooltip while the mouse is over its cell. Draw queues the overlay whether or
 * not the cell is hovered, and DrawOverlay returns early when it isn't. The progress pair is fixed
 * at construction, but the earned flag is read from the current profile at drawing time. A
 * negative target marks an award without a counter, and both StatusText and ShowsTick branch on it
 * first.
 */
#include "game/screens/AwardInfo.h"

#include <cstdio>
#include <utility>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/shell/GameServices.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

constexpr float kPaperScale = 1.2f;

// No services, no current profile or an id out of range all count as not earned.
bool IsEarned(int awardId)
{
    GameServices* services = GetGameServices();
    PlayerProfile* profile = services ? services->GetProfiles().GetCurrentProfile() : nullptr;
    return profile && awardId >= 0 && awardId < kAwardCount && profile->awards[awardId];
}

void DrawCentredScaled(Quor::Graphics* g, Quor::Image* image, float scale, float x, float y)
{
    Quor::Transform2D transform;
    transform.Scale(scale, scale);
    const bool wasLinear = g->mLinearBlend;
    g->SetLinearBlend(true);
    g->DrawImageTransformF(image, transform, x, y);
    g->SetLinearBlend(wasLinear);
}

}  // namespace

AwardInfo::AwardInfo(int awardId, std::string name, std::string description, float panelX, float panelY,
                     int progressValue, int progressTarget)
    : mName(std::move(name)),
      mDescription(std::move(description)),
      mPanelX(panelX),
      mPanelY(panelY),
      mProgressValue(progressValue),
      mProgressTarget(progressTarget),
      mAward(awardId)
{
}

// One more than the 300 that AwardsScreen queues with, which keeps the tooltip and the icons in
// separate layers.
void AwardInfo::Draw(Quor::Graphics*) { QueueOverlay(301); }

std::string AwardInfo::StatusText() const
{
    const StringLookup& strings = GetGameServices()->GetStrings();
    if (mProgressTarget < 0)
        return strings.GetString(IsEarned(mAward) ? "LBL_AWARDS_STATUS" : "LBL_AWARDS_STATUS_NOT_EARNED");
    // Numbers appear only below the target: 320 of 500 appends " : 320 / 500 " to the label. From
    // the target on, the plain label is returned.
    if (mProgressValue < mProgressTarget) {
        char progress[48];
        std::snprintf(progress, sizeof progress, " : %d / %d ", mProgressValue, mProgressTarget);
        return strings.GetString("LBL_AWARDS_STATUS") + progress;
    }
    return strings.GetString("LBL_AWARDS_STATUS");
}

// A reached target shows the tick even before the award is earned: that happens when its screen opens.
bool AwardInfo::ShowsTick() const
{
    if (mProgressTarget < 0)
        return IsEarned(mAward);
    return mProgressValue >= mProgressTarget;
}

void AwardInfo::DrawOverlay(Quor::Graphics* g)
{
    Quor::Image* paper = IMAGE_AWARD_PAPER;
    if (!mIsOver || !paper)
        return;
    const int paperWidth = paper->GetWidth();
    const int paperHeight = paper->GetHeight();
    // Own coordinates: the panel point less the cell's place puts the paper at the panel point.
    const float left = mPanelX - static_cast<float>(mX);
    // For the cell at x = 85, AwardsScreen passes panelX 185 and puts the widget at 88, so left is
    // 97 in the widget's own coordinates.
    const float top = mPanelY - static_cast<float>(mY);

    g->SetColor(Quor::Color::White);
    // The transformed draw takes the image's centre, hence half the scaled size is added. A paper
    // 200 wide is drawn 240 wide, with its centre 120 right of left.
    DrawCentredScaled(g, paper, kPaperScale, left + paperWidth * kPaperScale / 2, top + paperHeight * kPaperScale / 2);

    const int textX = static_cast<int>(left + 15);
    if (FONT_STORY_TEXT) {
        g->SetFont(FONT_STORY_TEXT);
        g->SetColor(Quor::Color(0, 0, 200));
        DrawTaggedString(g, mName, textX, static_cast<int>(top + 30), paperWidth, -1);
        g->SetColor(GetTextColor());
        DrawWrappedText(g, mDescription, Quor::Rect(textX, static_cast<int>(top + 45), paperWidth, paperHeight - 40));
        g->SetColor(Quor::Color(0, 150, 0));
        // Measured up from the scaled paper's bottom edge. With mPanelY 100, a paper 200 high and
        // mY 50, the line sits at 100 + 240 - 50 - 10 = 280.
        const int statusY = static_cast<int>(mPanelY) + static_cast<int>(paperHeight * kPaperScale) - mY - 10;
        DrawTaggedString(g, StatusText(), textX, statusY, paperWidth, -1);
    }
    if (ShowsTick() && IMAGE_GAME_GOAL_CHECK) {
        g->SetColor(Quor::Color::White);
        DrawCentredScaled(g, IMAGE_GAME_GOAL_CHECK, 0.5f, left + 75, top + paperHeight * kPaperScale - 20);
    }
}
