// An invisible static bar that removes every entity touching it; four surround the screen in
// every mini-game so that nothing flies on for ever.
#pragma once

#include "game/play/xVrennEntity.h"

class MiniGameHost;

class EntityKillerDesc : public BriscaPHX2D::xEntityDesc {
public:
    BriscaPHX2D::xEntity* createEntity() override;

    BriscaPHX2D::Vec3 placement{0.0f, 0.0f, 0.0f};
    int shapeKind = 1;  // 0 circle of radius size.x, 1 box of size
    BriscaPHX2D::Vec2 size{100.0f, 100.0f};
};

class EntityKiller : public xVrennEntity {
public:
    ~EntityKiller() override;
    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;
    // Queues the touching shape's entity; a killer without an owner removes nothing.
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;

    BriscaPHX2D::xShape* GetKillerShape() const { return mKillerShape; }

    MiniGameHost* mOwner = nullptr;

private:
    BriscaPHX2D::xShape* mKillerShape = nullptr;
};
