#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Quaternion.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
};

// A 4 x 4 matrix acting on column vectors (p' = M p), stored as m[row][column]. Projections
// follow the usual graphics convention: camera space looks down -z, clip space has x, y and z in
// -1..1 after the division by w.
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{};

    constexpr float operator()(int row, int column) const { return m[row][column]; }
    constexpr float& operator()(int row, int column) { return m[row][column]; }
    bool operator==(const Matrix4x4&) const = default;

    static Matrix4x4 identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    // Scale, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // `fovY` is the full vertical angle in degrees.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Through the whole matrix, divided by the resulting w (projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Through the upper 3 x 4 part (affine maps: no division).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Through the upper 3 x 3 part (directions).
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 transpose() const;
    // A singular matrix gives the zero matrix.
    Matrix4x4 inverse() const;
};

}  // namespace engine
