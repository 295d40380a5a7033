/*
 * Paints small named pictures from vector shapes. drawIcon looks a name up in a table of drawers,
 * maps the unit square onto the requested place and size, and runs the drawer inside a saved
 * context. Drawers stack shapes from back to front, so the order of the fills decides what is
 * hidden. Because fills and strokes consume the path unless they preserve it, each new shape
 * normally starts with an empty one, while line caps and joins carry over from one shape to the
 * next.
 */
#include "Icons.h"

#include "Canvas.h"

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// Each drawer paints in a unit box: (0,0) top-left to (1,1) bottom-right; the caller scales.
using Drawer = std::function<void(cairo_t*)>;

// Shared outline colour, which ties the icons together visually.
const Rgba kInk = Rgba::bytes(70, 40, 60);
// In unit-box lengths, so it scales with the icon: 3.84 pixels at size 64.
const double kLine = 0.06;

// Strokes and consumes the current path. The round cap and join stay set for later strokes in the
// same icon.
void outline(cairo_t* cr, double w = kLine) {
    setColor(cr, kInk);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// By default the gradient spans the whole unit box, not the shape, so a small shape shows just a
// slice of it. Pass y0 and y1 to give a shape the full range.
void fillStroke(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0 = 0, double y1 = 1) {
    setVerticalGradient(cr, y0, y1, top, bottom);
    cairo_fill_preserve(cr);
    outline(cr);
}

// Adds a translucent white ellipse. The path must be empty on entry, or a line would join its
// current point to the ellipse.
void shine(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The ellipse is already fixed in the path; restoring the matrix here does not change its
    // shape.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

// Layers a rim, an inner disc and a letter. The rim's radius of 0.44 plus half the line width
// reaches 0.47, just inside the box edge at 0.5 from the centre; other round badges use the same
// radius.
void coin(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI);
    fillStroke(cr, Rgba::bytes(255, 226, 110), Rgba::bytes(236, 150, 20));
    cairo_arc(cr, 0.5, 0.5, 0.32, 0, 2 * M_PI);
    setColor(cr, Rgba::bytes(250, 180, 40));
    cairo_fill_preserve(cr);
    setColor(cr, Rgba::bytes(200, 120, 10));
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 0.42;
    t.color = Rgba::bytes(255, 246, 200);
    t.outline = Rgba::bytes(190, 110, 10);
    t.outlineWidth = 0.03;
    drawText(cr, "X", 0.5, 0.51, t);
    shine(cr, 0.33, 0.27, 0.09, 0.05);
}

void gem(cairo_t* cr) {
    cairo_move_to(cr, 0.22, 0.18);
    cairo_line_to(cr, 0.78, 0.18);
    cairo_line_to(cr, 0.95, 0.40);
    cairo_line_to(cr, 0.5, 0.92);
    cairo_line_to(cr, 0.05, 0.40);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 150, 230), Rgba::bytes(170, 40, 200));
    // Alpha 200 of 255 lets the gradient show through the facet lines.
    setColor(cr, Rgba::bytes(255, 220, 250, 200));
    cairo_set_line_width(cr, 0.03);
    cairo_move_to(cr, 0.05, 0.40);
    cairo_line_to(cr, 0.95, 0.40);
    // The two facet lines run from the top edge through the line at 0.40 to the bottom tip, so
    // they must follow the outline's corners if those move.
    cairo_move_to(cr, 0.35, 0.18);
    cairo_line_to(cr, 0.28, 0.40);
    cairo_line_to(cr, 0.5, 0.92);
    cairo_move_to(cr, 0.65, 0.18);
    cairo_line_to(cr, 0.72, 0.40);
    cairo_line_to(cr, 0.5, 0.92);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.3, 0.22);
    cairo_line_to(cr, 0.45, 0.22);
    cairo_line_to(cr, 0.38, 0.36);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

