// Envelope primitives: the geometry of a primitive shape, centred on the shape's origin.
// Each reports its box in its own frame, its moment of inertia per unit mass (the caller scales
// it by a body's mass) and its area.
#pragma once

#include "BriscaExport.h"
#include "bscMath.h"

namespace BriscaPHX2D {

// Primitive type codes; also the rows and columns of the collider table.
enum ePrimitveObj {
    ePrimCircle = 0,
    ePrimBox = 1,
    ePrimLineSeg = 2,
};

class BSC_API xPrimitive {
public:
    virtual ~xPrimitive();
    virtual int getType() = 0;
    // Which of the library's own primitive classes this object is (it may be derived from it),
    // or -1 for any other: lets the colliders take the geometry without a dynamic cast.
    int builtinKind() const { return m_builtinKind; }
    // In the primitive's own frame; the empty box in the base.
    virtual Box2 getBoundingBox();
    // Moment of inertia per unit mass about the origin; -1 in the base.
    virtual float inertia();
    // Area; -1 in the base.
    virtual float volume();

protected:
    int m_builtinKind = -1;  // an ePrimitveObj, set by the library's own primitive classes
};

class BSC_API xPrimitiveBox : public xPrimitive {
public:
    xPrimitiveBox();  // 1 x 1
    xPrimitiveBox(float width, float height);
    explicit xPrimitiveBox(const Vec2& size);
    xPrimitiveBox(const xPrimitiveBox&) = default;
    xPrimitiveBox& operator=(const xPrimitiveBox&) = default;
    // Overwrites the extents with the unset marker.
    ~xPrimitiveBox() override;
    int getType() override;
    Box2 getBoundingBox() override;
    float inertia() override;
    float volume() override;

    float width;   // full extent along the shape's x axis
    float height;  // full extent along the shape's y axis
};

class BSC_API xPrimitiveCircle : public xPrimitive {
public:
    xPrimitiveCircle();  // radius 10
    explicit xPrimitiveCircle(float radius);
    xPrimitiveCircle(const xPrimitiveCircle&) = default;
    xPrimitiveCircle& operator=(const xPrimitiveCircle&) = default;
    // Overwrites the radius with the unset marker.
    ~xPrimitiveCircle() override;
    int getType() override;
    Box2 getBoundingBox() override;
    float inertia() override;
    float volume() override;

    float radius;
};

// A segment's box spans the whole plane, whatever its end points.
class BSC_API xPrimitiveLineSeg : public xPrimitive {
public:
    xPrimitiveLineSeg();  // (0, 0) to (0, 0)
    xPrimitiveLineSeg(const Vec2& a, const Vec2& b);
    xPrimitiveLineSeg(const xPrimitiveLineSeg&) = default;
    xPrimitiveLineSeg& operator=(const xPrimitiveLineSeg&) = default;
    ~xPrimitiveLineSeg() override;
    int getType() override;
    Box2 getBoundingBox() override;
    float inertia() override;
    float volume() override;

    Vec2 a, b;  // end points in the shape's frame
};

}  // namespace BriscaPHX2D
