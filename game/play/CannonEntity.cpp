/*
 * Launches balls from a box built out of a descriptor, hands them to the owning mini-game and
 * shows a muzzle flash. notifyCreated has to run first, since it makes the box and stores the
 * pictures, speeds and mode that the other methods read. The box's placement is the one source of
 * position and aim: setAbsPlacement changes it, Fire launches from it and DrawOverlay draws at it.
 * Fire also starts the flash, which Update steps and DrawOverlay shows while it is in the Stepping
 * state.
 */
#include "game/play/CannonEntity.h"

#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/play/MiniGameHost.h"
#include "game/play/SpiderEntity.h"
#include "game/play/xPhysicsPrimitiveEntity.h"
#include "game/shell/DegreesToRadians.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "xBody.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

xEntity* CannonEntityDesc::createEntity() { return new CannonEntity(); }

CannonEntity::CannonEntity()
{
    mFlash.SetUpFromImage(IMAGE_GAME_EFFECTANIM_001);
    mFlash.mPlayState = AnimatedWidget::Started;  // hidden until the first shot
    mFlash.mAngle = DegreesToRadians(90.0f);
    mFlash.SetRotationSpeed(0.0f);
}

// The box is separate from the base's shape, so it is deleted here. It is still null if
// notifyCreated was given another kind of descriptor, and deleting null does nothing.
CannonEntity::~CannonEntity() { delete mCannonShape; }

void CannonEntity::notifyCreated(xEntityDesc* descriptor)
{
    auto* d = dynamic_cast<CannonEntityDesc*>(descriptor);
    if (d == nullptr)
        return;
    // Only half the picture's width counts for contacts: a picture 60 wide and 80 high gives a box
    // of 30 by 80. Without a picture the box is 0 by 0.
    const float w = d->cannonImage != nullptr ? static_cast<float>(d->cannonImage->GetWidth()) * 0.5f : 0.0f;
    const float h = d->cannonImage != nullptr ? static_cast<float>(d->cannonImage->GetHeight()) : 0.0f;
    mCannonShape = MakeEntityShape(this, new xPrimitiveBox(w, h), "wood_hard");
    mCannonShape->setAbsPlacement(Vec3(d->position.x, d->position.y, 0.0f));
    mCannonShape->setCollisionCategory(d->categoryName);
    mCannonImage = d->cannonImage;
    mAmmoImage = d->ammoImage;
    mThrust = d->thrust;
    mLaunchSpeed = d->launchSpeed;
    mShotMode = d->shotMode;
}

bool CannonEntity::notifyCollision(xShape*, xShape* other, const Vec2&, float, const Vec2&)
{
    if (mShotMode == 1)
        return false;  // a tilting cannon lets everything pass through
    if (other == nullptr)
        return true;
    if (auto* spider = dynamic_cast<SpiderEntity*>(OwnerOf(other)); spider != nullptr && !spider->HasThread())
        return true;  // a falling spider was shot off its thread
    // Reached by a spider still on its thread, which loses the game: the mini-game is ended early
    // and its success is withdrawn. Loose spiders have already returned above, so shooting one
    // down onto the cannon costs nothing.
    if (CategoryOf(other) == "spider" && mOwner != nullptr) {
        mOwner->EndEarly();
        mOwner->ClearSuccess();
        PlayGameSound(SOUND_DECOLLECTED_TILE);
    }
    return true;
}

// A call made before the box exists is dropped; notifyCreated then places the box from the
// descriptor.
void CannonEntity::setAbsPlacement(const Vec3& placement)
{
    if (mCannonShape != nullptr)
        mCannonShape->setAbsPlacement(placement);
}

Vec3 CannonEntity::GetPlacement() const
{
    return mCannonShape != nullptr ? mCannonShape->absPlacement() : Vec3(0.0f, 0.0f, 0.0f);
}

