/*
 * Follows the scene's ball through a physics run: created at height 150, it falls to rest near
 * 560, returns to 150 on reset and is gone after Destroy.
 */
#include <gtest/gtest.h>

#include "game/play/BoardPhysicsScene.h"
#include "tests/play/GameWorldFixture.h"

using BoardPhysicsSceneTest = GameWorldTest;

TEST_F(BoardPhysicsSceneTest, TheBallFallsDownTheHiddenShaftToRestAt560AndResetsTo150)
{
    BoardPhysicsScene scene;
    scene.Create(&app.widgetManager);
    ASSERT_NE(scene.GetBall(), nullptr);
    EXPECT_FLOAT_EQ(scene.GetBallPlacement().y, 150.0f);
    for (int i = 0; i < 3000; ++i)
        BriscaPHX2D::g_ptrSDK->updateF(1.0f);
    // The resting place comes out of the simulation, so it gets a tolerance of 2.
    EXPECT_NEAR(scene.GetBallPlacement().y, 560.0f, 2.0f);
    EXPECT_NEAR(scene.GetBallPlacement().x, 0.0f, 2.0f);
    scene.ResetBall();
    EXPECT_FLOAT_EQ(scene.GetBallPlacement().y, 150.0f);
    scene.Destroy(&app.widgetManager);
    EXPECT_EQ(scene.GetBall(), nullptr);
    // Without a ball the intro shows its resting frame.
    EXPECT_FLOAT_EQ(scene.GetBallPlacement().y, 560.0f);
}
