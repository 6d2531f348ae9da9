// Planar value types of the physics library and the pure functions on them.
//
// All components are 32-bit floats and angles are radians. Default constructors fill every
// component with the unset marker g_fInvalid rather than zero, so a value that was never set
// stands out in a debugger; code that needs zero says so. The program includes this header too:
// the small operations are inline so both sides compute the same results, the larger ones are
// exported from the library.
#pragma once

#include "BriscaExport.h"

#include <cmath>

namespace BriscaPHX2D {

// 0xFBADFC00 as a float: bit pattern 0x4F7BADFC.
constexpr float g_fInvalid = 4222483456.0f;

// Named ahead because the conversions Vec2(Vec3) and Mtx22(Mtx23) take types defined further down;
// their bodies follow once those types are complete.
struct Vec3;
struct Mtx23;

struct Vec2 {
    float x, y;

    constexpr Vec2() : x(g_fInvalid), y(g_fInvalid) {}
    // Fills both components. It is explicit so that a lone float never turns into a vector
    // unnoticed.
    constexpr explicit Vec2(float s) : x(s), y(s) {}
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr explicit Vec2(const Vec3& p);

    // i must be 0 or 1. Indexing counts from x, so y has to stay directly behind it.
    float operator()(int i) const { return (&x)[i]; }
    float& operator()(int i) { return (&x)[i]; }
};

// A planar placement: position and rotation. Vector operations treat it as three floats.
struct Vec3 {
    // The order matters to operator(): index 2 is the angle, and the angle has to stay last.
    float x, y, angle;

    constexpr Vec3() : x(g_fInvalid), y(g_fInvalid), angle(g_fInvalid) {}
    constexpr explicit Vec3(float s) : x(s), y(s), angle(s) {}
    constexpr Vec3(const Vec2& v, float a) : x(v.x), y(v.y), angle(a) {}
    constexpr Vec3(float x_, float y_, float a) : x(x_), y(y_), angle(a) {}

    float operator()(int i) const { return (&x)[i]; }
    float& operator()(int i) { return (&x)[i]; }
};

constexpr Vec2::Vec2(const Vec3& p) : x(p.x), y(p.y) {}

// The line a*x + b*y + c = 0; (a, b) is its normal.
struct Plane3 {
    // With a unit normal, c is minus the line's offset along it: (0, 1, -3) is the line y = 3.
    // With a longer normal, distances come out scaled by its length.
    float a, b, c;

    constexpr Plane3() : a(g_fInvalid), b(g_fInvalid), c(g_fInvalid) {}
    constexpr explicit Plane3(float s) : a(s), b(s), c(s) {}
    constexpr Plane3(float a_, float b_, float c_) : a(a_), b(b_), c(c_) {}
    // Takes c as it stands, sign included. The box clip relies on this: Plane3(-axis, half) is not
    // negative exactly where a point lies at most half along the axis. For axis (1, 0) and half 2,
    // the point (1.5, 0) gives 0.5 and is kept, while (3, 0) gives -1 and is cut.
    constexpr Plane3(const Vec2& n, float c_) : a(n.x), b(n.y), c(c_) {}
    // The line through p with normal n.
    constexpr Plane3(const Vec2& n, const Vec2& p) : a(n.x), b(n.y), c(-(n.x * p.x + n.y * p.y)) {}

    float operator()(int i) const { return (&a)[i]; }
    float& operator()(int i) { return (&a)[i]; }
};

// Axis-aligned box by its minimum and maximum corner; corners are never reordered.
struct Box2 {
    Vec2 vMin, vMax;

    // Both corners hold the marker, which makes a zero-size box far away and not an empty one. To
    // gather points or boxes, start from g_b2Empty instead.
    constexpr Box2() : vMin(), vMax() {}
    constexpr explicit Box2(float s) : vMin(s), vMax(s) {}
    constexpr Box2(float minX, float minY, float maxX, float maxY) : vMin(minX, minY), vMax(maxX, maxY) {}
    constexpr Box2(const Vec2& mn, const Vec2& mx) : vMin(mn), vMax(mx) {}
};

// 2x2 matrix stored row by row: m00, m01, m10, m11.
struct Mtx22 {
    // Element (r, c) sits at r * 2 + c, so m[1] is the upper right and m[2] the lower left.
    float m[4];

