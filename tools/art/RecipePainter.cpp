/*
 * Turns JSON recipes into image files. Each entry of "pictures" gets its own cairo surface, has
 * its operations painted in array order, and is then saved whole, cut into nine pieces, or both.
 * Control runs from paintFile through paintPicture to runOps and runOp, and runOp calls runOps
 * again for nested groups. A failed picture or operation is reported and turns the final result
 * false, while its siblings still run. listOutputs reads the same recipes without drawing, so its
 * naming must stay in step with writeSlices.
 */
#include "RecipePainter.h"

#include "Canvas.h"
#include "Icons.h"
#include "ImageWriter.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace art {

namespace {

using rapidjson::Value;

// Reads the whole file into memory and parses it. This form of Parse copies strings into the
// document, so doc stays valid after the local text is gone.
bool readJson(const std::string& path, rapidjson::Document& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "art: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    doc.Parse(text.c_str());
    if (doc.HasParseError()) {
        std::fprintf(stderr, "art: %s: invalid JSON at offset %zu: %s\n", path.c_str(), doc.GetErrorOffset(),
                     rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    return true;
}

// Reads an optional number. A missing key and a value of another type both give the default
// without a message, so "r": "8" behaves as if r were absent. The value must be a JSON object, as
// FindMember requires; str and flag work the same way.
double num(const Value& v, const char* key, double def = 0) {
    auto it = v.FindMember(key);
    return (it != v.MemberEnd() && it->value.IsNumber()) ? it->value.GetDouble() : def;
}

std::string str(const Value& v, const char* key, const std::string& def = "") {
    auto it = v.FindMember(key);
    return (it != v.MemberEnd() && it->value.IsString()) ? it->value.GetString() : def;
}

// Only true and false count: a 1 or 0 in the recipe falls back to the default.
bool flag(const Value& v, const char* key, bool def = false) {
    auto it = v.FindMember(key);
    return (it != v.MemberEnd() && it->value.IsBool()) ? it->value.GetBool() : def;
}

// Accepts either colour text or an array of three or four numbers. The array is gathered in a
// local first, so a bad element leaves out unchanged.
bool colorOf(const Value& v, Rgba& out) {
    if (v.IsString()) return parseColorText(v.GetString(), out);
    if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
        // Three-number colours keep 255 as the fourth value: [255, 128, 0] becomes bytes(255, 128,
        // 0, 255).
        int c[4] = {0, 0, 0, 255};
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            if (!v[i].IsNumber()) return false;
            c[i] = v[i].GetInt();
        }
        out = Rgba::bytes(c[0], c[1], c[2], c[3]);
        return true;
    }
    return false;
}

// A missing key leaves out as it was. Callers use this to preload a default and ignore the result,
// or to test the result when the colour's presence switches something on.
bool colorMember(const Value& v, const char* key, Rgba& out) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && colorOf(it->value, out);
}

// Fills and strokes the current path from the op's "fill"/"grad"/"hgrad"/"rgrad", "stroke", "lw".
void paintPath(cairo_t* cr, const Value& op) {
    // The extents are taken while the path still exists, since gradients are stretched over the
    // shape's own bounding box and not over the picture.
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    bool filled = false;
    Rgba c;
    auto grad = op.FindMember("grad");
    auto hgrad = op.FindMember("hgrad");
    auto rgrad = op.FindMember("rgrad");
    cairo_pattern_t* pat = nullptr;
    // Spreads the colours evenly by index, so three land at 0, 0.5 and 1, and a single one at 0.
    // An unreadable colour is skipped but its slot stays empty, leaving the others in place.
    auto stopsFrom = [&](const Value& arr, cairo_pattern_t* p) {
        for (rapidjson::SizeType i = 0; i < arr.Size(); ++i) {
            Rgba s;
            if (!colorOf(arr[i], s)) continue;
            double t = arr.Size() > 1 ? double(i) / (arr.Size() - 1) : 0;
            cairo_pattern_add_color_stop_rgba(p, t, s.r, s.g, s.b, s.a);
        }
    };
    // The first array found wins, in the order vertical, horizontal, radial. A plain "fill" is
    // looked at only when none of the three is present as an array.
    if (grad != op.MemberEnd() && grad->value.IsArray()) {
        pat = cairo_pattern_create_linear(0, y0, 0, y1);
        stopsFrom(grad->value, pat);
    } else if (hgrad != op.MemberEnd() && hgrad->value.IsArray()) {
        pat = cairo_pattern_create_linear(x0, 0, x1, 0);
        stopsFrom(hgrad->value, pat);
    } else if (rgrad != op.MemberEnd() && rgrad->value.IsArray()) {
        double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::max(x1 - x0, y1 - y0) / 2;
        // The small inner circle sits up and to the left of the middle, which gives a lit-ball
        // look. For a 100 by 60 box r is 50, so the inner circle is 10 left and 12.5 up with
        // radius 2.5.
        pat = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.25, r * 0.05, cx, cy, r);
        stopsFrom(rgrad->value, pat);
    }
    if (pat) {
        cairo_set_source(cr, pat);
        // The context holds its own reference after cairo_set_source, so ours can be dropped
        // before filling.
        cairo_pattern_destroy(pat);
        // The preserving fill keeps the path, because the stroke below needs it again.
        cairo_fill_preserve(cr);
        filled = true;
    } else if (colorMember(op, "fill", c)) {
        setColor(cr, c);
        cairo_fill_preserve(cr);
        filled = true;
    }
    if (colorMember(op, "stroke", c)) {
        setColor(cr, c);
        cairo_set_line_width(cr, num(op, "lw", 2));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        // cairo_stroke consumes the path; without a stroke it is cleared here, so both branches
        // leave the context with no path.
        cairo_new_path(cr);
    }
    (void)filled;
}

