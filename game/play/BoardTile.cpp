/*
 * Runs one board tile as a state machine: UpdateSmooth advances the clock and hands over to the
 * handler of the current state, while Draw chooses a picture from the same state. Locks, infection
 * and appearing are shown by animation layers, which RestartLayer starts and the update handlers
 * step. Removing a lock through SetLock leaves the old one in mPreviousLock until the unlock
 * sequence has played and paid its reward. Falling and unlocking also switch the board's mouse
 * input off and on again. The clock is shared by motion and drawing, so resetting it affects both.
 */
#include "game/play/BoardTile.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform2D.h"
#include "game/play/GameBoard.h"
#include "game/play/SessionHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float DegreesToRad(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace

BoardTile::BoardTile(Creature* creature, GameBoard* board) : mCreature(creature), mBoard(board)
{
    if (creature) {
        mFoodLevel = creature->foodLevel;
        mTileImage = creature->tileImage;
        mLabelImage = creature->labelImage;
    }
    // An even chance: draws of 5000 to 9999 give variant 1, which DrawGenderMark shows as female.
    mVariant = RuntimeRand() % 10000 >= 5000 ? 1 : 0;

    Quor::Image* const images[kTileLayerCount] = {IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP,
                                                  IMAGE_GAME_EFFECTANIM_003,
                                                  IMAGE_GAME_EFFECTANIM_003,
                                                  IMAGE_GAME_SPIDER_WEB_FIRE,
                                                  IMAGE_GAME_HINT_EFFECT,
                                                  IMAGE_GAME_EFFECTANIM_VIRUS,
                                                  IMAGE_GAME_WATER_EFFECT,
                                                  IMAGE_GAME_HINT_EFFECT};
    for (int i = 0; i < kTileLayerCount; ++i) {
        AnimatedWidget& layer = mLayers[static_cast<size_t>(i)];
        layer.SetUpFromImage(images[i]);
        layer.mPlayState = AnimatedWidget::Started;  // set up but not shown
    }
    Layer(LayerFallPuff).mScale = 2.0f;
    AnimatedWidget& glow = Layer(LayerGlow);
    glow.mScale = 1.5f;
    glow.mPlayMode = AnimatedWidget::OnceForward;
    glow.SetColor(Quor::Color(255, 250, 0));
    Layer(LayerVirus).SetColor(Quor::Color(200, 0, 0));
    Layer(LayerSpareGlow).Rewind();
    SetState(TileHidden);
}

// Plays a layer from its first cel. One without an image goes straight to Finished, so a state
// that waits for its animation, such as TileAppearing, moves on instead of hanging.
void BoardTile::RestartLayer(TileLayer which)
{
    AnimatedWidget& layer = Layer(which);
    layer.Rewind();
    layer.mTickCounter = 0;
    layer.mPlayState = layer.mImage ? AnimatedWidget::Stepping : AnimatedWidget::Finished;
}

void BoardTile::Advance(TileLayer layer)
{
    if (LayerPlaying(layer))
        Layer(layer).Update();
}

void BoardTile::SetState(int state)
{
    mState = state;
    // Entering the unlock restarts the clock and disables the board; UpdateUnlocking enables it
    // again once a former lock has been dealt with. While survivor mode is active neither happens
    // here.
    if (state == TileUnlocking) {
        SessionHost* host = GetSessionHost();
        if (!(host && host->IsSurvivorActive())) {
            mClock = 0.0f;
            if (mBoard)
                mBoard->mDisabled = true;  // the board ignores the mouse until the unlock ends
        }
    }
}

void BoardTile::SetSelected(bool selected)
{
    mSelected = selected;
    // The wobble in Draw is a sine of the clock, so starting from zero makes the tile begin
    // upright.
    mClock = 0.0f;
}

