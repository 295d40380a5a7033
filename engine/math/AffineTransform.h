// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include <cmath>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

// Maps points between 2D coordinate spaces with a plain value type whose defaults are the
// identity. Transforms are built by the static makers, chained with operator*, run on points by
// apply and undone by inverse. Order matters in a chain: translation(10, 0) * scaling(2, 2) scales
// first and sends (1, 1) to (12, 2).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise rotation by radians.
    static AffineTransform rotation(float radians) {
        float s = std::sin(radians), co = std::cos(radians);
        return {co, s, -s, co, 0, 0};
    }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: applies other first, then this.
    AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
                b * o.c + d * o.d,         a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero determinant means the plane is flattened onto a line or point, which nothing can
        // undo; the caller gets identity and no signal.
        if (det == 0) return identity();
        float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Bounding box of a rectangle after the transform.
    Rect applyRect(const Rect& r) const {
        // Rotation can make any corner the extreme one, so four are mapped: a quarter turn takes
        // Rect(0, 0, 2, 1) to about Rect(-1, 0, 1, 2).
        Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                     apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

}  // namespace engine
