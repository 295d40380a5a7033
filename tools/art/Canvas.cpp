/*
 * Builds paths and sets sources on a cairo context the caller owns. The shape helpers append to
 * the current path and leave the fill or stroke to whoever called them, while the panel and text
 * painters draw at once and end with an empty path. Nothing here saves or restores the context, so
 * source, line width, line join and font stay changed afterwards.
 */
#include "Canvas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace art {

namespace {
// Built on first use, then shared. Lookups are exact and case-sensitive, and "none" is fully
// transparent.
const std::map<std::string, Rgba>& palette() {
    // The game's warm palette; recipes may name these instead of writing hex values.
    static const std::map<std::string, Rgba> p = {
        {"white", Rgba::bytes(255, 255, 255)}, {"black", Rgba::bytes(0, 0, 0)},
        {"ink", Rgba::bytes(58, 36, 52)},      {"cream", Rgba::bytes(255, 246, 236)},
        {"blush", Rgba::bytes(255, 214, 224)}, {"pink", Rgba::bytes(255, 110, 160)},
        {"rose", Rgba::bytes(232, 64, 120)},   {"berry", Rgba::bytes(170, 40, 100)},
        {"peach", Rgba::bytes(255, 190, 150)}, {"coral", Rgba::bytes(255, 128, 100)},
        {"gold", Rgba::bytes(255, 196, 60)},   {"amber", Rgba::bytes(240, 150, 30)},
        {"lilac", Rgba::bytes(196, 160, 240)}, {"violet", Rgba::bytes(128, 70, 200)},
        {"mint", Rgba::bytes(120, 220, 180)},  {"teal", Rgba::bytes(30, 160, 150)},
        {"sky", Rgba::bytes(120, 190, 255)},   {"navy", Rgba::bytes(40, 56, 110)},
        {"green", Rgba::bytes(90, 200, 90)},   {"red", Rgba::bytes(230, 60, 70)},
        {"grey", Rgba::bytes(150, 150, 160)},  {"none", Rgba{0, 0, 0, 0}},
    };
    return p;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Leaves out untouched when it returns false, so a caller may preset a default.
bool parseColorText(const std::string& text, Rgba& out) {
    if (!text.empty() && text[0] == '#') {
        std::string h = text.substr(1);
        // Doubles each digit of the short form: "f80" becomes "ff8800".
        if (h.size() == 3) h = std::string{h[0], h[0], h[1], h[1], h[2], h[2]};
        if (h.size() != 6 && h.size() != 8) return false;
        // Alpha starts opaque, since six digits fill only the first three slots.
        int v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < h.size() / 2; ++i) {
            int hi = hexDigit(h[2 * i]), lo = hexDigit(h[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            v[i] = hi * 16 + lo;
        }
        out = Rgba::bytes(v[0], v[1], v[2], v[3]);
        return true;
    }
    auto it = palette().find(text);
    if (it == palette().end()) return false;
    out = it->second;
    return true;
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held between 0 and half the shorter side: for a 40 by 20 box, 16 becomes 10
    // and the ends are half circles.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Keeps an earlier current point from being joined to the first corner. The straight edges are
    // the lines cairo_arc adds between the corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours is dropped here.
    cairo_pattern_destroy(p);
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& st) {
    double bw = st.borderWidth;
    if (st.shadow > 0) {
        // A soft shadow: a few widening translucent layers under the panel.
        for (int i = 3; i >= 1; --i) {
            // Each layer has alpha 0.10, so where the three overlap the shadow reaches 1 - 0.9^3,
            // about 0.27.
            roundedRect(cr, x + bw / 2 - i * 0.7, y + bw / 2 + st.shadow - i * 0.5 + 1, w - bw + i * 1.4,
                        h - bw + i * 0.8, st.radius + i);
            cairo_set_source_rgba(cr, 0.25, 0.08, 0.15, 0.10);
            cairo_fill(cr);
        }
    }
    double ih = h - st.shadow;
    // A stroke is centred on its path, so insetting by half the border width keeps the outer edge
    // of the border on x and y.
    roundedRect(cr, x + bw / 2, y + bw / 2, w - bw, ih - bw, st.radius);
    setVerticalGradient(cr, y, y + ih, st.top, st.bottom);
    cairo_fill_preserve(cr);
    if (bw > 0) {
        setColor(cr, st.border);
        cairo_set_line_width(cr, bw);
        cairo_stroke(cr);
    } else {
        // Without a stroke the preserved path would remain and be filled again with the gloss.
        cairo_new_path(cr);
    }
    if (st.gloss > 0) {
        // The gloss covers the top 45% inside the border: w 100, h 44, shadow 4 and border 3 give
        // ih 40 and a strip of 90 by 15.3. Strips of 4 units or less are skipped.
        double gx = x + bw + 2, gy = y + bw + 2, gw = w - 2 * bw - 4, gh = (ih - 2 * bw) * 0.45;
        if (gw > 4 && gh > 4) {
            roundedRect(cr, gx, gy, gw, gh, std::max(2.0, st.radius - bw - 2));
            setVerticalGradient(cr, gy, gy + gh, Rgba{1, 1, 1, st.gloss}, Rgba{1, 1, 1, 0.02});
            cairo_fill(cr);
        }
    }
}

static void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& utf8, double size, bool bold) {
    selectFont(cr, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& st) {
    selectFont(cr, st.size, st.bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double tx = x;
    if (st.align == 0) tx = x - ext.x_advance / 2;
    if (st.align > 0) tx = x - ext.x_advance;
    // Centres the font's ascent and descent on y, whatever the letters: ascent 18 and descent 4 at
    // y 50 put the baseline at 57, with the line running from 39 to 61.
    double ty = y + (fe.ascent - fe.descent) / 2;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, utf8.c_str());
    if (st.outlineWidth > 0 && st.outline.a > 0) {
        setColor(cr, st.outline);
        // The fill that follows covers the inner half of the stroke, so double width leaves
        // outlineWidth showing outside.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, st.color);
    cairo_fill(cr);
}

void releaseFontCaches() {
    // Cairo's font caches hold fontconfig objects, so they go before FcFini. No cairo object may
    // still be in use.
    cairo_debug_reset_static_data();
    FcFini();
}

void starPath(cairo_t* cr, double cx, double cy, double r, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and alternates outer and inner corners: 5 points give 10 corners, 36
        // degrees apart.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double rr = (i % 2 == 0) ? r : inner;
        double px = cx + rr * std::cos(a), py = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

}  // namespace art
