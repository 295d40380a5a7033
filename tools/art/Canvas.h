// Drawing helpers over cairo shared by the art tools: colours, rounded shapes, gradients, text.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgba bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
    }
    Rgba mix(const Rgba& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Rgba darker(double t) const { return mix({0, 0, 0, a}, t); }
    Rgba alpha(double na) const { return {r, g, b, na}; }
};

// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a palette name; false when the text is none of these.
bool parseColorText(const std::string& text, Rgba& out);

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical two-colour gradient from the top (y0) to the bottom (y1).
void setVerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);

// Filled rounded panel with a soft drop shadow, a vertical gradient, a border and a top gloss.
struct PanelStyle {
    Rgba top, bottom, border;
    double radius = 16, borderWidth = 3, shadow = 4, gloss = 0.35;
};
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& st);

// Text in Liberation Sans ("Arial" in the game); align -1 left, 0 centre, 1 right; y is the
// vertical middle of the text line. An outline is drawn first when outlineWidth > 0.
struct TextStyle {
    double size = 20;
    bool bold = true;
    Rgba color{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    int align = 0;
};
void drawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& st);
double textWidth(cairo_t* cr, const std::string& utf8, double size, bool bold);

// Frees cairo's and fontconfig's caches; call once before a tool exits (keeps leak checkers quiet).
void releaseFontCaches();

// A five-pointed (or n-pointed) star path centred at (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double r, double inner, int points, double rotation = 0);

}  // namespace art
