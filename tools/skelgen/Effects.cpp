/*
 * Builds the small effect skeletons and draws their pictures with cairo. Each build function first
 * sets up bones and slots, then registers drawing callbacks as regions, and last adds the
 * animation keys that move those bones or recolour those slots, so the names in the three steps
 * must agree. Drawings use one space for the whole skeleton with y growing downward, while a
 * positive y in a translate key lifts the bone. The hidden rewards come from a JSON list read by
 * readRewardSkins, and the same drawReward serves both their skeleton and their separate pictures.
 */
#include "Effects.h"

#include "Icons.h"
#include "ImageWriter.h"
#include "Shapes.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace skel {

// Appends to out without clearing it. When a nameless entry stops the read, the entries before it
// have already been added, so the caller must go by the return value.
bool readRewardSkins(const std::string& path, std::vector<RewardSkin>& out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    // The order of these tests matters: rapidjson allows HasMember only on an object, so IsObject
    // has to come first. An unreadable file and a malformed one end in the same message.
    if (!in || doc.HasParseError() || !doc.IsObject() || !doc.HasMember("skins") || !doc["skins"].IsArray()) {
        std::fprintf(stderr, "skelgen: cannot read the hidden reward list %s\n", path.c_str());
        return false;
    }
    for (const auto& v : doc["skins"].GetArray()) {
        RewardSkin s;
        s.name = v.HasMember("name") && v["name"].IsString() ? v["name"].GetString() : "";
        s.icon = v.HasMember("icon") && v["icon"].IsString() ? v["icon"].GetString() : "gift";
        s.color = art::Rgba::bytes(255, 200, 230);
        // A missing glow, or one that is not a list of three, leaves the pale pink set above.
        if (v.HasMember("glow") && v["glow"].IsArray() && v["glow"].Size() == 3)
            s.color = art::Rgba::bytes(v["glow"][0].GetInt(), v["glow"][1].GetInt(), v["glow"][2].GetInt());
        if (s.name.empty()) {
            std::fprintf(stderr, "skelgen: %s: a hidden reward skin without a name\n", path.c_str());
            return false;
        }
        out.push_back(s);
    }
    return true;
}

namespace {

// All measures are fractions of size, so the picture scales as a whole: at size 100 the icon is 80
// across and the sparkles sit 44 from the centre.
void drawReward(cairo_t* cr, const RewardSkin& s, double cx, double cy, double size) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, size * 0.1, cx, cy, size * 0.62);
    cairo_pattern_add_color_stop_rgba(g, 0, s.color.r, s.color.g, s.color.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, s.color.r, s.color.g, s.color.b, 0);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so ours can be released before the fill.
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, size * 0.62, 0, 2 * M_PI);
    cairo_fill(cr);
    art::drawIcon(cr, s.icon, cx, cy, size * 0.8);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns shifted by 0.6 radians put the four sparkles off the horizontal and
        // vertical axes.
        double a = i * M_PI / 2 + 0.6;
        art::starPath(cr, cx + std::cos(a) * size * 0.44, cy + std::sin(a) * size * 0.44, size * 0.07,
                      size * 0.02, 4);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.95);
        cairo_fill(cr);
    }
}

}  // namespace

