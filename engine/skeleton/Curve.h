// How a keyframe's value moves to the next key: straight, held ("stepped")
// or along a cubic Bezier from (0,0) to (1,1) with two control points
// (x = share of the segment's time, y = share of the value change).
#pragma once

namespace engine {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    // Control x values are clamped to 0..1 so the curve stays a function of time.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    // Share of the value change reached at share `x` (0..1) of the segment.
    float apply(float x) const;
};

}  // namespace engine