// Builds a path from [x, y] pairs and leaves painting to the caller. All points are gathered
// before the first cairo call, so a malformed entry adds nothing to the path. Fewer than two
// points is an error.
bool pointsPath(cairo_t* cr, const Value& pts, bool smooth, bool close) {
    if (!pts.IsArray() || pts.Size() < 2) return false;
    std::vector<std::pair<double, double>> p;
    for (const auto& v : pts.GetArray()) {
        if (!v.IsArray() || v.Size() != 2) return false;
        p.emplace_back(v[0].GetDouble(), v[1].GetDouble());
    }
    cairo_move_to(cr, p[0].first, p[0].second);
    // Two points have no curve to smooth, so they are joined by a straight line even when smooth
    // is set.
    if (!smooth || p.size() < 3) {
        for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].first, p[i].second);
    } else {
        // Catmull-Rom through the points, as cubic Bézier segments.
        size_t n = p.size();
        // Looks up neighbours beyond the ends. A closed shape wraps round, so with four points
        // index -1 is point 3; an open one repeats its end point.
        auto at = [&](long i) {
            if (close) return p[(i % long(n) + n) % n];
            return p[std::clamp<long>(i, 0, long(n) - 1)];
        };
        // A closed curve has one more segment, from the last point back to the first.
        size_t segs = close ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            auto p0 = at(long(i) - 1), p1 = at(long(i)), p2 = at(long(i) + 1), p3 = at(long(i) + 2);
            // Each control point lies a sixth of the neighbours' distance away from its end. With
            // p0 (0, 0), p1 (6, 0) and p2 (12, 6), the first one is (6 + 12 / 6, 0 + 6 / 6) = (8,
            // 1). The curve passes through every given point.
            cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                           p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6,
                           p2.first, p2.second);
        }
    }
    if (close) cairo_close_path(cr);
    return true;
}

