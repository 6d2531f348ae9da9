// Streams prepared the way the solver prepares them before the constraint sets write their rows.
#pragma once

#include "xBody.h"
#include "xSolverLCP.h"

#include <initializer_list>

namespace BriscaPHX2D {

inline void clearRows(xEquationStream& eq)
{
    bscSetToZeroM(eq.jacobianSrc);
    bscSetToZeroM(eq.jacobianDst);
    for (xVector* v : {&eq.target, &eq.relaxation, &eq.compliance})
        bscSetToZeroV(*v);
    bscSetToValueV(eq.lower, -1e38f);
    bscSetToValueV(eq.upper, 1e38f);
    for (int r = 0; r < eq.boundRow.size(); ++r)
        eq.boundRow[r] = -1;
    eq.rowsFormed = 0;
}

// Puts the bodies into the body stream as island bodies 0, 1, ... at their placements and
// velocities.
inline void streamBodies(xBodyStream& bs, std::initializer_list<xBody*> bodies)
{
    const int n = static_cast<int>(bodies.size());
    bs.placements.setSize(n, 3);
    bs.velocity.setSize(3 * n);
    bscSetToZeroV(bs.velocity);
    int i = 0;
    for (xBody* b : bodies) {
        b->setIslandIndex(i);
        bscSetRowVec3(bs.placements, i, 0, b->absPlacement());
        bscSetVec2(bs.velocity, 3 * i, b->getVelocity());
        bs.velocity(3 * i + 2) = b->getAngVelocity();
        ++i;
    }
}

}  // namespace BriscaPHX2D
