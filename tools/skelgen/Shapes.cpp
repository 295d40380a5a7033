/*
 * Builds cairo paths and colours them. The path functions add to the context's current path, so
 * several shapes can be gathered before one call to paint, fill or stroke. Those calls use the
 * path up, except fill with keep set, so the next shape then starts afresh.
 */
#include "Shapes.h"

#include <cmath>

namespace skel {

const art::Rgba kSkin = art::Rgba::bytes(255, 252, 250);
const art::Rgba kSkinLine = art::Rgba::bytes(196, 160, 150);
const art::Rgba kSkinShade = art::Rgba::bytes(240, 226, 222);
const art::Rgba kHair = art::Rgba::bytes(250, 250, 252);
const art::Rgba kHairLine = art::Rgba::bytes(150, 150, 160);
const art::Rgba kHairShade = art::Rgba::bytes(214, 214, 222);

art::Rgba rgb(int r, int g, int b) {
    return art::Rgba::bytes(r, g, b);
}

// The weights sum to 1, so a grey's luminance is its own level: 0.8 takes the light branch, while
// 0.2 is darkened more and mixed with a near-black purple. Exactly 0.5 counts as dark.
art::Rgba lineFor(const art::Rgba& c) {
    double lum = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return lum > 0.5 ? c.darker(0.45) : c.darker(0.6).mix(art::Rgba{0.1, 0.05, 0.1, 1}, 0.3);
}

void limbPath(cairo_t* cr, P a, P b, double wa, double wb) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    // Coinciding points give no direction and a zero divisor, so the limb becomes a circle of the
    // larger width.
    if (len < 1e-6) {
        cairo_arc(cr, a.x, a.y, std::max(wa, wb) / 2, 0, 2 * M_PI);
        return;
    }
    double th = std::atan2(dy, dx);
    // Unit normal to the limb: from (0, 0) to (10, 0) it is (0, 1), so with wa = 4 the outline
    // starts at (0, 2).
    double nx = -dy / len, ny = dx / len;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, a.x + nx * wa / 2, a.y + ny * wa / 2);
    cairo_line_to(cr, b.x + nx * wb / 2, b.y + ny * wb / 2);
    cairo_arc_negative(cr, b.x, b.y, wb / 2, th + M_PI / 2, th - M_PI / 2);
    cairo_line_to(cr, a.x - nx * wa / 2, a.y - ny * wa / 2);
    cairo_arc_negative(cr, a.x, a.y, wa / 2, th - M_PI / 2, th - 3 * M_PI / 2);
    cairo_close_path(cr);
}

void smoothPath(cairo_t* cr, const std::vector<P>& p, bool close) {
    size_t n = p.size();
    if (n < 2) return;
    // A closed outline wraps round, so index -1 is the last point; an open one repeats its end
    // points.
    auto at = [&](long i) {
        if (close) return p[((i % long(n)) + n) % n];
        return p[std::max<long>(0, std::min<long>(i, long(n) - 1))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    size_t segs = close ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        P p0 = at(long(i) - 1), p1 = at(long(i)), p2 = at(long(i) + 1), p3 = at(long(i) + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (close) cairo_close_path(cr);
}

void polyPath(cairo_t* cr, const std::vector<P>& p) {
    if (p.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale applies only while the path is built, so a later stroke keeps an even width.
    // Neither radius may be 0, because cairo rejects a singular matrix.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void paint(cairo_t* cr, const art::Rgba& base, const art::Rgba& line, double lineWidth) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* pat = cairo_pattern_create_linear(x0, y0, x1, y1);
    art::Rgba hi = base.lighter(0.18), lo = base.darker(0.10);
    cairo_pattern_add_color_stop_rgba(pat, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(pat, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, pat);
    // This drops only the local reference; the context keeps its own until the source changes.
    cairo_pattern_destroy(pat);
    cairo_fill_preserve(cr);
    art::setColor(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fill(cairo_t* cr, const art::Rgba& c, bool keep) {
    art::setColor(cr, c);
    if (keep)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
}

void stroke(cairo_t* cr, const art::Rgba& c, double w) {
    art::setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace skel
