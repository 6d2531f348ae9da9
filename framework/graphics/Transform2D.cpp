#include "framework/graphics/Transform2D.h"

namespace Quor {

void Transform2D::Reset()
{
    mTransX1 = mTransY1 = mTransX2 = mTransY2 = 0.0f;
    mScaleX = mScaleY = 1.0f;
    mRot = 0.0f;
    mNeedCalcMatrix = true;
    mComplex = mHaveRot = mHaveScale = false;
}

void Transform2D::Translate(float x, float y)
{
    if (mComplex) {
        mMatrix.Translate(x, y);
        return;
    }
    mNeedCalcMatrix = true;
    if (mHaveRot || mHaveScale) {
        mTransX2 += x;
        mTransY2 += y;
    } else {
        mTransX1 += x;
        mTransY1 += y;
    }
}

void Transform2D::RotateRad(float angle)
{
    if (!mComplex && mHaveScale)
        MakeComplex();
    if (mComplex) {
        mMatrix.Rotate(angle);
        return;
    }
    mRot += angle;
    mHaveRot = true;
    mNeedCalcMatrix = true;
}

void Transform2D::RotateDeg(float degrees)
{
    // pi as the single-precision value, the product taken in double.
    RotateRad(float(double(degrees) * 3.1415927410125732 / 180.0));
}

void Transform2D::Scale(float sx, float sy)
{
    // The simple form mirrors only by exactly -1 in x: a negative sx may stay simple when it
    // makes that one mirroring (sx * scale x == -1) or undoes it (== 1: mirroring twice).
    const float mirrored = sx * mScaleX;
    const bool staysSimple = !mComplex && !mHaveRot && mTransX1 == 0.0f && mTransY1 == 0.0f &&
                             (sx >= 0.0f || mirrored == -1.0f || mirrored == 1.0f) && sy >= 0.0f;
    if (staysSimple) {
        mScaleX *= sx;
        mScaleY *= sy;
        mHaveScale = true;
        mNeedCalcMatrix = true;
        return;
    }
    MakeComplex();
    mMatrix.Scale(sx, sy);
}

void Transform2D::MakeComplex()
{
    if (mComplex)
        return;
    mComplex = true;
    CalcMatrix();
}

void Transform2D::CalcMatrix()
{
    if (!mNeedCalcMatrix)
        return;
    mNeedCalcMatrix = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    if (mHaveScale) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mHaveRot) {
        mMatrix.Rotate(mRot);
    }
    if (mTransX2 != 0.0f || mTransY2 != 0.0f)
        mMatrix.Translate(mTransX2, mTransY2);
}

const Matrix3& Transform2D::GetMatrix()
{
    CalcMatrix();
    return mMatrix;
}

}  // namespace Quor