void BoardTile::SetLock(int lock)
{
    // Clearing a lock only records the old one; the state is not changed here. The unlock sequence
    // later reads mPreviousLock to choose its effects and reward. Clearing a tile that has no lock
    // overwrites the record with LockNone.
    if (lock == LockNone) {
        if (mLock == LockSpiderWeb) {
            if (SessionHost* host = GetSessionHost())
                host->StartWebBurstEffect(BriscaPHX2D::Vec2(static_cast<float>(mX), static_cast<float>(mY)));
        }
        mPreviousLock = mLock;
    }
    mLock = lock;
    if (lock == LockSpiderWeb)
        mLockImage = IMAGE_GAME_SPIDERWEB;
    else if (lock == LockBananas)
        mLockImage = IMAGE_GAME_BANANAS;
    else if (lock == LockCage)
        mLockImage = IMAGE_GAME_CAGE;
    // Keeps the picture for -1: it stays drawn until the unlock sequence clears it.
    Layer(LayerLockPuff).mPlayState = AnimatedWidget::Finished;
}

// Sets the lock by its picture. Null removes the lock at once without recording it in
// mPreviousLock, so no unlock sequence or reward follows from this call. A picture that matches
// none of the three is shown but leaves mLock as it was.
void BoardTile::SetLockImage(Quor::Image* image)
{
    if (!image) {
        if (mLock == LockSpiderWeb) {
            if (SessionHost* host = GetSessionHost())
                host->StartWebBurstEffect(BriscaPHX2D::Vec2(static_cast<float>(mX), static_cast<float>(mY)));
        }
        mLock = LockNone;
    } else if (image == IMAGE_GAME_SPIDERWEB) {
        mLock = LockSpiderWeb;
        PlayGameSound(SOUND_LOCK_SPIDER);
    } else if (image == IMAGE_GAME_BANANAS) {
        mLock = LockBananas;
        PlayGameSound(SOUND_LOCK_BANANA);
    } else if (image == IMAGE_GAME_CAGE) {
        mLock = LockCage;
    }
    RestartLayer(LayerLockPuff);
    mLockImage = image;
}

void BoardTile::SetInfected(bool infected)
{
    mInfected = infected;
    if (infected) {
        SetState(TileInfected);
        mInfectionTimer = 0;
        RestartLayer(LayerVirus);
    } else {
        SetState(TileIdle);
    }
}

// Kind 0 starts the burning web with its glow and kind 1 the water; other values do nothing.
void BoardTile::StartUnlockEffect(int kind)
{
    if (kind == 0) {
        RestartLayer(LayerWebFire);
        RestartLayer(LayerGlow);
    } else if (kind == 1) {
        RestartLayer(LayerWater);
    }
}

BriscaPHX2D::Vec2 BoardTile::Centre() const
{
    return BriscaPHX2D::Vec2(static_cast<float>(mX + mWidth / 2), static_cast<float>(mY + mHeight / 2));
}

// The hit area is a circle of radius 43 about the centre, so the corners of the tile do not react.
bool BoardTile::HitTest(int x, int y) const
{
    const BriscaPHX2D::Vec2 c = Centre();
    const float dx = static_cast<float>(x) - c.x;
    const float dy = static_cast<float>(y) - c.y;
    return std::sqrt(dx * dx + dy * dy) <= 43.0f;
}

bool BoardTile::IsAppearing() const { return LayerPlaying(LayerAppear); }

// --- update ---

