/*
 * Checks the value types for colours, rectangles, matrices and 2D transforms, mostly through
 * tables of inputs with results worked out by hand. The Transform2D tests follow its two states:
 * it keeps scale, rotation and two translations apart while the operations allow it, then sets
 * mComplex and goes on with a full matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Transform2D.h"

using namespace Quor;

// An alpha byte of zero is read as 255, so 0x00FF0000 is opaque red. It follows that a packed
// value can't express a fully transparent colour; the smallest alpha that survives is 1.
TEST(Color, PackedFormReadsAlphaZeroAsOpaque)
{
    struct Case {
        uint32_t packed;
        int r, g, b, a;
    } cases[] = {
        {0x00FF0000u, 255, 0, 0, 255}, {0x80FF0000u, 255, 0, 0, 128},     {0x00000000u, 0, 0, 0, 255},
        {0x01020304u, 2, 3, 4, 1},     {0xFFFFFFFFu, 255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        const Color color(int(c.packed));
        EXPECT_EQ(color, Color(c.r, c.g, c.b, c.a)) << std::hex << c.packed;
    }
}

TEST(Color, ToIntPacksWithoutMasking)
{
    // Four channels of 255 set all 32 bits, which is -1 as an int.
    EXPECT_EQ(Color::White.ToInt(), -1);
    EXPECT_EQ(Color(1, 2, 3, 4).ToInt(), 0x04010203);
    // An out-of-range channel spills into its neighbour instead of being cut.
    EXPECT_EQ(uint32_t(Color(256, 0, 0, 0).ToInt()), 0x01000000u);
}

TEST(Color, WhiteMeansAllFourChannels)
{
    EXPECT_TRUE(Color(255, 255, 255).IsWhite());
    // Alpha counts too: 254 is enough to stop a colour from being white.
    EXPECT_FALSE(Color(255, 255, 255, 254).IsWhite());
    EXPECT_TRUE(Color(255, 255, 255, 254) != Color::White);
    const int table[3] = {10, 20, 30};
    // The table has three entries and no alpha, so the result is opaque.
    EXPECT_EQ(Color(table), Color(10, 20, 30, 255));
    EXPECT_EQ(Color(), Color::Black);
}

// Rectangles that share an edge give an empty one at that edge, here at x = 10 with width 0, while
// a gap of even one unit gives all zeros.
TEST(Rect, IntersectionKeepsTouchingEdgesAndDropsDisjoint)
{
    // A rectangle at kMost - 4 with width 8 ends past what an int can hold, yet its full width of
    // 8 must come back.
    constexpr int kMost = std::numeric_limits<int>::max();
    // From kLeast with width kMost the far edge is -1, so against a start of -5 a width of 4
    // remains.
    constexpr int kLeast = std::numeric_limits<int>::min();
    struct Case {
        Rect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
        {{0, 0, 10, 10}, {0, 12, 10, 10}, {0, 0, 0, 0}},
        // Edges past the end of int's range (a glyph placed at a huge offset) do not wrap.
        {{kMost, kMost, 8, 8}, {0, 0, 800, 600}, {0, 0, 0, 0}},
        {{kMost - 4, 0, 8, 8}, {kMost - 10, 0, 100, 100}, {kMost - 4, 0, 8, 8}},
        {{kLeast, kLeast, kMost, kMost}, {0, 0, 800, 600}, {0, 0, 0, 0}},
        {{kLeast, 0, kMost, 10}, {-5, 0, kMost, 10}, {-5, 0, 4, 10}},
        {{kLeast, kLeast, kMost, kMost}, {-1, -1, kMost, kMost}, {-1, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        // Intersection must not depend on which rectangle is asked.
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
    EXPECT_EQ(DoubleRect(0, 0, 1.5, 1.5).Intersection(DoubleRect(1, 1, 2, 2)), DoubleRect(1, 1, 0.5, 0.5));
}

TEST(Matrix3, OperationsApplyAfterTheHeldTransform)
{
    Matrix3 m;
    m.Translate(10, 0);
    m.Scale(2, 3);  // scales the translation too
    // (1, 1) moves to (11, 1) and is then scaled to (22, 3). The opposite order would give x = 12.
    const Vector2 p = m * Vector2(1, 1);
    EXPECT_FLOAT_EQ(p.x, 22.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);

    Matrix3 r;
    r.Rotate(float(M_PI / 2));  // counter-clockwise on the y-down screen: +x goes to -y
    const Vector2 q = r * Vector2(1, 0);
    // The float nearest to half pi is not exact, so the cosine is tiny rather than zero and needs
    // a tolerance.
    EXPECT_NEAR(q.x, 0.0f, 1e-6);
    EXPECT_NEAR(q.y, -1.0f, 1e-6);

    const Vector3 v = m * Vector3(1, 1, 0);  // the full product: no translation for z = 0
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(v.y, 3.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST(Transform2D, StaysSimpleOnlyForTheCheapForms)
{
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*apply)(Transform2D&);
        bool complex;
    } cases[] = {
        {"mirror", [](Transform2D& t) { t.Scale(-1, 1); }, false},
        {"mirror twice",
         [](Transform2D& t) {
             t.Scale(-1, 1);
             t.Scale(-1, 1);
         },
         false},
        {"mirror and stretch", [](Transform2D& t) { t.Scale(-2, 1); }, true},
        {"negative y", [](Transform2D& t) { t.Scale(1, -1); }, true},
        {"translate then scale",
         [](Transform2D& t) {
             // The scale would have to act on the translation already held, which the separate
             // parts can't express.
             t.Translate(3, 4);
             t.Scale(2, 2);
         },
         true},
        {"scale then translate",
         [](Transform2D& t) {
             t.Scale(2, 2);
             t.Translate(3, 4);
         },
         false},
        {"scale then rotate",
         [](Transform2D& t) {
             t.Scale(2, 2);
             t.RotateRad(1);
         },
         true},
        {"rotate then scale",
         [](Transform2D& t) {
             t.RotateRad(1);
             t.Scale(2, 2);
         },
         true},
        {"rotate twice",
         [](Transform2D& t) {
             // Stays simple because turning after the second translation equals turning that
             // translation itself and adding the angles: 30 + 15 = 45 degrees.
             t.Translate(1, 1);
             t.RotateDeg(30);
             t.Translate(2, 0);
             t.RotateDeg(15);
         },
         false},
    };
    for (const Case& c : cases) {
        Transform2D t;
        c.apply(t);
        EXPECT_EQ(t.mComplex, c.complex) << c.name;
    }

    Transform2D mirror;
    mirror.Scale(-1, 1);
    mirror.Scale(-1, 1);
    EXPECT_FLOAT_EQ(mirror.mScaleX, 1.0f);
    Transform2D moved;
    moved.Scale(2, 2);
    moved.Translate(3, 4);
    // A translation made after a scale lands in the second pair, and the first stays at zero.
    EXPECT_FLOAT_EQ(moved.mTransX2, 3.0f);
    EXPECT_FLOAT_EQ(moved.mTransX1, 0.0f);
}

TEST(Transform2D, SimpleMatrixIsSecondTranslationRotationFirstTranslation)
{
    Transform2D t;
    t.Translate(-5, -7);
    t.RotateRad(0.7f);
    t.Translate(100, 50);
    ASSERT_FALSE(t.mComplex);

    // A new Matrix3 is the identity, so setting the last column alone makes a pure translation.
    Matrix3 first, rotation, second;
    first.m[0][2] = -5;
    first.m[1][2] = -7;
    rotation.Rotate(0.7f);
    second.m[0][2] = 100;
    second.m[1][2] = 50;
    // The rightmost matrix acts on a point first.
    const Matrix3 expected = second * (rotation * first);
    const Matrix3& got = t.GetMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got.m[r][c], expected.m[r][c], 1e-4) << r << "," << c;

    // Once complex, later operations go straight to the matrix.
    t.Scale(2, 2);
    ASSERT_TRUE(t.mComplex);
    // (5, 7) goes to the origin, where the rotation has no effect, then to (100, 50), and the late
    // scale doubles that to (200, 100).
    const Vector2 p = t.GetMatrix() * Vector2(5, 7);
    EXPECT_NEAR(p.x, 200.0f, 1e-3);
    EXPECT_NEAR(p.y, 100.0f, 1e-3);
}
