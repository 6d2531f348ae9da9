// The broad phase's abstract interface, as the collision context drives it.
#pragma once

#include "xArray.h"

#include <cstdint>

namespace BriscaPHX2D {

class xShape;

class xClassificationSpace {
public:
    xClassificationSpace() : m_levels(12), m_size(4096.0f) {}
    virtual ~xClassificationSpace() {}
    virtual void insertToCS(xShape* shape) = 0;
    virtual void moveInsideCS(xShape* shape) = 0;
    virtual void removeFromCS(xShape* shape) = 0;
    // Appends every shape sharing a cell with `shape` (itself included), each once; with testBoxes
    // only those whose boxes overlap. The list is not emptied first.
    virtual void getClosest(xArray<xShape*>& result, xShape* shape, bool testBoxes) = 0;

    // -1 for the low and +1 for the high half of a child cell along each axis.
    static void getDirectionForChildCells(int child, int& dx, int& dy)
    {
        dx = (child & 1) * 2 - 1;
        dy = (child & 2) - 1;
    }

protected:
    int32_t m_levels;  // depth of the deepest level
    float m_size;      // side length of the region

private:
    virtual void initializeCS(int levels, float size) = 0;
};

}  // namespace BriscaPHX2D
