// Power tools: arming the torch and the water, spending the shuffle, the stocks behind them,
// the rewards for freed tiles and the fireballs of a burning web.
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/GameSessionRules.h"
#include "game/play/ScorePopup.h"
#include "game/shell/DegreesToRadians.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"

namespace {

// Stocks are kept in units, three to a use, and all gains and costs here go through this constant.
constexpr int kUnitsPerUse = 3;
constexpr int kNormalCursor = 0;
constexpr int kFarRingPoints = 360;

// Whole division: a stock of 2 gives 0 and no use, while 3, 4 and 5 give one use.
bool HasUse(const int stock) { return stock / kUnitsPerUse != 0; }

// What torch and water both need besides their stock.
bool MayArm(const GameSession& session, const PlayerProfile* profile)
{
    // The profile is tested first, and ArmTool relies on that: a null profile fails here before
    // its stock is read. A negative tool setting switches the tools off for the level.
    return profile && session.mLevel.toolSetting >= 0 && session.mState == SessionPlaying && !session.mPauseMenu &&
           !session.mSurvivorTally && session.mGameMode != MatchSearch;
}

void SetNormalCursor(Quor::Image* image)
{
    if (GameServices* app = GetGameServices())
        app->SetCursorImage(kNormalCursor, image);
}

}  // namespace

void GameSession::OnTorchClicked() { ArmTool(ToolTorch); }

void GameSession::OnWaterClicked() { ArmTool(ToolWater); }

// A tool button disarms an armed tool; otherwise it arms its tool when the player has a use of it.
void GameSession::ArmTool(ToolKind tool)
{
    if (mSurvivorActive)
        return;
    // Either button puts away whatever is armed. Clicking water while the torch is armed therefore
    // only disarms, and a second click is needed to arm the water.
    if (mToolArmed) {
        DisarmTool();
        return;
    }
    const PlayerProfile* profile = Profile();
    if (!MayArm(*this, profile) || !HasUse(tool == ToolTorch ? profile->torchStock : profile->waterStock))
        return;
    // Arming costs nothing; the stock goes down in ConsumeToolUse, so a tool can be put away again
    // without loss.
    mArmedTool = tool;
    mToolArmed = true;
    SetNormalCursor(tool == ToolTorch ? IMAGE_GAME_TORCH_CURSOR : IMAGE_GAME_BUCKET);
}

void GameSession::OnShuffleClicked()
{
    if (mSurvivorActive)
        return;
    // An armed torch or water is put away even if the shuffle then turns out not to be possible.
    DisarmTool();
    PlayerProfile* profile = Profile();
    // The board must be idle, because the shuffle replaces the board state and would cut off a
    // fall or a clearing in progress.
    if (mState != SessionPlaying || !mBoard || mBoard->GetBoardState() != BoardIdle || mPauseMenu || mSurvivorTally ||
        mGameMode == MatchSearch || !profile || !HasUse(profile->shuffleStock))
        return;
    mBoard->SetBoardState(BoardShuffleStart);
    // Unlike torch and water, the shuffle is paid for at the click, since there is no tile to
    // choose first.
    profile->shuffleStock -= kUnitsPerUse;
    PlayGameSound(SOUND_SHUFFLE);
}

// Resets the tool, the flag and the cursor together. It can be called with nothing armed, as
// OnShuffleClicked does, and then merely sets the normal pointer again.
void GameSession::DisarmTool()
{
    mArmedTool = ToolNone;
    mToolArmed = false;
    SetNormalCursor(IMAGE_CUSTOM_POINTER);
}

// Reads the armed tool to find the stock, so it must run before DisarmTool clears it. The stock is
// not tested again, because ArmTool required a full use: a stock of 4 goes down to 1.
void GameSession::ConsumeToolUse()
{
    PlayerProfile* profile = Profile();
    if (!profile)
        return;
    if (mArmedTool == ToolTorch)
        profile->torchStock -= kUnitsPerUse;
    else if (mArmedTool == ToolWater)
        profile->waterStock -= kUnitsPerUse;
}

void GameSession::AddTorchUse()
{
    PlayerProfile* profile = Profile();
    // With tools off for the level, or without a profile, neither the stock nor the flash changes.
    // The same rule holds for water and shuffle.
    if (mLevel.toolSetting < 0 || !profile)
        return;
    SessionRules::Restart(mTorchFlash);
    profile->torchStock += kUnitsPerUse;
}

void GameSession::AddWaterUse()
{
    PlayerProfile* profile = Profile();
    if (mLevel.toolSetting < 0 || !profile)
        return;
    SessionRules::Restart(mWaterFlash);
    profile->waterStock += kUnitsPerUse;
}

void GameSession::AddShuffleUse()
{
    PlayerProfile* profile = Profile();
    if (mLevel.toolSetting < 0 || !profile)
        return;
    SessionRules::Restart(mShuffleFlash);
    profile->shuffleStock += kUnitsPerUse;
}

