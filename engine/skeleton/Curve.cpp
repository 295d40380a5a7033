#include "engine/skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One coordinate of the cubic from 0 to 1 with control values p1, p2.
inline float cubic(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

inline float cubicSlope(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind = Kind::Bezier;
    c.cx1 = std::clamp(cx1, 0.0f, 1.0f);
    c.cy1 = cy1;
    c.cx2 = std::clamp(cx2, 0.0f, 1.0f);
    c.cy2 = cy2;
    return c;
}

float Curve::apply(float x) const {
    switch (kind) {
        case Kind::Linear:
            return x;
        case Kind::Stepped:
            return x >= 1 ? 1.0f : 0.0f;
        case Kind::Bezier:
            break;
    }
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Find the curve parameter t whose x is the given share: Newton steps kept
    // inside a shrinking bracket, bisection when a step leaves it.
    float lo = 0, hi = 1, t = x;
    for (int i = 0; i < 30; ++i) {
        float err = cubic(t, cx1, cx2) - x;
        if (std::fabs(err) < 1e-6f) break;
        if (err > 0)
            hi = t;
        else
            lo = t;
        float slope = cubicSlope(t, cx1, cx2);
        float next = slope > 1e-6f ? t - err / slope : -1;
        t = (next > lo && next < hi) ? next : (lo + hi) / 2;
    }
    return cubic(t, cy1, cy2);
}

}  // namespace engine