    constexpr Mtx22() : m{g_fInvalid, g_fInvalid, g_fInvalid, g_fInvalid} {}
    // Sets all four elements, so Mtx22(1.0f) is not the identity; bscDiagonal22Mtx(1.0f) is.
    constexpr explicit Mtx22(float s) : m{s, s, s, s} {}
    constexpr Mtx22(float m00, float m01, float m10, float m11) : m{m00, m01, m10, m11} {}
    constexpr explicit Mtx22(const Mtx23& t);

    float operator()(int r, int c) const { return m[r * 2 + c]; }
    float& operator()(int r, int c) { return m[r * 2 + c]; }
};

// Rigid transform stored row by row: r00, r01, tx, r10, r11, ty.
struct Mtx23 {
    // The translation is interleaved with the rotation: tx is m[2] and ty is m[5]. Functions that
    // index m directly depend on this layout.
    float m[6];

    constexpr Mtx23() : m{g_fInvalid, g_fInvalid, g_fInvalid, g_fInvalid, g_fInvalid, g_fInvalid} {}
    constexpr explicit Mtx23(float s) : m{s, s, s, s, s, s} {}
    constexpr Mtx23(float r00, float r01, float tx, float r10, float r11, float ty) : m{r00, r01, tx, r10, r11, ty} {}
    constexpr Mtx23(const Mtx22& r, const Vec2& origin) : m{r.m[0], r.m[1], origin.x, r.m[2], r.m[3], origin.y} {}

