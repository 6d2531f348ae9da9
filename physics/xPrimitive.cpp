/*
 * Supplies the shape figures of a box, a circle and a line segment: bounding box, inertia and
 * volume. They are worked out from the current size fields on each call, so a changed size shows
 * at once. Each constructor also records in m_builtinKind the value that getType() returns, and
 * the two must stay in step.
 */
#include "xPrimitive.h"

namespace BriscaPHX2D {

xPrimitive::~xPrimitive() = default;
Box2 xPrimitive::getBoundingBox() { return g_b2Empty; }
// The base class answers with negative figures, which a box of real size cannot give.
float xPrimitive::inertia() { return -1.0f; }
float xPrimitive::volume() { return -1.0f; }

xPrimitiveBox::xPrimitiveBox() : width(1.0f), height(1.0f) { m_builtinKind = ePrimBox; }
xPrimitiveBox::xPrimitiveBox(float w, float h) : width(w), height(h) { m_builtinKind = ePrimBox; }
xPrimitiveBox::xPrimitiveBox(const Vec2& size) : width(size.x), height(size.y) { m_builtinKind = ePrimBox; }
xPrimitiveBox::~xPrimitiveBox()
{
    // The object's life ends here, so code must not count on reading g_fInvalid back.
    width = g_fInvalid;
    height = g_fInvalid;
}
int xPrimitiveBox::getType() { return ePrimBox; }
Box2 xPrimitiveBox::getBoundingBox() { return Box2(width * -0.5f, height * -0.5f, width * 0.5f, height * 0.5f); }
// Mass is not included: a 2 by 1 box gives (1 + 4) / 12, about 0.417.
float xPrimitiveBox::inertia() { return (height * height + width * width) * 0.083333336f; }
float xPrimitiveBox::volume() { return height * width; }

xPrimitiveCircle::xPrimitiveCircle() : radius(10.0f) { m_builtinKind = ePrimCircle; }
xPrimitiveCircle::xPrimitiveCircle(float r) : radius(r) { m_builtinKind = ePrimCircle; }
xPrimitiveCircle::~xPrimitiveCircle() { radius = g_fInvalid; }
int xPrimitiveCircle::getType() { return ePrimCircle; }
Box2 xPrimitiveCircle::getBoundingBox() { return Box2(-radius, -radius, radius, radius); }
float xPrimitiveCircle::inertia() { return radius * radius * 0.25f; }
float xPrimitiveCircle::volume() { return radius * radius * 3.1415927f; }

xPrimitiveLineSeg::xPrimitiveLineSeg() : a(0.0f, 0.0f), b(0.0f, 0.0f) { m_builtinKind = ePrimLineSeg; }
xPrimitiveLineSeg::xPrimitiveLineSeg(const Vec2& a_, const Vec2& b_) : a(a_), b(b_) { m_builtinKind = ePrimLineSeg; }
xPrimitiveLineSeg::~xPrimitiveLineSeg() = default;
int xPrimitiveLineSeg::getType() { return ePrimLineSeg; }
// Spans the whole plane, whatever the end points.
Box2 xPrimitiveLineSeg::getBoundingBox() { return Box2(-1e38f, -1e38f, 1e38f, 1e38f); }
float xPrimitiveLineSeg::inertia() { return 1e38f; }
float xPrimitiveLineSeg::volume() { return 0.0f; }

}  // namespace BriscaPHX2D
