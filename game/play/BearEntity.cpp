/*
 * Runs a bear that alternates between walking and standing with its mouth open, using one tick
 * counter for both phases. notifyCreated builds the shapes from the descriptor, and Update moves
 * the body box, which carries the two circles. A collision while the mouth is open scores and
 * removes the fish and starts an effect, which Update then steps. Draw only queues an overlay; the
 * picture and the effect are painted in DrawOverlay.
 */
#include "game/play/BearEntity.h"

#include "framework/graphics/Graphics.h"
#include "game/play/MiniGameHost.h"
#include "game/play/xPhysicsPrimitiveEntity.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {
constexpr float kLeftTurn = 320.0f;
constexpr float kRightTurn = 670.0f;
}  // namespace

xEntity* BearEntityDesc::createEntity() { return new BearEntity(); }

BearEntity::BearEntity()
{
    mCatchEffect.SetUpFromImage(IMAGE_GAME_EFFECTANIM_001);
    // Started keeps the effect idle: Update and DrawOverlay act on it only in Stepping, which a
    // catch sets.
    mCatchEffect.mPlayState = AnimatedWidget::Started;
}

BearEntity::~BearEntity()
{
    // Children first, so that none outlives the box it hangs on.
    delete mMouth;
    delete mUpperCircle;
    delete mBodyBox;
}

void BearEntity::notifyCreated(xEntityDesc* descriptor)
{
    auto* d = dynamic_cast<BearEntityDesc*>(descriptor);
    // With another kind of descriptor no shapes are made. Update, DrawOverlay and the placement
    // methods therefore test mBodyBox before using it.
    if (d == nullptr)
        return;
    mMouth = MakeEntityShape(this, new xPrimitiveCircle(25.0f), "wood_hard");
    mMouth->setCollisionCategory(d->categoryName);
    mUpperCircle = MakeEntityShape(this, new xPrimitiveCircle(35.0f), "wood_hard");
    mUpperCircle->setCollisionCategory(d->categoryName);
    mBodyBox = MakeEntityShape(this, new xPrimitiveBox(164.0f, 42.0f), "wood_hard");
    mBodyBox->setCollisionCategory(d->categoryName);

    mBodyBox->setAbsPlacement(Vec3(d->position.x, d->position.y, 0.0f));
    // From here the circles are placed relative to the box, so moving the box is enough to move
    // the whole bear.
    mMouth->setAscendant(mBodyBox);
    mMouth->setRelPlacement(Vec3(-50.0f, -96.0f, 0.0f));
    mUpperCircle->setAscendant(mBodyBox);
    mUpperCircle->setRelPlacement(Vec3(-18.0f, -42.0f, 0.0f));

    mWalkingSpeed = d->walkingSpeed;
    mIdleFrames = d->idleFrames;
    mActiveFrames = d->activeFrames;
    mClosedImage = d->closedImage;
    mOpenImage = d->openImage;
    mOverlayPriority = d->overlayPriority;
}

bool BearEntity::notifyCollision(xShape* self, xShape* other, const Vec2& point, float, const Vec2&)
{
    // All four conditions must hold for a catch: mouth open, the mouth circle itself touched,
    // another shape present and its category "ammo". Any other contact returns true and is kept.
    if (!mMouthOpen || self != mMouth || other == nullptr || CategoryOf(other) != "ammo")
        return true;
    if (mOwner != nullptr)
        mOwner->AddHitScore(point);
    QueueRemoval(OwnerOf(other));
    if (mOwner != nullptr)
        mOwner->CountCatch();
    PlayGameSound(SOUND_FISH_EATEN);
    mCatchEffect.Rewind();
    mCatchEffect.mPlayState = AnimatedWidget::Stepping;
    mCatchEffect.SetColor(Quor::Color(0, 50, 240, 255));
    mEffectPosition = point;
    return false;
}

void BearEntity::setAbsPlacement(const Vec3& placement)
{
    if (mBodyBox != nullptr)
        mBodyBox->setAbsPlacement(placement);
}

Vec3 BearEntity::GetPlacement() const
{
    return mBodyBox != nullptr ? mBodyBox->absPlacement() : Vec3(0.0f, 0.0f, 0.0f);
}

void BearEntity::Update()
{
    ++mTickCounter;
    if (mCatchEffect.mPlayState == AnimatedWidget::Stepping)
        mCatchEffect.Update();

    if (mPhase == Walking) {
        // The counter was raised above and is reset at each phase change, so with mIdleFrames at
        // 300 the mouth opens on the 300th update. A length of zero or less never ends the phase.
        if (mIdleFrames > 0 && mTickCounter % mIdleFrames == 0 && mTickCounter > 0) {
            mPhase = MouthOpen;
            mMouthOpen = true;
            mTickCounter = 0;
            if (mMouth != nullptr)
                mMouth->setCollisionCategory("default");
            return;
        }
        if (mBodyBox == nullptr)
            return;
        Vec3 p = mBodyBox->absPlacement();
        if (mWalkingLeft) {
            // The limit is tested before the step, so the box can pass it by less than one step.
            // The update that turns the bear does not move it.
            if (p.x > kLeftTurn)
                p.x -= mWalkingSpeed;
            else
                mWalkingLeft = false;
        } else {
            if (p.x < kRightTurn)
                p.x += mWalkingSpeed;
            else
                mWalkingLeft = true;
        }
        mBodyBox->setAbsPlacement(p);
    } else if (mPhase == MouthOpen) {
        if (mActiveFrames > 0 && mTickCounter % mActiveFrames == 0 && mTickCounter > 0) {
            mPhase = Walking;
            mMouthOpen = false;
            mTickCounter = 0;
            // New lengths are drawn for the next round: 300 to 599 updates of walking and 800 to
            // 999 with the mouth open.
            mIdleFrames = 300 + (RuntimeRand() % 3000) / 10;
            mActiveFrames = 800 + (RuntimeRand() % 2000) / 10;
        }
    }
}

void BearEntity::Draw(Quor::Graphics*) { QueueOverlay(mOverlayPriority); }

void BearEntity::DrawOverlay(Quor::Graphics* g)
{
    if (mBodyBox == nullptr)
        return;
    const Vec3 p = mBodyBox->absPlacement();
    g->SetColor(Quor::Color(255, 255, 255, 255));
    if (Quor::Image* image = mMouthOpen ? mOpenImage : mClosedImage)
        g->DrawImageF(image, p.x - 106.0f, p.y - 128.0f);
    // The effect stays at the contact point and does not follow the bear.
    if (mCatchEffect.mPlayState == AnimatedWidget::Stepping)
        DrawEffectAt(g, mCatchEffect, mEffectPosition);
}
