// The library's joints and their descriptors: a ball socket pinning two anchor points together,
// an angular motor with optional limits, and a spring pulling two anchors to a rest distance.
#pragma once

#include "BriscaExport.h"
#include "xConstraintSet.h"

namespace BriscaPHX2D {

class BSC_API xBallSocket : public xConstraintSet {
public:
    int formEquations(xEquationStream& eq, xBodyStream& bodies, float h) override;
    int getMaxDOF() override;
    int getNUE() override;
};

class BSC_API xMotorConstraint : public xConstraintSet {
public:
    // Limit defaults except motor force 100 and velocity pi; axis (1, 0); angular.
    xMotorConstraint();
    int formEquations(xEquationStream& eq, xBodyStream& bodies, float h) override;
    int getMaxDOF() override;
    int getNUE() override;

    int motorType;  // 0 angular, 1 linear (writes no rows)
    xConstraintLimit limit;
    Vec2 axis;
};

class BSC_API xSpring : public xConstraintSet {
public:
    xSpring();  // 6000, 10, 50
    int formEquations(xEquationStream& eq, xBodyStream& bodies, float h) override;
    int getMaxDOF() override;
    int getNUE() override;

    float stiffness;
    float damping;
    float restLength;
};

class BSC_API xBallSocketDesc : public xJointDesc {
public:
    xConstraintSet* createJoint() override;
};

class BSC_API xMotorConstraintDesc : public xJointDesc {
public:
    xMotorConstraintDesc();
    xConstraintSet* createJoint() override;

    int motorType;        // 0 angular, 1 linear
    float motorForce;     // 100
    float velocity;       // pi
    float motorPosition;  // -1e38: none
    Vec2 axis;            // (1, 0)
};

class BSC_API xSpringDesc : public xJointDesc {
public:
    xSpringDesc();
    xConstraintSet* createJoint() override;

    float stiffness;   // 10
    float damping;     // 100
    float restLength;  // 50
};

}  // namespace BriscaPHX2D
