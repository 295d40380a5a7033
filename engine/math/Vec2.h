// A 2D point or vector in design units (y up).
#pragma once

#include <cmath>

namespace engine {

// Supplies the arithmetic for points and offsets as a small value type: the operators return new
// values, except += and -=, which change the object. distance is the length of a difference, so
// (1, 1) to (4, 5) gives 5.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Has no check for zero: dividing by 0 yields infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without a tolerance, so two results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    static constexpr Vec2 zero() { return {0, 0}; }
};

}  // namespace engine
