// A spider of the Spiders game: a dynamic circle hanging on a spring thread from an anchor. Now
// and then it lets out thread and creeps down towards the cannon, then climbs back. A shot cuts
// the thread: the spider scores, falls and shrinks until a killer bar takes it.
#pragma once

#include "game/play/xPhysicsPrimitiveEntity.h"
#include "game/shell/AnimatedWidget.h"

namespace BriscaPHX2D {
class xSpring;
}

class MiniGameHost;

class SpiderEntityDesc : public xPhysicsPrimitiveEntityDesc {
public:
    BriscaPHX2D::xEntity* createEntity() override;

    // No defaults: every creator sets them.
    BriscaPHX2D::Vec2 threadPoint;  // world point on the spider where the thread is tied
    BriscaPHX2D::Vec2 anchor;       // world point the thread hangs from
    float stiffness = 0.0f;
    float damping = 0.0f;
    float restLength = 0.0f;
};

class SpiderEntity : public xPhysicsPrimitiveEntity {
public:
    enum Phase : int { Waiting = 0, CreepingDown = 1, ClimbingBack = 2 };

    SpiderEntity();
    // The thread goes first, then body and shape.
    ~SpiderEntity() override;

    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;
    // A shot cuts the thread; every contact is kept.
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;

    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    bool HasThread() const { return mThread != nullptr; }
    BriscaPHX2D::xSpring* GetThread() const { return mThread; }
    // The thread cut in the step is deleted here, after it (never inside the step).
    void DeleteCutThread();

    MiniGameHost* mOwner = nullptr;
    float mScale = 1.0f;
    float mRope = 0.0f;
    int mPhase = Waiting;
    int mPeriod;  // updates between attempts to creep down
    int mTickCounter = 0;

private:
    BriscaPHX2D::xSpring* mThread = nullptr;
    BriscaPHX2D::xSpring* mCutThread = nullptr;  // released in the step, deleted after it
    AnimatedWidget mHitEffect;
    BriscaPHX2D::Vec2 mEffectPosition{0.0f, 0.0f};
};
