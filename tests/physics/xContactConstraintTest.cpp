// The rows a contact writes: penetration target, restitution, friction bounds and direction.
#include "ConstraintRowsSupport.h"
#include "WorldTestSupport.h"
#include "xContactConstraint.h"
#include "xJoints.h"
#include "xMaterial.h"

#include <gtest/gtest.h>

using namespace BriscaPHX2D;

namespace {

// Body a below body b (y grows downwards), touching at (0, 0.5) with the normal from a to b.
class ContactRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.setFirstJoint(nullptr);
        b.setFirstJoint(nullptr);
        a.setAbsPlacement(Vec3(0.0f, 0.0f, 0.0f));
        b.setAbsPlacement(Vec3(0.0f, 1.0f, 0.0f));
        clearRows(eq);
    }
    void TearDown() override { contact.release(); }

    int form(float depth, float h = 0.01f, xMaterial* ma = nullptr, xMaterial* mb = nullptr)
    {
        contact.initialize(&a, &b, ma, mb, Vec2(0.0f, 0.5f), Vec2(0.0f, 1.0f), depth, false);
        streamBodies(bs, {&a, &b});
        return contact.formEquations(eq, bs, h);
    }

    SettingsGuard settings;
    xBody3DOF a, b;
    xContactConstraint contact;
    xEquationStream eq;
    xBodyStream bs;
};

TEST_F(ContactRows, ShallowContactSettlesIntoTheAllowedPenetration)
{
    ASSERT_EQ(form(0.02f), 2);
    EXPECT_NEAR(eq.target(0), (0.8f / 0.01f) * -0.005f, 1e-5f);
    EXPECT_EQ(eq.lower(0), 0.0f);
    EXPECT_EQ(eq.upper(0), 1e38f);
    EXPECT_EQ(eq.jacobianSrc(0, 1), -1.0f);
    EXPECT_EQ(eq.jacobianDst(0, 1), 1.0f);
    // Friction: bounds of the two default materials, scaled by the normal row's force.
    EXPECT_NEAR(eq.upper(1), 0.7071f * 0.7071f, 1e-6f);
    EXPECT_NEAR(eq.lower(1), -0.7071f * 0.7071f, 1e-6f);
    EXPECT_EQ(eq.boundRow[1], 0);
    // At rest the friction direction is the normal turned by the sign of a's angle.
    EXPECT_EQ(eq.jacobianSrc(1, 0), 1.0f);
    EXPECT_EQ(eq.jacobianDst(1, 0), -1.0f);
}

TEST_F(ContactRows, DeepContactSeparatesAtMostAtUnitSpeed)
{
    ASSERT_EQ(form(1.0f), 2);
    EXPECT_EQ(eq.target(0), 1.0f);
}

TEST_F(ContactRows, ApproachFasterThanTheSubStepBouncesByBothRestitutions)
{
    b.setVelocity(Vec2(0.0f, -2.0f));
    xMaterial bouncy, dull;
    bouncy.setRestitution(0.9f);
    dull.setRestitution(0.5f);
    ASSERT_EQ(form(0.0f, 0.01f, &bouncy, &dull), 2);
    EXPECT_NEAR(eq.target(0), 2.0f * 0.9f * 0.5f, 1e-5f);
    // Sliding: the friction row turns so that its velocity is positive.
    clearRows(eq);
    b.setVelocity(Vec2(3.0f, 0.0f));
    ASSERT_EQ(form(0.0f), 2);
    EXPECT_GT(eq.jacobianSrc(1, 0) * 0.0f + eq.jacobianDst(1, 0) * 3.0f, 0.0f);
}

TEST_F(ContactRows, SwitchesDropRows)
{
    xConfigurator& cfg = *xConfigurator::Instance();
    cfg.frictionEnabled = false;
    EXPECT_EQ(form(0.02f), 1);
    cfg.frictionEnabled = true;
    // The bodies moved apart along the normal by more than the depth since the contact was found.
    contact.initialize(&a, &b, nullptr, nullptr, Vec2(0.0f, 0.5f), Vec2(0.0f, 1.0f), 0.02f, false);
    streamBodies(bs, {&a, &b});
    bs.placements(1, 1) += 0.05f;
    EXPECT_EQ(contact.formEquations(eq, bs, 0.01f), 0);
    cfg.skipSeparatingContacts = false;
    EXPECT_EQ(contact.formEquations(eq, bs, 0.01f), 2);
}

TEST(JointRows, BallSocketRowsCloseTheGapBetweenTheAnchors)
{
    xBody3DOF a, b;
    a.setFirstJoint(nullptr);
    b.setFirstJoint(nullptr);
    a.setAbsPlacement(Vec3(0.0f, 0.0f, 0.0f));
    b.setAbsPlacement(Vec3(3.0f, 0.0f, 0.0f));
    xBallSocketDesc desc;
    desc.bodySrc = &a;
    desc.bodyDst = &b;
    desc.placement = Vec3(1.0f, 0.0f, 0.0f);
    xConstraintSet* const j = desc.createJoint();
    xEquationStream eq;
    xBodyStream bs;
    clearRows(eq);
    streamBodies(bs, {&a, &b});
    bs.placements(1, 0) += 0.5f;  // b drifted away
    ASSERT_EQ(j->formEquations(eq, bs, 0.01f), 2);
    EXPECT_NEAR(eq.target(0), 0.5f, 1e-6f);
    EXPECT_NEAR(eq.target(1), 0.0f, 1e-6f);
    // Levers: +1 from a's centre, -2 from b's.
    EXPECT_EQ(eq.jacobianSrc(1, 2), 1.0f);
    EXPECT_EQ(eq.jacobianDst(1, 2), 2.0f);
    EXPECT_EQ(eq.compliance(0), 0.0001f);
    j->release();
    delete j;
}

TEST(JointRows, SpringWithCoincidingAnchorsPushesAlongNegativeY)
{
    xBody2DOF a;
    a.setFirstJoint(nullptr);
    a.setAbsPlacement(Vec3(4.0f, 4.0f, 0.0f));
    xSpringDesc desc;
    desc.bodySrc = &a;
    desc.placement = a.absPlacement();
    desc.stiffness = 50.0f;
    desc.damping = 0.0f;
    desc.restLength = 2.0f;
    xConstraintSet* const j = desc.createJoint();
    xEquationStream eq;
    xBodyStream bs;
    clearRows(eq);
    streamBodies(bs, {&a});
    const float h = 0.02f;
    ASSERT_EQ(j->formEquations(eq, bs, h), 2);
    EXPECT_NEAR(eq.compliance(0), 1.0f / (h * 50.0f), 1e-5f);
    EXPECT_NEAR(eq.target(0), 0.0f, 1e-6f);
    EXPECT_NEAR(eq.target(1), (1.0f / h) * 2.0f, 1e-3f);
    j->release();
    delete j;
}

}  // namespace