void energy(cairo_t* cr) {
    // "Calo": a flame with a bolt, orange.
    cairo_move_to(cr, 0.5, 0.04);
    cairo_curve_to(cr, 0.62, 0.25, 0.90, 0.38, 0.86, 0.64);
    cairo_curve_to(cr, 0.83, 0.86, 0.66, 0.96, 0.5, 0.96);
    cairo_curve_to(cr, 0.32, 0.96, 0.15, 0.86, 0.14, 0.64);
    cairo_curve_to(cr, 0.13, 0.45, 0.28, 0.36, 0.33, 0.22);
    // This curve and the next dip to (0.45, 0.40) between the side tongue at (0.33, 0.22) and the
    // main tip, closing where the path began.
    cairo_curve_to(cr, 0.40, 0.32, 0.42, 0.36, 0.45, 0.40);
    cairo_curve_to(cr, 0.47, 0.28, 0.46, 0.16, 0.5, 0.04);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 210, 80), Rgba::bytes(240, 80, 30));
    // The bolt has no outline and lies over the finished flame.
    cairo_move_to(cr, 0.56, 0.42);
    cairo_line_to(cr, 0.38, 0.68);
    cairo_line_to(cr, 0.50, 0.68);
    cairo_line_to(cr, 0.44, 0.88);
    cairo_line_to(cr, 0.64, 0.60);
    cairo_line_to(cr, 0.52, 0.60);
    cairo_close_path(cr);
    setColor(cr, Rgba::bytes(255, 250, 210));
    cairo_fill(cr);
}

void star(cairo_t* cr) {
    // A five-pointed star reaches less far down than up, so its centre is lowered: the top is at
    // 0.54 - 0.46 = 0.08 and the lower points at about 0.54 + 0.37 = 0.91.
    starPath(cr, 0.5, 0.54, 0.46, 0.21, 5);
    fillStroke(cr, Rgba::bytes(255, 240, 120), Rgba::bytes(250, 170, 20));
    shine(cr, 0.40, 0.38, 0.08, 0.05);
}

void level(cairo_t* cr) {
    // A violet badge with "LV" and an up arrow.
    roundedRect(cr, 0.06, 0.16, 0.88, 0.70, 0.2);
    fillStroke(cr, Rgba::bytes(150, 220, 255), Rgba::bytes(40, 120, 230));
    TextStyle t;
    t.size = 0.40;
    t.color = Rgba::bytes(255, 255, 255);
    t.outline = Rgba::bytes(20, 70, 160);
    t.outlineWidth = 0.035;
    // Centred at 0.42 instead of 0.5 to leave room for the arrow on the right.
    drawText(cr, "LV", 0.42, 0.52, t);
    cairo_move_to(cr, 0.80, 0.30);
    cairo_line_to(cr, 0.92, 0.46);
    cairo_line_to(cr, 0.68, 0.46);
    cairo_close_path(cr);
    setColor(cr, Rgba::bytes(255, 230, 80));
    cairo_fill_preserve(cr);
    // Half the usual line width, so the small arrow is not swallowed by its outline.
    outline(cr, 0.03);
}

void phone(cairo_t* cr) {
    roundedRect(cr, 0.26, 0.06, 0.48, 0.88, 0.09);
    fillStroke(cr, Rgba::bytes(255, 140, 180), Rgba::bytes(210, 50, 120));
    // The screen goes over the body, and the button and the light streak follow on top. None of
    // these has an ink outline.
    roundedRect(cr, 0.32, 0.16, 0.36, 0.60, 0.03);
    setColor(cr, Rgba::bytes(200, 240, 255));
    cairo_fill(cr);
    cairo_arc(cr, 0.5, 0.85, 0.04, 0, 2 * M_PI);
    setColor(cr, Rgba::bytes(255, 230, 240));
    cairo_fill(cr);
    cairo_move_to(cr, 0.36, 0.22);
    cairo_line_to(cr, 0.48, 0.22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
}

void shop(cairo_t* cr) {
    // A shopping bag with a bow.
    cairo_move_to(cr, 0.14, 0.34);
    cairo_line_to(cr, 0.86, 0.34);
    cairo_line_to(cr, 0.92, 0.94);
    cairo_line_to(cr, 0.08, 0.94);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 150, 190), Rgba::bytes(230, 60, 130));
    // With y pointing down, the angles from pi to 2 pi trace the upper half circle.
    cairo_arc(cr, 0.5, 0.34, 0.18, M_PI, 2 * M_PI);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
    // The stroke consumed the path, so the handle is built again. The 0.035 line over the 0.07 one
    // leaves a dark rim of 0.0175 on either side.
    cairo_arc(cr, 0.5, 0.34, 0.18, M_PI, 2 * M_PI);
    setColor(cr, Rgba::bytes(255, 230, 120));
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    starPath(cr, 0.5, 0.64, 0.14, 0.06, 5);
    setColor(cr, Rgba::bytes(255, 240, 140));
    cairo_fill(cr);
}