    // r is 0 or 1 and c is 0 to 2; column 2 is the translation.
    float operator()(int r, int c) const { return m[r * 3 + c]; }
    float& operator()(int r, int c) { return m[r * 3 + c]; }
};

// Skips m[2] and m[5], so only the rotation part survives.
constexpr Mtx22::Mtx22(const Mtx23& t) : m{t.m[0], t.m[1], t.m[3], t.m[4]} {}

// Each unit that includes this header holds its own copy of these.
constexpr Box2 g_b2Empty(1e38f, 1e38f, -1e38f, -1e38f);
constexpr Vec2 g_v2UnitX(1.0f, 0.0f);
constexpr Vec2 g_v2UnitY(0.0f, 1.0f);
constexpr Vec3 g_v3UnitX(1.0f, 0.0f, 0.0f);
constexpr Vec3 g_v3UnitY(0.0f, 1.0f, 0.0f);
constexpr Vec3 g_v3UnitZ(0.0f, 0.0f, 1.0f);
constexpr Vec2 g_v2Zero(0.0f, 0.0f);
constexpr Vec3 g_v3Zero(0.0f, 0.0f, 0.0f);
constexpr Mtx22 g_m22Zero(0.0f);
constexpr Mtx23 g_m23Zero(0.0f);
constexpr Mtx22 g_m22Identity(1.0f, 0.0f, 0.0f, 1.0f);
constexpr Mtx23 g_m23Identity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
// Equal to a default-constructed Vec2, so == finds a value nobody set. Small arithmetic does not
// disturb the marker: floats of this size are 256 apart, so adding 1 gives the same value back.
constexpr Vec2 g_v2Invalid(g_fInvalid);
constexpr Vec3 g_v3Invalid(g_fInvalid);

// ---- Vec2 ----
inline Vec2 operator+(const Vec2& u, const Vec2& v) { return Vec2(u.x + v.x, u.y + v.y); }
inline Vec2 operator-(const Vec2& u, const Vec2& v) { return Vec2(u.x - v.x, u.y - v.y); }
inline Vec2& operator+=(Vec2& u, const Vec2& v)
{
    u.x += v.x;
    u.y += v.y;
    return u;
}
inline Vec2& operator-=(Vec2& u, const Vec2& v)
{
    u.x -= v.x;
    u.y -= v.y;
    return u;
}
inline Vec2 operator-(const Vec2& v) { return Vec2(-v.x, -v.y); }
inline Vec2 operator*(const Vec2& v, float s) { return Vec2(v.x * s, v.y * s); }
inline Vec2 operator*(float s, const Vec2& v) { return Vec2(v.x * s, v.y * s); }
inline Vec2& operator*=(Vec2& v, float s)
{
    v.x *= s;
    v.y *= s;
    return v;
}
// Multiplies by one shared reciprocal, so the last bit can differ from dividing each component. s
// must not be 0; the circle colliders test the length before they divide by it.
inline Vec2 operator/(const Vec2& v, float s)
{
    const float r = 1.0f / s;
    return Vec2(v.x * r, v.y * r);
}
// Uses the same reciprocal as operator/, so v /= s and v = v / s agree.
inline Vec2& operator/=(Vec2& v, float s)
{
    const float r = 1.0f / s;
    v.x *= r;
    v.y *= r;
    return v;
}
// Dot product. % binds as tightly as * and tighter than + and -, so n % p - dist means (n % p) -
// dist.
inline float operator%(const Vec2& u, const Vec2& v) { return u.x * v.x + u.y * v.y; }
// Exact comparison without tolerance; a component that is not a number makes the vector unequal
// even to itself.
inline bool operator==(const Vec2& u, const Vec2& v) { return u.x == v.x && u.y == v.y; }
inline bool operator!=(const Vec2& u, const Vec2& v) { return !(u == v); }
inline Vec2 bscStretchV2(const Vec2& u, const Vec2& v) { return Vec2(u.x * v.x, u.y * v.y); }
// Saves the square root where only lengths are compared. The squares overflow to infinity once a
// component passes about 1.8e19, and bscLenV2 then returns infinity for a finite vector.
inline float bscLen2V2(const Vec2& v) { return v.x * v.x + v.y * v.y; }
inline float bscLenV2(const Vec2& v) { return std::sqrt(bscLen2V2(v)); }
// (3, 4) becomes (0.6, 0.8). v must have a length: for (0, 0) the reciprocal is infinite, and 0
// times infinity is not a number.
inline Vec2 bscNormalizeV2(const Vec2& v) { return v * (1.0f / bscLenV2(v)); }
// t is not clamped, so values outside 0 to 1 extrapolate. From (2, 0) to (6, 0), t = 0.25 gives
// (3, 0).
inline Vec2 bscLerpV2(const Vec2& u, const Vec2& v, float t)
{
    return Vec2(u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t);
}
// Rejects infinities and values that are not numbers. The unset marker is an ordinary finite float
// and passes.
inline bool bscFiniteV2(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool bscIsFiniteV2(const Vec2& v) { return bscFiniteV2(v); }
// Index of the component of smaller magnitude; a tie gives 1.
inline int bscMinorAxis(const Vec2& v) { return std::fabs(v.y) <= std::fabs(v.x) ? 1 : 0; }

// ---- Vec3 ----
inline Vec3 operator+(const Vec3& u, const Vec3& v) { return Vec3(u.x + v.x, u.y + v.y, u.angle + v.angle); }
// Angles are subtracted without wrapping: 3.1 minus -3.1 gives 6.2, not the short way round.
inline Vec3 operator-(const Vec3& u, const Vec3& v) { return Vec3(u.x - v.x, u.y - v.y, u.angle - v.angle); }
inline Vec3& operator+=(Vec3& u, const Vec3& v)
{
    u.x += v.x;
    u.y += v.y;
    u.angle += v.angle;
    return u;
}
inline Vec3& operator-=(Vec3& u, const Vec3& v)
{
    u.x -= v.x;
    u.y -= v.y;
    u.angle -= v.angle;
    return u;
}
inline Vec3 operator-(const Vec3& v) { return Vec3(-v.x, -v.y, -v.angle); }
inline Vec3 operator*(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.angle * s); }
inline Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline Vec3& operator*=(Vec3& v, float s)
{
    v.x *= s;
    v.y *= s;
    v.angle *= s;
    return v;
}
// Dividing by a float scales all three components; dividing by another Vec3 is the cross product
// below. The type of the right operand decides.
inline Vec3 operator/(const Vec3& v, float s)
{
    const float r = 1.0f / s;
    return v * r;
}
inline Vec3& operator/=(Vec3& v, float s)
{
    const float r = 1.0f / s;
    return v *= r;
}
// Dot product over all three components, so the angle weighs in beside the position. bscLenV3 and
// bscNormalizeV3 inherit this through bscLen2V3.
inline float operator%(const Vec3& u, const Vec3& v) { return u.x * v.x + u.y * v.y + u.angle * v.angle; }
// Cross product of three-component vectors, the angle taking the third place.
inline Vec3 operator/(const Vec3& u, const Vec3& v)
{
    // The unit x vector crossed with the unit y vector gives (0, 0, 1), a pure angle component.
    // Swapping the operands flips the sign.
    return Vec3(u.y * v.angle - u.angle * v.y, u.angle * v.x - u.x * v.angle, u.x * v.y - u.y * v.x);
}
// Angles are compared as stored, so 0 and a full turn count as different placements.
inline bool operator==(const Vec3& u, const Vec3& v) { return u.x == v.x && u.y == v.y && u.angle == v.angle; }
inline bool operator!=(const Vec3& u, const Vec3& v) { return !(u == v); }
inline Vec3 bscStretchV3(const Vec3& u, const Vec3& v) { return Vec3(u.x * v.x, u.y * v.y, u.angle * v.angle); }
inline float bscLen2V3(const Vec3& v) { return v % v; }
inline float bscLenV3(const Vec3& v) { return std::sqrt(bscLen2V3(v)); }
inline Vec3 bscNormalizeV3(const Vec3& v) { return v * (1.0f / bscLenV3(v)); }
// The angle is blended as a plain number: halfway from 3.0 to -3.0 is 0, not the near side across
// pi.
inline Vec3 bscLerpV3(const Vec3& u, const Vec3& v, float t)
{
    return Vec3(u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t, u.angle + (v.angle - u.angle) * t);
}
inline bool bscFiniteV3(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.angle); }
inline bool bscIsFiniteV3(const Vec3& v) { return bscFiniteV3(v); }
// Index of the smallest magnitude; ties go to the later index.
BSC_API int bscMinorAxis(const Vec3& v);

