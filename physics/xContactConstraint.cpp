// A contact as a one-step constraint: a non-penetration row along the normal with restitution,
// and a friction row across it whose bounds follow the normal row's force.
#include "xContactConstraint.h"

#include "xBody.h"
#include "xConfigurator.h"
#include "xMaterial.h"
#include "xSolverLCP.h"

#include <algorithm>
#include <cmath>

namespace BriscaPHX2D {

namespace {

// Stand in for a missing material. Two of them multiply to about 0.5 for friction and 0.3 for
// restitution.
constexpr float kDefaultFriction = 0.7071f;
constexpr float kDefaultRestitution = 0.54772f;

inline float cross(const Vec2& u, const Vec2& w) { return u.x * w.y - u.y * w.x; }
// The velocity of a point at lever u on a body turning at w.
inline Vec2 cross(float w, const Vec2& u) { return Vec2(-w * u.y, w * u.x); }

}  // namespace

xContactConstraint::xContactConstraint()
    : m_point(g_v2Zero),
      m_normal(g_v2Zero),
      m_depth(0.0f),
      m_materialA(nullptr),
      m_materialB(nullptr),
      m_offsetA(g_v2Zero),
      m_offsetB(g_v2Zero)
{
}

xContactConstraint::~xContactConstraint() = default;

int xContactConstraint::getMaxDOF() { return 2; }
// Both contact rows carry bounds, as the motor's rows do, and both types return 0 here; the ball
// socket and the spring set no bounds and return 2.
int xContactConstraint::getNUE() { return 0; }

// Releases first, so an object already attached can be used for a new contact. The offsets are
// plain world differences, not turned into the body frames; without a destination body the second
// one is the contact point itself.
void xContactConstraint::initialize(xBody* src, xBody* dst, xMaterial* materialA, xMaterial* materialB,
                                    const Vec2& point, const Vec2& normal, float depth, bool /*flag*/)
{
    release();
    attach(src, dst);
    m_point = point;
    m_normal = normal;
    m_depth = depth;
    m_materialA = materialA;
    m_materialB = materialB;
    const Vec3 pa = src != nullptr ? src->absPlacement() : g_v3Zero;
    const Vec3 pb = dst != nullptr ? dst->absPlacement() : g_v3Zero;
    m_offsetA = point - Vec2(pa.x, pa.y);
    m_offsetB = point - Vec2(pb.x, pb.y);
    setEnabled(true);
}

int xContactConstraint::formEquations(xEquationStream& eq, xBodyStream& bs, float h)
{
    if (m_bodySrc == nullptr)
        return 0;
    const xConfigurator& cfg = *xConfigurator::Instance();
    // The normal row goes to r and the friction row to r + 1. The function returns how many it
    // wrote and leaves rowsFormed unchanged.
    const int r = eq.rowsFormed;
    const Vec2& n = m_normal;

    const float fA = m_materialA != nullptr ? m_materialA->dynamicFriction() : kDefaultFriction;
    const float fB = m_materialB != nullptr ? m_materialB->dynamicFriction() : kDefaultFriction;
    const float mu = fA * fB;

    // The island index is the body's row in placements and, times three, its start in velocity:
    // index 2 uses entries 6, 7 and 8 for x, y and angle.
    const int iA = m_bodySrc->islandIndex();
    const Vec2 pA = bscGetRowVec2(bs.placements, iA, 0);
    const float angleA = bs.placements(iA, 2);
    const Vec2 vA = bscGetVec2(bs.velocity, 3 * iA);
    const float wA = bs.velocity(3 * iA + 2);
    Vec2 pB = g_v2Zero, vB = g_v2Zero;
    float wB = 0.0f;
    if (m_bodyDst != nullptr) {
        const int iB = m_bodyDst->islandIndex();
        pB = bscGetRowVec2(bs.placements, iB, 0);
        vB = bscGetVec2(bs.velocity, 3 * iB);
        wB = bs.velocity(3 * iB + 2);
    }
    // The offsets keep their world direction while the bodies turn within the step.
    const Vec2 a = m_offsetA;
    const Vec2 b = m_offsetB;

    float d = m_depth;
    if (cfg.skipSeparatingContacts) {
        // Both anchors coincide when the contact is made, so this starts at m_depth and follows
        // the motion since. With a depth of 0.5, moving the source back by 0.7 along the normal
        // gives -0.2, and the contact writes no rows.
        const float s = m_depth + n % ((pA + m_offsetA) - (pB + m_offsetB));
        if (s < 0.0f)
            return 0;
        d = s;
    }

    const float jA2 = cross(a, -n);
    const float jB2 = cross(b, n);
    // The row measures the speed at which the bodies part along the normal, which points from
    // source to destination. The lower bound of 0 lets it push but not pull.
    eq.jacobianSrc(r, 0) = -n.x;
    eq.jacobianSrc(r, 1) = -n.y;
    eq.jacobianSrc(r, 2) = jA2;
    if (m_bodyDst != nullptr) {
        eq.jacobianDst(r, 0) = n.x;
        eq.jacobianDst(r, 1) = n.y;
        eq.jacobianDst(r, 2) = jB2;
    }
    eq.lower(r) = 0.0f;
    eq.upper(r) = 1e38f;
    const float allowed = cfg.allowedPenetration;
    // With h = 0.01 and 0.01 allowed, a depth of 0.02 asks for a parting speed of 0.8, and 0.05 is
    // capped at 1. At depth 0 the target is -0.8, so the bodies may still close in.
    float target = std::min(1.0f, (0.8f / h) * std::max(d - allowed, -allowed));
    eq.relaxation(r) = 0.00001f;

    if (cfg.restitutionEnabled) {
        const float eA = m_materialA != nullptr ? m_materialA->restitution() : kDefaultRestitution;
        const float eB = m_materialB != nullptr ? m_materialB->restitution() : kDefaultRestitution;
        float vn = -(n % vA) + jA2 * wA;
        if (m_bodyDst != nullptr)
            vn += n % vB + jB2 * wB;
        // The approach speed is compared with the sub-step length taken as a number.
        if (h >= 0.0f && -vn > h)
            target = std::max(target, -vn * eA * eB);
    }
    eq.target(r) = target;
    if (!cfg.frictionEnabled)
        return 1;

    const Vec2 t0 = angleA >= 0.0f ? Vec2(n.y, -n.x) : Vec2(-n.y, n.x);
    // A source body at rest divides zero by zero; the finite test catches that and takes the
    // normal turned by a quarter turn instead.
    Vec2 t = -vA / bscLenV2(vA);
    if (!bscFiniteV2(t))
        t = t0;
    float s = (vA + cross(wA, a)) % t;
    if (m_bodyDst != nullptr)
        s -= (vB + cross(wB, b)) % t;
    // Turns t so that the slip along it is positive; slips up to 0.0001 leave it as it is.
    if (s * s > 0.00000001f)
        t = s > 0.0f ? t : -t;

    const int f = r + 1;
    eq.jacobianSrc(f, 0) = t.x;
    eq.jacobianSrc(f, 1) = t.y;
    eq.jacobianSrc(f, 2) = cross(a, t);
    if (m_bodyDst != nullptr) {
        eq.jacobianDst(f, 0) = -t.x;
        eq.jacobianDst(f, 1) = -t.y;
        eq.jacobianDst(f, 2) = -cross(b, t);
    }
    eq.lower(f) = -mu;
    eq.upper(f) = mu;
    // Ties the bounds to the normal row: with mu = 0.5 and a normal force of 10, friction stays
    // within 5 either way.
    eq.boundRow[f] = r;
    eq.target(f) = 0.0f;
    eq.relaxation(f) = 0.0001f;
    return 2;
}

}  // namespace BriscaPHX2D
