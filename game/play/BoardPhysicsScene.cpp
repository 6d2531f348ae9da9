/*
 * Builds and tears down four static walls and one dynamic ball, then reports the ball's position
 * and speed. Create makes the entities and adds them to the widget manager if there is one;
 * Destroy hands them back and clears the pointers. The getters also answer while no ball exists.
 */
#include "game/play/BoardPhysicsScene.h"

#include <array>

#include "framework/widgets/WidgetManager.h"
#include "game/play/xPhysicsPrimitiveEntity.h"
#include "xBody.h"

namespace {

constexpr float kBallStartY = 150.0f;

// Walls and ball are never drawn: no image and no outline.
xVrennEntity* MakePrimitive(xPhysicsPrimitiveEntityDesc& desc, Quor::WidgetManager* manager)
{
    desc.outline = 0;
    xVrennEntity* entity = CreateGameEntity(desc);
    // The entity may be null, and without a manager it is returned without joining a widget tree.
    if (entity && manager) {
        entity->Move(0, 0);
        manager->AddWidget(entity);
    }
    return entity;
}

}  // namespace

BoardPhysicsScene::~BoardPhysicsScene() { Destroy(nullptr); }

void BoardPhysicsScene::Create(Quor::WidgetManager* manager)
{
    // Clears an earlier scene first, so calling Create twice leaves no second set of walls behind.
    Destroy(manager);
    struct Wall {
        float x, y, width, height;
    };
    // Positions are centres. Side walls at -60 and 60, each 20 wide, have inner faces at -50 and
    // 50; the bottom wall at 610, 20 high, has its top at 600.
    const std::array<Wall, 4> walls = {{{0, 0, 100, 20}, {0, 610, 100, 20}, {-60, 300, 20, 600}, {60, 300, 20, 600}}};
    for (size_t i = 0; i < walls.size(); ++i) {
        xPhysicsPrimitiveEntityDesc desc;
        desc.dynamic = 0;
        desc.shapeKind = xPhysicsPrimitiveEntityDesc::Box;
        desc.categoryName = "hidden_solid_geometry";
        desc.materialName = "rubber";
        desc.placement = BriscaPHX2D::Vec3(walls[i].x, walls[i].y, 0.0f);
        desc.size = BriscaPHX2D::Vec2(walls[i].width, walls[i].height);
        mWalls[i] = MakePrimitive(desc, manager);
    }
    xPhysicsPrimitiveEntityDesc ball;
    ball.dynamic = 1;
    ball.bodyKind = xPhysicsPrimitiveEntityDesc::Rotating;
    ball.shapeKind = xPhysicsPrimitiveEntityDesc::Circle;
    ball.categoryName = "default";
    ball.mass = 1600.0f;
    ball.size = BriscaPHX2D::Vec2(40.0f, 40.0f);
    ball.placement = BriscaPHX2D::Vec3(0.0f, kBallStartY, 0.0f);
    mBall = MakePrimitive(ball, manager);
}

void BoardPhysicsScene::Destroy(Quor::WidgetManager*)
{
    // Each leaves the widget tree as the world deletes it.
    for (xVrennEntity*& wall : mWalls) {
        DestroyGameEntity(wall);
        wall = nullptr;
    }
    DestroyGameEntity(mBall);
    mBall = nullptr;
}

void BoardPhysicsScene::ResetBall()
{
    if (mBall)
        mBall->setAbsPlacement(BriscaPHX2D::Vec3(0.0f, kBallStartY, 0.0f));
}

BriscaPHX2D::Vec3 BoardPhysicsScene::GetBallPlacement() const
{
    // Reports the rest height, and GetBallVelocity zero, so code waiting for the fall to end is
    // not held up without a ball.
    if (!mBall)
        return BriscaPHX2D::Vec3(0.0f, static_cast<float>(GameBoard::kBallRestY), 0.0f);
    return mBall->absPlacement();
}

BriscaPHX2D::Vec2 BoardPhysicsScene::GetBallVelocity() const
{
    if (!mBall || !mBall->GetBody())
        return BriscaPHX2D::Vec2(0.0f, 0.0f);
    return mBall->GetBody()->getVelocity();
}
