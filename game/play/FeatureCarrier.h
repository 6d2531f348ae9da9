// A small dynamic circle that swings in on a rope from high above the screen carrying a
// picture. Over its target tile it puts the lock on it and, a moment later, ends the feature
// event and removes itself. Without a target it carries the award plaque and only tells its
// screen once it has arrived.
#pragma once

#include "game/play/xPhysicsPrimitiveEntity.h"

namespace BriscaPHX2D {
class xConstraintSet;
}

class BoardTile;
class FeatureBoard;

// Told once when the plaque has swung onto its landing point.
class PlaqueLandingListener {
public:
    virtual ~PlaqueLandingListener() = default;
    virtual void OnPlaqueLanded() = 0;
};

class FeatureCarrierDesc : public xPhysicsPrimitiveEntityDesc {
public:
    BriscaPHX2D::xEntity* createEntity() override;

    BriscaPHX2D::Vec2 anchor{0.0f, 0.0f};  // the rope hangs from here
    float swingScaleFactor = 1.0f;         // pictures grow by this while swung up
    Quor::Image* carriedImage = nullptr;
    Quor::Image* shadowImage = nullptr;
    Quor::Image* lockImage = nullptr;
    BoardTile* targetTile = nullptr;  // null for the award plaque
    FeatureBoard* board = nullptr;    // where the target tile lives
    int kind = -1;                    // 0 spider web, 1 bananas; kept, not read
    int side = 0;                     // 0 starts left of the anchor, 1 right
    BriscaPHX2D::Vec2 landingPoint;   // without a target tile
    PlaqueLandingListener* plaqueListener = nullptr;
};

class FeatureCarrier : public xPhysicsPrimitiveEntity {
public:
    static constexpr int kLandedWait = 20;   // updates between the lock and the end
    static constexpr int kGiveUpTick = 360;  // a carrier that never landed ends after this
    static constexpr float kFadeLine = 515.0f;

    // The rope goes first, then body and shape.
    ~FeatureCarrier() override;

    void notifyCreated(BriscaPHX2D::xEntityDesc* desc) override;

    void Update() override;
    void Draw(Quor::Graphics* g) override;
    void DrawOverlay(Quor::Graphics* g) override;
    using Quor::Widget::DrawOverlay;

    BriscaPHX2D::xConstraintSet* GetRope() const { return mRope; }
    float GetSwingScale() const { return mSwingScale; }
    int GetTickCounter() const { return mTickCounter; }
    int GetLandedTick() const { return mLandedTick; }
    int GetRopeAlpha() const { return mRopeAlpha; }
    bool IsDone() const { return mDone; }
    int GetKind() const { return mKind; }
    int GetSide() const { return mSide; }
    BoardTile* GetTargetTile() const { return mTargetTile; }

    void* mOwner = nullptr;  // the session or the awards screen; not read

private:
    void EndEvent();

    float mSwingScaleFactor = 1.0f;
    float mSwingScale = 1.0f;
    int mTickCounter = 0;
    BriscaPHX2D::xConstraintSet* mRope = nullptr;
    Quor::Image* mCarriedImage = nullptr;
    Quor::Image* mShadowImage = nullptr;
    Quor::Image* mLockImage = nullptr;
    BoardTile* mTargetTile = nullptr;
    FeatureBoard* mBoard = nullptr;
    int mKind = -1;
    int mSide = 0;
    int mRopeAlpha = 0;
    bool mDone = false;
    int mLandedTick = -1;
    BriscaPHX2D::Vec2 mLandingPoint{0.0f, 0.0f};
    PlaqueLandingListener* mPlaqueListener = nullptr;
};

// The feature event's launch: drops it (back to play) without the tool that undoes its lock or
// without a free creature tile after 37 draws; otherwise swings a carrier in towards the tile.
// Returns the carrier, or null when the event was dropped.
FeatureCarrier* SpawnFeatureCarrier(FeatureBoard& board, int& kind);
