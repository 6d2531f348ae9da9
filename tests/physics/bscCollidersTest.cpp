/*
 * Runs the colliders on pairs of shapes and compares the reported contacts, one by one and in
 * order, with listed values. Each row names a collider and two primitives; run() builds both in a
 * new scene, calls the collider directly and returns what shape A's owner recorded. The other
 * tests skip the rows: they feed plain numbers to the separating-axis record and the polygon clip,
 * and hand the collider table a pair in reversed order. The separating-axis record is reached
 * through free functions without a handle, so its state carries over from call to call until
 * bscSATReset.
 */
#include "PhysicsTestScene.h"

#include "bscSAT.h"
#include "xColliderTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

// One contact as point, depth and unit normal. The normal is seen from A and points towards B:
// with A at the origin and B to its right it is (1, 0).
struct Expected {
    float px, py, depth, nx, ny;
};

enum Kind { kCircle, kBox, kSeg };

// Numbers a row leaves out stay zero, so {kCircle, 1} is a circle of radius 1 at the origin,
// unturned. Box sizes are full widths: a 2 x 2 box reaches 1 to each side of its centre.
struct PrimitiveCase {
    Kind kind;
    float p0 = 0, p1 = 0, p2 = 0, p3 = 0;  // radius; width, height; segment end points
    Vec3 at{0.0f, 0.0f, 0.0f};
};

xPrimitive* make(const PrimitiveCase& s)
{
    switch (s.kind) {
    case kCircle:
        return Circle(s.p0);
    case kBox:
        return Box(s.p0, s.p1);
    case kSeg:
        return Segment(s.p0, s.p1, s.p2, s.p3);
    }
    // Reached only when kind holds none of the enumerators; a new kind needs its own case above,
    // or the shape is built from a null primitive.
    return nullptr;
}

// An empty contact list is an expectation too in the first test: the collider must report nothing.
struct Case {
    const char* name;
    bscCollider collider;
    PrimitiveCase a, b;
    std::vector<Expected> contacts;
};

// Runs the collider on two static shapes; A's owner hears every contact as it is reported.
std::vector<Hit> run(const Case& c)
{
    Scene scene;
    Recorder owner;
    xShape* const a = scene.shape(make(c.a), c.a.at, nullptr, &owner);
    // Only A has a recorder here, so a contact counts once and the normals in the rows are all
    // from A's point of view.
    xShape* const b = scene.shape(make(c.b), c.b.at);
    c.collider(a, b);
    return owner.hits;
}

// Wide enough for expected values written with about five digits, such as 0.29289 for 1 -
// sqrt(0.5).
constexpr float kTol = 2e-4f;

