// Whole-world scenarios whose outcome physics predicts: the integrator and damping against the
// closed form, joints against their periods and equilibria, and the step's island bookkeeping.
#include "PhysicsTestMath.h"
#include "WorldTestSupport.h"
#include "xCollisionContext.h"
#include "xEntity.h"
#include "xJoints.h"

#include <cmath>
#include <functional>

using namespace BriscaPHX2D;
using physics_test::kPi;

namespace {

// Times at which f(t) changes sign from negative to positive, linearly interpolated.
class UpCrossings {
public:
    void sample(double t, double value)
    {
        if (m_hasLast && m_last < 0.0 && value >= 0.0)
            times.push_back(m_lastT + (t - m_lastT) * (-m_last / (value - m_last)));
        m_last = value;
        m_lastT = t;
        m_hasLast = true;
    }
    double meanPeriod() const { return (times.back() - times.front()) / static_cast<double>(times.size() - 1); }
    std::vector<double> times;

private:
    bool m_hasLast = false;
    double m_last = 0.0, m_lastT = 0.0;
};

using WorldStep = WorldTest;

xConstraintSet* join(xJointDesc& desc, xBody* src, xBody* dst, const Vec3& placement)
{
    desc.bodySrc = src;
    desc.bodyDst = dst;
    desc.placement = placement;
    return desc.createJoint();
}

// Semi-implicit Euler with the per-sub-step damping: v_k = d v_(k-1) + h g, y_k = y_(k-1) + h v_k.
TEST_F(WorldStep, FreeFallFollowsTheClosedFormOfIntegratorAndDamping)
{
    struct Case {
        float damping;
        float vx0;
        bool rotates;
    };
    const Case cases[] = {{0.997f, 0.0f, true}, {1.0f, 3.0f, true}, {0.95f, -2.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        settings().angularDamping = c.damping;
        xBody* const b = makeBody(c.rotates, 2.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
        b->setVelocity(Vec2(c.vx0, 0.0f));
        const double h = 0.01, g = settings().gravity.y, d = c.damping;
        const int n = 100;
        step(static_cast<float>(h), n);

        const double dn = std::pow(d, n);
        const double geometric = d == 1.0 ? n : (1.0 - dn) / (1.0 - d);                          // sum d^0..d^(n-1)
        const double weighted = d == 1.0 ? n * (n + 1) / 2.0 : (n - d * geometric) / (1.0 - d);  // sum of those sums
        EXPECT_NEAR(b->getVelocity().y, h * g * geometric, 1e-4 * h * g * n);
        EXPECT_NEAR(b->absPlacement().y, h * h * g * weighted, 1e-4 * h * h * g * n * n);
        // Sideways: damped each sub-step, then moved by the damped speed.
        const double vx = c.vx0 * dn;
        const double x = d == 1.0 ? c.vx0 * h * n : c.vx0 * h * d * (1.0 - dn) / (1.0 - d);
        EXPECT_NEAR(b->getVelocity().x, vx, 1e-4);
        EXPECT_NEAR(b->absPlacement().x, x, 1e-3);
        EXPECT_EQ(b->absPlacement().angle, 0.0f);
    }
}

TEST_F(WorldStep, StepsThatAreNotAPositiveFiniteLengthDoNothing)
{
    xBody* const b = makeBody(true, 1.0f, 1.0f, Vec3(5.0f, 6.0f, 0.0f));
    b->setVelocity(Vec2(1.0f, 0.0f));
    for (const float dt : {0.0f, -0.01f, NAN, INFINITY}) {
        SCOPED_TRACE(dt);
        step(dt);
        EXPECT_EQ(b->absPlacement(), Vec3(5.0f, 6.0f, 0.0f));
        EXPECT_EQ(b->getVelocity(), Vec2(1.0f, 0.0f));
        EXPECT_EQ(g_ptrSDK->timeNow(), 0.0f);
        EXPECT_EQ(g_ptrSDK->currentTick(), 0u);
    }
}

// A body hung from the world by a ball socket at a distance L swings as a physical pendulum.
TEST_F(WorldStep, PendulumOnABallSocketSwingsWithItsPeriod)
{
    const float L = 1.0f, m = 1.0f, inertia = 0.02f, theta0 = 0.1f;
    xBody* const bob = makeBody(true, m, inertia, Vec3(L * std::sin(theta0), L * std::cos(theta0), 0.0f));
    xBallSocketDesc desc;
    desc.bodySrc = bob;
    desc.placement = Vec3(0.0f, 0.0f, 0.0f);
    xConstraintSet* const socket = desc.createJoint();
    ASSERT_NE(socket, nullptr);

    const float h = 0.005f;
    UpCrossings crossings;
    double maxStretch = 0.0;
    for (int i = 1; i <= 1200; ++i) {
        step(h);
        const Vec3 p = bob->absPlacement();
        crossings.sample(i * h, p.x);
        maxStretch = std::max(maxStretch, std::fabs(std::hypot(double(p.x), double(p.y)) - L));
    }
    const double g = settings().gravity.y;
    const double expected = 2.0 * kPi * std::sqrt((inertia + m * L * L) / (m * g * L));
    ASSERT_GE(crossings.times.size(), 2u);
    EXPECT_NEAR(crossings.meanPeriod(), expected, 0.01 * expected);
    EXPECT_LT(maxStretch, 0.01 * L);  // the socket holds the bob at its distance
    // The bob turns with the swing, as a body pinned at one of its points must.
    const Vec3 p = bob->absPlacement();
    EXPECT_NEAR(p.angle, theta0 - std::atan2(p.x, p.y), 0.01);
    socket->release();
    delete socket;
}

TEST_F(WorldStep, MassOnASpringOscillatesWithItsPeriod)
{
    settings().angularDamping = 1.0f;
    // Both anchors start at the body's centre; the spring drives the body restLength down from the
    // world anchor, and it swings about the point where gravity stretches it further.
    const float k = 100.0f, m = 1.0f, rest = 1.0f;
    xBody* const mass = makeBody(false, m, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    xSpringDesc desc;
    desc.bodySrc = mass;
    desc.placement = Vec3(0.0f, 0.0f, 0.0f);
    desc.stiffness = k;
    desc.damping = 0.0f;
    desc.restLength = rest;
    xConstraintSet* const spring = desc.createJoint();
    ASSERT_NE(spring, nullptr);

    const double equilibrium = rest + m * settings().gravity.y / k;
    const float h = 0.001f;
    UpCrossings crossings;
    for (int i = 1; i <= 2000; ++i) {
        step(h);
        crossings.sample(i * h, mass->absPlacement().y - equilibrium);
    }
    const double expected = 2.0 * kPi * std::sqrt(m / k);
    ASSERT_GE(crossings.times.size(), 2u);
    EXPECT_NEAR(crossings.meanPeriod(), expected, 0.01 * expected);
    EXPECT_NEAR(mass->absPlacement().x, 0.0f, 1e-5);
    spring->release();
    delete spring;
}

TEST_F(WorldStep, DampedSpringComesToRestAtItsExactEquilibrium)
{
    const float k = 100.0f, m = 2.0f, rest = 1.0f;
    xBody* const mass = makeBody(true, m, 1.0f, Vec3(0.3f, 0.0f, 0.0f));
    xSpringDesc desc;
    desc.bodySrc = mass;
    desc.placement = mass->absPlacement();
    desc.stiffness = k;
    desc.damping = 2.0f * std::sqrt(k * m);  // critical
    desc.restLength = rest;
    xConstraintSet* const spring = desc.createJoint();
    ASSERT_NE(spring, nullptr);
    step(0.01f, 1500);
    EXPECT_NEAR(mass->absPlacement().x, 0.3f, 1e-4);
    EXPECT_NEAR(mass->absPlacement().y, rest + m * settings().gravity.y / k, 1e-4);
    EXPECT_NEAR(mass->getVelocity().y, 0.0f, 1e-4);
    spring->release();
    delete spring;
}

TEST_F(WorldStep, JoinedBodiesShareAnIslandAndTheStepLeavesNoMarks)
{
    xBody* const a = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    xBody* const b = makeBody(true, 1.0f, 1.0f, Vec3(2.0f, 0.0f, 0.0f));
    xBody* const loner = makeBody(true, 1.0f, 1.0f, Vec3(9.0f, 0.0f, 0.0f));
    xBallSocketDesc desc;
    xConstraintSet* const joint = join(desc, a, b, Vec3(1.0f, 0.0f, 0.0f));
    step(0.01f);
    EXPECT_EQ(world().groups(), 2);
    EXPECT_FALSE(joint->isClosedSet());
    for (xBody* body : {a, b, loner}) {
        EXPECT_FALSE(body->isGroupActivated());
        EXPECT_FALSE(body->isInIsland());
    }
    // The joined pair falls as one: the joint keeps their anchors together.
    EXPECT_NEAR(b->absPlacement().x - a->absPlacement().x, 2.0f, 1e-4);
    joint->release();
    delete joint;
}

TEST_F(WorldStep, ARestingBodyJoinedToAnAwakeOneIsSolvedInItsIsland)
{
    xBody* const awake = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    xBody* const resting = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 3.0f, 0.0f));
    resting->deactivate();
    world().removeFromActiveBodies(resting);
    resting->clearActive();
    xSpringDesc desc;
    xConstraintSet* const spring = join(desc, awake, resting, Vec3(0.0f, 0.0f, 0.0f));
    step(0.01f);
    EXPECT_EQ(world().groups(), 1);
    EXPECT_FALSE(resting->isInIsland());
    spring->release();
    delete spring;
}

TEST_F(WorldStep, AnEmptyWorldSolvesNoIsland)
{
    step(0.01f);
    EXPECT_EQ(world().groups(), 0);
}

// Entities cannot go while the step runs: the callback that tries is a debug assertion and
// otherwise changes nothing.
class RowCallback : public xBallSocket {
public:
    int formEquations(xEquationStream& eq, xBodyStream& bodies, float h) override
    {
        if (onForm)
            onForm();
        return xBallSocket::formEquations(eq, bodies, h);
    }
    std::function<void()> onForm;
};

class PlainEntity : public xEntity {};
class PlainEntityDesc : public xEntityDesc {
public:
    xEntity* createEntity() override { return new PlainEntity(); }
};

TEST_F(WorldStep, DeletingAnEntityDuringTheStepIsRefused)
{
    PlainEntityDesc entityDesc;
    xEntity* const e = g_ptrSDK->createEntity(&entityDesc);
    xBody* const b = makeBody(true, 1.0f, 1.0f, Vec3(0.0f, 0.0f, 0.0f));
    RowCallback joint;
    joint.initialize(nullptr, b, nullptr, Vec3(0.0f, -1.0f, 0.0f));
    bool sawStepping = false;
    joint.onForm = [&] {
        sawStepping = g_ptrSDK->isStepping();
        g_ptrSDK->destroyEntity(e);
    };
    EXPECT_DEBUG_DEATH(step(0.01f), "during a world step");
    EXPECT_TRUE(g_ptrSDK->entities().contains(e));
#ifdef NDEBUG
    EXPECT_TRUE(sawStepping);
#endif
    joint.onForm = nullptr;
    joint.release();
    EXPECT_FALSE(g_ptrSDK->isStepping());
}

}  // namespace
