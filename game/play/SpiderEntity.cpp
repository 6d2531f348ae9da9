/*
 * Hangs a spider from a fixed point on a spring whose rest length serves as its thread, and moves
 * it by changing that length. Creation attaches the spring, and updates then cycle through
 * waiting, creeping down and climbing back while the game is being played with the cannon armed.
 * An ammo hit releases the spring inside the physics step, scores and starts the hit effect; later
 * updates delete the spring and shrink the spider. Drawing is only queued by Draw and done in
 * DrawOverlay.
 */
#include "game/play/SpiderEntity.h"

#include "game/shell/content/GameRandom.h"

#include "BriscaPhysicsSDK.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform2D.h"
#include "game/play/MiniGameHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "xBody.h"
#include "xJoints.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

namespace {
constexpr float kCreepFloor = 520.0f;  // creeping down stops here, above the cannon
// Dividing by this each update shortens the thread by about half a percent, so a climb from 400 to
// 80 takes some 320 updates.
constexpr float kClimbDivisor = 1.005f;
}  // namespace

xEntity* SpiderEntityDesc::createEntity() { return new SpiderEntity(); }

// Periods run from 80 to 800 in steps of 80, so spiders laid together do not all set off at once.
SpiderEntity::SpiderEntity() : mPeriod(80 + 80 * (RuntimeRand() % 10))
{
    mHitEffect.SetUpFromImage(IMAGE_GAME_EFFECTANIM_001);
    mHitEffect.mPlayState = AnimatedWidget::Started;
}

// A cut thread was already released at the hit, while one still attached has to be released before
// it is deleted.
SpiderEntity::~SpiderEntity()
{
    DeleteCutThread();
    if (mThread != nullptr) {
        mThread->release();
        delete mThread;
        mThread = nullptr;
    }
}

void SpiderEntity::DeleteCutThread()
{
    delete mCutThread;
    mCutThread = nullptr;
}

// The base call comes first because the body is checked right after it. If no spring results,
// mThread stays null and Update treats the spider as already cut.
void SpiderEntity::notifyCreated(xEntityDesc* descriptor)
{
    xPhysicsPrimitiveEntity::notifyCreated(descriptor);
    auto* d = dynamic_cast<SpiderEntityDesc*>(descriptor);
    if (d == nullptr || mBody == nullptr)
        return;
    xSpringDesc spring;
    spring.bodySrc = mBody;
    spring.bodyDst = nullptr;
    spring.owner = this;
    spring.placement = Vec3(0.0f, 0.0f, 0.0f);
    spring.releaseForce = 1e38f;
    spring.stiffness = d->stiffness;
    spring.damping = d->damping;
    spring.restLength = d->restLength;
    mThread = dynamic_cast<xSpring*>(spring.createJoint());
    if (mThread == nullptr)
        return;
    const Vec3 p = mBody->absPlacement();
    // The thread point is given in world coordinates, so it is turned into the body's own frame;
    // the attachment then follows the spider as it swings.
    const Vec3 inSrc(bscTransReversePosMtx23(bscVec3ToMtx23(p), d->threadPoint), 0.0f - p.angle);
    mThread->setJointPlacement(inSrc, Vec3(d->anchor, 0.0f));
}

bool SpiderEntity::notifyCollision(xShape*, xShape* other, const Vec2& point, float, const Vec2&)
{
    // A null mThread also means the spider was hit before, so further ammo neither scores nor
    // restarts the effect.
    if (mThread == nullptr || other == nullptr || CategoryOf(other) != "ammo")
        return true;
    // Joints are not deleted while the step runs: the cut thread waits for the next update.
    mThread->release();
    mCutThread = mThread;
    mThread = nullptr;
    if (mOwner != nullptr)
        mOwner->AddHitScore(Vec2(point.x, point.y + 30.0f));
    PlayGameSound(SOUND_SPIDER_HIT);
    mHitEffect.Rewind();
    mHitEffect.mPlayState = AnimatedWidget::Stepping;
    mHitEffect.SetColor(Quor::Color(240, 100, 0, 255));
    mEffectPosition = point;
    return true;
}

