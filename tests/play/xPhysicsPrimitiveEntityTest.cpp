/*
 * Checks the simple box and circle entities of the physics world: the shape, body, outline and
 * collision category built from a descriptor, the push a bumper gives, and removal. Each test
 * fills a descriptor and passes it to Spawn, which returns the finished entity. An entity lives in
 * three places at once, the physics library, the session's list and the widget tree, and the last
 * two tests check that it leaves the tree whichever side lets go first.
 */
#include <cmath>

#include "game/play/xPhysicsPrimitiveEntity.h"
#include "tests/play/GameWorldFixture.h"
#include "xBody.h"
#include "xCollisionCategory.h"
#include "xShape.h"

using namespace BriscaPHX2D;

using PrimitiveEntityTest = GameWorldTest;

TEST_F(PrimitiveEntityTest, StaticBoxHasNoBodyAndAnOutlineAroundItsPlacement)
{
    xPhysicsPrimitiveEntityDesc d;
    // With dynamic at 0 the entity gets a shape to collide with but no body, so nothing moves it.
    d.dynamic = 0;
    d.shapeKind = xPhysicsPrimitiveEntityDesc::Box;
    d.size = Vec2(100, 20);
    d.placement = Vec3(0, 610, 0);
    auto* box = Spawn<xPhysicsPrimitiveEntity>(d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBody(), nullptr);
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_EQ(box->GetShape()->getOwner(), box);
    // The corners lie half the size from the centre and are relative to the placement: 100 x 20
    // gives x of -50 and 50, and y of -10 and 10, whatever the placement is.
    const std::vector<Vec2> expected = {Vec2(-50, -10), Vec2(50, -10), Vec2(50, 10), Vec2(-50, 10)};
    EXPECT_EQ(box->GetOutline(), expected);
    EXPECT_EQ(box->absPlacement(), Vec3(0, 610, 0));
    // The widget's rectangle stays at the origin even though the entity stands at y 610; the
    // position is read from absPlacement.
    EXPECT_EQ(box->GetRect().mX, 0);
    EXPECT_EQ(box->GetRect().mY, 0);
}

TEST_F(PrimitiveEntityTest, CircleOutlineIsADecagonWithSpokesToSixTenths)
{
    xPhysicsPrimitiveEntityDesc d;
    // For a circle the x of the size is the radius and y is left at 0. Kind and dynamic are not
    // set, so the defaults give a circle with a body.
    d.size = Vec2(10, 0);
    d.placement = Vec3(300, 200, 0);
    auto* ball = Spawn<xPhysicsPrimitiveEntity>(d);
    ASSERT_NE(ball, nullptr);
    const auto& outline = ball->GetOutline();
    // Three points for each of the ten sides make 30.
    ASSERT_EQ(outline.size(), 30u);
    EXPECT_FLOAT_EQ(outline[0].x, 10.0f);
    EXPECT_NEAR(outline[0].y, 0.0f, 1e-6);
    for (size_t i = 0; i < outline.size(); ++i) {
        // In each group of three the middle point is the inner end of a spoke, at 0.6 of the
        // radius: 0.6 * 10 = 6. The other two lie on the circle.
        const float expected = (i % 3 == 1) ? 6.0f : 10.0f;
        EXPECT_NEAR(bscLenV2(outline[i]), expected, 1e-4) << "point " << i;
    }
    ASSERT_NE(ball->GetBody(), nullptr);
    EXPECT_EQ(ball->absPlacement(), Vec3(300, 200, 0));
    EXPECT_FLOAT_EQ(ball->GetBody()->restDelay(), 0.2f);
}

TEST_F(PrimitiveEntityTest, EmptyCategoryIsDefaultWithABodyAndNoneWithout)
{
    struct Case {
        int dynamic;
        const char* category;
        const char* expected;  // null: no category
    };
    // An empty name falls back to "default" for an entity with a body, and to no category for one
    // without. The last row shows that an unknown name on a static entity also ends without a
    // category and does not stop the entity from being built.
    const Case cases[] = {
        {1, "", "default"},
        {0, "", nullptr},
        {1, "ammo", "ammo"},
        {0, "solid_geometry", "solid_geometry"},
        {0, "no_such_category", nullptr},
    };
    for (const Case& c : cases) {
        xPhysicsPrimitiveEntityDesc d;
        d.dynamic = c.dynamic;
        d.size = Vec2(5, 0);
        d.categoryName = c.category;
        auto* e = Spawn<xPhysicsPrimitiveEntity>(d);
        ASSERT_NE(e, nullptr);
        xCollisionCategory* category = e->GetShape()->getCollisionCategory();
        // A missing category is turned into the text "(none)", so that both outcomes can be
        // compared as strings and no null pointer is read.
        const std::string got = category != nullptr ? category->categoryID() : "(none)";
        EXPECT_EQ(got, c.expected != nullptr ? c.expected : "(none)") << c.dynamic << " '" << c.category << "'";
    }
}