void quest(cairo_t* cr) {
    // A clipboard with a tick.
    roundedRect(cr, 0.16, 0.12, 0.68, 0.84, 0.08);
    fillStroke(cr, Rgba::bytes(255, 220, 160), Rgba::bytes(230, 160, 80));
    roundedRect(cr, 0.24, 0.22, 0.52, 0.66, 0.04);
    setColor(cr, Rgba::bytes(255, 252, 245));
    cairo_fill(cr);
    // The clip is drawn after the board and paper so that it overlaps the board's top edge.
    roundedRect(cr, 0.36, 0.05, 0.28, 0.14, 0.05);
    setColor(cr, Rgba::bytes(150, 110, 220));
    cairo_fill_preserve(cr);
    outline(cr, 0.04);
    cairo_move_to(cr, 0.32, 0.52);
    cairo_line_to(cr, 0.45, 0.66);
    cairo_line_to(cr, 0.70, 0.36);
    setColor(cr, Rgba::bytes(60, 180, 90));
    cairo_set_line_width(cr, 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Draws a head and shoulders around (cx, cy), scaled by s; the outline keeps its normal width
// whatever s is. Both gradients are given ranges near their own shape, so the shading moves with
// the figure.
void person(cairo_t* cr, double cx, double cy, double s, const Rgba& top, const Rgba& bottom) {
    cairo_arc(cr, cx, cy - 0.18 * s, 0.16 * s, 0, 2 * M_PI);
    fillStroke(cr, Rgba::bytes(255, 230, 215), Rgba::bytes(245, 200, 180), cy - 0.34 * s, cy);
    cairo_move_to(cr, cx - 0.30 * s, cy + 0.42 * s);
    // The curve does not reach its control points: the shoulders peak at cy + 0.12 * s, since 0.25
    // * 0.42 + 0.75 * 0.02 = 0.12.
    cairo_curve_to(cr, cx - 0.30 * s, cy + 0.02 * s, cx + 0.30 * s, cy + 0.02 * s, cx + 0.30 * s,
                   cy + 0.42 * s);
    cairo_close_path(cr);
    fillStroke(cr, top, bottom, cy, cy + 0.42 * s);
}

void friends(cairo_t* cr) {
    // The smaller figure comes first, so the front one overlaps it.
    person(cr, 0.66, 0.46, 0.9, Rgba::bytes(140, 200, 255), Rgba::bytes(60, 120, 220));
    person(cr, 0.36, 0.50, 1.0, Rgba::bytes(255, 160, 200), Rgba::bytes(230, 70, 140));
}

void news(cairo_t* cr) {
    roundedRect(cr, 0.08, 0.16, 0.84, 0.70, 0.07);
    fillStroke(cr, Rgba::bytes(255, 255, 255), Rgba::bytes(230, 225, 240));
    roundedRect(cr, 0.16, 0.26, 0.30, 0.24, 0.03);
    setColor(cr, Rgba::bytes(255, 140, 180));
    cairo_fill(cr);
    setColor(cr, Rgba::bytes(150, 140, 170));
    cairo_set_line_width(cr, 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three short lines beside the picture block, then two full-width ones below it. Each starts
    // with its own move, so one stroke paints them without joining them.
    for (double y : {0.30, 0.40, 0.50}) {
        cairo_move_to(cr, 0.54, y);
        cairo_line_to(cr, 0.82, y);
    }
    for (double y : {0.62, 0.72}) {
        cairo_move_to(cr, 0.16, y);
        cairo_line_to(cr, 0.82, y);
    }
    cairo_stroke(cr);
}

void settings(cairo_t* cr) {
    int teeth = 8;
    // The first arc would otherwise be joined to a leftover current point.
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        // Even steps are teeth and odd steps are gaps. With 8 teeth each arc spans 22.5 degrees,
        // and the line cairo_arc adds between radii 0.44 and 0.34 forms the side of a tooth.
        double r = (i % 2 == 0) ? 0.44 : 0.34;
        cairo_arc(cr, 0.5, 0.5, r, a0, a1);
    }
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(230, 230, 240), Rgba::bytes(150, 150, 175));
    cairo_arc(cr, 0.5, 0.5, 0.14, 0, 2 * M_PI);
    setColor(cr, Rgba::bytes(255, 130, 170));
    cairo_fill_preserve(cr);
    outline(cr, 0.04);
}

void gift(cairo_t* cr) {
    roundedRect(cr, 0.12, 0.42, 0.76, 0.52, 0.05);
    fillStroke(cr, Rgba::bytes(255, 120, 160), Rgba::bytes(220, 40, 100));
    // The lid is wider than the box and overlaps its top, covering the box outline from 0.42 to
    // 0.46.
    roundedRect(cr, 0.06, 0.28, 0.88, 0.18, 0.04);
    fillStroke(cr, Rgba::bytes(255, 150, 190), Rgba::bytes(240, 80, 140));
    cairo_rectangle(cr, 0.43, 0.28, 0.14, 0.66);
    setColor(cr, Rgba::bytes(255, 215, 80));
    cairo_fill(cr);
    // The sign mirrors one bow loop about x 0.5, so both sides stay equal when the numbers change.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 0.5, 0.28);
        cairo_curve_to(cr, 0.5 + s * 0.08, 0.02, 0.5 + s * 0.38, 0.08, 0.5 + s * 0.06, 0.28);
        cairo_close_path(cr);
        setColor(cr, Rgba::bytes(255, 215, 80));
        cairo_fill_preserve(cr);
        outline(cr, 0.04);
    }
}