// Contacts are matched by index, so a collider that finds the right points in another order fails.
// Points of depth 0 count as well: for the box over the segment at y = 0.8, the box corners at y =
// 1 are 0.2 deep, and the points at y = 0.8 where its sides cross the segment have depth 0.
TEST(Colliders, ReportedContacts)
{
    const Vec3 origin(0.0f, 0.0f, 0.0f);
    // Two circles of radius 1 with centres 1.5 apart overlap by 1 + 1 - 1.5 = 0.5; at distance 2
    // the contact is still reported, with depth 0. Equal centres leave no direction for a normal,
    // and no contact is expected. With the circle's centre inside the box at (0.2, 0.1), two axes
    // report: the box's lower faces lie at x = -0.8 and y = -0.9, and the circle reaches 1, which
    // gives depths 1.8 and 1.9.
    const Case cases[] = {
        {"circles overlapping",
         bscCollideCircleCircle,
         {kCircle, 1},
         {kCircle, 1, 0, 0, 0, Vec3(1.5f, 0, 0)},
         {{1, 0, 0.5f, 1, 0}}},
        {"circles touching",
         bscCollideCircleCircle,
         {kCircle, 1, 0, 0, 0, origin},
         {kCircle, 1, 0, 0, 0, Vec3(2, 0, 0)},
         {{1, 0, 0, 1, 0}}},
        {"circles coincident",
         bscCollideCircleCircle,
         {kCircle, 1, 0, 0, 0, origin},
         {kCircle, 1, 0, 0, 0, origin},
         {}},
        {"circles apart",
         bscCollideCircleCircle,
         {kCircle, 1, 0, 0, 0, origin},
         {kCircle, 1, 0, 0, 0, Vec3(2.01f, 0, 0)},
         {}},
        {"circle on box face",
         bscCollideCircleBox,
         {kCircle, 1, 0, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(1.8f, 0, 0)},
         {{1, 0, 0.2f, 1, 0}}},
        {"circle on box corner",
         bscCollideCircleBox,
         {kCircle, 1, 0, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(1.5f, 1.5f, 0)},
         {{0.5f, 0.5f, 0.29289f, 0.70711f, 0.70711f}}},
        // The first corner in the fixed order that lies within the radius wins, not the nearest.
        {"circle against small box",
         bscCollideCircleBox,
         {kCircle, 1, 0, 0, 0, origin},
         {kBox, 0.4f, 0.4f, 0, 0, Vec3(-0.4f, -0.4f, 0)},
         {{-0.6f, -0.6f, 0.15147f, -0.70711f, -0.70711f}}},
        {"circle centre inside box",
         bscCollideCircleBox,
         {kCircle, 1, 0, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(0.2f, 0.1f, 0)},
         {{0, 1, 1.9f, 0, 1}, {1, 0, 1.8f, 1, 0}}},
        {"circle clear of box",
         bscCollideCircleBox,
         {kCircle, 1, 0, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(2.1f, 0, 0)},
         {}},
        {"circle on segment",
         bscCollideCircleLineSeg,
         {kCircle, 1, 0, 0, 0, origin},
         {kSeg, -5, 0.5f, 5, 0.5f, origin},
         {{0, 1, 0.5f, 0, 1}}},
        {"circle centre on segment",
         bscCollideCircleLineSeg,
         {kCircle, 1, 0, 0, 0, origin},
         {kSeg, -5, 0, 5, 0, origin},
         {}},
        {"circle on zero-length segment",
         bscCollideCircleLineSeg,
         {kCircle, 1, 0, 0, 0, origin},
         {kSeg, 0.5f, 0, 0.5f, 0, origin},
         {{1, 0, 0.5f, 1, 0}}},
        {"box on segment",
         bscCollideBoxLineSeg,
         {kBox, 2, 2, 0, 0, origin},
         {kSeg, -5, 0.8f, 5, 0.8f, origin},
         {{-1, 1, 0.2f, 0, 1}, {-1, 0.8f, 0, 0, 1}, {1, 0.8f, 0, 0, 1}, {1, 1, 0.2f, 0, 1}}},
        {"box on zero-length segment",
         bscCollideBoxLineSeg,
         {kBox, 2, 2, 0, 0, origin},
         {kSeg, 0.8f, 0, 0.8f, 0, origin},
         {{0.8f, -1, 0, 1, 0}, {1, -1, 0.2f, 1, 0}, {1, 1, 0.2f, 1, 0}, {0.8f, 1, 0, 1, 0}}},
        {"box centre on segment", bscCollideBoxLineSeg, {kBox, 2, 2, 0, 0, origin}, {kSeg, -5, 0, 5, 0, origin}, {}},
        {"box clear of segment",
         bscCollideBoxLineSeg,
         {kBox, 2, 2, 0, 0, origin},
         {kSeg, -5, 1.5f, 5, 1.5f, origin},
         {}},
        {"boxes face to face",
         bscCollideBoxBox,
         {kBox, 2, 2, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(1.8f, 0.5f, 0)},
         {{1, -0.5f, 0, 1, 0}, {1, -0.5f, 0.2f, 1, 0}, {1, 1, 0.2f, 1, 0}, {1, 1, 0, 1, 0}}},
        {"boxes on B's face",
         bscCollideBoxBox,
         {kBox, 2, 2, 0, 0, Vec3(0, 0, 0.3f)},
         {kBox, 2, 2, 0, 0, Vec3(2.2f, 0, 0)},
         {{1.2f, -0.67555f, 0, 1, 0}, {1.2f, -0.49541f, 0, 1, 0}, {1.2f, -0.65982f, 0.050857f, 1, 0}}},
        {"boxes oblique, A's axis",
         bscCollideBoxBox,
         {kBox, 2, 2, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(2, 0.3f, 1)},
         {{0.80911f, -0.0011687f, 0.38177f, 1, 0}}},
        {"boxes oblique, B's axis",
         bscCollideBoxBox,
         {kBox, 2, 2, 0, 0, Vec3(0, 0, 1)},
         {kBox, 2, 2, 0, 0, Vec3(2, 0.3f, 0)},
         {{1.5727f, 0.3012f, 0.38177f, 1, 0}}},
        {"boxes touching",
         bscCollideBoxBox,
         {kBox, 2, 2, 0, 0, origin},
         {kBox, 2, 2, 0, 0, Vec3(2, 0, 0)},
         {{1, -1, 0, 1, 0}, {1, 1, 0, 1, 0}}},
        {"boxes apart", bscCollideBoxBox, {kBox, 2, 2, 0, 0, origin}, {kBox, 2, 2, 0, 0, Vec3(2.01f, 0, 0)}, {}},
        {"segments", bscCollideNothing, {kSeg, -5, 0, 5, 0, origin}, {kSeg, 0, -5, 0, 5, origin}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Hit> hits = run(c);
        // A wrong count ends the whole test here, because the loop below indexes both lists with
        // the same i; later rows are then not run.
        ASSERT_EQ(hits.size(), c.contacts.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            const Expected& e = c.contacts[i];
            EXPECT_NEAR(hits[i].point.x, e.px, kTol) << "contact " << i;
            EXPECT_NEAR(hits[i].point.y, e.py, kTol) << "contact " << i;
            EXPECT_NEAR(hits[i].depth, e.depth, kTol) << "contact " << i;
            EXPECT_NEAR(hits[i].normal.x, e.nx, kTol) << "contact " << i;
            EXPECT_NEAR(hits[i].normal.y, e.ny, kTol) << "contact " << i;
        }
    }
}

// Degenerate placements still give finite contacts, or none.
TEST(Colliders, CoincidentShapesGiveFiniteContacts)
{
    const Vec3 origin(0.0f, 0.0f, 0.0f);
    // The contact lists stay empty only because this test does not read them; here they do not
    // mean that nothing may be reported.
    const Case cases[] = {
        {"boxes", bscCollideBoxBox, {kBox, 2, 2, 0, 0, origin}, {kBox, 2, 2, 0, 0, origin}, {}},
        {"circle in box", bscCollideCircleBox, {kCircle, 1, 0, 0, 0, origin}, {kBox, 2, 2, 0, 0, origin}, {}},
        {"circle on box corner",
         bscCollideCircleBox,
         {kCircle, 1, 0, 0, 0, Vec3(1, 1, 0)},
         {kBox, 2, 2, 0, 0, origin},
         {}},
        {"zero-size box in box",
         bscCollideBoxBox,
         {kBox, 0, 0, 0, 0, Vec3(0.5f, 0, 0)},
         {kBox, 2, 2, 0, 0, origin},
         {}},
        {"zero-length segment through box centre",
         bscCollideBoxLineSeg,
         {kBox, 2, 2, 0, 0, origin},
         {kSeg, 0, 0, 0, 0, origin},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result passes. The vector returned by run() lives until the loop ends, so the
        // references into it stay valid.
        for (const Hit& h : run(c)) {
            EXPECT_TRUE(std::isfinite(h.depth) && bscFiniteV2(h.point) && bscFiniteV2(h.normal));
            EXPECT_GE(h.depth, 0.0f);
        }
    }
}

// Offers axes one at a time as radius sum, signed centre distance, axis and index. The result is
// true when the axis separates; otherwise the smallest overlap so far is kept with its axis.
TEST(Colliders, SeparatingAxisRecord)
{
    bscSATReset();
    // The overlap is 2 - |-1.5| = 0.5. The distance is negative, so the stored axis is turned
    // round to (-1, 0).
    EXPECT_FALSE(bscSAT_TestBoxFaceFace(2.0f, -1.5f, Vec2(1, 0), 0));
    EXPECT_EQ(bscSATGetBestAxis(), 0);
    EXPECT_FLOAT_EQ(bscSATGetBestDepth(), 0.5f);
    EXPECT_EQ(bscSATGetSeparatingAxisVec(), Vec2(-1, 0));
    EXPECT_FALSE(bscSATIsSuccess());
    // A separating axis records nothing; an equal overlap keeps the earlier axis.
    EXPECT_TRUE(bscSAT_TestBoxFaceFace(1.0f, 2.0f, Vec2(0, 1), 1));
    // The overlap 2 - 1.5 equals the recorded 0.5, and only a smaller one replaces it, so index 0
    // stays.
    EXPECT_FALSE(bscSAT_TestBoxFaceFace(2.0f, 1.5f, Vec2(0, 1), 2));
    EXPECT_EQ(bscSATGetBestAxis(), 0);
    // Zero overlap does not separate.
    EXPECT_FALSE(bscSAT_TestBoxFaceFace(1.0f, 1.0f, Vec2(0, 1), 3));
    // Overlap 0 beats 0.5. The distance is positive this time, so the axis is stored as given.
    EXPECT_EQ(bscSATGetBestAxis(), 3);
    EXPECT_EQ(bscSATGetSeparatingAxisVec(), Vec2(0, 1));

    // After a reset the depth is so large that the first overlapping axis replaces it, and index
    // -1 tells that none has been recorded.
    bscSATReset();
    EXPECT_EQ(bscSATGetBestAxis(), -1);
    EXPECT_EQ(bscSATGetBestDepth(), 1e38f);
    EXPECT_EQ(bscSATGetBestRadiusA(), 1e38f);
    EXPECT_EQ(bscSATGetNormal2(), Vec2(0, 0));
}

// A plane (a, b, c) keeps the points where a*x + b*y + c is not negative, so (-1, 0, 1) keeps x <=
// 1. The count is set afresh by each call: it is 4 again after the second clip, not 8.
TEST(Colliders, ClipKeepsThePositiveSideAndRespectsCapacity)
{
    const Vec2 square[4] = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)};
    Vec2 out[10];
    int n = 0;
    // Everything kept: the same polygon, its last point first.
    bscClipPolygonToPlane(square, 4, Plane3(1, 0, 1), out, 10, n);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0], Vec2(0, 2));
    EXPECT_EQ(out[1], Vec2(0, 0));
    // x <= 1: two corners and two crossings.
    bscClipPolygonToPlane(square, 4, Plane3(-1, 0, 1), out, 10, n);
    ASSERT_EQ(n, 4);
    // The walk starts with the edge from the last corner to the first, which puts (0, 2) in front.
    // The edge leaving (0, 0) then crosses at (1, 0), and the edge coming back from (2, 2) crosses
    // at (1, 2).
    EXPECT_EQ(out[0], Vec2(0, 2));
    EXPECT_EQ(out[1], Vec2(0, 0));
    EXPECT_EQ(out[2], Vec2(1, 0));
    EXPECT_EQ(out[3], Vec2(1, 2));
    // A full output buffer stops the clip instead of running past it.
    Vec2 small[3] = {Vec2(9, 9), Vec2(9, 9), Vec2(9, 9)};
    // The capacity passed is 2 although the array holds 3, so the last element is a sentinel that
    // shows a write past the limit.
    bscClipPolygonToPlane(square, 4, Plane3(-1, 0, 1), small, 2, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(small[2], Vec2(9, 9));
}