TEST_F(PrimitiveEntityTest, BumperThrowsTheTouchingBodyAlongTheNormalOnlyWhenPositive)
{
    struct Case {
        float bounce;
        bool pushes;
    };
    // The factor has to be above zero to push: zero and negative values leave the touching body as
    // it was.
    const Case cases[] = {{6.0f, true}, {-1.0f, false}, {0.0f, false}};
    for (const Case& c : cases) {
        xPhysicsPrimitiveEntityDesc barDesc;
        barDesc.dynamic = 0;
        barDesc.shapeKind = xPhysicsPrimitiveEntityDesc::Box;
        barDesc.size = Vec2(100, 10);
        barDesc.bounceFactor = c.bounce;
        auto* bar = Spawn<xPhysicsPrimitiveEntity>(barDesc);
        xPhysicsPrimitiveEntityDesc ballDesc;
        ballDesc.size = Vec2(8, 0);
        ballDesc.placement = Vec3(0, -20, 0);
        auto* ball = Spawn<xPhysicsPrimitiveEntity>(ballDesc);
        ASSERT_TRUE(bar && ball);
        xBody* b = ball->GetBody();
        // Starting values other than zero show whether a push replaces them or adds to them.
        b->setVelocity(Vec2(3, 4));
        b->setForce(Vec2(1, 1));
        const Vec2 normal(0, -1);
        // Twice: every contact of a step pushes again.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(bar->notifyCollision(bar->GetShape(), ball->GetShape(), Vec2(0, -5), 1.0f, normal));
        if (c.pushes) {
            // The velocity is replaced by normal * factor, (0, -1) * 6 = (0, -6), so the old (3,
            // 4) is gone and the second push changes nothing more.
            EXPECT_EQ(b->getVelocity(), Vec2(0, -6));
            // The force adds up instead: the two pushes together take 20 from the y of 1, which
            // gives -19, and x stays at 1.
            EXPECT_EQ(b->getForce(), Vec2(1, 1 - 20));
        } else {
            EXPECT_EQ(b->getVelocity(), Vec2(3, 4));
            EXPECT_EQ(b->getForce(), Vec2(1, 1));
        }
        // A static other shape has no body to push.
        EXPECT_TRUE(bar->notifyCollision(bar->GetShape(), bar->GetShape(), Vec2(0, 0), 1.0f, normal));
    }
}

TEST_F(PrimitiveEntityTest, AForeignDescriptorBuildsNothingAndRemovalLeavesTheTree)
{
    // A plain library descriptor makes no entity at all.
    xEntityDesc plain;
    EXPECT_EQ(CreateGameEntity(plain), nullptr);

    // The right class handed another descriptor stays empty.
    xPhysicsPrimitiveEntity bare;
    xEntityDesc other;
    // Calls the creation hook directly with a descriptor of the base type. The entity must notice
    // that it is not its own kind and leave shape, body and placement untouched.
    bare.notifyCreated(&other);
    EXPECT_EQ(bare.GetShape(), nullptr);
    EXPECT_EQ(bare.GetBody(), nullptr);
    EXPECT_EQ(bare.absPlacement(), Vec3(0, 0, 0));

    xPhysicsPrimitiveEntityDesc d;
    d.size = Vec2(5, 0);
    auto* e = Spawn<xPhysicsPrimitiveEntity>(d);
    ASSERT_TRUE(app.widgetManager.HasWidget(e));
    session.QueueEntityRemoval(e);
    // The same entity is queued a second time, and the flush must still destroy it just once.
    session.QueueEntityRemoval(e);
    session.FlushEntityRemovals();
    EXPECT_EQ(LiveEntities(), 0);
    EXPECT_EQ(g_ptrSDK->entities().size(), 0);
    EXPECT_EQ(app.widgetManager.GetChildren().size(), 0u);
}

TEST_F(PrimitiveEntityTest, TheWorldGoingFirstTakesItsEntitiesOutOfTheTree)
{
    xPhysicsPrimitiveEntityDesc d;
    d.size = Vec2(5, 0);
    ASSERT_NE(Spawn<xPhysicsPrimitiveEntity>(d), nullptr);
    // The session's list holds bare pointers to entities that the library is about to destroy, so
    // it is emptied first.
    session.entities.clear();
    bscDestroyBriscaSDK();
    EXPECT_EQ(app.widgetManager.GetChildren().size(), 0u);
    // Nothing reaches the library once it is gone.
    DestroyGameEntity(nullptr);
    // Puts a library in place again after this test destroyed the one it was given.
    ASSERT_NE(bscCreateBriscaSDK(), nullptr);
}