void SpiderEntity::Update()
{
    // Done ahead of the state check, so a cut thread is deleted even when play has stopped.
    DeleteCutThread();
    if (mOwner == nullptr || mOwner->GetMiniGameState() != MiniGamePlaying || !mOwner->IsSpiderCannonArmed())
        return;
    if (mHitEffect.mPlayState == AnimatedWidget::Stepping)
        mHitEffect.Update();

    // A cut spider's picture scale drops by 0.025 an update until it is about half size; its
    // collision circle shrinks too while the radius is above 8.
    if (mThread == nullptr) {
        if (mScale > 0.5f) {
            mScale -= 0.025f;
            auto* prim = dynamic_cast<xPrimitiveShape*>(mShape);
            auto* circle = prim != nullptr ? dynamic_cast<xPrimitiveCircle*>(prim->getEnvelope()) : nullptr;
            if (circle != nullptr && circle->radius > 8.0f)
                circle->radius *= mScale;
        }
        return;
    }

    ++mTickCounter;
    switch (mPhase) {
    case Waiting:
        // Both conditions must hold: a period of 80 first passes at tick 320, a period of 800 at
        // tick 800.
        if (mTickCounter % mPeriod == 0 && mTickCounter > 250) {
            mPhase = CreepingDown;
            // From the thread's own length: starting from a shorter one would jerk a spider
            // laid lower than that up past its anchor and off the screen.
            mRope = mThread->restLength;
            mTickCounter = 0;
        }
        break;
    case CreepingDown:
        // y grows downwards, so lengthening the rest length by 1 an update lowers the spider until
        // its body reaches the floor height.
        if (mBody != nullptr && mBody->absPlacement().y < kCreepFloor) {
            mRope += 1.0f;
            mThread->restLength = mRope;
        } else {
            mTickCounter = 0;
            mRope = 0.0f;
            mPhase = ClimbingBack;
            mThread->restLength /= kClimbDivisor;
        }
        break;
    case ClimbingBack:
        if (mThread->restLength > 80.0f)
            mThread->restLength /= kClimbDivisor;
        // The final snap to 60 waits for a multiple of 50: a thread that drops below 80 at tick
        // 322 is set at tick 350, and the wait starts over from 0.
        if ((mTickCounter % 50 == 0 || mTickCounter <= 0) && mThread->restLength < 80.0f) {
            mThread->restLength = 60.0f;
            mTickCounter = 0;
            mPhase = Waiting;
        }
        break;
    default:
        break;
    }
}

void SpiderEntity::Draw(Quor::Graphics*) { QueueOverlay(100); }

void SpiderEntity::DrawOverlay(Quor::Graphics* g)
{
    g->SetTintImages(true);
    // This white remains the picture's tint once the thread is gone, because the line colour below
    // is then not set.
    g->SetColor(Quor::Color(255, 255, 255, 255));
    const Vec3 p = absPlacement();
    if (mThread != nullptr && mBody != nullptr) {
        const Vec3 body = mBody->absPlacement();
        const Vec3 inSrc = mThread->placementInSrc();
        const Vec2 from = Vec2(body.x, body.y) + bscAngleToMtx22(body.angle) * Vec2(inSrc.x, inSrc.y);
        const Vec3 anchor = mThread->placementInDst();
        g->SetColor(Quor::Color(255, 230, 64, 255));
        g->DrawLine(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(anchor.x),
                    static_cast<int>(anchor.y));
    }
    if (mImage != nullptr) {
        // Keeps the thread's colour as the tint while hanging.
        g->SetLinearBlend(true);
        Quor::Transform2D transform;
        transform.RotateRad(-p.angle);
        transform.Scale(mScale, mScale);
        g->DrawImageTransformF(mImage, transform, p.x, p.y);
    }
    // The effect stays at the contact point while the spider falls away from it.
    if (mHitEffect.mPlayState == AnimatedWidget::Stepping)
        DrawEffectAt(g, mHitEffect, mEffectPosition);
}