// The ground is at y = 0: the wheels have radius 24 and their centres at -24, so they just touch
// it. Shadow and wheels belong to the default skin and the body to one skin per colour, so
// changing the skin repaints the body alone.
void buildCar(SkeletonBuilder& b) {
    b.bone("root", "", 0, 0);
    b.bone("body", "root", 0, -52);
    b.bone("wheel_back", "root", -72, -24);
    b.bone("wheel_front", "root", 72, -24);
    b.slot("shadow", "root", "shadow");
    b.slot("body", "body", "body");
    b.slot("wheel_back", "wheel_back", "wheel");
    b.slot("wheel_front", "wheel_front", "wheel");
    b.region("default", "shadow", "shadow", "car/shadow", {-130, -14, 130, 6}, [](cairo_t* cr) {
        ellipsePath(cr, 0, -4, 124, 8);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.2, 0.3);
        cairo_fill(cr);
    });
    for (const char* w : {"wheel_back", "wheel_front"}) {
        double x = std::string(w) == "wheel_back" ? -72 : 72;
        // Both wheels use the attachment name "wheel" in their own slots but have separate
        // pictures, because each is drawn at its own x. The box leaves 2 units around the circle:
        // -48 to 0 becomes -50 to 2.
        b.region("default", w, "wheel", std::string("car/") + w, {x - 26, -50, x + 26, 2}, [x](cairo_t* cr) {
            cairo_arc(cr, x, -24, 24, 0, 2 * M_PI);
            fill(cr, rgb(50, 46, 56));
            cairo_arc(cr, x, -24, 12, 0, 2 * M_PI);
            fill(cr, rgb(210, 210, 220));
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * M_PI / 5;
                cairo_move_to(cr, x, -24);
                cairo_line_to(cr, x + 12 * std::cos(a), -24 + 12 * std::sin(a));
            }
            stroke(cr, rgb(120, 120, 130), 2);
        });
    }
    struct Paint {
        const char* skin;
        art::Rgba c;
    };
    for (const Paint& p : {Paint{"red", rgb(230, 50, 70)}, Paint{"blue", rgb(60, 130, 230)},
                           Paint{"yellow", rgb(250, 200, 50)}, Paint{"pink", rgb(255, 120, 180)}}) {
        art::Rgba c = p.c, line = lineFor(p.c);
        // The four skins offer the same attachment name, "body", which is what lets the slot keep
        // its attachment when the skin changes. The callback holds copies of the colours, so it
        // does not depend on the loop variable.
        b.region(p.skin, "body", "body", std::string("car/body_") + p.skin, {-128, -124, 128, -20},
                 [c, line](cairo_t* cr) {
                     smoothPath(cr, {{-120, -34},
                                     {-122, -62},
                                     {-96, -74},
                                     {-54, -80},
                                     {-30, -112},
                                     {40, -112},
                                     {70, -80},
                                     {112, -72},
                                     {122, -52},
                                     {120, -34}});
                     paint(cr, c, line, 3);
                     polyPath(cr, {{-24, -80}, {-6, -104}, {30, -104}, {56, -80}});
                     fill(cr, rgb(190, 230, 255), true);
                     stroke(cr, line, 2.4);
                     cairo_move_to(cr, 14, -104);
                     cairo_line_to(cr, 14, -80);
                     stroke(cr, line, 3);
                     cairo_rectangle(cr, 108, -62, 12, 8);
                     fill(cr, rgb(255, 240, 150));
                     cairo_rectangle(cr, -120, -60, 8, 8);
                     fill(cr, rgb(255, 120, 100));
                     cairo_move_to(cr, -100, -50);
                     cairo_line_to(cr, 100, -50);
                     stroke(cr, c.lighter(0.35), 3);
                 });
    }
    // The body rises twice in the second that the wheels need for one turn. First and last keys
    // are equal, so the loop has no jump.
    b.translate("anim_car", "body", {{0, 0, 0}, {0.25, 0, 2.5}, {0.5, 0, 0}, {0.75, 0, 2.5}, {1, 0, 0}});
    // A full turn in quarter steps: neighbouring keys are less than half a turn apart, which
    // leaves no doubt about the direction, and -360 looks the same as 0 when the loop restarts.
    for (const char* w : {"wheel_back", "wheel_front"})
        b.rotate("anim_car", w,
                 {{0, 0, 0, false},
                  {0.25, -90, 0, false},
                  {0.5, -180, 0, false},
                  {0.75, -270, 0, false},
                  {1, -360, 0, false}});
}

