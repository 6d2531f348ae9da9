// A target of the Bouncer game: a static circle. The first hit scores, lights it and starts a
// glow and a burst; every hit throws the ball back. Once the mini-game bursts it at the end of
// the shot, it removes itself when the burst has played.
#pragma once

#include <vector>

#include "framework/graphics/Color.h"
#include "game/play/xPhysicsPrimitiveEntity.h"
#include "game/shell/AnimatedWidget.h"

class MiniGameHost;

class xCollectableDesc : public xPhysicsPrimitiveEntityDesc {
public:
    BriscaPHX2D::xEntity* createEntity() override;

    Quor::Image* litImage = nullptr;  // shown once hit
};

class xCollectable : public xPhysicsPrimitiveEntity {
public:
    enum BurstState : int { NotHit = 0, HitThisShot = 1, Bursting = 2, Removing = 3 };

    xCollectable();
    ~xCollectable() override = default;

    // A static circle whatever the descriptor's dynamic flag says.
    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;

    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    // The mini-game's end of a shot: a target hit during it bursts at its place.
    void StartBurst();

    bool mHit = false;
    MiniGameHost* mOwner = nullptr;
    AnimatedWidget mBurst;
    AnimatedWidget mGlow;
    BriscaPHX2D::Vec2 mBurstPosition{0.0f, 0.0f};
    Quor::Image* mLitImage = nullptr;
    std::vector<Quor::Color> mGlowColors;
    int mBurstState = NotHit;
};
