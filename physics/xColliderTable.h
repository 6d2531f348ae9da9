// The narrow phase: a table of colliders by the primitive types of two shapes, and the colliders.
// A collider reports each contact through xCollisionContext::createTempContact.
#pragma once

#include "xArray.h"
#include "bscMath.h"

#include <cstdint>

namespace BriscaPHX2D {

class xShape;

using bscCollider = void (*)(xShape* first, xShape* second);

class xColliderTable {
public:
    // Made on first use, never destroyed.
    static xColliderTable* Instance();
    void setCollider(int row, int column, bscCollider collider);
    // Runs the collider for the two types, or the reversed one with the shapes swapped.
    void collide(xShape* first, xShape* second);
    // The entry of that row and column; null outside the table.
    bscCollider collider(int row, int column) const;

private:
    xColliderTable();
    int32_t m_dimension;            // 7
    xArray<bscCollider> m_entries;  // row * dimension + column
};

void bscCollideCircleCircle(xShape* a, xShape* b);
void bscCollideCircleBox(xShape* a, xShape* b);
void bscCollideBoxBox(xShape* a, xShape* b);
void bscCollideCircleLineSeg(xShape* a, xShape* b);
void bscCollideBoxLineSeg(xShape* a, xShape* b);
void bscCollideNothing(xShape* a, xShape* b);

// Keeps the points with a*x + b*y + c >= 0. Writes at most outCapacity points: a polygon that
// would need more (only degenerate input can) is cut short rather than overrun the buffer.
void bscClipPolygonToPlane(const Vec2* in, int inCount, const Plane3& plane, Vec2* out, int outCapacity, int& outCount);
// The face clipping of two overlapping boxes after bscCollideBoxBox filled the separating-axis
// record: the part of the incident box inside the reference box, relative to the reference
// centre, in `points` (at most `capacity`); the reference centre, half extents and axis index.
void bscSATClipBoxBox(xShape* a, xShape* b, Vec2* points, int capacity, int& pointCount, Vec2& refCenter, Vec2& refHalf,
                      int& refAxis);

}  // namespace BriscaPHX2D
