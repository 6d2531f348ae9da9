// A 2D transform kept in a cheap simple form, T(second) * X * T(first) with X one scale or one
// rotation, for as long as possible, so that the drawing context can draw the common cases
// (move, rotation about a point, uniform scale, horizontal mirror) with the plain, rotated,
// stretched or mirrored image operations; it turns into a full Matrix3 only when it must.
#pragma once

#include "framework/graphics/Matrix3.h"

namespace Quor {

class Transform2D {
public:
    Transform2D() { Reset(); }

    void Reset();
    void Translate(float x, float y);
    void RotateRad(float angle);
    void RotateDeg(float degrees);
    void Scale(float sx, float sy);
    void MakeComplex();
    void CalcMatrix();
    const Matrix3& GetMatrix();

    Matrix3 mMatrix;              // authoritative when complex, else a cache of the simple form
    bool mNeedCalcMatrix = true;  // the cache must be rebuilt before use
    bool mComplex = false;        // the simple fields below are no longer used
    bool mHaveRot = false;        // the simple form holds a rotation (never together with a scale)
    bool mHaveScale = false;      // the simple form holds a scale
    float mTransX1 = 0.0f;        // applied before the rotation or scale
    float mTransY1 = 0.0f;
    float mTransX2 = 0.0f;  // applied after the rotation or scale
    float mTransY2 = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRot = 0.0f;  // radians
};

}  // namespace Quor
