#include <gtest/gtest.h>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(QuaternionTest, EulerTurnsZThenXThenYAboutTheWorldAxes) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // y: forward turns to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // x: forward turns down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // z: right turns up
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // x leaves right alone, then y turns it back
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // forward goes down under x and stays under y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z first: right goes up, y leaves up alone
        {{0, 0, 0}, {3, -2, 5}, {3, -2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
        // The matrix of the rotation does the same, and its inverse undoes it.
        ExpectNear(Matrix4x4::Rotate(Quaternion::Euler(c.euler)).MultiplyVector(c.in), c.out);
        ExpectNear(Quaternion::Euler(c.euler).Inverse() * c.out, c.in);
    }
}

TEST(QuaternionTest, AngleAxisKeepsTheAxisAndAZeroAxisIsNoTurn) {
    const Quaternion q = Quaternion::AngleAxis(120, {1, 1, 1});
    ExpectNear(q * Vector3{1, 0, 0}, {0, 1, 0});  // a third of a turn about the diagonal
    ExpectNear(q * Vector3{2, 2, 2}, {2, 2, 2});
    const Quaternion none = Quaternion::AngleAxis(45, {0, 0, 0});
    EXPECT_EQ(none.w, 1.0f);
    ExpectNear(none * Vector3{1, 2, 3}, {1, 2, 3});
}

TEST(Matrix4x4Test, TrsPlacesScaleRotationTranslationInThatOrder) {
    const Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 3, 1});
    ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {10, 2, 0});  // scaled to 2, turned up, moved
    ExpectNear(m.MultiplyPoint3x4({0, 1, 0}), {7, 0, 0});   // scaled to 3, turned left
    ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 2, 0});     // directions are not moved
    const Matrix4x4 back = m.inverse() * m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(back(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
        }
    }
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4{});  // singular: the zero matrix
    EXPECT_EQ(m.transpose().transpose(), m);
}

TEST(Matrix4x4Test, ProjectionsMapTheViewVolumeOntoClipSpace) {
    // Orthographic: the box x -2..2, y -1..1, 0.3..1000 in front (down -z).
    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0.3f, 1000);
    ExpectNear(ortho.MultiplyPoint({2, 1, -0.3f}), {1, 1, -1});
    ExpectNear(ortho.MultiplyPoint({-2, -1, -1000}), {-1, -1, 1}, 1e-4f);
    ExpectNear(ortho.MultiplyPoint({1, 0.5f, -500.15f}), {0.5f, 0.5f, 0}, 1e-4f);
    // Perspective, 90 degrees high, square: the corners of the near and far planes.
    const Matrix4x4 persp = Matrix4x4::Perspective(90, 1, 1, 100);
    ExpectNear(persp.MultiplyPoint({1, 1, -1}), {1, 1, -1});
    ExpectNear(persp.MultiplyPoint({-100, 100, -100}), {-1, 1, 1}, 1e-4f);
    const Vector4 clip = persp * Vector4{0, 0, -10, 1};
    EXPECT_NEAR(clip.w, 10.0f, 1e-5f);  // w is the distance in front
    // Twice as wide: x is halved.
    ExpectNear(Matrix4x4::Perspective(90, 2, 1, 100).MultiplyPoint({1, 1, -1}), {0.5f, 1, -1});
}

}  // namespace
}  // namespace engine