// ---- Mtx22 ----
inline Mtx22 operator+(const Mtx22& a, const Mtx22& b)
{
    return Mtx22(a.m[0] + b.m[0], a.m[1] + b.m[1], a.m[2] + b.m[2], a.m[3] + b.m[3]);
}
inline Mtx22 operator-(const Mtx22& a, const Mtx22& b)
{
    return Mtx22(a.m[0] - b.m[0], a.m[1] - b.m[1], a.m[2] - b.m[2], a.m[3] - b.m[3]);
}
inline Mtx22& operator+=(Mtx22& a, const Mtx22& b) { return a = a + b; }
inline Mtx22& operator-=(Mtx22& a, const Mtx22& b) { return a = a - b; }
inline Mtx22 operator-(const Mtx22& a) { return Mtx22(-a.m[0], -a.m[1], -a.m[2], -a.m[3]); }
inline Mtx22 operator*(const Mtx22& a, float s) { return Mtx22(a.m[0] * s, a.m[1] * s, a.m[2] * s, a.m[3] * s); }
inline Mtx22 operator*(float s, const Mtx22& a) { return a * s; }
inline Mtx22& operator*=(Mtx22& a, float s) { return a = a * s; }
inline Mtx22 operator/(const Mtx22& a, float s) { return a * (1.0f / s); }
inline Mtx22& operator/=(Mtx22& a, float s) { return a = a * (1.0f / s); }
// Rows of a times columns of b. Applied to a vector, the product lets b act first: (a * b) * v
// equals a * (b * v) up to rounding.
inline Mtx22 operator*(const Mtx22& a, const Mtx22& b)
{
    return Mtx22(a.m[0] * b.m[0] + a.m[1] * b.m[2], a.m[0] * b.m[1] + a.m[1] * b.m[3],
                 a.m[2] * b.m[0] + a.m[3] * b.m[2], a.m[2] * b.m[1] + a.m[3] * b.m[3]);
}
// The product is complete before it is assigned, so a and b may be the same matrix.
inline Mtx22& operator*=(Mtx22& a, const Mtx22& b) { return a = a * b; }
inline Vec2 operator*(const Mtx22& a, const Vec2& v)
{
    return Vec2(a.m[0] * v.x + a.m[1] * v.y, a.m[2] * v.x + a.m[3] * v.y);
}
// A vector on the left multiplies by the transpose, which undoes a rotation. With the quarter turn
// (0, -1, 1, 0), a * (1, 0) is (0, 1), and (0, 1) * a is (1, 0) again.
inline Vec2 operator*(const Vec2& v, const Mtx22& a)
{
    return Vec2(v.x * a.m[0] + v.y * a.m[2], v.x * a.m[1] + v.y * a.m[3]);
}
inline Vec2 bscTransformMtx22(const Mtx22& a, const Vec2& v) { return a * v; }
inline bool operator==(const Mtx22& a, const Mtx22& b)
{
    return a.m[0] == b.m[0] && a.m[1] == b.m[1] && a.m[2] == b.m[2] && a.m[3] == b.m[3];
}
inline bool operator!=(const Mtx22& a, const Mtx22& b) { return !(a == b); }
// For a rotation matrix this is also its inverse.
inline Mtx22 bscTranspose22Mtx(const Mtx22& a) { return Mtx22(a.m[0], a.m[2], a.m[1], a.m[3]); }
inline Mtx22 bscDiagonal22Mtx(float s) { return Mtx22(s, 0.0f, 0.0f, s); }
inline Mtx22 bscDiagonal22Mtx(const Vec2& d) { return Mtx22(d.x, 0.0f, 0.0f, d.y); }
inline Vec2 bscGetCol22Mtx(const Mtx22& a, int c) { return Vec2(a.m[c], a.m[2 + c]); }
// A positive angle turns the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1),
// apart from rounding.
inline Mtx22 bscAngleToMtx22(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return Mtx22(c, -s, s, c);
}
inline Mtx22 bscAngleToMtx(float a) { return bscAngleToMtx22(a); }
inline bool bscFinite22Mtx(const Mtx22& a)
{
    return std::isfinite(a.m[0]) && std::isfinite(a.m[1]) && std::isfinite(a.m[2]) && std::isfinite(a.m[3]);
}
// Nothing calls these two; they keep their historic answers (1 and the identity).
inline float bscDeterminant22Mtx(const Mtx22&) { return 1.0f; }
inline Mtx22 bscInvert22Mtx(const Mtx22&) { return g_m22Identity; }

