// Geometry and painting helpers for character art: tapered limbs, smooth outlines, shaded fills.
#pragma once

#include "Canvas.h"

#include <cairo.h>

#include <vector>

namespace skel {

struct P {
    double x, y;
};

inline P lerp(P a, P b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A capsule from a to b whose width goes from wa to wb, with round ends.
void limbPath(cairo_t* cr, P a, P b, double wa, double wb);
// A closed smooth outline through the points (Catmull-Rom).
void smoothPath(cairo_t* cr, const std::vector<P>& pts, bool close = true);
void polyPath(cairo_t* cr, const std::vector<P>& pts);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a soft vertical shade of `base` and strokes it with `line`.
void paint(cairo_t* cr, const art::Rgba& base, const art::Rgba& line, double lineWidth = 2.5);
// Fill only (no outline), keeping the path when `keep` is set.
void fill(cairo_t* cr, const art::Rgba& c, bool keep = false);
void stroke(cairo_t* cr, const art::Rgba& c, double w);

// Near-white body and hair colours: the game multiplies them by the skin and hair tints.
extern const art::Rgba kSkin, kSkinLine, kSkinShade, kHair, kHairLine, kHairShade;

art::Rgba rgb(int r, int g, int b);
// A darker outline colour for a fabric colour.
art::Rgba lineFor(const art::Rgba& c);

}  // namespace skel