// The table holds a collider for one order of a mixed pair and null for the other; collide() has
// to swap the shapes itself. Lookups with an index outside the table give null.
TEST(Colliders, TableRunsReversedPairsWithTheShapesSwapped)
{
    xColliderTable* const table = xColliderTable::Instance();
    ASSERT_EQ(table, xColliderTable::Instance());
    EXPECT_EQ(table->collider(ePrimCircle, ePrimBox), &bscCollideCircleBox);
    EXPECT_EQ(table->collider(ePrimBox, ePrimCircle), nullptr);
    EXPECT_EQ(table->collider(ePrimLineSeg, ePrimLineSeg), &bscCollideNothing);
    EXPECT_EQ(table->collider(3, 3), nullptr);
    EXPECT_EQ(table->collider(-1, 0), nullptr);
    EXPECT_EQ(table->collider(7, 0), nullptr);

    Scene scene;
    // Unlike in run(), both shapes have a recorder, so that the two views of one contact can be
    // compared.
    Recorder circleOwner, boxOwner;
    xShape* const box = scene.shape(Box(2, 2), Vec3(1.8f, 0, 0), nullptr, &boxOwner);
    xShape* const circle = scene.shape(Circle(1), Vec3(0, 0, 0), nullptr, &circleOwner);
    // The box comes first, an order without a collider of its own, yet the circle's owner must
    // still see the normal (1, 0) of the circle-box collider.
    table->collide(box, circle);
    ASSERT_EQ(circleOwner.hits.size(), 1u);
    ASSERT_EQ(boxOwner.hits.size(), 1u);
    EXPECT_EQ(circleOwner.hits[0].normal, Vec2(1, 0));
    // The box's owner sees the normal from the box towards the circle.
    EXPECT_EQ(boxOwner.hits[0].self, box);
    EXPECT_EQ(boxOwner.hits[0].normal, Vec2(-1, 0));
    EXPECT_EQ(boxOwner.hits[0].point, circleOwner.hits[0].point);

    // A shape without an envelope has no collider.
    xPrimitiveShape bare;
    // The hit count stays at 1, so the call returned without reporting anything.
    table->collide(&bare, circle);
    EXPECT_EQ(circleOwner.hits.size(), 1u);
}

}  // namespace