void shirt(cairo_t* cr) {
    cairo_move_to(cr, 0.36, 0.10);
    cairo_line_to(cr, 0.10, 0.24);
    cairo_line_to(cr, 0.18, 0.46);
    cairo_line_to(cr, 0.28, 0.42);
    cairo_line_to(cr, 0.28, 0.92);
    cairo_line_to(cr, 0.72, 0.92);
    cairo_line_to(cr, 0.72, 0.42);
    cairo_line_to(cr, 0.82, 0.46);
    cairo_line_to(cr, 0.90, 0.24);
    cairo_line_to(cr, 0.64, 0.10);
    // The neckline returns to the first corner and sags to about y 0.175, not to the 0.20 of its
    // control points.
    cairo_curve_to(cr, 0.60, 0.20, 0.40, 0.20, 0.36, 0.10);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 170, 200), Rgba::bytes(235, 90, 150));
}

void pants(cairo_t* cr) {
    cairo_move_to(cr, 0.24, 0.08);
    cairo_line_to(cr, 0.76, 0.08);
    cairo_line_to(cr, 0.84, 0.92);
    cairo_line_to(cr, 0.58, 0.92);
    // The inner leg seam meets here; raising or lowering this point changes the leg length.
    cairo_line_to(cr, 0.5, 0.38);
    cairo_line_to(cr, 0.42, 0.92);
    cairo_line_to(cr, 0.16, 0.92);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(130, 170, 240), Rgba::bytes(50, 90, 180));
    // Painted after the outline, so the waistband covers the inner half of the line along the top.
    cairo_rectangle(cr, 0.24, 0.08, 0.52, 0.08);
    setColor(cr, Rgba::bytes(40, 70, 150));
    cairo_fill(cr);
}