void buildArrow(SkeletonBuilder& b) {
    // Points down at rotation 0, its tip at the node's origin.
    b.bone("root", "", 0, 0);
    b.bone("arrow", "root", 0, 0);
    b.slot("arrow", "arrow", "arrow");
    b.region("default", "arrow", "arrow", "arrow", {-40, -124, 40, 4}, [](cairo_t* cr) {
        polyPath(cr, {{0, -2}, {-34, -46}, {-14, -46}, {-14, -118}, {14, -118}, {14, -46}, {34, -46}});
        paint(cr, rgb(255, 214, 70), rgb(200, 60, 100), 4.5);
        cairo_move_to(cr, -6, -108);
        cairo_line_to(cr, -6, -56);
        stroke(cr, art::Rgba{1, 1, 1, 0.7}, 4);
    });
    // Lifts the arrow 26 units off its target and brings it back, so the tip touches the origin at
    // the start and end of each loop.
    b.translate("mui ten", "arrow", {{0, 0, 0}, {0.4, 0, 26}, {0.8, 0, 0}});
}

void buildFinger(SkeletonBuilder& b) {
    // The fingertip at the origin, the hand below to the right.
    b.bone("root", "", 0, 0);
    b.bone("hand", "root", 0, 0);
    b.bone("ring", "root", 0, 0);
    b.slot("ring", "ring", "ring");
    b.slot("hand", "hand", "hand");
    // Radius 48 plus half of the 8 wide stroke reaches 52, inside the box of 56.
    b.region("default", "ring", "ring", "finger_ring", {-56, -56, 56, 56}, [](cairo_t* cr) {
        cairo_arc(cr, 0, 0, 48, 0, 2 * M_PI);
        stroke(cr, art::Rgba::bytes(255, 255, 255, 230), 8);
    });
    // Drawn large: the game shows the finger at a scale of 0.4.
    b.region("default", "hand", "hand", "finger_hand", {-26, -13, 148, 180}, [](cairo_t* cr) {
        // The box above is in final units, while the points below are multiplied by 1.6. The cuff
        // ends at 96 + 14 = 110, which becomes 176 and fits under 180. Enlarging the hand means
        // enlarging the box too.
        cairo_scale(cr, 1.6, 1.6);
        art::Rgba skin = rgb(255, 226, 212), line = rgb(170, 110, 100);
        cairo_save(cr);
        // Tilts the finger about the origin, so its tip stays there while its base swings right,
        // to about (34, 50). The palm is drawn afterwards and covers that end.
        cairo_rotate(cr, -0.6);
        limbPath(cr, {0, 4}, {0, 60}, 20, 22);
        paint(cr, skin, line, 3);
        cairo_restore(cr);
        smoothPath(cr, {{20, 40}, {70, 36}, {88, 70}, {74, 104}, {36, 104}, {18, 76}});
        paint(cr, skin, line, 3);
        cairo_rectangle(cr, 44, 96, 40, 14);
        fill(cr, rgb(255, 110, 160));
    });
    // The hand comes in from the lower right, rests on the target from 0.35 to 0.5 and withdraws
    // to where it began.
    b.translate("ngon tay", "hand", {{0, 20, -20}, {0.35, 0, 0}, {0.5, 0, 0}, {1.0, 20, -20}});
    // The ring waits at 0.3 of its size until the finger arrives at 0.35, then spreads. Its colour
    // keys follow the same times: opaque at the touch, gone at 0.8, so the return to the small
    // size is not seen.
    b.scale("ngon tay", "ring", {{0, 0.3, 0.3}, {0.35, 0.3, 0.3}, {0.8, 1.3, 1.3}, {1.0, 1.3, 1.3}});
    b.colorKeys("ngon tay", "ring",
                {{0, "ffffff00"}, {0.35, "ffffffff"}, {0.8, "ffffff00"}, {1.0, "ffffff00"}});
}

