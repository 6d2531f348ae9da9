/*
 * Checks the vector, matrix, box and plane helpers against small inputs whose answers can be
 * worked out by hand. Results that are exact in float are compared with equality, and those that
 * pass through sine, cosine or rounding with a tolerance. A Vec3 serves as a placement of x, y and
 * angle, and bscVec3ToMtx23 turns it into the matrix the transform helpers take, with the rotation
 * in the first two columns and the translation in the third.
 */
#include "PhysicsTestMath.h"
#include "bscMath.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace BriscaPHX2D;
using physics_test::kPi;

namespace {

// Copies the bytes, since reading a float through an integer pointer breaks the aliasing rules.
// Comparing bits pins the exact pattern, not just a nearby value.
uint32_t bitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Default construction does not give zeros. The marker is an ordinary finite number, so it equals
// itself, unlike NaN, and a finiteness check does not catch a value that was never set.
TEST(bscMath, UnsetMarkerFillsDefaultConstructedValues)
{
    EXPECT_EQ(bitsOf(g_fInvalid), 0x4F7BADFCu);
    const Vec2 v;
    const Vec3 p;
    const Box2 b;
    const Mtx23 t;
    EXPECT_EQ(v.x, 4222483456.0f);
    EXPECT_EQ(v.y, 4222483456.0f);
    EXPECT_EQ(p.angle, g_fInvalid);
    EXPECT_EQ(t(1, 2), g_fInvalid);
    // All four places unset is not the empty box.
    EXPECT_FALSE(bscIsEmptyB2(b));
    EXPECT_EQ(Plane3().c, g_fInvalid);
    EXPECT_EQ(Mtx22()(1, 1), g_fInvalid);
}

TEST(bscMath, NamedConstants)
{
    // The minimum lies far above the maximum, so a union with this box returns the other operand;
    // code that gathers bounds can start from it.
    EXPECT_EQ(g_b2Empty, Box2(1e38f, 1e38f, -1e38f, -1e38f));
    EXPECT_EQ(g_v2UnitX, Vec2(1, 0));
    EXPECT_EQ(g_v2UnitY, Vec2(0, 1));
    EXPECT_EQ(g_v3UnitX, Vec3(1, 0, 0));
    EXPECT_EQ(g_v3UnitY, Vec3(0, 1, 0));
    EXPECT_EQ(g_v3UnitZ, Vec3(0, 0, 1));
    EXPECT_EQ(g_v2Zero, Vec2(0, 0));
    EXPECT_EQ(g_v3Zero, Vec3(0, 0, 0));
    EXPECT_EQ(g_m22Zero, Mtx22(0, 0, 0, 0));
    EXPECT_EQ(g_m23Zero, Mtx23(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(g_m22Identity, Mtx22(1, 0, 0, 1));
    EXPECT_EQ(g_m23Identity, Mtx23(1, 0, 0, 0, 1, 0));
    EXPECT_EQ(bitsOf(g_v2Invalid.y), 0x4F7BADFCu);
    EXPECT_EQ(bitsOf(g_v3Invalid.angle), 0x4F7BADFCu);
}

TEST(bscMath, VectorOperations)
{
    const Vec3 u(1, 2, 3), v(4, 5, 6);
    EXPECT_EQ(u + v, Vec3(5, 7, 9));
    // The % operator is the dot product: 1*4 + 2*5 + 3*6 = 32.
    EXPECT_EQ(u % v, 32.0f);
    // Cross product with the angle as the third component.
    EXPECT_EQ(u / v, Vec3(2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4));
    EXPECT_EQ(Vec2(3, 4) % Vec2(1, 2), 11.0f);
    EXPECT_EQ(bscLenV2(Vec2(3, 4)), 5.0f);
    EXPECT_EQ(bscLerpV3(Vec3(0, 0, 0), Vec3(2, 4, 8), 0.5f), Vec3(1, 2, 4));
    // The side matters. A vector on the left is a row, (1*1 + 2*3, 1*2 + 2*4) = (7, 10); on the
    // right it is a column, (1*1 + 2*2, 3*1 + 4*2) = (5, 11).
    EXPECT_EQ(Vec2(1, 2) * Mtx22(1, 2, 3, 4), Vec2(7, 10));
    EXPECT_EQ(Mtx22(1, 2, 3, 4) * Vec2(1, 2), Vec2(5, 11));
    EXPECT_EQ(Mtx22(1, 2, 3, 4) * Mtx22(5, 6, 7, 8), Mtx22(19, 22, 43, 50));
    // A zero vector is not special-cased when normalised: the result is not finite, and the caller
    // has to check for it.
    EXPECT_FALSE(bscFiniteV2(bscNormalizeV2(Vec2(0, 0))));
    // Infinity minus infinity, which is NaN.
    EXPECT_FALSE(bscFinite(Vec2(1, 1).x / 0.0f - Vec2(1, 1).x / 0.0f));
}

// On a tie the later index wins: (2, 2, 2) gives 2 and (1, 1, 2) gives 1.
TEST(bscMath, MinorAxis)
{
    struct Case {
        Vec3 v;
        int axis;
    };
    const Case cases[] = {
        {Vec3(2, 2, 2), 2}, {Vec3(1, 2, 3), 0}, {Vec3(3, 1, 2), 1}, {Vec3(1, 1, 2), 1}, {Vec3(-1, 5, 5), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bscMinorAxis(c.v), c.axis) << c.v.x << "," << c.v.y << "," << c.v.angle;
    EXPECT_EQ(bscMinorAxis(Vec2(1, -1)), 1);
    EXPECT_EQ(bscMinorAxis(Vec2(1, 3)), 0);
}

TEST(bscMath, Scalars)
{
    const float period = 2.0f * kPi;
    // A negative angle is lifted by one period, so the result lies between 0 and the period.
    EXPECT_FLOAT_EQ(bscWrapAngle(-1.0f, period), period - 1.0f);
    EXPECT_NEAR(bscWrapAngle(period + 0.5f, period), 0.5f, 1e-6f);
    EXPECT_EQ(bscDegToRad(180.0f), 180.0f * 0.017453292f);
    EXPECT_EQ(bscRadToDeg(1.0f), 57.295776f);
    EXPECT_NEAR(bscLog2(8.0f), 3.0f, 1e-5f);
    EXPECT_EQ(bscClamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(bscClamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(bscClampInt(7, 0, 3), 3);
    EXPECT_EQ(bscMax(1.0f, 2.0f), 2.0f);
    // Limits from above only; a value already under the limit comes back unchanged.
    EXPECT_EQ(bscClampUp(1.0f, 2.0f), 1.0f);
}

TEST(bscMath, Boxes)
{
    const Box2 b(0, 0, 2, 2);
    EXPECT_EQ(g_b2Empty | b, b);
    // The intersection takes the larger minimum (2, 2) and the smaller maximum (1, 1). The
    // reversed result is what marks it as empty, while a box shrunk to a point, as below, is not
    // empty.
    EXPECT_TRUE(bscIsEmptyB2(Box2(0, 0, 1, 1) & Box2(2, 2, 3, 3)));
    EXPECT_FALSE(bscIsEmptyB2(Box2(1, 1, 1, 1)));
    // Sharing only an edge still intersects; a point on the edge lies inside.
    EXPECT_TRUE(bscBoxesIntersect(b, Box2(2, 0, 3, 2)));
    EXPECT_FALSE(bscBoxesIntersect(b, Box2(2.5f, 0, 3, 2)));
    // The third argument is a margin: it closes the gap of 0.5 between x = 2 and x = 2.5 exactly.
    EXPECT_TRUE(bscBoxesIntersect(b, Box2(2.5f, 0, 3, 2), 0.5f));
    EXPECT_TRUE(bscBoxIntersectsPoint(b, Vec2(2, 1)));
    EXPECT_TRUE(b >= Vec2(0, 2));
    EXPECT_TRUE(b >= Box2(0.5f, 0.5f, 2, 2));
    EXPECT_TRUE(Box2(0.5f, 0.5f, 2, 2) <= b);
    EXPECT_EQ(b | Vec2(-1, 5), Box2(-1, 0, 2, 5));
    EXPECT_EQ(bscExpandB2(b, 1), Box2(-1, -1, 3, 3));
    EXPECT_EQ(bscCenterB2(b), Vec2(1, 1));
    // A difference of 0.1 passes with 0.01, so the last argument is not a limit on the plain
    // difference.
    EXPECT_TRUE(bscIsNearB2(b, Box2(0, 0, 2, 2.1f), 0.01f));
    EXPECT_FALSE(bscIsNearB2(b, Box2(0, 0, 2, 2.5f), 0.01f));
}

TEST(bscMath, PlacementTransforms)
{
    const Mtx23 moved = bscVec3ToMtx23(Vec3(3, 4, 0));
    EXPECT_EQ(moved * Vec2(1, 2), Vec2(4, 6));
    // A positive angle turns (1, 0) towards (0, 1).
    const Vec2 turned = bscTransDirMtx23(bscVec3ToMtx23(Vec3(0, 0, kPi / 2)), Vec2(1, 0));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const Vec3 placements[] = {Vec3(0, 0, 0), Vec3(10, -5, 0.7f), Vec3(-3, 8, -2.5f)};
    for (const Vec3& p : placements) {
        const Mtx23 t = bscVec3ToMtx23(p);
        // Out and back must return the start. The reverse transform undoes the translation first
        // and the rotation second; the other order fails for the placements that have both.
        const Vec2 back = bscTransReversePosMtx23(t, bscTransPosMtx23(t, Vec2(1.5f, -2)));
        EXPECT_NEAR(back.x, 1.5f, 1e-5f);
        EXPECT_NEAR(back.y, -2.0f, 1e-5f);
        const Vec2 dir = bscTransReverseDirMtx23(t, bscTransDirMtx23(t, Vec2(0.25f, 4)));
        EXPECT_NEAR(dir.x, 0.25f, 1e-5f);
        EXPECT_NEAR(dir.y, 4.0f, 1e-5f);
    }
    // A box 2 x 4 turned by 90 degrees and moved to (5, 0).
    const Box2 turnedBox = bscTransformBox2Mtx23(bscVec3ToMtx23(Vec3(5, 0, kPi / 2)), Box2(-1, -2, 1, 2));
    // The quarter turn swaps the half sizes 1 and 2, so x runs from 5 - 2 to 5 + 2 and y from -1
    // to 1.
    EXPECT_NEAR(turnedBox.vMin.x, 3.0f, 1e-5f);
    EXPECT_NEAR(turnedBox.vMin.y, -1.0f, 1e-5f);
    EXPECT_NEAR(turnedBox.vMax.x, 7.0f, 1e-5f);
    EXPECT_NEAR(turnedBox.vMax.y, 1.0f, 1e-5f);
    EXPECT_EQ(bscGetRotMtx(Mtx23(1, 2, 3, 4, 5, 6)), Mtx22(1, 2, 4, 5));
    EXPECT_EQ(bscGetOriginMtx(Mtx23(1, 2, 3, 4, 5, 6)), Vec2(3, 6));
    EXPECT_EQ(bscGetCol23Mtx(Mtx23(1, 2, 3, 4, 5, 6), 1), Vec2(2, 5));
}

TEST(bscMath, ClosestPoints)
{
    const Vec2 a(0, 0), b(10, 0);
    // The result is clamped to the stretch between a and b: x = 15 falls back to b, and x = -4 to
    // a.
    EXPECT_EQ(bscClosestPointOnLine(a, b, Vec2(15, 3)), b);
    EXPECT_EQ(bscClosestPointOnLine(a, b, Vec2(-4, 3)), a);
    EXPECT_EQ(bscClosestPointOnLine(a, b, Vec2(4, 3)), Vec2(4, 0));

    // Start values the function would not leave behind, so the zeros below prove that it writes
    // both parameters even when it returns false for parallel lines.
    float t1 = -1, t2 = -1;
    EXPECT_FALSE(bscClosestPointOnEdges(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 0), t1, t2));
    EXPECT_EQ(t1, 0.0f);
    EXPECT_EQ(t2, 0.0f);
    // Lines y = 0 and x = 3 meet at (3, 0).
    EXPECT_TRUE(bscClosestPointOnEdges(Vec2(0, 0), Vec2(1, 0), Vec2(3, 5), Vec2(0, 1), t1, t2));
    EXPECT_FLOAT_EQ(t1, 3.0f);
    // Each line is a point and a direction, and the parameters are not clamped: (3, 5) - 5 * (0,
    // 1) reaches (3, 0).
    EXPECT_FLOAT_EQ(t2, -5.0f);
}

TEST(bscMath, PlaneThroughPoint)
{
    const Plane3 l(Vec2(0, 1), Vec2(7, 2));
    // The offset is minus the dot product of normal and point, -(0*7 + 1*2) = -2, so the distance
    // of (100, 5) is 5 - 2 = 3.
    EXPECT_EQ(l.c, -2.0f);
    EXPECT_EQ(bscPointDistance(l, Vec2(100, 5)), 3.0f);
    EXPECT_EQ(bscGetPlaneNormal(l), Vec2(0, 1));
}

}  // namespace