void shoe(cairo_t* cr) {
    // A high heel.
    cairo_move_to(cr, 0.10, 0.40);
    cairo_curve_to(cr, 0.30, 0.44, 0.46, 0.60, 0.62, 0.66);
    cairo_line_to(cr, 0.92, 0.68);
    cairo_curve_to(cr, 0.96, 0.74, 0.94, 0.80, 0.88, 0.80);
    cairo_line_to(cr, 0.30, 0.80);
    // Going up to 0.56 and back down cuts the notch between sole and heel. The heel ends at 0.90,
    // below the sole at 0.80.
    cairo_line_to(cr, 0.24, 0.56);
    cairo_line_to(cr, 0.20, 0.90);
    cairo_line_to(cr, 0.12, 0.90);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 100, 120), Rgba::bytes(200, 30, 60));
}

void necklace(cairo_t* cr) {
    // With y pointing down, these angles pass through the lowest point of the circle, so the chain
    // hangs.
    cairo_arc(cr, 0.5, 0.30, 0.34, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, Rgba::bytes(230, 180, 60));
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    for (int i = 0; i <= 8; ++i) {
        // Nine beads share the chain's centre, radius and angle range, 15.75 degrees apart. Bead 4
        // is at the bottom, (0.5, 0.64), right above the pendant's tip at 0.66.
        double a = (0.15 + 0.7 * i / 8.0) * M_PI;
        cairo_arc(cr, 0.5 + 0.34 * std::cos(a), 0.30 + 0.34 * std::sin(a), 0.05, 0, 2 * M_PI);
        setColor(cr, Rgba::bytes(255, 250, 240));
        cairo_fill_preserve(cr);
        outline(cr, 0.02);
    }
    cairo_move_to(cr, 0.5, 0.66);
    cairo_line_to(cr, 0.62, 0.80);
    cairo_line_to(cr, 0.5, 0.94);
    cairo_line_to(cr, 0.38, 0.80);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 150, 220), Rgba::bytes(190, 50, 180));
}

void face(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.52);
    cairo_scale(cr, 0.38, 0.44);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restored before the outline is stroked; under the uneven scale the line would come out
    // thinner and of varying width.
    cairo_restore(cr);
    fillStroke(cr, Rgba::bytes(255, 232, 220), Rgba::bytes(245, 200, 185));
    // Draws an eye, its glint and a cheek for each side, at 0.15 and 0.24 from the middle.
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 0.5 + s * 0.15, 0.50);
        cairo_scale(cr, 0.06, 0.08);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, Rgba::bytes(80, 50, 60));
        cairo_fill(cr);
        // The glint is shifted to the right in both eyes instead of mirrored, as if lit from one
        // side.
        cairo_arc(cr, 0.5 + s * 0.15 + 0.02, 0.48, 0.02, 0, 2 * M_PI);
        setColor(cr, Rgba::bytes(255, 255, 255));
        cairo_fill(cr);
        cairo_arc(cr, 0.5 + s * 0.24, 0.64, 0.05, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.5, 0.6, 0.5);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0.5, 0.66, 0.08, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, Rgba::bytes(220, 70, 110));
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
}

