// A bear of the Bears game: three static shapes (the body box carrying the upper circle and the
// mouth) that walk to and fro at the bottom right, now and then stand with the mouth open and
// catch the fish that fall into it.
#pragma once

#include <string>

#include "game/play/xVrennEntity.h"
#include "game/shell/AnimatedWidget.h"
#include "game/shell/content/GameRandom.h"

class MiniGameHost;

class BearEntityDesc : public BriscaPHX2D::xEntityDesc {
public:
    BriscaPHX2D::xEntity* createEntity() override;

    std::string categoryName = "default";
    BriscaPHX2D::Vec2 position{0.0f, 0.0f};  // centre of the body box
    Quor::Image* closedImage = nullptr;
    Quor::Image* openImage = nullptr;
    float walkingSpeed = 0.0f;  // px per update
    int idleFrames = 300 + (RuntimeRand() % 10000) / 10;
    int activeFrames = 200 + (RuntimeRand() % 2000) / 10;
    int overlayPriority = 105;
};

class BearEntity : public xVrennEntity {
public:
    enum Phase : int { Walking = 0, MouthOpen = 1 };

    BearEntity();
    ~BearEntity() override;

    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;
    // A fish in the open mouth is eaten and passes; everything else is kept.
    bool notifyCollision(BriscaPHX2D::xShape* self, BriscaPHX2D::xShape* other, const BriscaPHX2D::Vec2& point,
                         float depth, const BriscaPHX2D::Vec2& normal) override;
    // Moves the body box, and the two circles with it.
    void setAbsPlacement(const BriscaPHX2D::Vec3& placement) override;

    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    BriscaPHX2D::xShape* GetMouth() const { return mMouth; }
    BriscaPHX2D::xShape* GetUpperCircle() const { return mUpperCircle; }
    BriscaPHX2D::xShape* GetBodyBox() const { return mBodyBox; }
    // The body box's placement, zero without one.
    BriscaPHX2D::Vec3 GetPlacement() const;

    MiniGameHost* mOwner = nullptr;
    int mTickCounter = 0;
    bool mMouthOpen = false;
    int mPhase = Walking;
    float mWalkingSpeed = 0.0f;
    int mIdleFrames = 300;
    int mActiveFrames = 200;
    int mOverlayPriority = 105;
    bool mWalkingLeft = true;

private:
    Quor::Image* mClosedImage = nullptr;
    Quor::Image* mOpenImage = nullptr;
    BriscaPHX2D::xShape* mMouth = nullptr;
    BriscaPHX2D::xShape* mUpperCircle = nullptr;
    BriscaPHX2D::xShape* mBodyBox = nullptr;
    AnimatedWidget mCatchEffect;
    BriscaPHX2D::Vec2 mEffectPosition{0.0f, 0.0f};
};