void BoardTile::UpdateSmooth(float frames)
{
    mClock += frames;
    switch (mState) {
    case TileIdle:
        UpdateIdle();
        break;
    case TileSliding:
        UpdateSliding();
        break;
    case TileReleased: {
        // TileReleased lasts a single update. It fixes the start height and the zero of the clock,
        // because the fall computes its height from these two and not from the previous position.
        mFallStartY = mY;
        mClock = 0.0f;
        mFallDirection = RuntimeRand() % 100 < 50 ? 1 : -1;
        RestartLayer(LayerFallPuff);
        SetState(TileFallingOff);
        SessionHost* host = GetSessionHost();
        if (mBoard && !(host && host->IsSurvivorActive()))
            mBoard->mDisabled = true;
        break;
    }
    case TileFallingOff:
        UpdateFallingOff();
        break;
    case TileFadingOut:
        // From full alpha, 25 updates bring 255 down to 5 and the 26th goes below zero, which
        // hides the tile.
        mAlpha -= 10;
        if (mAlpha < 0) {
            mAlpha = 0;
            SetState(TileHidden);
        }
        break;
    case TileAppearing:
    case TilePoppingIn: {
        AnimatedWidget& appear = Layer(LayerAppear);
        // The layer's play state serves as the progress marker: Started begins the animation,
        // Stepping runs it, and anything else means it has ended. The end sets it back to Started
        // so that the tile can appear again later.
        if (appear.mPlayState == AnimatedWidget::Stepping) {
            appear.Update();
        } else if (appear.mPlayState == AnimatedWidget::Started) {
            RestartLayer(LayerAppear);
        } else {
            SetState(TileIdle);
            appear.mPlayState = AnimatedWidget::Started;
            mAlpha = 255;
        }
        break;
    }
    case TileInfected:
        Advance(LayerVirus);
        // The infection has run its course. SetInfected(false) returns the tile to idle, mLost
        // makes DrawBody show the dead animal from now on, and the board is then asked to spread
        // the infection from this tile.
        if (++mInfectionTimer == kInfectionFrames) {
            SetInfected(false);
            mLost = true;
            RestartLayer(LayerLockPuff);
            if (mBoard)
                mBoard->SpreadInfection(this);
        }
        break;
    case TileUnlocking:
        UpdateUnlocking(frames);
        break;
    default:  // Hidden, Gone
        break;
    }
}

void BoardTile::UpdateIdle()
{
    Advance(LayerLockPuff);
    Advance(LayerWater);
    if (!mBoard || mBoard->GetBoardState() != BoardIdle)
        return;
    // Only a tile in the bottom row acts on its own: one with a negative food level is collected,
    // and a caged one is set free.
    if (mBoard->RowOfTile(this) != BoardGeometry::kBottomRow || mBoard->IndexOfTile(this) < 0)
        return;
    SessionHost* host = GetSessionHost();
    if (mFoodLevel < 0) {
        // An item is collected only once nothing moves any more.
        if (!mBoard->IsSettled())
            return;
        // Drops whatever chain was being built, so that the item is resolved on its own.
        mBoard->ClearChain();
        if (host && mBoard->TryAddToChain(this, host->GetGameMode()))
            host->ResolveChain(false, false, false);
    } else if (mLock == LockCage) {
        SetLock(LockNone);
        // SetLock has just recorded the cage here. Left in place, it would make the next slide end
        // in TileUnlocking and reward the tile a second time.
        mPreviousLock = LockNone;
        mLockImage = nullptr;
        RestartLayer(LayerLockPuff);
        PlayGameSound(SOUND_CAGE_RELEASE_REAL);
        PlayGameSound(SOUND_SURPRISE_3);
        if (host) {
            host->RewardCageRelease(*this);
            host->RefreshBonusPattern();
        }
    }
}

void BoardTile::UpdateSliding()
{
    // The update that uses up the remaining distance still returns here. Only the next one snaps
    // to the target, clears mDropRows and picks the state that follows.
    if (mSlideRemaining > 0) {
        mY = std::min(mY + BoardGeometry::kSlideStep, mSlideTargetY);
        mSlideRemaining -= BoardGeometry::kSlideStep;
        return;
    }
    mY = mSlideTargetY;
    mDropRows = 0;
    mSlideRemaining = 0;
    if (mPreviousLock != LockNone) {
        // A slide cut this tile's unlock short (a pattern resolved below it): finish it now.
        SetState(TileUnlocking);
        return;
    }
    SetState(TileIdle);
    // A hunter that reaches the bottom row does not start a capture.
    if (IsHunter() && mBoard && mBoard->RowOfTile(this) != BoardGeometry::kBottomRow && mBoard->IndexOfTile(this) >= 0)
        mBoard->StartHunterCapture(this);
}

void BoardTile::UpdateFallingOff()
{
    Advance(LayerFallPuff);
    // Before cel 3 of the puff the tile loses 1 alpha per update, through the last line of this
    // method; from cel 3 on it loses 16.
    if (Layer(LayerFallPuff).mCurrentFrame >= 3)
        mAlpha = std::max(0, mAlpha - 15);
    mX += mFallDirection;
    // A parabola with its top at clock 10. At clock 1 the offset is 0.045 * 81, cut to 3; at 10 it
    // is 0, and at 50 it is 72 pixels below the start, so the tile hops slightly before it drops.
    const float t = mClock - 10.0f;
    mY = mFallStartY + static_cast<int>(std::trunc(0.045f * t * t));
    if (mY > kLeaveY) {
        SetState(TileGone);
        // Lifts the block set when the tile was released, now that it has left the view.
        if (mBoard)
            mBoard->mDisabled = false;
    }
    mAlpha = std::max(0, mAlpha - 1);
}

