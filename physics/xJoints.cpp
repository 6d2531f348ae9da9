// The ball socket, the angular motor and the spring, and the descriptors that make them.
#include "xJoints.h"

#include "xBody.h"
#include "xSolverLCP.h"

#include <cmath>
#include <new>

namespace BriscaPHX2D {

namespace {

constexpr float kPi = 3.1415927f;

// Anchors of a two-point joint in the current sub-step: the lever on the source body and the
// vector from the source anchor to the destination anchor (or to the world anchor).
struct Anchors {
    Vec2 rA;
    Vec2 rB;
    Vec2 gap;
};

Anchors anchorsOf(const xBodyStream& bs, xBody* src, xBody* dst, const Vec3& inSrc, const Vec3& inDst)
{
    Anchors an{g_v2Zero, g_v2Zero, g_v2Zero};
    Vec2 pA = g_v2Zero;
    if (src != nullptr) {
        const int i = src->islandIndex();
        pA = bscGetRowVec2(bs.placements, i, 0);
        an.rA = bscAngleToMtx22(bs.placements(i, 2)) * Vec2(inSrc.x, inSrc.y);
    }
    Vec2 anchorB(inDst.x, inDst.y);  // the world anchor without a destination body
    if (dst != nullptr) {
        const int i = dst->islandIndex();
        an.rB = bscAngleToMtx22(bs.placements(i, 2)) * Vec2(inDst.x, inDst.y);
        anchorB = bscGetRowVec2(bs.placements, i, 0) + an.rB;
    }
    an.gap = anchorB - (pA + an.rA);
    return an;
}

// The two point rows shared by the ball socket and the spring.
void writePointRows(xEquationStream& eq, int r, bool hasSrc, bool hasDst, const Anchors& an)
{
    if (hasSrc) {
        eq.jacobianSrc(r, 0) = 1.0f;
        eq.jacobianSrc(r, 2) = -an.rA.y;
        eq.jacobianSrc(r + 1, 1) = 1.0f;
        eq.jacobianSrc(r + 1, 2) = an.rA.x;
    }
    if (hasDst) {
        eq.jacobianDst(r, 0) = -1.0f;
        eq.jacobianDst(r, 2) = an.rB.y;
        eq.jacobianDst(r + 1, 1) = -1.0f;
        eq.jacobianDst(r + 1, 2) = -an.rB.x;
    }
}

}  // namespace

int xBallSocket::getMaxDOF() { return 2; }
int xBallSocket::getNUE() { return 2; }

int xBallSocket::formEquations(xEquationStream& eq, xBodyStream& bs, float)
{
    const int r = eq.rowsFormed;
    const Anchors an = anchorsOf(bs, m_bodySrc, m_bodyDst, m_placementInSrc, m_placementInDst);
    writePointRows(eq, r, m_bodySrc != nullptr, m_bodyDst != nullptr, an);
    eq.target(r) = an.gap.x;
    eq.target(r + 1) = an.gap.y;
    eq.compliance(r) = 0.0001f;
    eq.compliance(r + 1) = 0.0001f;
    return 2;
}

xMotorConstraint::xMotorConstraint() : motorType(0), axis(1.0f, 0.0f)
{
    limit.motorForce = 100.0f;
    limit.velocity = kPi;
}

int xMotorConstraint::getMaxDOF() { return 2; }
int xMotorConstraint::getNUE() { return 0; }

int xMotorConstraint::formEquations(xEquationStream& eq, xBodyStream&, float h)
{
    if (motorType != 0 || m_bodySrc == nullptr)
        return 0;
    const int first = eq.rowsFormed;
    int row = first;
    limit.angEquLimit(eq, m_bodySrc, m_bodyDst, m_bodySrc->absPlacement().angle, row, h);
    return row - first;
}

xSpring::xSpring() : stiffness(6000.0f), damping(10.0f), restLength(50.0f) {}

int xSpring::getMaxDOF() { return 2; }
int xSpring::getNUE() { return 2; }

int xSpring::formEquations(xEquationStream& eq, xBodyStream& bs, float h)
{
    const int r = eq.rowsFormed;
    const Anchors an = anchorsOf(bs, m_bodySrc, m_bodyDst, m_placementInSrc, m_placementInDst);
    writePointRows(eq, r, m_bodySrc != nullptr, m_bodyDst != nullptr, an);
    // Implicit spring: the compliance turns the rows into stiffness and damping of one sub-step.
    const float soft = h * stiffness + damping;
    const float k = stiffness / soft;
    Vec2 rest = an.gap * (restLength / bscLenV2(an.gap));
    if (!bscFiniteV2(rest))
        rest = Vec2(0.0f, -restLength);  // coinciding anchors
    eq.target(r) = k * (an.gap.x - rest.x);
    eq.target(r + 1) = k * (an.gap.y - rest.y);
    eq.compliance(r) = 1.0f / soft;
    eq.compliance(r + 1) = 1.0f / soft;
    return 2;
}

namespace {

// Construction common to every descriptor: links the joint into both chains and enables it.
template <typename Joint>
Joint* makeJoint(const xJointDesc& d)
{
    Joint* const j = new (std::nothrow) Joint();
    if (j == nullptr)
        return nullptr;
    j->initialize(d.owner, d.bodySrc, d.bodyDst, d.placement);
    j->setReleaseForce(d.releaseForce);
    return j;
}

}  // namespace

xConstraintSet* xBallSocketDesc::createJoint() { return makeJoint<xBallSocket>(*this); }

xMotorConstraintDesc::xMotorConstraintDesc()
    : motorType(0), motorForce(100.0f), velocity(kPi), motorPosition(-1e38f), axis(1.0f, 0.0f)
{
}

xConstraintSet* xMotorConstraintDesc::createJoint()
{
    xMotorConstraint* const j = makeJoint<xMotorConstraint>(*this);
    if (j == nullptr)
        return nullptr;
    j->motorType = motorType;
    j->limit.setMotorForce(motorForce);
    j->limit.setVelocity(velocity);
    j->limit.setMotorAngPos(motorPosition);
    if (motorType == 1)
        j->axis = axis;
    return j;
}

xSpringDesc::xSpringDesc() : stiffness(10.0f), damping(100.0f), restLength(50.0f) {}

xConstraintSet* xSpringDesc::createJoint()
{
    xSpring* const j = makeJoint<xSpring>(*this);
    if (j == nullptr)
        return nullptr;
    j->stiffness = stiffness;
    j->damping = damping;
    j->restLength = restLength;
    return j;
}

}  // namespace BriscaPHX2D
