#pragma once

#include "engine/core/Math.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z imaginary, w real). Euler angles are degrees applied
// z first, then x, then y, each about the fixed world axes; a positive angle turns
// counter-clockwise when looking down the axis towards the origin (y up, x right, z forward).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    // `axis` need not be unit length; a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The inverse rotation (the conjugate of a unit quaternion).
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    // Rotation `o` first, then this one.
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
};

}  // namespace engine