// Each skin supplies its own picture under the shared attachment name "reward". The skin name also
// becomes part of the picture path, so it has to be usable as a file name.
void buildHiddenReward(SkeletonBuilder& b, const std::vector<RewardSkin>& skins) {
    b.bone("root", "", 0, 0);
    b.bone("glow", "root", 0, -50);
    b.bone("reward", "root", 0, -50);
    b.slot("glow", "glow", "glow");
    b.slot("reward", "reward", "reward");
    b.region("default", "glow", "glow", "reward_glow", {-70, -120, 70, 20}, [](cairo_t* cr) {
        // Twelve rays, 30 degrees apart, around (0, -50), the position of the glow bone, so that
        // they turn about their own centre. Length 64 plus half the stroke is 67, inside the 70
        // that the box allows on each side.
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            cairo_move_to(cr, std::cos(a) * 20, -50 + std::sin(a) * 20);
            cairo_line_to(cr, std::cos(a) * 64, -50 + std::sin(a) * 64);
        }
        stroke(cr, art::Rgba::bytes(255, 240, 160, 200), 6);
    });
    for (const auto& s : skins)
        b.region(s.name, "reward", "reward", "hidden_reward/" + s.name, {-50, -100, 50, 0},
                 [s](cairo_t* cr) { drawReward(cr, s, 0, -50, 100); });
    // The reward pops to 1.35, settles at 1.1 and then shrinks while the keys below carry it up
    // 110 units and fade it out from 0.6 on.
    b.scale("animation", "reward", {{0, 1, 1}, {0.25, 1.35, 1.35}, {0.5, 1.1, 1.1}, {1.2, 0.4, 0.4}});
    b.translate("animation", "reward", {{0, 0, 0}, {0.5, 0, 30}, {1.2, 0, 110}});
    b.colorKeys("animation", "reward", {{0, "ffffffff"}, {0.6, "ffffffff"}, {1.2, "ffffff00"}});
    b.scale("animation", "glow", {{0, 0.4, 0.4}, {0.6, 1.5, 1.5}, {1.2, 1.9, 1.9}});
    b.rotate("animation", "glow", {{0, 0, 0, false}, {0.6, -60, 0, false}, {1.2, -120, 0, false}});
    b.colorKeys("animation", "glow", {{0, "ffffffff"}, {0.7, "ffffffcc"}, {1.2, "ffffff00"}});
}

