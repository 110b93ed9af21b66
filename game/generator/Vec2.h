#pragma once

#include <cstdlib>
#include <string>

// A grid position of the one-stroke generator: row R, column C.
class Vec2 {
public:
    int R = 0;
    int C = 0;

    Vec2() = default;
    Vec2(int r, int c) : R(r), C(c) {}
    // From a 2D point: the row is its y, the column its x, both truncated toward zero.
    Vec2(float x, float y) : R(static_cast<int>(y)), C(static_cast<int>(x)) {}

    // The larger of the row and the column difference (Chebyshev distance).
    static int FastDistance(const Vec2& a, const Vec2& b) {
        const int r = std::abs(a.R - b.R);
        const int c = std::abs(a.C - b.C);
        return r > c ? r : c;
    }

    // "(2,3)" for row 2, column 3.
    std::string Print() const { return "(" + std::to_string(R) + "," + std::to_string(C) + ")"; }

    friend bool operator==(const Vec2&, const Vec2&) = default;
};
