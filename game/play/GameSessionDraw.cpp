// The level's frame around the board: background, left panel with score and goals, inventory,
// mode label, habitat progress, hint pulses, effect animations and scan lines.
#include <cstdio>
#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/play/GameSession.h"
#include "game/shell/GameServices.h"
#include "game/shell/ImageSize.h"
#include "game/shell/TextColors.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/content/StringLookup.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

namespace {

// Width of the score row, shared by ScoreDigitsOf, which fills exactly this many digits, and
// DrawScore, which reads that many back.
constexpr int kScoreDigits = 9;

// The score's digit pictures by digit: looked up, never reached by id arithmetic.
Quor::Image* ScoreDigit(int digit)
{
    Quor::Image* const digits[10] = {IMAGE_GAME_NUM_0, IMAGE_GAME_NUM_1, IMAGE_GAME_NUM_2, IMAGE_GAME_NUM_3,
                                     IMAGE_GAME_NUM_4, IMAGE_GAME_NUM_5, IMAGE_GAME_NUM_6, IMAGE_GAME_NUM_7,
                                     IMAGE_GAME_NUM_8, IMAGE_GAME_NUM_9};
    // A digit outside 0 to 9 gives null, which DrawAt skips, so the array is never read out of
    // bounds.
    return digit >= 0 && digit <= 9 ? digits[digit] : nullptr;
}

void DrawAt(Quor::Graphics* g, Quor::Image* image, int x, int y)
{
    if (image)
        g->DrawImage(image, x, y);
}

// White tint keeps a picture's own colours and leaves only alpha to act, which is how the panels
// fade. The colour stays set on g, so the draws that follow share it until the next change.
void White(Quor::Graphics* g, int alpha)
{
    g->SetTintImages(true);
    g->SetColor(Quor::Color(255, 255, 255, alpha));
}

struct ModeLook {
    const char* labelId;
    Quor::Image* picture;
};

// A mode outside the four gives null for both fields; DrawModeLabel tests labelId and then draws
// nothing.
ModeLook LookOfMode(int mode)
{
    switch (mode) {
    case FoodChain:
        return {"LABEL_FOODCHAIN", IMAGE_GAME_SM_FOODCHAIN};
    case MatchSame:
        return {"LABEL_MATCHSAME", IMAGE_GAME_SM_MATCHSAME};
    case MatchPairs:
        return {"LABEL_MATCHPAIRS", IMAGE_GAME_SM_MATCHPAIRS};
    case MatchSearch:
        return {"LABEL_MATCHSEARCH", IMAGE_GAME_SM_MATCHSEARCH};
    default:
        return {nullptr, nullptr};
    }
}

}  // namespace

// The nine score digits, units last: what the left panel shows for a score.
std::vector<int> ScoreDigitsOf(int score)
{
    std::vector<int> digits(kScoreDigits, 0);
    // A transiently negative score shows as its magnitude's digits.
    long long value = score < 0 ? -static_cast<long long>(score) : score;
    // Fills from the right: 1250 becomes 0 0 0 0 0 1 2 5 0. Digits above the ninth are dropped, so
    // 2147483647 shows as 147483647.
    for (int k = kScoreDigits - 1; k >= 0; --k) {
        digits[static_cast<size_t>(k)] = static_cast<int>(value % 10);
        value /= 10;
    }
    return digits;
}

// Paints the layer beneath the level: background, element holder and backpack. Score, goals,
// labels and effects wait for DrawOverlay, which is queued at the end. Until the state machine
// sets mMapClosed after the travel map, it returns early and queues no overlay either.
void GameSession::Draw(Quor::Graphics* g)
{
    if (!mMapClosed)
        return;
    g->SetColor(Quor::Color::White);
    g->SetTintImages(true);
    if (mHabitat)
        DrawAt(g, mHabitat->backgroundImage, 0, 0);

    // Panel, inventory and progress bar each have their own alpha, because a story page can fade
    // them in separately. FadePanelsIn adds 2 per update, so going from 0 to 255 takes 128
    // updates.
    White(g, mPanelAlpha);
    DrawAt(g, IMAGE_GAME_ELEMENTS_HOLDER, 0, 0);

    White(g, mInventoryAlpha);
    DrawAt(g, IMAGE_GAME_BACKPACK, 0, 340);
    DrawAt(g, IMAGE_GAME_ITEMROCKS, 90, 410);
    DrawAt(g, IMAGE_GAME_ITEMROCKS, 155, 400);
    DrawAt(g, IMAGE_GAME_ITEMROCKS, 170, 460);

    const PlayerProfile* profile = Profile();
    struct Tool {
        int stock;
        Quor::Image* picture;
        int x, y, textX, textY;
    };
    // Without a profile the stocks count as 0, so the backpack is drawn with no tools in it.
    const Tool tools[] = {
        {profile ? profile->torchStock : 0, IMAGE_GAME_TORCH, 90, 347, 85, 372},
        {profile ? profile->waterStock : 0, IMAGE_GAME_BUCKET, 160, 375, 155, 400},
        {profile ? profile->shuffleStock : 0, IMAGE_GAME_SHUFFLECOIN, 174, 435, 169, 460},
    };
    g->SetFont(FONT_IN_GAME_LABELS);
    for (const Tool& tool : tools) {
        // The division rounds down: a stock of 7 shows 2 uses, and a stock of 2 hides the tool
        // altogether.
        const int uses = tool.stock / 3;  // one use is three units
        if (uses <= 0)
            continue;
        // Set again for each tool, since the previous count left its text colour on g and would
        // tint this picture.
        White(g, mInventoryAlpha);
        DrawAt(g, tool.picture, tool.x, tool.y);
        char text[16];
        std::snprintf(text, sizeof text, "%d", uses);
        const int x = ImageWidth(tool.picture) + tool.textX;
        // The dark copy goes first, one pixel right and down, so the light text covers it and
        // leaves only a shadow edge.
        g->SetColor(Quor::Color(64, 64, 64, mInventoryAlpha));
        g->DrawString(text, x + 1, tool.textY + 1);
        g->SetColor(Quor::Color(255, 239, 164, mInventoryAlpha));
        g->DrawString(text, x, tool.textY);
    }

    White(g, mInventoryAlpha);
    DrawAt(g, IMAGE_GAME_INVENTORY, 64, 460);
    QueueOverlay(3);
}