void BoardTile::UpdateUnlocking(float frames)
{
    SessionHost* host = GetSessionHost();
    // A web burns when the first fireball of the burst reaches its cel 39.
    if (mPreviousLock == LockSpiderWeb && !LayerPlaying(LayerWebFire) && host &&
        host->GetFireballState() == AnimatedWidget::Stepping && host->GetFireballFrame() <= 39) {
        // Earlier cels only wait. At cel 39 the fire starts, and while it plays the condition
        // above fails, so the web is counted once and the steps below take over.
        if (host->GetFireballFrame() == 39) {
            RestartLayer(LayerWebFire);
            RestartLayer(LayerGlow);
            PlayGameSound(SOUND_FIREBALL_BURST);
            host->GetStats().websBurnt += 1;
        }
        return;
    }
    // The effects run one after another: each block returns while its layer plays, and the lock is
    // settled only when all of them are done.
    if (LayerPlaying(LayerLockPuff)) {
        Advance(LayerLockPuff);
        return;
    }
    if (LayerPlaying(LayerWebFire)) {
        Advance(LayerWebFire);
        Advance(LayerGlow);
        Layer(LayerGlow).mScale += 0.1f * frames;
        return;
    }
    if (LayerPlaying(LayerWater)) {
        Advance(LayerWater);
        return;
    }

    // Copied because the tests below come after calls into the board and the session, and should
    // not depend on the field staying unchanged.
    const int previous = mPreviousLock;
    if (previous == LockSpiderWeb) {
        // For a web this method does not set TileIdle itself; the tile is handed to
        // ReleasePinnedColumn instead.
        if (mBoard)
            mBoard->ReleasePinnedColumn(this);
    } else {
        SetState(TileIdle);
        if (host)
            host->RefreshBonusPattern();
    }
    if (previous == LockBananas && host)
        host->GetStats().bananasWashed += 1;
    if (previous != LockNone) {
        if (host)
            host->RewardUnlock(*this);
        PlayGameSound(SOUND_SURPRISE_3);
        if (mBoard)
            mBoard->mDisabled = false;
    }
    // Cleared after RewardUnlock, which receives the tile with its former lock still recorded. The
    // picture goes last, having stayed visible throughout the sequence.
    mPreviousLock = LockNone;
    Layer(LayerGlow).mScale = 1.0f;
    mLockImage = nullptr;
}

// --- mouse ---

void BoardTile::OfferToChain()
{
    // Locked, sliding or still dropping tiles cannot join a chain. The others must lie next to its
    // end, and the board has the final say according to the game mode, which is FoodChain without
    // a session.
    if (mLock != LockNone || mState == TileSliding || mDropRows > 0 || !mBoard)
        return;
    if (!mBoard->IsNextToChainEnd(this))
        return;
    SessionHost* host = GetSessionHost();
    const int mode = host ? host->GetGameMode() : FoodChain;
    if (mBoard->TryAddToChain(this, mode))
        PlayGameSound(SOUND_NUMBER_COUNTING);
}

// No button is tested, so moving the pointer onto a tile offers it just as a press does.
void BoardTile::MouseEnter() { OfferToChain(); }

void BoardTile::MouseDown(int, int, int, int) { OfferToChain(); }

void BoardTile::MouseLeave() { mIsOver = false; }

// --- drawing ---

bool BoardTile::ShowNames() const
{
    GameServices* app = GetGameServices();
    return app && app->GetOptions().animalNames;
}

void BoardTile::DrawLayer(Quor::Graphics* g, TileLayer which, float raise)
{
    AnimatedWidget& layer = Layer(which);
    if (layer.mPlayState != AnimatedWidget::Stepping)
        return;
    // Centres the layer on the tile whatever its size; a raise of 23 puts it 23 pixels higher. The
    // translation is undone afterwards so that later drawing keeps the tile's origin.
    const float dx = static_cast<float>(mWidth - layer.mWidth) / 2.0f;
    const float dy = static_cast<float>(mHeight - layer.mHeight) / 2.0f - raise;
    g->TranslateF(dx, dy);
    layer.DrawOverlay(g);
    g->TranslateF(-dx, -dy);
}