// The ring and six stars start together at the origin and end transparent at 0.6. The ring grows
// to 58 * 1.6, about 93, just short of the 100 that the stars travel.
void buildExplosive(SkeletonBuilder& b) {
    b.bone("root", "", 0, 0);
    b.bone("ring", "root", 0, 0);
    b.slot("ring", "ring", "ring");
    b.region("default", "ring", "ring", "burst_ring", {-60, -60, 60, 60}, [](cairo_t* cr) {
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 10, 0, 0, 58);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.75, 0.3, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.4, 0.6, 0);
        cairo_set_source(cr, g);
        cairo_pattern_destroy(g);
        cairo_arc(cr, 0, 0, 58, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    b.scale("explosive", "ring", {{0, 0.2, 0.2}, {0.25, 1.2, 1.2}, {0.6, 1.6, 1.6}});
    b.colorKeys("explosive", "ring", {{0, "ffffffff"}, {0.25, "ffffffee"}, {0.6, "ffffff00"}});
    for (int i = 0; i < 6; ++i) {
        std::string bone = "star" + std::to_string(i + 1);
        // Directions are 60 degrees apart with a shift of 0.3 radians. The first star ends near
        // (96, 30).
        double a = i * M_PI / 3 + 0.3;
        b.bone(bone, "root", 0, 0);
        b.slot(bone, bone, "star");
        art::Rgba c = i % 2 ? rgb(255, 140, 190) : rgb(255, 220, 80);
        // Three stars share each picture name. That works because stars with the same i % 2 have
        // the same colour and box, and are all drawn around the origin before their bones move
        // them.
        b.region("default", bone, "star", "burst_star" + std::to_string(i % 2), {-16, -16, 16, 16},
                 [c](cairo_t* cr) {
                     art::starPath(cr, 0, 0, 14, 6, 5);
                     paint(cr, c, art::Rgba::bytes(255, 255, 255), 2);
                 });
        b.translate("explosive", bone, {{0, 0, 0}, {0.6, std::cos(a) * 100, std::sin(a) * 100}});
        b.rotate("explosive", bone, {{0, 0, 0, false}, {0.3, 90, 0, false}, {0.6, 180, 0, false}});
        b.colorKeys("explosive", bone, {{0, "ffffffff"}, {0.35, "ffffffff"}, {0.6, "ffffff00"}});
    }
}

void buildCall(SkeletonBuilder& b) {
    b.bone("root", "", 0, 0);
    b.bone("wave", "root", 0, 0);
    b.bone("phone", "root", 0, 0);
    b.slot("wave", "wave", "wave");
    b.slot("phone", "phone", "phone");
    b.region("default", "wave", "wave", "call_wave", {-50, -50, 50, 50}, [](cairo_t* cr) {
        // Each radius gives two arcs, 0.9 radians either side of the horizontal, one to the right
        // and its mirror to the left. Starting a new sub path keeps cairo from joining them with
        // straight lines.
        for (double r : {30.0, 42.0}) {
            cairo_arc(cr, 0, 0, r, -0.9, 0.9);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r, M_PI - 0.9, M_PI + 0.9);
            cairo_new_sub_path(cr);
        }
        stroke(cr, art::Rgba::bytes(120, 230, 140), 5);
    });
    b.region("default", "phone", "phone", "call_phone", {-30, -30, 30, 30}, [](cairo_t* cr) {
        cairo_arc(cr, 0, 0, 27, 0, 2 * M_PI);
        paint(cr, rgb(90, 210, 110), rgb(30, 130, 60), 2.5);
        // A handset: a thick arc with the ear and mouth pieces at its ends.
        cairo_save(cr);
        cairo_rotate(cr, 0.35);
        cairo_arc(cr, 4, -2, 13, 0.55 * M_PI, 1.45 * M_PI);
        stroke(cr, rgb(255, 255, 255), 7);
        // Places an ellipse on each end of the arc. Turning by a + M_PI / 2 lays its long axis
        // along the arc there, so the pieces continue the curve.
        for (double a : {0.55 * M_PI, 1.45 * M_PI}) {
            cairo_save(cr);
            cairo_translate(cr, 4 + 13 * std::cos(a), -2 + 13 * std::sin(a));
            cairo_rotate(cr, a + M_PI / 2);
            ellipsePath(cr, 0, 0, 7.5, 4.5);
            fill(cr, rgb(255, 255, 255));
            cairo_restore(cr);
        }
        cairo_restore(cr);
    });
    // The phone shakes for half a second and rests until 0.8, while one wave spreads and fades
    // over the whole time.
    b.rotate("calling", "phone", {{0, 0}, {0.1, 14}, {0.2, -14}, {0.3, 14}, {0.4, -14}, {0.5, 0}, {0.8, 0}});
    b.scale("calling", "wave", {{0, 0.7, 0.7}, {0.8, 1.25, 1.25}});
    b.colorKeys("calling", "wave", {{0, "ffffffff"}, {0.8, "ffffff00"}});
}

bool writeRewardPictures(const std::string& outDir, const std::vector<RewardSkin>& skins) {
    bool ok = true;
    for (const auto& s : skins) {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 96, 96);
        cairo_t* cr = cairo_create(surf);
        drawReward(cr, s, 48, 48, 92);
        cairo_destroy(cr);
        // The picture is written before ok is tested, so one failure does not keep the remaining
        // pictures from being attempted.
        ok = art::writeImage(surf, outDir + "/hidden_reward/" + s.name + ".png") && ok;
        cairo_surface_destroy(surf);
    }
    return ok;
}

}  // namespace skel
