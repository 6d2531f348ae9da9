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

 private:
  xColliderTable();
  int32_t m_dimension;           // 7
  xArray<bscCollider> m_entries;  // row * dimension + column
};

void bscCollideCircleCircle(xShape* a, xShape* b);
void bscCollideCircleBox(xShape* a, xShape* b);
void bscCollideBoxBox(xShape* a, xShape* b);
void bscCollideCircleLineSeg(xShape* a, xShape* b);
void bscCollideBoxLineSeg(xShape* a, xShape* b);
void bscCollideNothing(xShape* a, xShape* b);

// Keeps the points with a*x + b*y + c >= 0.
void bscClipPolygonToPlane(const Vec2* in, int inCount, const Plane3& plane, Vec2* out, int& outCount);
void bscSATClipBoxBox(xShape* a, xShape* b, int& pointCount, Vec2& refCenter, Vec2& refHalf, int& refAxis);
// The clipped polygon of the last bscSATClipBoxBox.
const Vec2* bscSATClipPolygon();

}  // namespace BriscaPHX2D
