/*
 * Builds affine and projection matrices, combines them and maps points and directions through
 * them. In a product the right factor acts first, which is why TRS is written translation,
 * rotation, scale. MultiplyPoint uses the bottom row and divides by w; MultiplyPoint3x4 and
 * MultiplyVector ignore that row and so suit affine matrices only. Operands are left unchanged and
 * results are returned as new matrices.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <utility>

namespace engine {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        r.m[i][i] = 1.0f;
    }
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    // The offset sits in the last column, which is multiplied by w: points (w = 1) move,
    // directions (w = 0) do not.
    Matrix4x4 r = identity();
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    // The matrix starts as all zeros, so without this every point would come out with w = 0.
    r.m[3][3] = 1.0f;
    return r;
}

// Expects a unit quaternion and does not normalise it; another length would distort as well as
// turn. A half turn about z, (0, 0, 1, 0), gives the diagonal -1, -1, 1.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity();
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - z * w);
    r.m[0][2] = 2 * (x * z + y * w);
    r.m[1][0] = 2 * (x * y + z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - x * w);
    r.m[2][0] = 2 * (x * z - y * w);
    r.m[2][1] = 2 * (y * z + x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    return Translate(t) * Rotate(q) * Scale(s);
}

// Maps each pair of bounds to -1..1, so the two bounds of a pair must differ. With l = 0 and r =
// 800 the scale is 0.0025 and the offset -1, taking x = 800 to 1. The z scale is negative because
// the camera looks down -z: z = -n becomes -1.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o = identity();
    o.m[0][0] = 2.0f / (r - l);
    o.m[1][1] = 2.0f / (t - b);
    o.m[2][2] = -2.0f / (f - n);
    o.m[0][3] = -(r + l) / (r - l);
    o.m[1][3] = -(t + b) / (t - b);
    o.m[2][3] = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    // Degrees times pi / 360 is half the angle in radians. A fovY of 90 gives a cotangent of 1, so
    // at distance 5 the top edge lies at y = 5.
    const float cot = 1.0f / std::tan(fovY * 3.14159265358979f / 360.0f);
    Matrix4x4 p;
    p.m[0][0] = cot / aspect;
    p.m[1][1] = cot;
    p.m[2][2] = -(f + n) / (f - n);
    p.m[2][3] = -2.0f * f * n / (f - n);
    // Makes w equal to -z, the distance in front of the camera, so the later division shrinks far
    // things.
    p.m[3][2] = -1.0f;
    return p;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                s += m[i][k] * o.m[k][j];
            }
            r.m[i][j] = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    auto row = [&](int i) { return m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A point in the camera's plane has w = 0; it comes back undivided instead of as infinities.
    const float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m[j][i];
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for the small pivots of
    // projection matrices.
    double a[4][8];
    // The left half holds this matrix and the right half the identity. Row steps that turn the
    // left half into the identity turn the right half into the inverse.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // The limit is absolute, so a matrix with tiny entries, such as a uniform scale of 1e-13,
        // also counts as singular.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return Matrix4x4{};
        }
        if (pivot != col) {
            for (int j = 0; j < 8; ++j) {
                std::swap(a[pivot][j], a[col][j]);
            }
        }
        // Copied first, because the loop overwrites a[col][col] with 1 while later cells still
        // need the old value; `f` below is copied for the same reason.
        const double d = a[col][col];
        for (int j = 0; j < 8; ++j) {
            a[col][j] /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != col && a[r][col] != 0.0) {
                const double f = a[r][col];
                for (int j = 0; j < 8; ++j) {
                    a[r][j] -= f * a[col][j];
                }
            }
        }
    }
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out.m[i][j] = static_cast<float>(a[i][j + 4]);
        }
    }
    return out;
}

}  // namespace engine