void BoardTile::DrawGenderMark(Quor::Graphics* g)
{
    SessionHost* host = GetSessionHost();
    if (!host || host->GetGameMode() != MatchPairs || mFoodLevel <= 0)
        return;
    g->DrawImage(mVariant == 1 ? IMAGE_GAME_GENDER_FEMALE : IMAGE_GAME_GENDER_MALE, mWidth - 22, 0);
}

void BoardTile::Draw(Quor::Graphics* g)
{
    if (!mTileImage)
        return;
    switch (mState) {
    case TileHidden:
        return;
    case TileFallingOff: {
        g->SetColor(Quor::Color(255, 255, 255, mAlpha));
        g->SetTintImages(true);
        const float clockRad = DegreesToRad(mClock);
        // The base scale fits the picture to the tile size, and the sine enlarges it as it falls.
        // At clock 90 the scale has grown by 0.65 and the tile is turned by about 18 degrees, to
        // the side given by mFallDirection.
        const float s = static_cast<float>(BoardGeometry::kTileSize) / static_cast<float>(mTileImage->GetWidth()) +
                        0.65f * std::sin(clockRad);
        Quor::Transform2D transform;
        transform.Scale(s, s);
        transform.RotateRad(0.2f * clockRad * static_cast<float>(mFallDirection));
        g->SetLinearBlend(true);
        if (mSearchTarget)
            g->SetColor(Quor::Color(200, 0, 0, mAlpha));
        const float cx = static_cast<float>((mWidth - 10) / 2);
        const float cy = static_cast<float>((mHeight - 10) / 2);
        g->DrawImageTransformF(mTileImage, transform, cx, cy);
        if (ShowNames() && mLabelImage)
            g->DrawImageTransformF(mLabelImage, transform, cx, cy);
        g->SetLinearBlend(false);
        Layer(LayerFallPuff).SetColor(Quor::Color(255, 255, 255, mAlpha));
        DrawLayer(g, LayerFallPuff);
        return;
    }
    case TileAppearing:
    case TilePoppingIn: {
        const AnimatedWidget& appear = Layer(LayerAppear);
        if (appear.mCurrentFrame == 0)
            mAlpha = 0;
        // The animal stays hidden under the effect until cel 18 and then gains 42 alpha per draw,
        // reaching 255 on the seventh. This counts draws, not updates, so UpdateSmooth sets full
        // alpha at the end.
        if (appear.mCurrentFrame >= 18) {
            mAlpha = std::min(255, mAlpha + 42);
            DrawBody(g);
        }
        if (appear.mPlayState == AnimatedWidget::Stepping) {
            g->SetColor(Quor::Color::White);
            g->Translate(-13, -13);
            Layer(LayerAppear).DrawOverlay(g);
            g->Translate(13, 13);
        }
        return;
    }
    case TileFadingOut:
        DrawBody(g);
        return;
    default:
        break;
    }
    if (!mSelected) {
        DrawBody(g);
        return;
    }
    // A selected tile wobbles.
    g->SetColor(Quor::Color(255, 255, 255, mAlpha));
    g->SetTintImages(true);
    // Swings up to 0.25 radians, about 14 degrees, to each side. The factor 1.5 puts the first
    // peak at clock 60 and a full swing at 240.
    const double angle = 0.25 * std::sin(1.5 * static_cast<double>(DegreesToRad(mClock)));
    g->DrawImageRotated(mTileImage, 0, 0, angle, mTileImage->GetWidth() / 2, mTileImage->GetHeight() / 2);
    if (ShowNames() && mLabelImage)
        g->DrawImageRotated(mLabelImage, 0, 0, angle, mLabelImage->GetWidth() / 2, mLabelImage->GetHeight() / 2);
    DrawGenderMark(g);
}

