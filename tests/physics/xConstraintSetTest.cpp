// Joint chains, joint placement in the bodies' frames, and the limit and motor rows.
#include "ConstraintRowsSupport.h"
#include "xBody.h"
#include "xConstraintSet.h"
#include "xJoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace BriscaPHX2D;

namespace {

// A set that writes no rows; enough to exercise the chains.
class PlainSet : public xConstraintSet {
public:
    int getNUE() override { return 0; }
};

// A set can sit in two chains at once, so the next link depends on which body is asked. The cap of
// 10 turns a chain that loops back on itself into a failed comparison instead of an endless loop;
// the longest chain here has three sets.
std::vector<xConstraintSet*> chainOf(xBody* b)
{
    std::vector<xConstraintSet*> chain;
    for (xConstraintSet* j = b->getFirstJoint(); j != nullptr && chain.size() < 10; j = j->getNextInBody(b)) {
        chain.push_back(j);
    }
    return chain;
}

TEST(xConstraintSet, ReleaseTakesTheSetOutOfBothChainsWhereverItSits)
{
    xBody3DOF a, b;
    a.setFirstJoint(nullptr);
    b.setFirstJoint(nullptr);
    PlainSet first, middle, last;
    // Attaching puts a set at the head of the chain, so the sets are attached in reverse to read
    // first, middle, last.
    last.attach(&a, &b);
    middle.attach(&b, &a);  // a is its destination here
    first.attach(&a, nullptr);
    // Enabled beforehand so that the later check shows release clearing the switch.
    for (xConstraintSet* s : {&first, &middle, &last})
        s->setEnabled(true);
    ASSERT_EQ(chainOf(&a), (std::vector<xConstraintSet*>{&first, &middle, &last}));
    ASSERT_EQ(chainOf(&b), (std::vector<xConstraintSet*>{&middle, &last}));

    // The middle set is the hard case: in a's chain it is the destination's link with neighbours
    // on both sides, and in b's chain it is the source's link at the head.
    middle.release();
    EXPECT_EQ(chainOf(&a), (std::vector<xConstraintSet*>{&first, &last}));
    EXPECT_EQ(chainOf(&b), (std::vector<xConstraintSet*>{&last}));
    EXPECT_FALSE(middle.isEnabled());
    EXPECT_EQ(middle.bodySrc(), nullptr);
    EXPECT_EQ(middle.bodyDst(), nullptr);

    first.release();
    last.release();
    EXPECT_EQ(a.getFirstJoint(), nullptr);
    EXPECT_EQ(b.getFirstJoint(), nullptr);
}

// With no body on either side release does nothing at all, so even the enabled switch survives.
TEST(xConstraintSet, ReleaseWithoutBodiesChangesNothing)
{
    PlainSet s;
    s.setEnabled(true);
    s.release();
    EXPECT_TRUE(s.isEnabled());
}

TEST(xConstraintSet, InitializeStoresTheJointInEachBodysFrame)
{
    xBody3DOF a, b;
    a.setFirstJoint(nullptr);
    b.setFirstJoint(nullptr);
    a.setAbsPlacement(Vec3(10.0f, 0.0f, 1.5707964f));  // turned a quarter
    b.setAbsPlacement(Vec3(0.0f, 5.0f, 0.0f));
    PlainSet s;
    // The joint is given in world coordinates and stored once per body, relative to that body's
    // position and angle.
    s.initialize(nullptr, &a, &b, Vec3(10.0f, 2.0f, 0.5f));
    EXPECT_TRUE(s.isEnabled());
    EXPECT_EQ(a.getFirstJoint(), &s);
    EXPECT_EQ(b.getFirstJoint(), &s);
    // Two units along world y are two units along the turned body's own x.
    EXPECT_NEAR(s.placementInSrc().x, 2.0f, 1e-5f);
    EXPECT_NEAR(s.placementInSrc().y, 0.0f, 1e-5f);
    EXPECT_NEAR(s.placementInSrc().angle, 0.5f - 1.5707964f, 1e-6f);
    // Body b is not turned, so its frame only shifts the point: (10, 2) - (0, 5) = (10, -3), with
    // the angle unchanged.
    EXPECT_EQ(s.placementInDst(), Vec3(10.0f, -3.0f, 0.5f));

    // Without a destination body the placement stays in world coordinates; initialising again
    // moves the set from the old bodies' chains to the new ones.
    s.initialize(nullptr, &b, nullptr, Vec3(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(s.placementInDst(), Vec3(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(a.getFirstJoint(), nullptr);
    EXPECT_EQ(chainOf(&b), (std::vector<xConstraintSet*>{&s}));
    s.release();
}

// One angular limit or motor setting with the row it should write. When rows is 0 the expected
// values after it are not looked at.
struct AngularCase {
    const char* name;
    float low, high, motorForce, velocity, motorPosition, angle;
    int rows;
    float limitTarget;   // first row's target times h, when a limit row is expected
    float lower, upper;  // first row's bounds
};

TEST(xConstraintLimit, AngularLimitAndMotorRows)
{
    const float h = 0.01f, none = -1e38f, big = 1e38f;
    // A limit row asks for a fifth of the overshoot back in one sub-step: at 0.7 against a limit
    // of 0.5 that is -0.2 * 0.2 = -0.04, or a target of -4 once divided by h. Its bounds let it
    // act in one direction only, except when both limits are equal. In the last case the direct
    // way from -3 to 3 is 6 radians, while the way across the half turn is 2 pi - 6, about 0.283,
    // in the negative direction.
    const AngularCase cases[] = {
        {"default limits never act", -185.0f, 185.0f, 0.0f, 0.0f, none, 3.0f, 0, 0.0f, 0.0f, 0.0f},
        {"past the upper limit pushes down", -0.5f, 0.5f, 0.0f, 0.0f, none, 0.7f, 1, -0.2f * 0.2f, -big, 0.0f},
        {"below the lower limit pushes up", -0.5f, 0.5f, 0.0f, 0.0f, none, -0.7f, 1, 0.2f * 0.2f, 0.0f, big},
        {"a locked joint is a two-sided row", 0.2f, 0.2f, 0.0f, 0.0f, none, 0.5f, 1, -0.3f * 0.2f, -big, big},
        {"a speed motor alone", -185.0f, 185.0f, 100.0f, 3.1415927f, none, 0.0f, 1, 3.1415927f * h, -100.0f, 100.0f},
        {"a position motor on target writes nothing", -185.0f, 185.0f, 100.0f, 1.0f, 0.25f, 0.25f, 0, 0.0f, 0.0f, 0.0f},
        {"a position motor turns the short way", -185.0f, 185.0f, 100.0f, 10.0f, 3.0f, -3.0f, 1,
         -(6.2831855f - 6.0f) * 0.2f, -100.0f, 100.0f},
    };
    for (const AngularCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh, cleared stream for each case keeps a row from an earlier case from satisfying
        // the checks.
        xEquationStream eq;
        clearRows(eq);
        xConstraintLimit limit;
        limit.lowLimit = c.low;
        limit.highLimit = c.high;
        limit.setMotorForce(c.motorForce);
        limit.setVelocity(c.velocity);
        limit.setMotorAngPos(c.motorPosition);
        xBody3DOF src, dst;
        // Passed in as the next free row and advanced for each row written, so starting from 0 it
        // ends as the row count.
        int row = 0;
        limit.angEquLimit(eq, &src, &dst, c.angle, row, h);
        ASSERT_EQ(row, c.rows);
        if (c.rows == 0)
            continue;
        EXPECT_NEAR(eq.target(0) * h, c.limitTarget, 1e-5f);
        EXPECT_EQ(eq.lower(0), c.lower);
        EXPECT_EQ(eq.upper(0), c.upper);
        // Column 2 is the angular one. Opposite signs make the row act on the turning of the
        // source relative to the destination.
        EXPECT_EQ(eq.jacobianSrc(0, 2), 1.0f);
        EXPECT_EQ(eq.jacobianDst(0, 2), -1.0f);
    }
}

TEST(xConstraintLimit, MotorDoesNotDrivePastALimitWithinOneSubStep)
{
    xEquationStream eq;
    clearRows(eq);
    xConstraintLimit limit;
    limit.lowLimit = -0.5f;
    limit.highLimit = 0.5f;
    limit.setMotorForce(10.0f);
    limit.setVelocity(100.0f);
    xBody2DOF src;  // the world as destination: no destination coefficient
    int row = 0;
    limit.angEquLimit(eq, &src, nullptr, 0.4f, row, 0.01f);
    ASSERT_EQ(row, 1);
    // At speed 100 the motor would turn 1.0 in this sub-step, but only 0.5 - 0.4 = 0.1 is left
    // before the limit, so the target drops to 0.1 / 0.01 = 10.
    EXPECT_NEAR(eq.target(0), 0.1f / 0.01f, 1e-3f);
    EXPECT_EQ(eq.relaxation(0), 0.01f);
    EXPECT_EQ(eq.jacobianDst(0, 2), 0.0f);
}

TEST(xConstraintLimit, LinearLimitRowsAlongTheAxis)
{
    xEquationStream eq;
    clearRows(eq);
    xConstraintLimit limit;
    limit.lowLimit = 0.0f;
    limit.highLimit = 1.0f;
    xBody2DOF src, dst;
    int row = 0;
    // The position 1.5 is 0.5 past the upper limit, and a fifth of that over h = 0.1 gives a
    // target of -1.
    limit.linEquLimit(eq, &src, &dst, Vec2(0.6f, 0.8f), 1.5f, row, 0.1f);
    ASSERT_EQ(row, 1);
    EXPECT_NEAR(eq.target(0), -0.5f * 0.2f / 0.1f, 1e-6f);
    EXPECT_EQ(eq.upper(0), 0.0f);
    // The axis itself fills the source's x and y columns and its negative fills the destination's;
    // one component of each is checked.
    EXPECT_EQ(eq.jacobianSrc(0, 0), 0.6f);
    EXPECT_EQ(eq.jacobianDst(0, 1), -0.8f);
}

TEST(xJointDesc, MotorOfTheLinearKindWritesNoRows)
{
    xBody3DOF a;
    a.setFirstJoint(nullptr);
    xMotorConstraintDesc desc;
    desc.bodySrc = &a;
    // This kind still creates a joint and keeps the axis, but formEquations returns 0, so the
    // joint has no effect on the solver.
    desc.motorType = 1;
    desc.axis = Vec2(0.0f, 1.0f);
    xConstraintSet* const j = desc.createJoint();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->getReleaseForce(), 1e38f);
    EXPECT_EQ(static_cast<xMotorConstraint*>(j)->axis, Vec2(0.0f, 1.0f));
    xEquationStream eq;
    xBodyStream bs;
    clearRows(eq);
    EXPECT_EQ(j->formEquations(eq, bs, 0.01f), 0);
    // The caller owns the joint from createJoint; it leaves a's chain before it is deleted, while
    // a is still alive.
    j->release();
    delete j;
}

}  // namespace