// ---- Mtx23 ----
inline Mtx23 operator+(const Mtx23& a, const Mtx23& b)
{
    Mtx23 r;
    for (int i = 0; i < 6; ++i)
        r.m[i] = a.m[i] + b.m[i];
    return r;
}
// Works element by element, translation included; it does not undo or compose transforms.
inline Mtx23 operator-(const Mtx23& a, const Mtx23& b)
{
    Mtx23 r;
    for (int i = 0; i < 6; ++i)
        r.m[i] = a.m[i] - b.m[i];
    return r;
}
inline Mtx23& operator+=(Mtx23& a, const Mtx23& b) { return a = a + b; }
inline Mtx23& operator-=(Mtx23& a, const Mtx23& b) { return a = a - b; }
inline Mtx23 operator-(const Mtx23& a)
{
    Mtx23 r;
    for (int i = 0; i < 6; ++i)
        r.m[i] = -a.m[i];
    return r;
}
// Scales the translation along with the rotation part, so for s other than 1 the result is no
// longer a rigid transform.
inline Mtx23 operator*(const Mtx23& a, float s)
{
    Mtx23 r;
    for (int i = 0; i < 6; ++i)
        r.m[i] = a.m[i] * s;
    return r;
}
inline Mtx23 operator*(float s, const Mtx23& a) { return a * s; }
inline Mtx23& operator*=(Mtx23& a, float s) { return a = a * s; }
inline Mtx23 operator/(const Mtx23& a, float s) { return a * (1.0f / s); }
inline Mtx23& operator/=(Mtx23& a, float s) { return a = a * (1.0f / s); }
inline bool operator==(const Mtx23& a, const Mtx23& b)
{
    for (int i = 0; i < 6; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}
inline bool operator!=(const Mtx23& a, const Mtx23& b) { return !(a == b); }
// Rotate, then move.
inline Vec2 operator*(const Mtx23& t, const Vec2& v)
{
    // A quarter turn with translation (10, 5) takes (2, 0) to (0, 2) and then to (10, 7).
    return Vec2(t.m[0] * v.x + t.m[1] * v.y + t.m[2], t.m[3] * v.x + t.m[4] * v.y + t.m[5]);
}
inline Vec2 bscTransPosMtx23(const Mtx23& t, const Vec2& v) { return t * v; }
// Inverse of t * v for a rigid transform. The move has to be undone before the rotation: with that
// same quarter turn, (10, 7) becomes (0, 2) and then (2, 0). Using the transpose as inverse holds
// only while the 2x2 part is a pure rotation.
inline Vec2 bscTransReversePosMtx23(const Mtx23& t, const Vec2& p)
{
    const float dx = p.x - t.m[2], dy = p.y - t.m[5];
    return Vec2(t.m[0] * dx + t.m[3] * dy, t.m[1] * dx + t.m[4] * dy);
}
// Leaves the translation out, as directions and offsets need. For a point the caller adds the
// origin itself, as Frame::toWorldPoint does.
inline Vec2 bscTransDirMtx23(const Mtx23& t, const Vec2& v)
{
    return Vec2(t.m[0] * v.x + t.m[1] * v.y, t.m[3] * v.x + t.m[4] * v.y);
}
// Rotates back by the transpose, hence the indices 0, 3 and 1, 4. A point must have the origin
// subtracted first, as in Frame::toLocalPoint.
inline Vec2 bscTransReverseDirMtx23(const Mtx23& t, const Vec2& v)
{
    return Vec2(t.m[0] * v.x + t.m[3] * v.y, t.m[1] * v.x + t.m[4] * v.y);
}
inline Mtx23 bscDiagonal23Mtx(float s) { return Mtx23(s, 0.0f, 0.0f, 0.0f, s, 0.0f); }
inline Mtx23 bscDiagonal23Mtx(const Vec2& d) { return Mtx23(d.x, 0.0f, 0.0f, 0.0f, d.y, 0.0f); }
inline Mtx22 bscGetRotMtx(const Mtx23& t) { return Mtx22(t); }
inline Vec2 bscGetOriginMtx(const Mtx23& t) { return Vec2(t.m[2], t.m[5]); }
// Columns 0 and 1 are the transform's x and y axes in the outer space; column 2 is its origin.
inline Vec2 bscGetCol23Mtx(const Mtx23& t, int c) { return Vec2(t.m[c], t.m[3 + c]); }
// Turns a placement into the matrix that takes local points to the space the placement is given
// in.
inline Mtx23 bscVec3ToMtx23(const Vec3& p)
{
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    return Mtx23(c, -s, p.x, s, c, p.y);
}
inline bool bscFinite23Mtx(const Mtx23& t)
{
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(t.m[i]))
            return false;
    return true;
}