void hair(cairo_t* cr) {
    // One closed path: down the outer right side, back up along the inner edge and the fringe,
    // then down and up the left side. The open lower middle leaves space where a face would be.
    cairo_move_to(cr, 0.5, 0.08);
    cairo_curve_to(cr, 0.86, 0.08, 0.92, 0.40, 0.88, 0.92);
    cairo_line_to(cr, 0.70, 0.92);
    cairo_curve_to(cr, 0.72, 0.60, 0.70, 0.40, 0.62, 0.30);
    cairo_curve_to(cr, 0.50, 0.42, 0.34, 0.42, 0.28, 0.40);
    cairo_curve_to(cr, 0.28, 0.60, 0.28, 0.80, 0.30, 0.92);
    cairo_line_to(cr, 0.12, 0.92);
    cairo_curve_to(cr, 0.08, 0.40, 0.14, 0.08, 0.5, 0.08);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(190, 120, 80), Rgba::bytes(120, 65, 40));
    // A translucent streak along the left side. It is an open curve, so it is stroked, not filled.
    cairo_move_to(cr, 0.36, 0.16);
    cairo_curve_to(cr, 0.30, 0.24, 0.26, 0.34, 0.26, 0.40);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
}

void check(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI);
    fillStroke(cr, Rgba::bytes(140, 230, 130), Rgba::bytes(50, 170, 70));
    // The tick is a single open line, and the round join softens its corner at (0.44, 0.68).
    cairo_move_to(cr, 0.28, 0.52);
    cairo_line_to(cr, 0.44, 0.68);
    cairo_line_to(cr, 0.72, 0.34);
    setColor(cr, Rgba::bytes(255, 255, 255));
    cairo_set_line_width(cr, 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void cross(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI);
    fillStroke(cr, Rgba::bytes(255, 140, 150), Rgba::bytes(220, 50, 80));
    // Both bars belong to one path and are stroked together.
    cairo_move_to(cr, 0.33, 0.33);
    cairo_line_to(cr, 0.67, 0.67);
    cairo_move_to(cr, 0.67, 0.33);
    cairo_line_to(cr, 0.33, 0.67);
    setColor(cr, Rgba::bytes(255, 255, 255));
    cairo_set_line_width(cr, 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void heart(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.90);
    // The left and right halves mirror each other about x 0.5, down to the control points (0.10
    // and 0.90, 0.02 and 0.98). Change them in pairs.
    cairo_curve_to(cr, 0.10, 0.62, 0.02, 0.36, 0.16, 0.20);
    cairo_curve_to(cr, 0.30, 0.06, 0.46, 0.14, 0.5, 0.28);
    cairo_curve_to(cr, 0.54, 0.14, 0.70, 0.06, 0.84, 0.20);
    cairo_curve_to(cr, 0.98, 0.36, 0.90, 0.62, 0.5, 0.90);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 130, 170), Rgba::bytes(225, 40, 100));
    shine(cr, 0.30, 0.30, 0.08, 0.05);
}

void camera(cairo_t* cr) {
    roundedRect(cr, 0.06, 0.28, 0.88, 0.60, 0.1);
    fillStroke(cr, Rgba::bytes(120, 120, 140), Rgba::bytes(60, 60, 80));
    // Drawn after the body, so its lower part hides the body's outline where the two meet.
    roundedRect(cr, 0.32, 0.16, 0.30, 0.16, 0.04);
    setColor(cr, Rgba::bytes(80, 80, 100));
    cairo_fill(cr);
    cairo_arc(cr, 0.5, 0.58, 0.2, 0, 2 * M_PI);
    // The gradient range matches the lens, 0.58 plus or minus 0.2, so the small circle shows both
    // colours in full.
    fillStroke(cr, Rgba::bytes(150, 210, 255), Rgba::bytes(40, 90, 170), 0.38, 0.78);
    shine(cr, 0.45, 0.52, 0.06, 0.04);
    cairo_arc(cr, 0.80, 0.38, 0.04, 0, 2 * M_PI);
    setColor(cr, Rgba::bytes(255, 200, 80));
    cairo_fill(cr);
}

void lock(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.40, 0.2, M_PI, 2 * M_PI);
    // Extends the right leg to 0.46, past the body's top edge at 0.44. The body is painted later
    // and covers the end.
    cairo_line_to(cr, 0.70, 0.46);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 0.09);
    cairo_stroke(cr);
    roundedRect(cr, 0.18, 0.44, 0.64, 0.48, 0.08);
    fillStroke(cr, Rgba::bytes(255, 220, 110), Rgba::bytes(230, 150, 30));
    cairo_arc(cr, 0.5, 0.64, 0.06, 0, 2 * M_PI);
    setColor(cr, kInk);
    cairo_fill(cr);
}