// SVG-like path data, absolute commands only: M L H V C Q Z.
bool svgPath(cairo_t* cr, const std::string& d) {
    // Reads the text one command at a time, with cx and cy holding the current point for H, V and
    // Q. On false the segments read so far remain in the context, and runOp's next cairo_new_path
    // drops them.
    std::istringstream in(d);
    char cmd = 0;
    double cx = 0, cy = 0;
    // One comma may stand before a number, so "10,20" and "10 20" read the same.
    auto readNum = [&](double& v) {
        in >> std::ws;
        if (in.peek() == ',') in.get();
        return static_cast<bool>(in >> v);
    };
    while (true) {
        in >> std::ws;
        int c = in.peek();
        if (c == EOF) break;
        // When no letter follows, the previous command stays in force: "L 1 2 3 4" draws two
        // lines.
        if (std::isalpha(c)) {
            cmd = static_cast<char>(in.get());
            if (cmd == 'Z' || cmd == 'z') {
                cairo_close_path(cr);
                continue;
            }
        }
        double a, b, e, f, g, h;
        switch (cmd) {
            case 'M':
                if (!readNum(a) || !readNum(b)) return false;
                cairo_move_to(cr, a, b);
                cx = a;
                cy = b;
                // Further pairs after a move are lines, as in SVG: "M 0 0 10 0" moves and then
                // draws.
                cmd = 'L';
                break;
            case 'L':
                if (!readNum(a) || !readNum(b)) return false;
                cairo_line_to(cr, a, b);
                cx = a;
                cy = b;
                break;
            case 'H':
                if (!readNum(a)) return false;
                cairo_line_to(cr, a, cy);
                cx = a;
                break;
            case 'V':
                if (!readNum(b)) return false;
                cairo_line_to(cr, cx, b);
                cy = b;
                break;
            case 'C':
                if (!readNum(a) || !readNum(b) || !readNum(e) || !readNum(f) || !readNum(g) || !readNum(h))
                    return false;
                cairo_curve_to(cr, a, b, e, f, g, h);
                cx = g;
                cy = h;
                break;
            case 'Q':
                if (!readNum(a) || !readNum(b) || !readNum(e) || !readNum(f)) return false;
                // Cairo has only cubic curves, so each control point goes two thirds of the way
                // from an end to the quadratic one. From (0, 0) with control (30, 60) to (60, 0),
                // they become (20, 40) and (40, 40).
                cairo_curve_to(cr, cx + 2.0 / 3 * (a - cx), cy + 2.0 / 3 * (b - cy), e + 2.0 / 3 * (a - e),
                               f + 2.0 / 3 * (b - f), e, f);
                cx = e;
                cy = f;
                break;
            // Reached by unsupported letters, including lower-case ones other than z, and by a
            // number that comes before any command or right after Z.
            default:
                return false;
        }
    }
    return true;
}

// Output names stay inside the output folder: relative, no ".." parts.
bool insideOutput(const std::string& path) {
    // A backslash is refused outright because Windows treats it as a folder separator, which the
    // split below would not see.
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole parts are compared, so "a/../b.png" is refused while "a..b.png" passes.
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Named looks for panels and buttons, so recipes share one palette.
PanelStyle presetStyle(const std::string& name) {
    // Only the three colours depend on the name. An unknown name takes the last branch without a
    // message, and that is also how runOp's default "cream" gets its colours.
    PanelStyle st;
    auto set = [&](Rgba top, Rgba bottom, Rgba border) {
        st.top = top;
        st.bottom = bottom;
        st.border = border;
    };
    if (name == "pink")
        set(Rgba::bytes(255, 150, 190), Rgba::bytes(236, 68, 128), Rgba::bytes(170, 30, 90));
    else if (name == "green")
        set(Rgba::bytes(160, 236, 120), Rgba::bytes(60, 180, 80), Rgba::bytes(30, 120, 50));
    else if (name == "grey")
        set(Rgba::bytes(206, 196, 224), Rgba::bytes(150, 138, 178), Rgba::bytes(96, 84, 124));
    else if (name == "violet")
        set(Rgba::bytes(196, 150, 250), Rgba::bytes(130, 70, 210), Rgba::bytes(80, 36, 150));
    else if (name == "gold")
        set(Rgba::bytes(255, 232, 120), Rgba::bytes(245, 165, 30), Rgba::bytes(180, 100, 10));
    else if (name == "sky")
        set(Rgba::bytes(160, 220, 255), Rgba::bytes(60, 140, 235), Rgba::bytes(30, 80, 170));
    else if (name == "white")
        set(Rgba::bytes(255, 255, 255), Rgba::bytes(246, 238, 246), Rgba::bytes(226, 170, 200));
    else if (name == "dark")
        set(Rgba::bytes(90, 50, 90, 230), Rgba::bytes(50, 24, 56, 230), Rgba::bytes(255, 190, 220));
    else if (name == "orange")
        set(Rgba::bytes(255, 200, 120), Rgba::bytes(250, 120, 50), Rgba::bytes(180, 70, 20));
    else
        set(Rgba::bytes(255, 250, 244), Rgba::bytes(255, 226, 234), Rgba::bytes(232, 96, 146));
    return st;
}

}  // namespace

