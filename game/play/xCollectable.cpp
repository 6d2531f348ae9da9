/*
 * Runs a round target from its first hit to its removal. notifyCollision starts the glow and the
 * burst and moves mBurstState to HitThisShot; StartBurst later replays the burst and moves it to
 * Bursting. Update advances both animations and, once the second burst has stopped stepping,
 * queues the entity for removal. Draw only queues the overlay, and DrawOverlay paints glow, image
 * and burst in that order.
 */
#include "game/play/xCollectable.h"

#include <cmath>
#include "game/shell/content/GameRandom.h"

#include "framework/graphics/Graphics.h"
#include "game/play/MiniGameHost.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/ResourceBinding.h"
#include "xBody.h"
#include "xPrimitive.h"
#include "xShape.h"

using namespace BriscaPHX2D;

xEntity* xCollectableDesc::createEntity() { return new xCollectable(); }

xCollectable::xCollectable()
    : mGlowColors{{255, 150, 0, 255}, {255, 255, 0, 255}, {255, 0, 0, 255},  {0, 250, 0, 255},
                  {0, 150, 255, 255}, {0, 0, 255, 255},   {255, 0, 255, 255}}
{
    mBurst.SetUpFromImage(IMAGE_GAME_EFFECTANIM_001);
    mBurst.mPlayState = AnimatedWidget::Started;
    mGlow.SetUpFromImage(IMAGE_GAME_HINT_EFFECT);
    mGlow.mPlayState = AnimatedWidget::Started;
    mGlow.mScale = 0.5f;
    mGlow.mPlayMode = AnimatedWidget::OnceForward;
    mGlow.SetColor(Quor::Color(32, 200, 64, 200));
}

// Does not call the base version, so no body is made and mBody stays null; the placement is then
// read from the shape. The base destructor deletes the shape.
void xCollectable::notifyCreated(xEntityDesc* descriptor)
{
    auto* d = dynamic_cast<xCollectableDesc*>(descriptor);
    if (d == nullptr)
        return;
    mShape = MakeEntityShape(this, new xPrimitiveCircle(d->size.x), d->materialName);
    mShape->setAbsPlacement(d->placement);
    mShape->setCollisionCategory(d->categoryName);
    mImage = d->image;
    mLitImage = d->litImage;
}

bool xCollectable::notifyCollision(xShape*, xShape* other, const Vec2& point, float, const Vec2& normal)
{
    // mHit is set only at the end, so this block runs for the first contact and is skipped for
    // later ones, while the throw below runs each time.
    if (!mHit) {
        PlayGameSound(SOUND_CAGE_RELEASE);
        mBurst.Rewind();
        mBurst.mPlayState = AnimatedWidget::Stepping;
        mGlow.Rewind();
        mGlow.mPlayState = AnimatedWidget::Stepping;
        // The 7 must match the number of colours set in the constructor, or the index could run
        // past the end.
        mGlow.SetColor(mGlowColors[static_cast<size_t>(RuntimeRand() % 7)]);
        if (mOwner != nullptr)
            mOwner->AddHitScore(Vec2(point.x, point.y - 30.0f));
        mBurstPosition = point;
        mBurstState = HitThisShot;
    }
    if (other != nullptr) {
        if (xBody* b = other->getMainBody()) {
            // The direction comes from the contact normal alone: a normal of (0, 1) sets the
            // velocity to (0, -6.5), however the ball came in.
            b->addForce(normal * -12.0f);
            b->addTorque(0.763f);
            b->setVelocity(normal * -6.5f);
        }
    }
    mHit = true;
    return true;
}

// Moves the burst from the contact point to the target's own place. It does not look at mHit, so
// the caller has to choose the targets.
void xCollectable::StartBurst()
{
    mBurstState = Bursting;
    mBurst.Rewind();
    mBurst.mPlayState = AnimatedWidget::Stepping;
    const Vec3 p = absPlacement();
    mBurstPosition = Vec2(p.x, p.y);
}

void xCollectable::Update()
{
    if (mGlow.mPlayState == AnimatedWidget::Stepping) {
        // From the 0.5 set in the constructor, steps of 0.01 up to 2.0 take about 150 updates. The
        // last step ends the glow without storing the new scale.
        const float x = mGlow.mScale + 0.01f;
        if (x >= 1.0f) {
            Quor::Color c = mGlow.mDrawColor;
            c.mAlpha = 255 - static_cast<int>((2.0f - x) * 255.0f);
            mGlow.SetColor(c);
        }
        if (x >= 2.0f) {
            mGlow.mPlayState = AnimatedWidget::Finished;
        } else {
            mGlow.mScale = x;
            mGlow.Update();
        }
    }
    // In this state the burst may play to its end without removing the target; that happens only
    // after StartBurst.
    if (mBurstState == HitThisShot) {
        if (mBurst.mPlayState == AnimatedWidget::Stepping)
            mBurst.Update();
    } else if (mBurstState == Bursting) {
        if (mBurst.mPlayState == AnimatedWidget::Stepping) {
            mBurst.Update();
        } else {
            // The removal is queued because this object is still running its own Update. The
            // Removing state keeps later updates from queueing it again.
            QueueRemoval(this);
            mBurstState = Removing;
        }
    }
}

void xCollectable::Draw(Quor::Graphics*) { QueueOverlay(90); }

void xCollectable::DrawOverlay(Quor::Graphics* g)
{
    const Vec3 p = absPlacement();
    float r = 0.0f;
    // The radius is read back from the shape; without a circle it stays 0 and the image's corner
    // lands on the placement itself.
    if (auto* prim = dynamic_cast<xPrimitiveShape*>(mShape))
        if (auto* circle = dynamic_cast<xPrimitiveCircle*>(prim->getEnvelope()))
            r = circle->radius;
    if (mGlow.mPlayState == AnimatedWidget::Stepping) {
        g->SetTintImages(true);
        // The glow's centre sits a quarter radius right of and below the placement: with r = 20
        // and a width of 64, dx is p.x + 5 - 32. The translation is undone afterwards so that the
        // image is not shifted.
        const float dx = p.x + r / 4 - static_cast<float>(mGlow.GetRect().mWidth) / 2;
        const float dy = p.y + r / 4 - static_cast<float>(mGlow.GetRect().mHeight) / 2;
        g->TranslateF(dx, dy);
        mGlow.Draw(g);
        g->TranslateF(-dx, -dy);
    }
    if (mImage != nullptr) {
        g->SetColor(Quor::Color(255, 255, 255, 255));
        g->SetTintImages(true);
        // A hit target without a lit image keeps its normal one.
        g->DrawImageF(mHit && mLitImage != nullptr ? mLitImage : mImage, p.x - r, p.y - r);
    }
    if (mBurst.mPlayState == AnimatedWidget::Stepping)
        DrawEffectAt(g, mBurst, mBurstPosition);
}
