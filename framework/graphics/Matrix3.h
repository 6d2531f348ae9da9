// 3x3 float matrix for 2D transforms, points as column vectors. Every operation (translate,
// rotate, scale) applies after what the matrix already holds: M := Op * M.
#pragma once

namespace Quor {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vector2() = default;
    constexpr Vector2(float vx, float vy) : x(vx), y(vy) {}
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr Vector3() = default;
    constexpr Vector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
};

class Matrix3 {
public:
    float m[3][3];  // row-major: m[row][column]

    Matrix3() { LoadIdentity(); }
    // With the flag clear the values are left for the caller to fill.
    explicit Matrix3(bool loadIdentity)
    {
        if (loadIdentity)
            LoadIdentity();
    }

    void LoadIdentity();

    // Sums accumulate in single precision, as the drawing code expects bit for bit.
    Matrix3 operator*(const Matrix3& right) const;
    // The point transform; the bottom row is not used (no perspective divide).
    Vector2 operator*(const Vector2& v) const;
    Vector3 operator*(const Vector3& v) const;

    void Translate(float tx, float ty);
    // Sine and cosine of the float angle are taken in double precision and stored as floats;
    // on the y-down screen a positive angle turns counter-clockwise.
    void Rotate(float angle);
    void Scale(float sx, float sy);
};

}  // namespace Quor