void CannonEntity::Fire()
{
    // Any other mode launches nothing and leaves the flash alone, yet the sound at the end still
    // plays.
    if (mCannonShape != nullptr && (mShotMode == 0 || mShotMode == 1)) {
        xPhysicsPrimitiveEntityDesc shot;
        shot.dynamic = 1;
        shot.bodyKind = xPhysicsPrimitiveEntityDesc::Rotating;
        shot.shapeKind = xPhysicsPrimitiveEntityDesc::Circle;
        shot.size = Vec2(8.0f, 0.0f);
        shot.mass = 80.0f;
        shot.materialName = "wood_hard";
        shot.categoryName = "ammo";
        shot.image = mAmmoImage;
        const Vec3 p = GetPlacement();
        if (mShotMode == 0) {
            shot.placement = p;
            if (xVrennEntity* ball = CreateGameEntity(shot)) {
                if (mOwner != nullptr)
                    mOwner->SpawnEntity(ball);
                // Up is negative y, so both the push and the speed are negated.
                ball->GetBody()->addForce(Vec2(0.0f, -mThrust));
                ball->GetBody()->setVelocity(Vec2(0.0f, -mLaunchSpeed));
            }
            mFlashPosition = Vec2(p.x, p.y - 30.0f);
            mFlash.mAngle = DegreesToRadians(90.0f);
        } else {
            // With the box at angle 0, a is 80 degrees and u about (0.17, -0.98). The ball then
            // starts 18 px down plus 30 px along u from the box's placement, about 5 px right and
            // 12 px up. Turning the box by 20 degrees gives 60 degrees, a flatter throw.
            const float a = bscDegToRad(80.0f) - p.angle;
            const Vec2 u(std::cos(a), -std::sin(a));  // screen y points down
            shot.placement = p + Vec3(0.0f, 18.0f, 0.0f) + Vec3(30.0f * u.x, 30.0f * u.y, bscDegToRad(180.0f) + a);
            if (xVrennEntity* ball = CreateGameEntity(shot)) {
                if (mOwner != nullptr)
                    mOwner->SpawnEntity(ball);
                ball->GetBody()->setVelocity(u * mLaunchSpeed);
                ball->GetBody()->setTorque(20.0f);
            }
            mFlash.mAngle = DegreesToRadians(bscRadToDeg(a));
            mFlashPosition = Vec2(p.x, p.y) + Vec2(18.0f, 20.0f) + u * 40.0f;
        }
        // Rewinding first lets a shot fired during a running flash start it over. The flash
        // position was fixed above, so the flash stays where the shot was fired even if the cannon
        // moves on.
        mFlash.Rewind();
        mFlash.mPlayState = AnimatedWidget::Stepping;
        mFlash.SetColor(Quor::Color(100, 100, 100, 255));
    }
    PlayGameSound(SOUND_CANNON_FIRE);
}

void CannonEntity::Update()
{
    if (mFlash.mPlayState == AnimatedWidget::Stepping)
        mFlash.Update();
}

void CannonEntity::Draw(Quor::Graphics*) { QueueOverlay(101); }

void CannonEntity::DrawOverlay(Quor::Graphics* g)
{
    if (mCannonImage == nullptr)
        return;
    const Vec3 p = GetPlacement();
    if (mShotMode == 0) {
        g->SetColor(Quor::Color::White);
        g->DrawImageF(mCannonImage, p.x - static_cast<float>(mCannonImage->GetWidth() / 2),
                      p.y - static_cast<float>(mCannonImage->GetHeight() / 2));
        g->SetTintImages(true);
    } else if (mShotMode == 1) {
        g->SetColor(Quor::Color::White);
        if (IMAGE_MINI_GAME_WHEEL_BACK != nullptr)
            g->DrawImageF(IMAGE_MINI_GAME_WHEEL_BACK, p.x, p.y);
        g->SetColor(Quor::Color::White);
        // This is the same angle that Fire computes, so the barrel points where the ball will go;
        // change both together. The barrel is drawn between the back and front wheel pictures.
        g->DrawImageRotatedF(mCannonImage, p.x, p.y, bscDegToRad(80.0f) - p.angle, 18.0f, 23.0f);
        g->SetColor(Quor::Color::White);
        if (IMAGE_MINI_GAME_WHEEL_FRONT != nullptr)
            g->DrawImageF(IMAGE_MINI_GAME_WHEEL_FRONT, p.x, p.y);
    } else {
        return;
    }
    if (mFlash.mPlayState == AnimatedWidget::Stepping)
        DrawEffectAt(g, mFlash, mFlashPosition);
}
