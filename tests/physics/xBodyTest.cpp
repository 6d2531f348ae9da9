#include "PhysicsTestScene.h"

#include "xConstraintSet.h"

#include <gtest/gtest.h>

#include <memory>

using namespace physics_test;

namespace {

// The smallest joint: it only links two bodies' chains.
class Link : public xConstraintSet {
public:
    int getNUE() override { return 0; }
};

TEST(xBody, DescriptorMakesABodyOutsideTheWorld)
{
    Scene scene;
    xBody3DOFDesc desc;
    std::unique_ptr<xBody> body(desc.createBody());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getMass(), 1.0f);
    EXPECT_EQ(body->getIVec(), 1.0f);
    EXPECT_EQ(body->getVelocity(), Vec2(0, 0));
    EXPECT_EQ(body->getAngVelocity(), 0.0f);
    EXPECT_EQ(body->getForce(), Vec2(0, 0));
    EXPECT_EQ(body->getTorque(), 0.0f);
    EXPECT_EQ(body->restDelay(), 0.5f);
    EXPECT_EQ(body->getFirstJoint(), nullptr);
    EXPECT_TRUE(body->isGravity());
    EXPECT_FALSE(body->isActive());
    EXPECT_EQ(g_ptrSDK->physicsContext()->bodiesCount(), 0);
    // Deleting a body that never joined leaves the lists alone.
    body.reset();
    EXPECT_EQ(g_ptrSDK->physicsContext()->bodiesCount(), 0);
}

TEST(xBody, JoiningLeavingAndSleeping)
{
    Scene scene;
    xPhysicsContext* const world = g_ptrSDK->physicsContext();
    xBody2DOFDesc desc;
    xBody* const body = desc.createBody();
    body->initialize();
    body->initialize();
    EXPECT_EQ(world->bodiesCount(), 1);
    EXPECT_EQ(world->activeBodiesCount(), 1);
    EXPECT_TRUE(body->isActive());

    body->deactivate();
    EXPECT_EQ(world->bodiesCount(), 1);
    EXPECT_EQ(world->activeBodiesCount(), 0);
    EXPECT_FALSE(body->isGroupActivated());
    body->activate();
    EXPECT_EQ(world->activeBodiesCount(), 1);

    delete body;
    EXPECT_EQ(world->bodiesCount(), 0);
    EXPECT_EQ(world->activeBodiesCount(), 0);
}

TEST(xBody, ActivationTravelsAlongJoints)
{
    Scene scene;
    xPhysicsContext* const world = g_ptrSDK->physicsContext();
    xBody* const a = scene.body(Vec3(0, 0, 0));
    xBody* const b = scene.body(Vec3(1, 0, 0));
    xBody* const c = scene.body(Vec3(2, 0, 0));
    Link ab, bc, toWorld;
    ab.attach(a, b);
    bc.attach(b, c);
    toWorld.attach(c, nullptr);
    for (xBody* body : {a, b, c})
        body->deactivate();
    ASSERT_EQ(world->activeBodiesCount(), 0);

    // Waking one end wakes the whole chain, each body once.
    a->activate();
    EXPECT_TRUE(b->isActive());
    EXPECT_TRUE(c->isActive());
    EXPECT_EQ(world->activeBodiesCount(), 3);

    // Putting one to sleep leaves the others awake.
    b->deactivate();
    EXPECT_TRUE(a->isActive());
    EXPECT_FALSE(b->isActive());
    EXPECT_TRUE(c->isActive());
    EXPECT_EQ(world->activeBodiesCount(), 2);

    // Still group-activated this step: a does not pass the wake on again.
    a->activate();
    EXPECT_FALSE(b->isActive());
}

}  // namespace