// Paints the operations in array order, later ones over earlier ones.
bool RecipePainter::runOps(cairo_t* cr, const Value& ops, const std::string& where) {
    if (!ops.IsArray()) {
        std::fprintf(stderr, "art: %s: \"ops\" is not an array\n", where.c_str());
        return false;
    }
    bool ok = true;
    // runOp stands before the && so that it still runs once ok is false; one pass then reports
    // every bad operation.
    for (const auto& op : ops.GetArray()) ok = runOp(cr, op, where) && ok;
    return ok;
}

// Draws one operation, chosen by its "op" text. Missing settings take the defaults written in each
// branch. False means the reason has already been printed with where in front.
bool RecipePainter::runOp(cairo_t* cr, const Value& op, const std::string& where) {
    if (!op.IsObject()) {
        std::fprintf(stderr, "art: %s: an operation is not an object\n", where.c_str());
        return false;
    }
    std::string kind = str(op, "op");
    // Drops any path left by an operation that failed halfway, which would otherwise be painted
    // with this one.
    cairo_new_path(cr);
    if (kind == "panel" || kind == "button") {
        PanelStyle st = presetStyle(str(op, "style", "cream"));
        // The order of these overrides matters. "top" alone gives a flat colour, "bottom" then
        // makes it a gradient, the border is derived from the final bottom colour, and an explicit
        // "border" comes last so that it wins.
        if (colorMember(op, "top", st.top)) st.bottom = st.top;
        colorMember(op, "bottom", st.bottom);
        if (op.HasMember("top") || op.HasMember("bottom")) st.border = st.bottom.darker(0.35);
        colorMember(op, "border", st.border);
        st.radius = num(op, "r", 16);
        st.borderWidth = num(op, "bw", 3);
        st.shadow = num(op, "shadow", 4);
        st.gloss = num(op, "gloss", 0.35);
        double x = num(op, "x"), y = num(op, "y"), w = num(op, "w"), h = num(op, "h");
        drawPanel(cr, x, y, w, h, st);
        if (kind == "button") {
            // Optional icon on the left, then a bold white title with a dark outline.
            std::string icon = str(op, "icon");
            // Icon and title are sized and centred on the face above the shadow. With h 64 and
            // shadow 4 the face is 60 high, the icon 43.2 and the text 25.2 by default.
            double ih = h - st.shadow;
            double isz = num(op, "iconSize", ih * 0.72);
            std::string text = str(op, "text");
            TextStyle ts;
            ts.size = num(op, "size", ih * 0.42);
            colorMember(op, "color", ts.color);
            ts.outline = st.border.darker(0.2);
            colorMember(op, "outline", ts.outline);
            ts.outlineWidth = num(op, "olw", ts.size * 0.09);
            double tw = text.empty() ? 0 : textWidth(cr, text, ts.size, true);
            double gap = (!icon.empty() && !text.empty()) ? isz * 0.15 : 0;
            double total = tw + gap + (icon.empty() ? 0 : isz);
            // Icon, gap and title are centred as one row. At width 200, with text 80, icon 40 and
            // gap 6, the total is 126: the icon starts at x + 37 and the text at x + 83.
            double left = x + w / 2 - total / 2;
            if (!icon.empty()) {
                if (!drawIcon(cr, icon, left + isz / 2, y + ih / 2, isz)) {
                    std::fprintf(stderr, "art: %s: unknown icon \"%s\"\n", where.c_str(), icon.c_str());
                    return false;
                }
                left += isz + gap;
            }
            if (!text.empty()) {
                // The left edge is already worked out, so the text is anchored there instead of
                // being centred again.
                ts.align = -1;
                drawText(cr, text, left, y + ih / 2, ts);
            }
        }
    } else if (kind == "rrect" || kind == "rect") {
        roundedRect(cr, num(op, "x"), num(op, "y"), num(op, "w"), num(op, "h"),
                    kind == "rect" ? 0 : num(op, "r", 8));
        paintPath(cr, op);
    } else if (kind == "ellipse" || kind == "circle") {
        // "rx" falls back to "r" and "ry" to rx, so a circle needs only "r".
        double rx = num(op, "rx", num(op, "r", 10)), ry = num(op, "ry", rx);
        // A zero scale would put the context into an error state and stop all later drawing. Such
        // a shape is skipped and counts as success.
        if (rx <= 0 || ry <= 0) return true;
        cairo_save(cr);
        cairo_translate(cr, num(op, "cx"), num(op, "cy"));
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path survives the restore, but the scale must be gone before painting, or the
        // outline would be thicker along the longer axis.
        cairo_restore(cr);
        paintPath(cr, op);
    } else if (kind == "poly" || kind == "line") {
        auto pts = op.FindMember("pts");
        // A "poly" closes unless told otherwise; a "line" stays open whatever "close" says.
        if (pts == op.MemberEnd() ||
            !pointsPath(cr, pts->value, flag(op, "smooth"), kind == "poly" && flag(op, "close", true))) {
            std::fprintf(stderr, "art: %s: bad \"pts\" in %s\n", where.c_str(), kind.c_str());
            return false;
        }
        paintPath(cr, op);
    } else if (kind == "path") {
        if (!svgPath(cr, str(op, "d"))) {
            std::fprintf(stderr, "art: %s: bad path data \"%s\"\n", where.c_str(), str(op, "d").c_str());
            return false;
        }
        paintPath(cr, op);
    } else if (kind == "star") {
        // The inner radius defaults to 45% of the outer one, so r 20 gives 9. "rot" is in degrees
        // and is converted to radians.
        starPath(cr, num(op, "cx"), num(op, "cy"), num(op, "r", 10),
                 num(op, "inner", num(op, "r", 10) * 0.45), static_cast<int>(num(op, "n", 5)),
                 num(op, "rot", 0) * M_PI / 180);
        paintPath(cr, op);
    } else if (kind == "text") {
        TextStyle st;
        st.size = num(op, "size", 20);
        st.bold = flag(op, "bold", true);
        colorMember(op, "color", st.color);
        // The outline width is set only when an outline colour could be read, so "olw" alone has
        // no effect.
        if (colorMember(op, "outline", st.outline)) st.outlineWidth = num(op, "olw", 2);
        std::string align = str(op, "align", "center");
        st.align = align == "left" ? -1 : align == "right" ? 1 : 0;
        drawText(cr, str(op, "text"), num(op, "x"), num(op, "y"), st);
    } else if (kind == "icon") {
        if (!drawIcon(cr, str(op, "name"), num(op, "x"), num(op, "y"), num(op, "size", 64))) {
            std::fprintf(stderr, "art: %s: unknown icon \"%s\"\n", where.c_str(), str(op, "name").c_str());
            return false;
        }
    } else if (kind == "group" || kind == "clip") {
        // Everything up to the matching restore is local to this group: transform, clip and
        // source. Children are scaled first, then rotated, then moved, because cairo applies the
        // latest transform first.
        cairo_save(cr);
        cairo_translate(cr, num(op, "tx"), num(op, "ty"));
        cairo_rotate(cr, num(op, "rotate") * M_PI / 180);
        auto sc = op.FindMember("scale");
        if (sc != op.MemberEnd() && sc->value.IsNumber())
            cairo_scale(cr, sc->value.GetDouble(), sc->value.GetDouble());
        if (sc != op.MemberEnd() && sc->value.IsArray() && sc->value.Size() == 2)
            cairo_scale(cr, sc->value[0].GetDouble(), sc->value[1].GetDouble());
        if (kind == "clip") {
            // The clip box is given in the group's transformed coordinates, so it moves and turns
            // with the children.
            roundedRect(cr, num(op, "x"), num(op, "y"), num(op, "w"), num(op, "h"), num(op, "r", 0));
            cairo_clip(cr);
        }
        double alpha = num(op, "alpha", 1);
        // The children are drawn on a separate layer that is blended once. Overlapping shapes at
        // alpha 0.5 therefore fade as one picture and do not show through each other.
        if (alpha < 1) cairo_push_group(cr);
        bool ok = true;
        auto ops = op.FindMember("ops");
        // A failing child only clears ok; returning here would leave the pushed layer and the
        // saved state open.
        if (ops != op.MemberEnd()) ok = runOps(cr, ops->value, where);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
        return ok;
    } else if (kind == "stripes") {
        // Diagonal stripes clipped to a rounded box: fabric and wallpaper patterns.
        double x = num(op, "x"), y = num(op, "y"), w = num(op, "w"), h = num(op, "h");
        Rgba c{1, 1, 1, 0.2};
        colorMember(op, "color", c);
        cairo_save(cr);
        roundedRect(cr, x, y, w, h, num(op, "r", 0));
        cairo_clip(cr);
        double step = num(op, "step", 20), width = num(op, "width", 8), slant = num(op, "slant", 1);
        setColor(cr, c);
        // Each stripe shifts sideways by h * slant on its way down, so the range is widened on
        // both sides to cover the corners. With w 100, h 40, slant 1 and step 20, it runs from x -
        // 60 to just under x + 160.
        for (double sx = x - h * std::fabs(slant) - step; sx < x + w + h * std::fabs(slant) + step;
             sx += step) {
            cairo_move_to(cr, sx, y);
            cairo_line_to(cr, sx + width, y);
            cairo_line_to(cr, sx + width + h * slant, y + h);
            cairo_line_to(cr, sx + h * slant, y + h);
            cairo_close_path(cr);
        }
        // All stripes are filled as one path, so a translucent colour is not laid on twice where
        // wide stripes overlap.
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (kind == "sparkles" || kind == "dots") {
        // Seeded scatter of small stars or dots inside a box (same picture on every build).
        std::mt19937 rng(static_cast<unsigned>(num(op, "seed", 7)));
        std::uniform_real_distribution<double> u(0, 1);
        double x = num(op, "x"), y = num(op, "y"), w = num(op, "w"), h = num(op, "h"), s = num(op, "size", 6);
        Rgba c{1, 1, 1, 0.8};
        colorMember(op, "color", c);
        int n = static_cast<int>(num(op, "n", 10));
        for (int i = 0; i < n; ++i) {
            // Each mark takes four random draws in a fixed order: x, y, size, opacity. Reordering
            // them changes existing pictures, while raising "n" keeps the earlier marks. Size 6
            // gives values from 3 to 9.
            double px = x + u(rng) * w, py = y + u(rng) * h, ps = s * (0.5 + u(rng));
            if (kind == "sparkles")
                starPath(cr, px, py, ps, ps * 0.3, 4);
            else
                cairo_arc(cr, px, py, ps / 2, 0, 2 * M_PI);
            setColor(cr, c.alpha(c.a * (0.5 + 0.5 * u(rng))));
            cairo_fill(cr);
        }
    } else {
        std::fprintf(stderr, "art: %s: unknown operation \"%s\"\n", where.c_str(), kind.c_str());
        return false;
    }
    return true;
}

// Cuts a painted surface into a three by three grid and writes each piece under its own name. Each
// side's inset falls back to "inset", then to 10.
bool RecipePainter::writeSlices(cairo_surface_t* s, const Value& slice, const std::string& where) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int l = static_cast<int>(num(slice, "left", num(slice, "inset", 10)));
    int t = static_cast<int>(num(slice, "top", num(slice, "inset", 10)));
    int r = static_cast<int>(num(slice, "right", num(slice, "inset", 10)));
    int b = static_cast<int>(num(slice, "bottom", num(slice, "inset", 10)));
    std::string pattern = str(slice, "names");
    auto pos = pattern.find("%s");
    // Insets that meet or overlap are refused, so the middle row and column keep at least one
    // pixel.
    if (pos == std::string::npos || l + r >= w || t + b >= h) {
        std::fprintf(stderr, "art: %s: bad \"slice\" (names need %%s; insets must fit)\n", where.c_str());
        return false;
    }
    // These are the cut positions: width 100 with insets of 30 gives 0, 30, 70, 100, hence columns
    // of 30, 40 and 30.
    const int xs[4] = {0, l, w - r, w}, ys[4] = {0, t, h - b, h};
    const char* rows[3] = {"t", "m", "b"};
    const char* cols[3] = {"l", "m", "r"};
    std::string centre = str(slice, "centre", "mm");
    bool ok = true;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            std::string part = std::string(rows[j]) + cols[i];
            if (part == "mm") part = centre;
            int pw = xs[i + 1] - xs[i], ph = ys[j + 1] - ys[j];
            cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
            cairo_t* cr = cairo_create(piece);
            // The negative offset moves the wanted cell to the piece's origin, and the piece's own
            // size crops the rest.
            cairo_set_source_surface(cr, s, -xs[i], -ys[j]);
            cairo_paint(cr);
            cairo_destroy(cr);
            // Only the first %s is replaced, by plain text joining: "btn_%s.png" gives
            // "btn_tl.png" for the top left.
            std::string name = pattern.substr(0, pos) + part + pattern.substr(pos + 2);
            ok = writeImage(piece, outDir_ + "/" + name) && ok;
            ++written_;
            cairo_surface_destroy(piece);
        }
    }
    return ok;
}