void GameSession::DrawOverlay(Quor::Graphics* g)
{
    // Skips the whole overlay, running effects included, while the food web screen is open.
    if (mFoodWebScreen)
        return;

    White(g, mPanelAlpha);
    if (mHabitat)
        DrawAt(g, mHabitat->labelImage, 85, 20);
    DrawAt(g, IMAGE_GAME_SCORE_LABEL, 25, 60);
    DrawScore(g);
    White(g, mPanelAlpha);
    // Comes after the score, so it covers the digits wherever the two overlap.
    if (mHabitat)
        DrawAt(g, mHabitat->topImage, 0, 0);
    DrawGoals(g);
    DrawHabitatProgress(g);
    DrawModeLabel(g);

    if (mElementsBlink.on) {
        White(g, mElementsBlink.alpha);
        DrawAt(g, IMAGE_GAME_ELEMENTS_HOLDER_ROLLOVER, 133, 262);
    }
    if (mBackpackBlink.on) {
        White(g, mBackpackBlink.alpha);
        DrawAt(g, IMAGE_GAME_BACKPACK_ROLLOVER, 0, 340);
    }
    if (mState == SessionSurvivorIntro)
        DrawSurvivorIntro(g);
    DrawToolFlashes(g);
    if (mState == SessionWebBurstEffect)
        DrawWebBurst(g);
    // Last, so the lines lie over everything else the overlay has drawn.
    DrawScanLines(g);
}

void GameSession::DrawScore(Quor::Graphics* g)
{
    const std::vector<int> digits = ScoreDigitsOf(mScore);
    for (int k = 0; k < kScoreDigits; ++k) {
        Quor::Image* picture = ScoreDigit(digits[static_cast<size_t>(k)]);
        // The offset uses this digit's own width, so the row is evenly spaced only while all ten
        // pictures are equally wide.
        DrawAt(g, picture, 120 + k * ImageWidth(picture), 63);
    }
}

void GameSession::DrawGoals(Quor::Graphics* g)
{
    // j counts drawn rows while i stays the goal's index in the level. If goal 1 of 0 to 2 is
    // skipped, goal 2 takes row 1 (bar at y 167) but still uses initial count 2 and hit bit 2.
    int j = 0;
    for (int i = 0; i < mLevel.GetGoalCount(); ++i) {
        const Goal goal = mLevel.GetGoal(i);
        if (goal.count < 0 || (goal.creature && goal.creature->foodLevel < 0))
            continue;
        if (goal.creature && goal.creature->tileImage) {
            g->SetTintImages(true);
            g->SetColor(mGameMode == MatchSearch ? Quor::Color(255, 0, 0, mPanelAlpha)
                                                 : Quor::Color(255, 255, 255, mPanelAlpha));
            Quor::Transform2D scale;
            scale.Scale(0.65f, 0.65f);
            g->SetLinearBlend(true);
            g->DrawImageTransformF(goal.creature->tileImage, scale, 45.0f, static_cast<float>(120 + 62 * j));
            g->SetLinearBlend(false);
        }
        // Clears the red that MatchSearch puts on the creature, so the bar and check mark keep
        // their own colours.
        White(g, mPanelAlpha);
        const int y = 105 + 62 * j;
        // count is what remains to collect. At 0 the check mark replaces the bar and its flash.
        if (goal.count == 0) {
            DrawAt(g, IMAGE_GAME_GOAL_CHECK, 115, 100 + 60 * j);
        } else {
            const int initial = mLevel.GetInitialCount(i);
            // With 8 to collect and 2 left the bar is 0.75 full. A zero initial count avoids the
            // division, and a count above the initial one goes negative and is cut to 0 below.
            const float progress =
                initial > 0 ? 1.0f - static_cast<float>(goal.count) / static_cast<float>(initial) : 0.0f;
            const int barWidth = static_cast<int>(static_cast<float>(ImageWidth(IMAGE_GAME_GOAL_PROGRESS_BAR_BASE)) *
                                                  (progress > 0.0f ? progress : 0.0f));
            DrawAt(g, IMAGE_GAME_GOAL_PROGRESS_BAR_BASE, 80, y);
            g->SaveState();
            // The full picture is drawn whole and the clip shows only its left barWidth pixels.
            // The saved state is restored so the clip doesn't cut later draws.
            g->ClipRect(80, y, barWidth, 30);
            DrawAt(g, IMAGE_GAME_GOAL_PROGRESS_BAR_FULL, 80, y);
            g->RestoreState();
            // The index test must precede test(), which throws for a bit outside the set. The one
            // mGoalFlash serves all hit rows, so they flash in step.
            if (mGoalFlash.mPlayState != AnimatedWidget::Finished && i < kGoalBits &&
                mGoalHits.test(static_cast<size_t>(i))) {
                const int flashW = mGoalFlash.mWidth;
                const int flashH = mGoalFlash.mHeight;
                // Centres the flash on the bar's height: a 20 pixel bar and a 60 pixel flash give
                // a lift of 20, putting the flash's middle at y + 10.
                const int lift = std::abs((ImageHeight(IMAGE_GAME_GOAL_PROGRESS_BAR_BASE) - flashH) / 2);
                DrawEffectAt(g, mGoalFlash, static_cast<float>(80 + barWidth - flashW / 2),
                             static_cast<float>(y - lift));
            }
        }
        ++j;
    }
}