void hanger(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.32);
    cairo_line_to(cr, 0.08, 0.74);
    cairo_line_to(cr, 0.92, 0.74);
    cairo_close_path(cr);
    setColor(cr, Rgba::bytes(200, 150, 110));
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The hook sweeps 288 degrees from the left over the top, leaving its gap at the lower left.
    // It reuses the colour and width set for the triangle.
    cairo_arc(cr, 0.5, 0.20, 0.1, M_PI, 2.6 * M_PI);
    cairo_stroke(cr);
}

void plus(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI);
    fillStroke(cr, Rgba::bytes(150, 235, 140), Rgba::bytes(60, 180, 70));
    // Two bars of length 0.46 cross at the centre of the badge and are stroked as one path.
    cairo_move_to(cr, 0.5, 0.27);
    cairo_line_to(cr, 0.5, 0.73);
    cairo_move_to(cr, 0.27, 0.5);
    cairo_line_to(cr, 0.73, 0.5);
    setColor(cr, Rgba::bytes(255, 255, 255));
    cairo_set_line_width(cr, 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void chat(cairo_t* cr) {
    roundedRect(cr, 0.06, 0.10, 0.88, 0.62, 0.22);
    // The tail is a second, open subpath: filling closes it, but the stroke follows just its two
    // slanted sides.
    cairo_move_to(cr, 0.30, 0.70);
    cairo_line_to(cr, 0.22, 0.94);
    cairo_line_to(cr, 0.50, 0.70);
    fillStroke(cr, Rgba::bytes(255, 255, 255), Rgba::bytes(240, 225, 245));
    for (double x : {0.30, 0.5, 0.70}) {
        cairo_arc(cr, x, 0.41, 0.065, 0, 2 * M_PI);
        setColor(cr, Rgba::bytes(232, 64, 120));
        cairo_fill(cr);
    }
}

void crown(cairo_t* cr) {
    cairo_move_to(cr, 0.10, 0.80);
    cairo_line_to(cr, 0.06, 0.30);
    cairo_line_to(cr, 0.30, 0.50);
    cairo_line_to(cr, 0.50, 0.16);
    cairo_line_to(cr, 0.70, 0.50);
    cairo_line_to(cr, 0.94, 0.30);
    cairo_line_to(cr, 0.90, 0.80);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 236, 120), Rgba::bytes(240, 160, 20));
    // The jewels sit at y 0.68, in the band below the valleys between the spikes at 0.50.
    for (double x : {0.3, 0.5, 0.7}) {
        cairo_arc(cr, x, 0.68, 0.05, 0, 2 * M_PI);
        setColor(cr, Rgba::bytes(230, 60, 120));
        cairo_fill(cr);
    }
}

void clock(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
    fillStroke(cr, Rgba::bytes(255, 255, 255), Rgba::bytes(225, 225, 240));
    // Both hands start at the centre, with lengths of 0.26 and about 0.20.
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 0.5, 0.24);
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 0.68, 0.58);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void dice(cairo_t* cr) {
    roundedRect(cr, 0.10, 0.10, 0.80, 0.80, 0.16);
    fillStroke(cr, Rgba::bytes(255, 255, 255), Rgba::bytes(230, 220, 240));
    // The first entry fixes the element type as std::pair, so the others can be plain braces. The
    // layout is the five of a die.
    for (auto [x, y] : {std::pair{0.32, 0.32}, {0.68, 0.32}, {0.5, 0.5}, {0.32, 0.68}, {0.68, 0.68}}) {
        cairo_arc(cr, x, y, 0.07, 0, 2 * M_PI);
        setColor(cr, Rgba::bytes(232, 64, 120));
        cairo_fill(cr);
    }
}

