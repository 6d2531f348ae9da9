// The board's physics scene as the level's entities make it: four hidden static walls forming a
// shaft 100 px wide with its floor at y 600, far from the playfield, and a heavy ball that falls
// down it under the session's gravity and comes to rest at y 560. Its fall times the stage
// intro and the award medal. Without a physics world nothing is made and the ball counts as
// resting.
#pragma once

#include <array>

#include "game/play/GameBoard.h"

class xVrennEntity;

class BoardPhysicsScene : public BoardPhysics {
public:
    ~BoardPhysicsScene() override;
    void Create(Quor::WidgetManager* manager) override;
    void Destroy(Quor::WidgetManager* manager) override;
    void ResetBall() override;
    BriscaPHX2D::Vec3 GetBallPlacement() const override;
    BriscaPHX2D::Vec2 GetBallVelocity() const override;

    xVrennEntity* GetBall() const { return mBall; }

private:
    std::array<xVrennEntity*, 4> mWalls{};  // top, bottom, left, right
    xVrennEntity* mBall = nullptr;
};
