// Scenes with contacts whose outcome physics predicts: a box settling on a floor and going to
// sleep, a ball rebounding by the restitution of both surfaces, a box sliding to rest under
// friction, with the world's own contact generation.
#include "WorldTestSupport.h"
#include "xMaterial.h"
#include "xPrimitive.h"
#include "xShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace BriscaPHX2D;

namespace {

// With y growing downwards, subtracting moves up: a box 1 high resting on the floor has its centre
// at 4.5.
constexpr float kFloorTop = 5.0f;

// Owns the shapes its helpers make and deletes them before the base class teardown. The materials
// are members, so they outlive the shapes, and a test can change them before stepping.
class ContactScenario : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // A wide static floor whose top face lies at y = kFloorTop (y grows downwards).
        m_floor = shapeOf(new xPrimitiveBox(40.0f, 1.0f), &m_floorMaterial);
        m_floor->initialize();
        m_floor->setAbsPlacement(Vec3(0.0f, kFloorTop + 0.5f, 0.0f));
    }
    void TearDown() override
    {
        for (xShape* s : m_shapes)
            delete s;
        m_shapes.clear();
        WorldTest::TearDown();
    }

    xShape* shapeOf(xPrimitive* envelope, xMaterial* material)
    {
        xPrimitiveShapeDesc desc;
        desc.setEnvelope(envelope);
        desc.setMaterial(material);
        xShape* const s = desc.createShape();
        m_shapes.push_back(s);
        return s;
    }

    // A body carrying one shape, made in the order the game makes its entities.
    xBody* bodyWith(xPrimitive* envelope, float mass, const Vec3& placement)
    {
        // The envelope's inertia is multiplied by the mass, so it counts as a value per unit of
        // mass.
        xBody* const b = makeBody(true, mass, mass * envelope->inertia(), placement);
        xShape* const s = shapeOf(envelope, &m_bodyMaterial);
        s->initialize();
        s->setBody(b);
        s->setAscendant(b);
        s->setAbsPlacement(placement);
        s->activate();
        return b;
    }

    xMaterial m_floorMaterial;
    xMaterial m_bodyMaterial;

private:
    xShape* m_floor = nullptr;
    std::vector<xShape*> m_shapes;
};

TEST_F(ContactScenario, BoxSettlesAtTheAllowedPenetrationAndThenSleeps)
{
    // The centre starts at 4.0 and the bottom face at 4.5, so the box falls 0.5 before it lands.
    xBody* const box = bodyWith(new xPrimitiveBox(1.0f, 1.0f), 1.0f, Vec3(0.0f, kFloorTop - 1.0f, 0.0f));
    step(0.01f, 300);
    const float allowed = settings().allowedPenetration;
    // Bottom face minus floor top: a centre at 4.51 gives a depth of 0.01. It must stay positive,
    // because a box resting in contact sinks in slightly.
    const float depth = box->absPlacement().y + 0.5f - kFloorTop;
    EXPECT_GT(depth, 0.0f);
    EXPECT_LT(depth, 2.0f * allowed);
    EXPECT_NEAR(box->absPlacement().angle, 0.0f, 0.01f);
    EXPECT_NEAR(box->absPlacement().x, 0.0f, 0.01f);
    EXPECT_LT(bscLenV2(box->getVelocity()), 0.05f);

    settings().sleepEnabled = true;
    settings().linearRestThreshold = 0.01822f;
    settings().angularRestThreshold = 0.01822f;
    step(0.01f, 100);
    EXPECT_FALSE(box->isActive());
    const float rested = box->absPlacement().y;
    step(0.01f, 10);
    // Compared exactly, since a sleeping body must not be moved at all, not even by rounding.
    EXPECT_EQ(box->absPlacement().y, rested);
}

TEST_F(ContactScenario, ARestingBodyWakesWhenTouchedAndIsSolvedWithItsToucher)
{
    xBody* const box = bodyWith(new xPrimitiveBox(1.0f, 1.0f), 1.0f, Vec3(0.0f, kFloorTop - 0.5f, 0.0f));
    step(0.01f, 20);
    box->deactivate();
    ASSERT_FALSE(world().isInActiveBodies(box));
    // The ball's lowest point is at 3.75 and the box's top at 4.0, so it falls 0.25 before
    // touching.
    xBody* const ball = bodyWith(new xPrimitiveCircle(0.25f), 1.0f, Vec3(0.0f, kFloorTop - 1.5f, 0.0f));
    bool woke = false;
    // Stops at the first step that finds the box awake, so the group count belongs to that very
    // step.
    for (int i = 0; i < 100 && !woke; ++i) {
        step(0.01f);
        woke = box->isActive();
        if (woke) {
            EXPECT_EQ(world().groups(), 1);  // the ball and the box together
        }
    }
    EXPECT_TRUE(woke);
    EXPECT_LT(ball->absPlacement().y, kFloorTop - 1.0f);  // the ball rests on the box
}

TEST_F(ContactScenario, BallReboundsByTheRestitutionOfBothSurfaces)
{
    // This factor scales linear velocity too, so 1 removes the loss that would spoil the free-fall
    // formula below.
    settings().angularDamping = 1.0f;
    m_floorMaterial.setRestitution(0.9f);
    m_bodyMaterial.setRestitution(0.8f);
    const float drop = 2.0f;
    xBody* const ball = bodyWith(new xPrimitiveCircle(0.5f), 1.0f, Vec3(0.0f, kFloorTop - 0.5f - drop, 0.0f));
    float impact = 0.0f, rebound = 0.0f;
    for (int i = 0; i < 150; ++i) {
        step(0.005f);
        const float vy = ball->getVelocity().y;
        impact = std::max(impact, vy);
        // Upward speed is negative y, so the sign is flipped; the falling phase cannot raise this
        // maximum above zero.
        rebound = std::max(rebound, -vy);
    }
    EXPECT_NEAR(impact, std::sqrt(2.0f * settings().gravity.y * drop), 0.05f * impact);
    // The restitutions multiply: 0.9 times 0.8 returns 0.72 of the impact speed, accepted between
    // 0.64 and 0.80.
    EXPECT_NEAR(rebound, 0.9f * 0.8f * impact, 0.08f * impact);
}

TEST_F(ContactScenario, BoxSlidesToRestUnderFriction)
{
    settings().angularDamping = 1.0f;
    m_floorMaterial.setDynamicFriction(0.5f);
    m_bodyMaterial.setDynamicFriction(0.8f);
    xBody* const box = bodyWith(new xPrimitiveBox(1.0f, 1.0f), 1.0f, Vec3(0.0f, kFloorTop - 0.5f, 0.0f));
    step(0.01f, 20);  // settle first
    // Taken after settling, so any sideways drift while landing does not count as sliding
    // distance.
    const float x0 = box->absPlacement().x;
    const float v0 = 3.0f;
    box->setVelocity(Vec2(v0, 0.0f));
    step(0.01f, 200);
    const float mu = 0.5f * 0.8f;
    // Friction slows the box by mu times g, so it stops after v0 squared over twice that. With mu
    // = 0.4 and v0 = 3 this is 9 / (0.8 g).
    const float expected = v0 * v0 / (2.0f * mu * settings().gravity.y);
    EXPECT_NEAR(box->absPlacement().x - x0, expected, 0.1f * expected);
    EXPECT_LT(std::fabs(box->getVelocity().x), 0.05f);
    // A near-zero angle shows that the box slid flat and did not tip over its leading edge.
    EXPECT_NEAR(box->absPlacement().angle, 0.0f, 0.05f);
}

}  // namespace