// Checks one picture's settings, paints it and saves it. Names and size are checked before the
// surface is created, so a refused picture writes nothing.
bool RecipePainter::paintPicture(const Value& pic, const std::string& where) {
    auto size = pic.FindMember("size");
    if (size == pic.MemberEnd() || !size->value.IsArray() || size->value.Size() != 2) {
        std::fprintf(stderr, "art: %s: a picture needs \"size\": [w, h]\n", where.c_str());
        return false;
    }
    int w = size->value[0].GetInt(), h = size->value[1].GetInt();
    std::string out = str(pic, "out");
    // This prefix goes into every later message, so an error inside nested groups still names its
    // picture.
    std::string here = where + ": " + (out.empty() ? std::string("(sliced)") : out);
    auto slicePattern = pic.FindMember("slice");
    std::string sliceNames = slicePattern != pic.MemberEnd() ? str(slicePattern->value, "names") : "";
    if ((!out.empty() && !insideOutput(out)) || (!sliceNames.empty() && !insideOutput(sliceNames))) {
        std::fprintf(stderr, "art: %s: output names must be relative paths inside the assets folder\n",
                     here.c_str());
        return false;
    }
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        std::fprintf(stderr, "art: %s: size out of range\n", here.c_str());
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    Rgba bg;
    // A new ARGB surface is fully transparent; without "bg" a PNG keeps that, while a JPEG shows
    // white.
    if (colorMember(pic, "bg", bg)) {
        setColor(cr, bg);
        cairo_paint(cr);
    }
    bool ok = true;
    auto ops = pic.FindMember("ops");
    if (ops != pic.MemberEnd()) ok = runOps(cr, ops->value, here);
    cairo_destroy(cr);
    if (!out.empty()) {
        // The file is written even if an operation failed, showing what could be drawn; ok still
        // carries the failure.
        ok = writeImage(s, outDir_ + "/" + out, static_cast<int>(num(pic, "quality", 90))) && ok;
        ++written_;
    }
    auto slice = pic.FindMember("slice");
    // The pieces are cut from the same surface, so it must live until they are written.
    if (slice != pic.MemberEnd()) ok = writeSlices(s, slice->value, here) && ok;
    cairo_surface_destroy(s);
    return ok;
}