// Places the fireballs on a wide ring around the tile and aims them at it. After this DrawWebBurst
// moves them and UpdateWebBurst times the effect and ends it.
void GameSession::StartWebBurstEffect(const BriscaPHX2D::Vec2& tileTopLeft)
{
    if (mFarRing.size() != kFarRingPoints)
        return;  // built with the session
    mBurstCounter = 0;
    mFrameCounter = 0;
    mState = SessionWebBurstEffect;
    // Emptied first, because the entries are appended below and later matched to the fireballs by
    // index; leftovers would shift the pairing.
    mFireballPositions.clear();
    mFireballVelocities.clear();
    int a = RuntimeRand() % kFarRingPoints;
    for (AnimatedWidget& fireball : mFireballs) {
        const BriscaPHX2D::Vec2& ring = mFarRing[static_cast<size_t>(a)];
        const BriscaPHX2D::Vec2 start(tileTopLeft.x + ring.x, tileTopLeft.y + ring.y);
        const BriscaPHX2D::Vec2 d(tileTopLeft.x - start.x, tileTopLeft.y - start.y);
        // 1/128 of the distance a frame: every fireball lands after 128 frames.
        const float speed = std::sqrt(d.x * d.x + d.y * d.y) * 0.0078125f;
        const BriscaPHX2D::Vec2 unit = NormalizeVec2(d);
        mFireballVelocities.emplace_back(unit.x * speed, unit.y * speed);
        // The shift moves the drawing position only. The velocity was taken from the unshifted
        // points, so the path keeps its direction and length.
        mFireballPositions.emplace_back(start.x - 86.0f, start.y - 43.0f);
        SessionRules::Restart(fireball);
        fireball.SetRotationSpeed(0.0f);
        // Turned back a quarter from the flight direction: a fireball flying along positive x has
        // direction 0 and gets -90 degrees.
        fireball.mAngle = std::atan2(d.y, d.x) - DegreesToRadians(90.0f);
        // The next start lies 30 to 99 points further along the ring. Past 350 it wraps: 345 + 40
        // = 385 becomes 35, which keeps the index inside the 360 points.
        a = a + RuntimeRand() % 70 + 30;
        if (a > 350)
            a -= 350;
    }
}

// The first fireball stands for all of them, as they are restarted together.
int GameSession::GetFireballFrame() const { return mFireballs[0].mCurrentFrame; }

int GameSession::GetFireballState() const { return mFireballs[0].mPlayState; }

void GameSession::RewardUnlock(const BoardTile& tile)
{
    AddImagePopup(IMAGE_GAME_PNT_750, ScorePopup::MotionRise, static_cast<float>(tile.mX), static_cast<float>(tile.mY));
    AddScore(750);
}

void GameSession::RewardCageRelease(const BoardTile& tile)
{
    // The picture shows a diamond while the score itself grows by 100.
    AddImagePopup(IMAGE_GAME_PNT_DIAMOND, ScorePopup::MotionRise, static_cast<float>(tile.mX),
                  static_cast<float>(tile.mY));
    AddScore(100);
}

void GameSession::RefreshBonusPattern()
{
    if (mState == SessionHabitatGoalsMet || !mBoard || !HasBonusFrame(static_cast<GameMode>(mGameMode)))
        return;
    // A new pattern is placed when the check answers true and the level's average is still below
    // 100 percent.
    if (mBoard->CheckBonusPattern(true) && mLevel.GetAveragePercentDone() < 100)
        mBoard->PlaceBonusPattern(true);
}

void GameSession::UpdateWebBurst()
{
    ++mFrameCounter;
    // The darkness grows by one an update to 127, holds while the counter runs from 128 to 135,
    // and is reset at 136, when the first fireball is marked finished. That mark alone ends the
    // effect, since the drawing and the test below look at no other fireball.
    if (mBurstCounter < 200 && mFrameCounter < 128) {
        ++mBurstCounter;
    } else if (mFrameCounter > 135) {
        mBurstCounter = 0;
        mFireballs[0].mPlayState = AnimatedWidget::Finished;
    }
    for (AnimatedWidget& fireball : mFireballs)
        fireball.Update();
    // The burst state also lasts until the board has settled, so play does not resume, and no
    // bonus pattern is placed, while tiles are still moving.
    if (mFireballs[0].mPlayState != AnimatedWidget::Stepping && mBoard && mBoard->IsSettled()) {
        mState = SessionPlaying;
        RefreshBonusPattern();
    }
}

void GameSession::DrawWebBurst(Quor::Graphics* g)
{
    if (mState != SessionWebBurstEffect || mFireballs[0].mPlayState != AnimatedWidget::Stepping ||
        mFireballVelocities.empty())
        return;
    // The burst counter is the alpha of a black sheet over the whole screen. It is drawn before
    // the fireballs so that they stay bright on top.
    g->SetColor(Quor::Color(0, 0, 0, mBurstCounter));
    g->FillRect(0, 0, kScreenWidth, kScreenHeight);
    // The fireballs fly once per drawn frame, so they move while drawn.
    for (size_t i = 0; i < mFireballPositions.size() && i < mFireballVelocities.size() && i < 5; ++i) {
        // A reference, so the step is kept for the next frame. The position moves before it is
        // drawn, which means the starting point itself is not shown.
        BriscaPHX2D::Vec2& p = mFireballPositions[i];
        p.x += mFireballVelocities[i].x;
        p.y += mFireballVelocities[i].y;
        DrawEffectAt(g, mFireballs[i], p.x, p.y);
    }
}