void arrowRight(cairo_t* cr) {
    cairo_move_to(cr, 0.10, 0.36);
    cairo_line_to(cr, 0.52, 0.36);
    cairo_line_to(cr, 0.52, 0.14);
    cairo_line_to(cr, 0.92, 0.5);
    cairo_line_to(cr, 0.52, 0.86);
    cairo_line_to(cr, 0.52, 0.64);
    cairo_line_to(cr, 0.10, 0.64);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 230, 110), Rgba::bytes(245, 150, 30));
}

void door(cairo_t* cr) {
    roundedRect(cr, 0.2, 0.06, 0.6, 0.9, 0.08);
    fillStroke(cr, Rgba::bytes(220, 160, 110), Rgba::bytes(160, 100, 60));
    // The knob is placed right of the middle, which makes the left edge read as the hinge side.
    cairo_arc(cr, 0.68, 0.54, 0.05, 0, 2 * M_PI);
    setColor(cr, Rgba::bytes(255, 220, 100));
    cairo_fill(cr);
}

void dress(cairo_t* cr) {
    cairo_move_to(cr, 0.38, 0.06);
    cairo_line_to(cr, 0.42, 0.18);
    cairo_line_to(cr, 0.58, 0.18);
    cairo_line_to(cr, 0.62, 0.06);
    cairo_line_to(cr, 0.68, 0.10);
    cairo_line_to(cr, 0.64, 0.40);
    cairo_line_to(cr, 0.90, 0.94);
    cairo_line_to(cr, 0.10, 0.94);
    cairo_line_to(cr, 0.36, 0.40);
    cairo_line_to(cr, 0.32, 0.10);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::bytes(255, 160, 200), Rgba::bytes(220, 60, 140));
    // The belt spans the waist from 0.36 to 0.64, where the bodice meets the skirt at y 0.40, and
    // covers that corner of the outline.
    cairo_rectangle(cr, 0.36, 0.38, 0.28, 0.05);
    setColor(cr, Rgba::bytes(255, 220, 100));
    cairo_fill(cr);
}

// A new icon needs a drawer above and an entry here; drawIcon and iconNames both read this table.
// It is built on first use.
const std::map<std::string, Drawer>& drawers() {
    static const std::map<std::string, Drawer> m = {
        {"coin", coin},       {"gem", gem},          {"energy", energy},     {"star", star},
        {"level", level},     {"phone", phone},      {"shop", shop},         {"quest", quest},
        {"friends", friends}, {"news", news},        {"settings", settings}, {"gift", gift},
        {"shirt", shirt},     {"pants", pants},      {"shoe", shoe},         {"necklace", necklace},
        {"face", face},       {"hair", hair},        {"check", check},       {"cross", cross},
        {"heart", heart},     {"camera", camera},    {"lock", lock},         {"hanger", hanger},
        {"plus", plus},       {"chat", chat},        {"crown", crown},       {"clock", clock},
        {"dice", dice},       {"arrow", arrowRight}, {"door", door},         {"dress", dress},
    };
    return m;
}

}  // namespace

// Draws centred on (cx, cy). An unknown name returns false before the context is touched.
bool drawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double size) {
    auto it = drawers().find(name);
    if (it == drawers().end()) return false;
    cairo_save(cr);
    // Moves the unit box's corner into place: cx 100 with size 64 starts at 68 and ends at 132.
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size, size);
    // Saving the context does not cover the path, so one left by the caller is discarded here to
    // keep it out of the icon.
    cairo_new_path(cr);
    it->second(cr);
    // Undoes the scale and whatever colour, font or line settings the drawer changed.
    cairo_restore(cr);
    return true;
}

// The names come out in the map's sorted order, starting with "arrow". The list is built once, and
// the returned reference stays valid between calls.
const std::vector<std::string>& iconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [k, d] : drawers()) v.push_back(k);
        return v;
    }();
    return names;
}

}  // namespace art