// ---- Box2 (all comparisons inclusive) ----
inline Vec2 bscGetMinB2(const Box2& b) { return b.vMin; }
inline Vec2 bscGetMaxB2(const Box2& b) { return b.vMax; }
// For g_b2Empty this gives (0, 0), so a centre alone does not reveal an empty box.
inline Vec2 bscCenterB2(const Box2& b) { return (b.vMin + b.vMax) * 0.5f; }
// Negative on an axis where the box is inverted; g_b2Empty gives -2e38, still within float range.
inline Vec2 bscSizeB2(const Box2& b) { return b.vMax - b.vMin; }
inline Box2 operator+(const Box2& b, const Vec2& v) { return Box2(b.vMin + v, b.vMax + v); }
inline Box2 operator-(const Box2& b, const Vec2& v) { return Box2(b.vMin - v, b.vMax - v); }
inline Box2& operator+=(Box2& b, const Vec2& v) { return b = b + v; }
inline Box2& operator-=(Box2& b, const Vec2& v) { return b = b - v; }
// d goes on every side, so the size grows by 2 * d. A negative d shrinks and can invert the box:
// (0, 0)-(2, 2) with -1.5 becomes (1.5, 1.5)-(0.5, 0.5), which is empty.
inline Box2 bscExpandB2(const Box2& b, float d) { return Box2(b.vMin - Vec2(d, d), b.vMax + Vec2(d, d)); }
// Intersection; may be empty.
inline Box2 operator&(const Box2& b, const Box2& c)
{
    // Spans 0 to 2 and 3 to 5 give minimum 3 and maximum 2, which bscIsEmptyB2 recognises. Boxes
    // that only touch leave a zero-size box, which is not empty.
    return Box2(std::fmax(b.vMin.x, c.vMin.x), std::fmax(b.vMin.y, c.vMin.y), std::fmin(b.vMax.x, c.vMax.x),
                std::fmin(b.vMax.y, c.vMax.y));
}
inline Box2& operator&=(Box2& b, const Box2& c) { return b = b & c; }
// Smallest box around both, gap included. g_b2Empty is neutral here for coordinates within 1e38,
// since its corners lose every comparison.
inline Box2 operator|(const Box2& b, const Box2& c)
{
    return Box2(std::fmin(b.vMin.x, c.vMin.x), std::fmin(b.vMin.y, c.vMin.y), std::fmax(b.vMax.x, c.vMax.x),
                std::fmax(b.vMax.y, c.vMax.y));
}
inline Box2& operator|=(Box2& b, const Box2& c) { return b = b | c; }
// The point joins as a zero-size box; g_b2Empty | p is exactly the box (p, p).
inline Box2 operator|(const Box2& b, const Vec2& p) { return b | Box2(p, p); }
inline Box2 operator|(const Vec2& p, const Box2& b) { return b | Box2(p, p); }
inline Box2& operator|=(Box2& b, const Vec2& p) { return b = b | p; }
// c lies inside b.
inline bool operator>=(const Box2& b, const Box2& c)
{
    // An empty c such as g_b2Empty passes as inside. Two boxes can each fail to contain the other,
    // so !(b >= c) does not mean c >= b.
    return c.vMin.x >= b.vMin.x && c.vMin.y >= b.vMin.y && c.vMax.x <= b.vMax.x && c.vMax.y <= b.vMax.y;
}
inline bool operator<=(const Box2& b, const Box2& c) { return c >= b; }
inline bool bscBoxIntersectsPoint(const Box2& b, const Vec2& p)
{
    return b.vMin.x <= p.x && b.vMin.y <= p.y && p.x <= b.vMax.x && p.y <= b.vMax.y;
}
inline bool bscBoxIntersectsPoint(const Box2& b, const Vec2& p, float tol)
{
    return bscBoxIntersectsPoint(bscExpandB2(b, tol), p);
}
inline bool operator>=(const Box2& b, const Vec2& p) { return bscBoxIntersectsPoint(b, p); }
inline bool operator<=(const Vec2& p, const Box2& b) { return bscBoxIntersectsPoint(b, p); }
inline bool operator==(const Box2& b, const Box2& c) { return b.vMin == c.vMin && b.vMax == c.vMax; }
inline bool operator!=(const Box2& b, const Box2& c) { return !(b == c); }
// Strictly less: a box of zero width or height still counts as holding its points.
inline bool bscIsEmptyB2(const Box2& b) { return b.vMax.x < b.vMin.x || b.vMax.y < b.vMin.y; }
// tol is compared with the squared differences as it stands, not squared.
inline bool bscIsNearB2(const Box2& b, const Box2& c, float tol)
{
    // Sums four squared coordinate differences, so tol bounds their mean. If every coordinate is
    // off by 0.1, the sum is 0.04 and tol must exceed 0.01.
    const Vec2 d0 = b.vMin - c.vMin, d1 = b.vMax - c.vMax;
    return bscLen2V2(d0) + bscLen2V2(d1) < 4.0f * tol;
}
// Touching boxes intersect.
inline bool bscBoxesIntersect(const Box2& b, const Box2& c)
{
    // The boxes must overlap on both axes; a gap on either one is enough to part them.
    return c.vMin.x <= b.vMax.x && c.vMin.y <= b.vMax.y && c.vMax.x >= b.vMin.x && c.vMax.y >= b.vMin.y;
}
inline bool bscBoxesIntersect(const Box2& b, const Box2& c, float tol)
{
    // tol is the widest gap that still counts, applied once and not to each box: spans 0 to 1 and
    // 1.5 to 2 meet with tol 0.5.
    return c.vMin.x <= b.vMax.x + tol && c.vMin.y <= b.vMax.y + tol && c.vMax.x + tol >= b.vMin.x &&
           c.vMax.y + tol >= b.vMin.y;
}
// Bounding box of b's four corners after the transform t.
BSC_API Box2 bscTransformBox2Mtx23(const Mtx23& t, const Box2& b);