void GameSession::DrawHabitatProgress(Quor::Graphics* g)
{
    const int w = ImageWidth(IMAGE_GAME_PROGRESS_BAR_BASE);
    const int h = ImageHeight(IMAGE_GAME_PROGRESS_BAR_BASE);
    const int barWidth = static_cast<int>(static_cast<float>(w) * mHabitatProgressRatio);
    const int y = 599 - h;
    White(g, mProgressAlpha);
    DrawAt(g, IMAGE_GAME_PROGRESS_BAR_BASE, 256, y);
    g->SaveState();
    g->ClipRect(256, y, barWidth, h);
    DrawAt(g, IMAGE_GAME_PROGRESS_BAR_FULL, 256, y);
    g->RestoreState();
    // Centred on the end of the filled part. The height difference keeps its sign here, so a flash
    // taller than the bar starts above it.
    if (mHabitatFlash.mPlayState != AnimatedWidget::Finished)
        DrawEffectAt(g, mHabitatFlash, static_cast<float>(256 + barWidth - mHabitatFlash.mWidth / 2),
                     static_cast<float>(y + (h - mHabitatFlash.mHeight) / 2));
}

void GameSession::DrawModeLabel(Quor::Graphics* g)
{
    const ModeLook look = LookOfMode(mGameMode);
    if (!look.labelId)
        return;
    g->SetFont(FONT_IN_GAME_LABELS);
    Quor::Color text = GetTextColor();
    // Only this local copy takes the panel's alpha, so the label fades with the panel.
    text.mAlpha = mPanelAlpha;
    g->SetColor(text);
    g->DrawTaggedString(GetGameServices()->GetStrings().GetString(look.labelId), 30, 325, 0, -1);
    White(g, mPanelAlpha);
    DrawAt(g, look.picture, 152, 285);
}

void GameSession::DrawToolFlashes(Quor::Graphics* g)
{
    struct Flash {
        AnimatedWidget* effect;
        int x, y;
        Quor::Image* picture;
    };
    const Flash flashes[] = {
        {&mTorchFlash, 90, 410, IMAGE_GAME_TORCH},
        {&mWaterFlash, 155, 400, IMAGE_GAME_BUCKET},
        {&mShuffleFlash, 170, 460, IMAGE_GAME_SHUFFLECOIN},
    };
    for (const Flash& flash : flashes) {
        if (flash.effect->mPlayState == AnimatedWidget::Finished)
            continue;
        // Centres the flash across the tool picture's width, but vertically on flash.y itself.
        const int x = flash.x + ImageWidth(flash.picture) / 2 - flash.effect->mWidth / 2;
        const int y = flash.y - flash.effect->mHeight / 2;
        DrawEffectAt(g, *flash.effect, static_cast<float>(x), static_cast<float>(y));
    }
}

void GameSession::DrawScanLines(Quor::Graphics* g)
{
    GameServices* app = GetGameServices();
    // The lines are left out while the pause menu, food web screen, a story page or the survivor
    // tally is open.
    if (!app->GetOptions().scanLines || mPauseMenu || mFoodWebScreen || app->IsStoryScreenOpen() || mSurvivorTally)
        return;
    g->SetTintImages(true);
    g->SetColor(Quor::Color(200, 200, 200, 64));
    DrawAt(g, IMAGE_GAME_SCAN_LINES, 0, 0);
}

// The effect draws about its own origin, so g is moved there and back. Without the second
// translation every later draw would be shifted by (x, y).
void GameSession::DrawEffectAt(Quor::Graphics* g, AnimatedWidget& effect, float x, float y)
{
    g->TranslateF(x, y);
    effect.Draw(g);
    g->TranslateF(-x, -y);
}
