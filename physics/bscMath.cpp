// The exported math functions that are too large to inline in every caller.
#include "bscMath.h"

namespace BriscaPHX2D {

int bscMinorAxis(const Vec3& v)
{
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), aa = std::fabs(v.angle);
    if (ax < ay && ax < aa)
        return 0;
    return ay < aa ? 1 : 2;
}

namespace {

// std::fmin and std::fmax as the C library computes them on this platform (an operand that is not
// a number gives way to the other; of two equal values the second is taken), without the call:
// every shape's box is measured several times a step.
inline float minNumber(float a, float b)
{
    if (a != a)
        return b;
    if (b != b)
        return a;
    return a < b ? a : b;
}
inline float maxNumber(float a, float b)
{
    if (a != a)
        return b;
    if (b != b)
        return a;
    return a > b ? a : b;
}

}  // namespace

Box2 bscTransformBox2Mtx23(const Mtx23& t, const Box2& b)
{
    const Vec2 mid = (b.vMin + b.vMax) * 0.5f;
    const Vec2 half = (b.vMax - b.vMin) * 0.5f;
    static const float kSigns[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    Box2 result = g_b2Empty;
    for (const auto& s : kSigns) {
        const Vec2 p = t * (mid + Vec2(s[0] * half.x, s[1] * half.y));
        result = Box2(minNumber(result.vMin.x, p.x), minNumber(result.vMin.y, p.y), maxNumber(result.vMax.x, p.x),
                      maxNumber(result.vMax.y, p.y));
    }
    return result;
}

float bscWrapAngle(float a, float period)
{
    const float r = std::fmod(a, period);
    return r >= 0.0f ? r : r + period;
}

float bscLog2(float x) { return std::log10(x) * 3.321928f; }

Vec2 bscClosestPointOnLine(const Vec2& a, const Vec2& b, const Vec2& p)
{
    const float len = bscLenV2(a - b);
    // A zero-length segment has no direction to project on: its nearest point is its start.
    if (!(len > 0.0f))
        return a;
    const Vec2 dir = (b - a) * (1.0f / len);
    const float proj = (p - a) % dir;
    if (proj <= 0.0f)
        return a;
    if (len <= proj)
        return b;
    return a + dir * proj;
}

bool bscClosestPointOnEdges(const Vec2& p1, const Vec2& d1, const Vec2& p2, const Vec2& d2, float& t1, float& t2)
{
    const Vec2 between = p2 - p1;
    const float c = d1 % d2, e = d1 % between, f = d2 % between;
    const float d = 1.0f - c * c;
    if (d > 0.0f) {
        t1 = (e - c * f) / d;
        t2 = (c * e - f) / d;
        return true;
    }
    t1 = t2 = 0.0f;
    return false;
}

}  // namespace BriscaPHX2D