bool RecipePainter::paintFile(const std::string& recipePath) {
    rapidjson::Document doc;
    if (!readJson(recipePath, doc)) return false;
    auto pics = doc.FindMember("pictures");
    if (!doc.IsObject() || pics == doc.MemberEnd() || !pics->value.IsArray()) {
        std::fprintf(stderr, "art: %s: expected {\"pictures\": [...]}\n", recipePath.c_str());
        return false;
    }
    bool ok = true;
    // As in runOps, the call comes first so that one bad picture does not stop those after it.
    for (const auto& pic : pics->value.GetArray()) ok = paintPicture(pic, recipePath) && ok;
    return ok;
}

// Names are appended to out, which is not cleared, so a caller can collect several recipes in one
// list. They are relative, without the output folder in front.
bool RecipePainter::listOutputs(const std::string& recipePath, std::vector<std::string>& out) {
    rapidjson::Document doc;
    if (!readJson(recipePath, doc)) return false;
    auto pics = doc.FindMember("pictures");
    if (!doc.IsObject() || pics == doc.MemberEnd() || !pics->value.IsArray()) return false;
    for (const auto& pic : pics->value.GetArray()) {
        std::string o = str(pic, "out");
        if (!o.empty()) out.push_back(o);
        auto slice = pic.FindMember("slice");
        if (slice != pic.MemberEnd()) {
            std::string pattern = str(slice->value, "names");
            auto pos = pattern.find("%s");
            // writeSlices refuses a pattern without %s and writes nothing, so no names are listed
            // for it.
            if (pos == std::string::npos) continue;
            std::string centre = str(slice->value, "centre", "mm");
            // Same part names, order and centre replacement as in writeSlices; a change there must
            // be repeated here. With centre "fill", "box_%s.png" lists "box_fill.png" in fifth
            // place.
            for (const char* part : {"tl", "tm", "tr", "ml", "mm", "mr", "bl", "bm", "br"}) {
                std::string p = part;
                if (p == "mm") p = centre;
                out.push_back(pattern.substr(0, pos) + p + pattern.substr(pos + 2));
            }
        }
    }
    return true;
}

}  // namespace art