void BoardTile::DrawBody(Quor::Graphics* g)
{
    g->SetTintImages(true);
    const float clockRad = DegreesToRad(mClock);
    GameServices* app = GetGameServices();
    const bool hint = app && app->GetOptions().hint;
    // The hint glow is drawn first so that it lies beneath the tile, at three quarters of its
    // alpha: 255 becomes 191. Its size pulses between 0.9 and 1.0.
    if (mHighlighted && hint && IMAGE_GAME_HINT_GOLD) {
        g->SetColor(Quor::Color(255, 255, 255, mAlpha * 3 / 4));
        Quor::Transform2D glow;
        const float s = 0.95f + 0.05f * std::sin(clockRad);
        glow.Scale(s, s);
        g->SetLinearBlend(true);
        g->DrawImageTransformF(IMAGE_GAME_HINT_GOLD, glow, 43.0f, 43.0f);
        g->SetLinearBlend(false);
    } else if (mLost) {
        g->SetColor(Quor::Color(255, 255, 255, mAlpha));
        if (IMAGE_GAME_ANIMAL_DEAD)
            g->DrawImage(IMAGE_GAME_ANIMAL_DEAD, (mWidth - IMAGE_GAME_ANIMAL_DEAD->GetWidth()) / 2,
                         (mHeight - IMAGE_GAME_ANIMAL_DEAD->GetHeight()) / 2);
        DrawLayer(g, LayerLockPuff);
        DrawLayer(g, LayerWater, 23.0f);
        return;
    }

    if (mSearchTarget && mTileImage) {
        // The tint pulses between white and red. At clock 270 green and blue are 255; at clock 90
        // the sum is -1, which the lower bound lifts to 0.
        const int green = std::max(0, 127 + static_cast<int>(std::trunc(-128.0f * std::sin(clockRad))));
        g->SetColor(Quor::Color(255, green, green, mAlpha));
        const float s = static_cast<float>(BoardGeometry::kTileSize) / static_cast<float>(mTileImage->GetWidth()) +
                        0.1f * std::sin(clockRad);
        Quor::Transform2D pulse;
        pulse.Scale(s, s);
        g->SetLinearBlend(true);
        g->DrawImageTransformF(mTileImage, pulse, static_cast<float>(mWidth / 2), static_cast<float>(mHeight / 2));
        if (ShowNames() && mLabelImage)
            g->DrawImageTransformF(mLabelImage, pulse, static_cast<float>(mWidth / 2), static_cast<float>(mHeight / 2));
        g->SetLinearBlend(false);
    } else {
        g->SetColor(Quor::Color(255, 255, 255, mAlpha));
        g->DrawImage(mTileImage, 0, 0);
        if (ShowNames() && mLabelImage)
            g->DrawImage(mLabelImage, 0, 0);
    }

    if (mInfected)
        DrawLayer(g, LayerVirus);

    if (mState != TileFadingOut && mBoard && mBoard->GetBoardState() != BoardClearingAll &&
        mBoard->GetBoardState() != BoardFadingOut)
        DrawGenderMark(g);

    // mLock is already LockNone during an unlock, so mPreviousLock keeps the picture on screen
    // until UpdateUnlocking clears it.
    if ((mLock != LockNone || mPreviousLock != LockNone) && mLockImage)
        g->DrawImage(mLockImage, 0, 0);

    DrawLayer(g, LayerLockPuff);
    DrawLayer(g, LayerWater, 23.0f);

    // The burning web is painted over the finished tile: web, red glow growing with the scale
    // raised in UpdateUnlocking, then the sparkle and the fire on top.
    if (LayerPlaying(LayerWebFire)) {
        g->DrawImage(IMAGE_GAME_SPIDERWEB, 0, 0);
        if (IMAGE_GAME_HINT_GOLD) {
            g->SetColor(Quor::Color(255, 0, 0, 128));
            Quor::Transform2D grow;
            const float s = Layer(LayerGlow).mScale;
            grow.Scale(s, s);
            g->SetLinearBlend(true);
            g->DrawImageTransformF(IMAGE_GAME_HINT_GOLD, grow, 43.0f, 43.0f);
            g->SetLinearBlend(false);
        }
        DrawLayer(g, LayerGlow);
        DrawLayer(g, LayerWebFire);
    }
}
