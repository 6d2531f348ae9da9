// A contact as a constraint for one step: a non-penetration row along the normal and, normally,
// a friction row across it. Made, solved, released and deleted by the world step.
#pragma once

#include "BriscaExport.h"
#include "xConstraintSet.h"

namespace BriscaPHX2D {

class xMaterial;

class BSC_API xContactConstraint : public xConstraintSet {
public:
    xContactConstraint();
    xContactConstraint(const xContactConstraint&) = default;
    xContactConstraint& operator=(const xContactConstraint&) = default;
    ~xContactConstraint() override;

    // Re-attaches to the bodies and takes over the contact; flag is accepted and not used.
    void initialize(xBody* src, xBody* dst, xMaterial* materialA, xMaterial* materialB, const Vec2& point,
                    const Vec2& normal, float depth, bool flag);
    int formEquations(xEquationStream& eq, xBodyStream& bodies, float h) override;
    int getMaxDOF() override;
    int getNUE() override;

protected:
    Vec2 m_point;   // world coordinates
    Vec2 m_normal;  // unit
    float m_depth;
    xMaterial* m_materialA;  // source side, may be null
    xMaterial* m_materialB;  // destination side, may be null
    Vec2 m_offsetA;          // point minus the source body's position
    Vec2 m_offsetB;          // point minus the destination body's position, or the point itself
};

}  // namespace BriscaPHX2D