// ---- Scalars ----
inline float bscMax(float a, float b) { return a > b ? a : b; }
// A failed comparison yields b, so bscMin(NaN, 1) is 1 but bscMin(1, NaN) is NaN. std::fmin, used
// by the box operators, gives 1 both ways.
inline float bscMin(float a, float b) { return a < b ? a : b; }
// b is the lower bound here, and in bscClampUp the upper one.
inline float bscClampDn(float a, float b) { return bscMax(a, b); }
inline float bscClampUp(float a, float b) { return bscMin(a, b); }
// A v that is not a number fails both tests and is returned unchanged. lo is expected not to
// exceed hi.
inline float bscClamp(float v, float lo, float hi) { return v < lo ? lo : (hi < v ? hi : v); }
inline int bscClampInt(int v, int lo, int hi) { return v < lo ? lo : (v < hi ? v : hi); }
inline bool bscIsFinite(float x) { return std::isfinite(x); }
inline bool bscFinite(float x) { return std::isfinite(x); }
// Sine comes first in the outputs. The angle is passed by value, so s or c may be the variable
// that held it.
inline void bscSinCos(float a, float& s, float& c)
{
    s = std::sin(a);
    c = std::cos(a);
}
inline float bscDegToRad(float x) { return x * 0.017453292f; }
inline float bscRadToDeg(float x) { return x * 57.295776f; }
// Brings a into 0 to period for a positive period: -1 with period 6.2832 gives 5.2832. A tiny
// negative a can round up to period itself, so the upper end is not excluded.
BSC_API float bscWrapAngle(float a, float period);
// Scales a base-10 logarithm, so powers of two may miss the whole number slightly; do not truncate
// the result. 0 gives minus infinity.
BSC_API float bscLog2(float x);

// ---- Geometry ----
inline Vec2 bscGetPlaneNormal(const Plane3& l) { return Vec2(l.a, l.b); }
// Signed: positive on the side the normal points to, 0 on the line. For (0, 1, -3) the point (5,
// 7) gives 4. bscClipPolygonToPlane keeps the side that is not negative.
inline float bscPointDistance(const Plane3& l, const Vec2& p) { return l.a * p.x + l.b * p.y + l.c; }
// The point of the segment a-b nearest to p.
BSC_API Vec2 bscClosestPointOnLine(const Vec2& a, const Vec2& b, const Vec2& p);
// Parameters of the closest points of the lines p1 + t1*d1 and p2 + t2*d2 (unit directions);
// false, with both parameters 0, when the lines are parallel.
BSC_API bool bscClosestPointOnEdges(const Vec2& p1, const Vec2& d1, const Vec2& p2, const Vec2& d2, float& t1,
                                    float& t2);

}  // namespace BriscaPHX2D
