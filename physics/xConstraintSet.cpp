// Constraint sets, joint descriptors and limits: the joint chains of the bodies and the angular and
// linear limit and motor rows.
#include "xConstraintSet.h"

#include "xBody.h"
#include "xSolverLCP.h"

#include <cmath>

namespace BriscaPHX2D {

xConstraintSet::xConstraintSet()
    : m_bodySrc(nullptr),
      m_nextInSrc(nullptr),
      m_bodyDst(nullptr),
      m_nextInDst(nullptr),
      m_flags(0),
      m_releaseForce(0.0f),
      m_owner(nullptr)
{
}

xConstraintSet::~xConstraintSet() = default;

void xConstraintSet::setJointPlacement(const Vec3& inSrc, const Vec3& inDst)
{
    m_placementInSrc = inSrc;
    m_placementInDst = inDst;
}

void xConstraintSet::jointPlacement(Vec3& inSrc, Vec3& inDst)
{
    inSrc = g_v3Zero;
    inDst = g_v3Zero;
}

// The base set adds no rows to the solver; a joint that does overrides formEquations and returns
// the number it wrote, at most its getMaxDOF.
int xConstraintSet::formEquations(xEquationStream&, xBodyStream&, float) { return 0; }
int xConstraintSet::getMaxDOF() { return 0; }
void xConstraintSet::render() {}
void xConstraintSet::storeSolutions(xVector&, int) {}
void xConstraintSet::restoreSolutions(xVector&, int) {}

// makeJoint copies this release force into the joint, replacing the 0 a constraint set starts
// with.
xJointDesc::xJointDesc() : bodySrc(nullptr), bodyDst(nullptr), owner(nullptr), placement(g_v3Zero), releaseForce(1e38f)
{
}

xJointDesc::~xJointDesc() = default;

// A joint sits in two singly linked chains at once, one for each body, so the body passed in
// selects which link to follow. A body that is not one of the joint's own gives null, which ends a
// walk.
xConstraintSet* xConstraintSet::getNextInBody(xBody* body) const
{
    if (body == nullptr)
        return nullptr;
    if (body == m_bodySrc)
        return m_nextInSrc;
    if (body == m_bodyDst)
        return m_nextInDst;
    return nullptr;
}

// The chains have no back links, so this walks from the body's first joint. Null means either that
// this joint is first or that it is not in the chain; unlinkFromChain rules out the first case
// beforehand.
xConstraintSet* xConstraintSet::getPrevInBody(xBody* body) const
{
    if (body == nullptr)
        return nullptr;
    xConstraintSet* prev = nullptr;
    for (xConstraintSet* j = body->getFirstJoint(); j != nullptr; j = j->getNextInBody(body)) {
        if (j == this)
            return prev;
        prev = j;
    }
    return nullptr;
}

// Puts the joint at the head of each chain: attaching J1 and then J2 to a body gives J2, J1. Old
// links are overwritten, not unlinked, so an attached joint must go through release first, as
// initialize does.
void xConstraintSet::attach(xBody* src, xBody* dst)
{
    if (src != nullptr) {
        m_nextInSrc = src->getFirstJoint();
        src->setFirstJoint(this);
    }
    if (dst != nullptr) {
        m_nextInDst = dst->getFirstJoint();
        dst->setFirstJoint(this);
    }
    m_bodySrc = src;
    m_bodyDst = dst;
}

void xConstraintSet::unlinkFromChain(xBody* body, xConstraintSet* next)
{
    if (body == nullptr)
        return;
    if (body->getFirstJoint() == this) {
        body->setFirstJoint(next);
        return;
    }
    // With the chain J3, J2, J1, removing J2 finds J3 and points it at J1. J3 may hold this body
    // as its source or its destination, and setNextInBody picks the matching link.
    xConstraintSet* const prev = getPrevInBody(body);
    if (prev != nullptr)
        prev->setNextInBody(body, next);
}

void xConstraintSet::setNextInBody(xBody* body, xConstraintSet* next)
{
    if (body == m_bodySrc) {
        m_nextInSrc = next;
    } else if (body == m_bodyDst) {
        m_nextInDst = next;
    }
}

void xConstraintSet::release()
{
    if (m_bodySrc == nullptr && m_bodyDst == nullptr)
        return;
    // Unlinking comes before the body pointers are cleared, because getNextInBody compares against
    // them while the chain is walked. The joint itself is not deleted and can be initialized
    // again.
    unlinkFromChain(m_bodySrc, m_nextInSrc);
    unlinkFromChain(m_bodyDst, m_nextInDst);
    setEnabled(false);
    m_bodySrc = m_bodyDst = nullptr;
    m_nextInSrc = m_nextInDst = nullptr;
}

namespace {

// The world placement p in the frame of the placement t.
Vec3 inFrameOf(const Vec3& t, const Vec3& p)
{
    // For t at (10, 0) turned by a quarter turn and p at (10, 5), the offset (0, 5) becomes (5, 0)
    // in the local frame.
    const Vec2 local = bscAngleToMtx22(-t.angle) * Vec2(p.x - t.x, p.y - t.y);
    return Vec3(local.x, local.y, p.angle - t.angle);
}

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kUnbounded = 1e38f;
// Marks a motor without a target position. It is compared exactly, so it must equal the -1e38f
// default of xMotorConstraintDesc.
constexpr float kNoPosition = -1e38f;

}  // namespace

// The joint is fixed to the bodies where they stand now, so they must already be placed as the
// joint should hold them. A null body counts as a zero placement, which leaves that side's anchor
// in world coordinates.
void xConstraintSet::initialize(xEntity* owner, xBody* src, xBody* dst, const Vec3& worldPlacement)
{
    m_owner = owner;
    release();
    attach(src, dst);
    const Vec3 srcPlacement = src != nullptr ? src->absPlacement() : g_v3Zero;
    const Vec3 dstPlacement = dst != nullptr ? dst->absPlacement() : g_v3Zero;
    setJointPlacement(inFrameOf(srcPlacement, worldPlacement), inFrameOf(dstPlacement, worldPlacement));
    setEnabled(true);
}

// The default range of 370 exceeds a full turn, so as an angular limit it writes no limit row, and
// a motor force of 0 writes no motor row.
xConstraintLimit::xConstraintLimit()
    : lowLimit(-185.0f),
      highLimit(185.0f),
      limitRelaxation(0.00001f),
      errorReduction(0.2f),
      motorForce(0.0f),
      velocity(0.0f),
      motorPosition(kNoPosition)
{
}

bool xConstraintLimit::areAngularLimitsValid() const { return highLimit - lowLimit < kTwoPi; }

// Writes up to two rows, a limit row and a motor row, and advances row for each, so the caller
// gets the count from the difference. The source turns with +1 and the destination with -1, so
// targets are relative angular speeds.
void xConstraintLimit::angEquLimit(xEquationStream& eq, xBody* src, xBody* dst, float angle, int& row, float h)
{
    const bool dstTurns = dst != nullptr && dst->getDOF() > 2;
    auto coefficients = [&](int r) {
        eq.jacobianSrc(r, 2) = 1.0f;
        if (dstTurns)
            eq.jacobianDst(r, 2) = -1.0f;
    };
    (void)src;
    // Measures the angle upward from the lower limit, wrapped into one turn. fmod keeps the sign
    // of its input, hence the correction for negative results.
    float e = std::fmod(angle - lowLimit, kTwoPi);
    if (e < 0.0f)
        e += kTwoPi;
    const float range = highLimit - lowLimit;

    if (e > range) {
        const int r = row++;
        coefficients(r);
        const float over = e - range;    // past the upper limit
        const float under = kTwoPi - e;  // below the lower one, measured from the other side
        // The nearer limit decides the direction. With limits -0.5 and 0.5, an angle of 0.7 gives
        // e = 1.2 and over = 0.2, so it is pushed back down; -0.7 gives e of about 6.08 and under
        // = 0.2, so it is pushed up.
        if (over >= under) {
            eq.target(r) = under * errorReduction / h;
            eq.lower(r) = 0.0f;
            eq.upper(r) = kUnbounded;
        } else {
            eq.target(r) = -over * errorReduction / h;
            eq.lower(r) = -kUnbounded;
            eq.upper(r) = 0.0f;
        }
        // Equal limits lock the angle, so the row may push both ways.
        if (highLimit == lowLimit) {
            eq.lower(r) = -kUnbounded;
            eq.upper(r) = kUnbounded;
        }
        eq.relaxation(r) = limitRelaxation;
    }

    if (motorForce > 0.0f) {
        float target = velocity;
        if (areAngularLimitsValid()) {
            // The motor never drives past a limit within one sub-step.
            if (target > 0.0f && std::fabs(e - range) / h < target)
                target = std::fabs(e - range) / h;
            if (target < 0.0f && -target > std::fabs(e) / h)
                target = -std::fabs(e) / h;
        }
        if (motorPosition != kNoPosition) {
            // Takes the shorter way round: from -3 to 3 the difference of 6 becomes about -0.28.
            // The velocity serves only as a speed cap here, and the result replaces the target
            // worked out above.
            float d = std::fmod(motorPosition - angle + kPi, kTwoPi);
            if (d < 0.0f)
                d += kTwoPi;
            d -= kPi;
            const float limit = std::fabs(velocity);
            const float w = std::fmax(-limit, std::fmin(limit, d * errorReduction / h));
            if (std::fabs(w) < 0.001f)
                return;  // on target: no motor row
            target = w;
        }
        const int r = row++;
        coefficients(r);
        eq.target(r) = target;
        eq.lower(r) = -motorForce;
        eq.upper(r) = motorForce;
        eq.relaxation(r) = 0.01f;
    }
}

void xConstraintLimit::linEquLimit(xEquationStream& eq, xBody* src, xBody* dst, const Vec2& axis, float position,
                                   int& row, float h)
{
    (void)src;
    auto coefficients = [&](int r) {
        eq.jacobianSrc(r, 0) = axis.x;
        eq.jacobianSrc(r, 1) = axis.y;
        if (dst != nullptr) {
            eq.jacobianDst(r, 0) = -axis.x;
            eq.jacobianDst(r, 1) = -axis.y;
        }
        eq.relaxation(r) = errorReduction;
    };
    const bool atHigh = position >= highLimit;
    const bool atLow = position <= lowLimit;
    // Limits in reversed order switch the limit row off. At 12 with a high limit of 10, an error
    // reduction of 0.2 and h = 0.01, the target is -40, and the bounds let the row push only
    // downward.
    if ((atLow || atHigh) && lowLimit <= highLimit) {
        const int r = row++;
        coefficients(r);
        if (atHigh) {
            eq.target(r) = (highLimit - position) * errorReduction / h;
            eq.lower(r) = -kUnbounded;
            eq.upper(r) = 0.0f;
        } else {
            eq.target(r) = (lowLimit - position) * errorReduction / h;
            eq.lower(r) = 0.0f;
            eq.upper(r) = kUnbounded;
        }
    }
    if (motorForce > 0.0f) {
        float target = velocity;
        if (atLow)
            target = (lowLimit - position) / h;
        if (atHigh)
            target = (position - highLimit) / h;
        if (motorPosition != kNoPosition) {
            const float limit = std::fabs(velocity);
            target = std::fmax(-limit, std::fmin(limit, (motorPosition - position) * errorReduction / h));
            // On target there is no motor row, but a limit row written above still counts.
            if (std::fabs(target) < 0.001f)
                return;
        }
        const int r = row++;
        coefficients(r);
        eq.target(r) = target;
        eq.lower(r) = -motorForce;
        eq.upper(r) = motorForce;
    }
}

}  // namespace BriscaPHX2D
