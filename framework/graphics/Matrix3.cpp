/*
 * Builds 2D transforms by multiplying each new operation in from the left, so they act on a point
 * in call order: Translate(10, 0) then Scale(2, 2) takes x = 1 to 22.
 */
#include "framework/graphics/Matrix3.h"

#include <cmath>

namespace Quor {

void Matrix3::LoadIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

Matrix3 Matrix3::operator*(const Matrix3& right) const
{
    // Identity is skipped because the loops write all nine values.
    Matrix3 result(false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float sum = m[r][0] * right.m[0][c];
            sum += m[r][1] * right.m[1][c];
            sum += m[r][2] * right.m[2][c];
            result.m[r][c] = sum;
        }
    return result;
}

// Treats the point as having z = 1, so the third column is added whole as the translation.
Vector2 Matrix3::operator*(const Vector2& v) const
{
    return Vector2(m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]);
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void Matrix3::Translate(float tx, float ty)
{
    Matrix3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

void Matrix3::Rotate(float angle)
{
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    Matrix3 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    // At a quarter turn (1, 0) goes to (0, -1), which is up on a y-down screen.
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r * *this;
}

void Matrix3::Scale(float sx, float sy)
{
    Matrix3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s * *this;
}

}  // namespace Quor
