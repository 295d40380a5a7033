/*
 * Sets up the male figure in a SkeletonBuilder and draws its body and wearable items with cairo.
 * One set of joint constants places both bones and artwork, so the two stay aligned; y grows
 * downward, with the feet nearest zero. buildMaleRig makes the bones and slots, drawMaleBody fills
 * the default skin, drawMaleItem adds an item's regions to a given skin, and wearMaleItem turns
 * regions already added into the default look. Slot names and attachment keys are plain strings
 * repeated across these steps, so a rename must be made wherever they occur.
 */
#include "MaleRig.h"

#include <cmath>

namespace skel {

namespace {

// Joint positions share one origin rather than being offsets from the parent joint. R mirrors L
// with negative x, so moving a joint on one side alone makes the figure lopsided.
constexpr P kHip{0, -315}, kTorso{0, -327}, kNeck{0, -500}, kFace{0, -568};
constexpr P kShL{46, -476}, kElL{52, -380}, kWrL{55, -292};
constexpr P kShR{-46, -476}, kElR{-52, -380}, kWrR{-55, -292};
constexpr P kHipL{20, -305}, kKneeL{22, -165}, kAnkL{23, -30};
constexpr P kHipR{-20, -305}, kKneeR{-22, -165}, kAnkR{-23, -30};

// Bounding box of the line between two joints, grown by pad because the limb drawn along it has
// width. around(kShL, kElL, 16) gives {30, -492, 68, -364}.
Box around(P a, P b, double pad) {
    return {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
            std::max(a.y, b.y) + pad};
}

// Interpolates linearly between table rows and clamps outside them: y = -472 lies halfway between
// -478 (40) and -466 (50), so it gives 45, while anything above -488 gives 15. ys must stay
// ascending, and the loop bound and last index depend on its seven entries.
double half(double y) {  // half width of the male torso, shoulders to hips
    static const double ys[] = {-488, -478, -466, -430, -380, -340, -318};
    static const double hw[] = {15, 40, 50, 44, 36, 34, 36};
    if (y <= ys[0]) return hw[0];
    for (int i = 1; i < 7; ++i)
        if (y <= ys[i]) return hw[i - 1] + (hw[i] - hw[i - 1]) * (y - ys[i - 1]) / (ys[i] - ys[i - 1]);
    return hw[6];
}

// Walks down the left edge and back up the right. Steps of 8 can miss the bottom, so yBot is added
// explicitly: from -482 to -318 the last left sample is -322. loose widens the outline by that
// amount on each side, which is how a coat clears the body.
void torsoPath(cairo_t* cr, double yTop, double yBot, double loose) {
    std::vector<P> pts;
    for (double y = yTop; y <= yBot; y += 8) pts.push_back({-(half(y) + loose), y});
    pts.push_back({-(half(yBot) + loose), yBot});
    pts.push_back({half(yBot) + loose, yBot});
    for (double y = yBot; y >= yTop; y -= 8) pts.push_back({half(y) + loose, y});
    polyPath(cr, pts);
}

// Ties one arm's joints to its slots: b1 to b3 take the body art from upper arm to hand, c1 and c2
// the sleeve parts. s is 1 for L and -1 for R; it mirrors x offsets and picks the side letter in
// keys.
struct Arm {
    P sh, el, wr;
    const char* b1;
    const char* b2;
    const char* b3;
    const char* c1;
    const char* c2;
    double s;
};
const Arm kArms[2] = {
    {kShL, kElL, kWrL, "hand_L1", "hand_L2", "hand_L3_1", "Cloth_hand_L1", "Cloth_hand_L2", 1},
    {kShR, kElR, kWrR, "hand_R1", "hand_R2", "hand_R3_1", "Cloth_hand_R1", "Cloth_hand_R2", -1}};
struct Leg {
    P hip, knee, ank;
    const char* b1;
    const char* b2;
    const char* b3;
    const char* c1;
    const char* c2;
    const char* shoe;
    const char* k1;
    const char* k2;
    double s;
};
// The shoe slots giay_L1 and Giay_R1 differ in case, and maleSlotKeys repeats that exact spelling.
// The k1 and k2 endings carry their own slash because they are appended straight to an item's base
// key.
const Leg kLegs[2] = {{kHipL, kKneeL, kAnkL, "leg_L1", "leg_L2", "leg_L3", "Cloth_leg_L1", "Cloth_leg_L2",
                       "giay_L1", "/Leg_L1", "/Leg_L2", 1},
                      {kHipR, kKneeR, kAnkR, "leg_R1", "leg_R2", "leg_R3", "Cloth_leg_R1", "Cloth_leg_R2",
                       "Giay_R1", "/Leg_R1", "/Leg_R2", -1}};

}  // namespace

// Each parent is added before its children. Arms and head hang from the torso and legs from the
// hip, so turning the torso leaves the legs in place.
void buildMaleRig(SkeletonBuilder& b) {
    b.bone("root", "", 0, 0);
    b.bone("hip", "root", kHip.x, kHip.y);
    b.bone("torso", "hip", kTorso.x, kTorso.y);
    b.bone("head", "torso", kNeck.x, kNeck.y);
    b.bone("arm_L1", "torso", kShL.x, kShL.y);
    b.bone("arm_L2", "arm_L1", kElL.x, kElL.y);
    b.bone("hand_L", "arm_L2", kWrL.x, kWrL.y);
    b.bone("arm_R1", "torso", kShR.x, kShR.y);
    b.bone("arm_R2", "arm_R1", kElR.x, kElR.y);
    b.bone("hand_R", "arm_R2", kWrR.x, kWrR.y);
    b.bone("leg_L1", "hip", kHipL.x, kHipL.y);
    b.bone("leg_L2", "leg_L1", kKneeL.x, kKneeL.y);
    b.bone("foot_L", "leg_L2", kAnkL.x, kAnkL.y);
    b.bone("leg_R1", "hip", kHipR.x, kHipR.y);
    b.bone("leg_R2", "leg_R1", kKneeR.x, kKneeR.y);
    b.bone("foot_R", "leg_R2", kAnkR.x, kAnkR.y);

    // Slots run from the right arm through legs, trunk and head to the left arm. Where slots paint
    // in the order added, this puts the right arm behind the body and the left one in front, so
    // inserting a slot changes what covers what.
    b.slot("hand_R1", "arm_R1");
    b.slot("Cloth_hand_R1", "arm_R1");
    b.slot("hand_R2", "arm_R2");
    b.slot("hand_R3_1", "hand_R");
    b.slot("Cloth_hand_R2", "arm_R2");
    for (const Leg& l : {kLegs[1], kLegs[0]}) {
        bool left = l.s > 0;
        b.slot(l.b1, left ? "leg_L1" : "leg_R1");
        b.slot(l.b2, left ? "leg_L2" : "leg_R2");
        b.slot(l.b3, left ? "foot_L" : "foot_R");
        b.slot(l.c2, left ? "leg_L2" : "leg_R2");
        b.slot(l.shoe, left ? "foot_L" : "foot_R");
        b.slot(l.c1, left ? "leg_L1" : "leg_R1");
    }
    b.slot("body_top", "torso");
    b.slot("Body_as", "hip");
    b.slot("Cloth_body_down", "hip");
    b.slot("Cloth_body_up", "torso");
    b.slot("head", "head");
    b.slot("Eye", "head");
    b.slot("Hair", "head");
    b.slot("hand_L1", "arm_L1");
    b.slot("Cloth_hand_L1", "arm_L1");
    b.slot("hand_L2", "arm_L2");
    b.slot("hand_L3_1", "hand_L");
    b.slot("Cloth_hand_L2", "arm_L2");
}

void drawMaleBody(SkeletonBuilder& b, const BodyLook& look) {
    // Registers a part in the default skin and at once makes it the slot's default attachment, so
    // the bare figure shows without any item. look.skin goes with each region, although the skin
    // shapes themselves are painted with kSkin and kSkinLine.
    auto body = [&](const std::string& slot, const std::string& key, const Box& box, DrawFn fn) {
        b.region("default", slot, key, key, box, fn, look.skin);
        b.setDefaultAttachment(slot, key);
    };
    body("body_top", "body/body_top", {-60, -520, 60, -290}, [](cairo_t* cr) {
        // The neck goes first and reaches down to -476, past the torso's top at -480, so the torso
        // is painted over the join.
        cairo_rectangle(cr, -12, -516, 24, 40);
        paint(cr, kSkin, kSkinLine, 2.2);
        torsoPath(cr, -480, -296, 0);
        paint(cr, kSkin, kSkinLine, 2.2);
    });
    body("head", "body/head", {-72, -650, 72, -494}, [](cairo_t* cr) {
        for (int s : {-1, 1}) {
            ellipsePath(cr, kFace.x + s * 55, kFace.y + 6, 9, 13);
            paint(cr, kSkin, kSkinLine, 2);
        }
        smoothPath(cr, {{0, kFace.y - 68},
                        {50, kFace.y - 54},
                        {58, kFace.y},
                        {48, kFace.y + 44},
                        {16, kFace.y + 70},
                        {-16, kFace.y + 70},
                        {-48, kFace.y + 44},
                        {-58, kFace.y},
                        {-50, kFace.y - 54}});
        paint(cr, kSkin, kSkinLine, 2.4);
        cairo_move_to(cr, -2, kFace.y + 14);
        cairo_curve_to(cr, -4, kFace.y + 22, 0, kFace.y + 24, 4, kFace.y + 22);
        stroke(cr, kSkinLine, 1.8);
        cairo_move_to(cr, -12, kFace.y + 40);
        cairo_curve_to(cr, -4, kFace.y + 46, 4, kFace.y + 46, 12, kFace.y + 40);
        stroke(cr, rgb(190, 90, 100), 2.4);
    });
    body("Eye", "eye/male", {-50, -610, 50, -550}, [](cairo_t* cr) {
        for (int s : {-1, 1}) {
            double ex = s * 22, ey = kFace.y - 4;
            ellipsePath(cr, ex, ey, 10, 9);
            fill(cr, rgb(255, 255, 255), true);
            stroke(cr, rgb(60, 40, 40), 2.4);
            ellipsePath(cr, ex, ey + 1, 5.5, 6.5);
            fill(cr, rgb(70, 45, 30));
            ellipsePath(cr, ex - 2, ey - 2, 2, 2);
            fill(cr, rgb(255, 255, 255));
            cairo_move_to(cr, ex - 13, ey - 17);
            cairo_line_to(cr, ex + 12, ey - 19 + s * 1.5);
            stroke(cr, rgb(70, 50, 40), 4.5);
        }
    });
    for (const Arm& a : kArms) {
        std::string side = a.s > 0 ? "L" : "R";
        body(a.b1, "body/hand_" + side + "1", around(a.sh, a.el, 16), [a](cairo_t* cr) {
            limbPath(cr, a.sh, a.el, 25, 20);
            paint(cr, kSkin, kSkinLine, 2.2);
        });
        body(a.b2, "body/hand_" + side + "2", around(a.el, a.wr, 14), [a](cairo_t* cr) {
            limbPath(cr, a.el, a.wr, 20, 16);
            paint(cr, kSkin, kSkinLine, 2.2);
        });
        body(a.b3, "body/hand_" + side + "3", {a.wr.x - 16, a.wr.y - 6, a.wr.x + 16, a.wr.y + 36},
             [a](cairo_t* cr) {
                 ellipsePath(cr, a.wr.x + a.s * 1.5, a.wr.y + 15, 11, 16);
                 paint(cr, kSkin, kSkinLine, 2);
             });
    }
    for (const Leg& l : kLegs) {
        std::string side = l.s > 0 ? "L" : "R";
        body(l.b1, "body/leg_" + side + "1", around(l.hip, l.knee, 22), [l](cairo_t* cr) {
            limbPath(cr, l.hip, l.knee, 36, 27);
            paint(cr, kSkin, kSkinLine, 2.2);
        });
        body(l.b2, "body/leg_" + side + "2", around(l.knee, l.ank, 18), [l](cairo_t* cr) {
            limbPath(cr, l.knee, l.ank, 26, 17);
            paint(cr, kSkin, kSkinLine, 2.2);
        });
        body(l.b3, "body/leg_" + side + "3", {l.ank.x - 18, l.ank.y - 10, l.ank.x + 22, l.ank.y + 32},
             [l](cairo_t* cr) {
                 smoothPath(cr, {{l.ank.x - l.s * 9, l.ank.y - 4},
                                 {l.ank.x + l.s * 9, l.ank.y - 4},
                                 {l.ank.x + l.s * 15, l.ank.y + 20},
                                 {l.ank.x + l.s * 9, l.ank.y + 29},
                                 {l.ank.x - l.s * 8, l.ank.y + 28},
                                 {l.ank.x - l.s * 12, l.ank.y + 14}});
                 paint(cr, kSkin, kSkinLine, 2);
             });
    }
}

namespace {

// Each outline runs over the top of the hair and returns along the fringe, leaving the face open.
// An unknown or empty cut gets the short style. The item's own colours are unused: hair is painted
// with kHair, and look.hair goes to the region.
void drawHair(cairo_t* cr, const std::string& cut) {
    const double cx = 0, cy = kFace.y;
    std::vector<P> pts;
    if (cut == "buzz") {
        pts = {{cx - 58, cy - 10}, {cx - 58, cy - 50}, {cx - 30, cy - 72},
               {cx + 30, cy - 72}, {cx + 58, cy - 50}, {cx + 58, cy - 10},
               {cx + 50, cy - 40}, {cx, cy - 52},      {cx - 50, cy - 40}};
    } else if (cut == "quiff") {
        pts = {{cx - 60, cy - 4},  {cx - 62, cy - 56}, {cx - 30, cy - 86}, {cx + 20, cy - 104},
               {cx + 50, cy - 90}, {cx + 64, cy - 54}, {cx + 60, cy - 4},  {cx + 50, cy - 40},
               {cx + 10, cy - 52}, {cx - 48, cy - 40}};
    } else if (cut == "long") {
        pts = {{cx - 66, cy + 60}, {cx - 66, cy - 50}, {cx - 30, cy - 84}, {cx + 30, cy - 84},
               {cx + 66, cy - 50}, {cx + 66, cy + 60}, {cx + 52, cy + 40}, {cx + 50, cy - 30},
               {cx, cy - 46},      {cx - 50, cy - 30}, {cx - 52, cy + 40}};
    } else if (cut == "side") {
        pts = {{cx - 60, cy - 4},  {cx - 62, cy - 60}, {cx - 20, cy - 88}, {cx + 40, cy - 84},
               {cx + 64, cy - 52}, {cx + 60, cy - 4},  {cx + 50, cy - 30}, {cx + 20, cy - 50},
               {cx - 30, cy - 56}, {cx - 50, cy - 36}};
    } else {  // short
        pts = {{cx - 60, cy - 2},  {cx - 62, cy - 56}, {cx - 30, cy - 84}, {cx + 30, cy - 84},
               {cx + 62, cy - 56}, {cx + 60, cy - 2},  {cx + 52, cy - 36}, {cx + 30, cy - 44},
               {cx, cy - 40},      {cx - 30, cy - 46}, {cx - 52, cy - 36}};
    }
    smoothPath(cr, pts);
    paint(cr, kHair, kHairLine, 2.6);
    cairo_move_to(cr, cx - 30, cy - 70);
    cairo_curve_to(cr, cx - 10, cy - 78, cx + 10, cy - 78, cx + 28, cy - 70);
    stroke(cr, art::Rgba{1, 1, 1, 0.9}, 4);
}

void drawCoatTop(cairo_t* cr, const ItemArt& it) {
    torsoPath(cr, -482, -318, 3);
    paint(cr, it.main, lineFor(it.main), 2.6);
    const std::string& k = it.cut;
    if (k == "shirt" || k == "polo" || k == "suit") {
        for (int s : {-1, 1}) {
            polyPath(cr, {{s * 2.0, -476}, {s * 16.0, -490}, {s * 22.0, -468}, {s * 6.0, -462}});
            paint(cr, k == "suit" ? it.accent : it.main.lighter(0.2), lineFor(it.main), 1.8);
        }
        // Puts five buttons at -450, -426, -402, -378 and -354; -330 is excluded. On a suit the
        // tie, drawn later, hides the first two.
        for (double y = -450; y > -330; y -= 24) {
            ellipsePath(cr, 0, y, 2.8, 2.8);
            fill(cr, lineFor(it.main));
        }
    }
    if (k == "suit") {
        for (int s : {-1, 1}) {
            polyPath(cr, {{s * 16.0, -488}, {s * 3.0, -420}, {s * 12.0, -410}, {s * 30.0, -470}});
            paint(cr, it.main.lighter(0.12), lineFor(it.main), 1.8);
        }
        polyPath(cr, {{-5, -470}, {5, -470}, {7, -420}, {0, -410}, {-7, -420}});
        fill(cr, rgb(200, 40, 60));
    }
    if (k == "tee") {
        art::starPath(cr, 0, -410, 16, 7, 5);
        fill(cr, it.accent);
    }
    if (k == "hoodie" || k == "jacket") {
        cairo_move_to(cr, 0, -478);
        cairo_line_to(cr, 0, -320);
        stroke(cr, it.accent, 2.4);
        for (int s : {-1, 1}) {
            cairo_rectangle(cr, s * 26 - 9, -372, 18, 16);
            stroke(cr, lineFor(it.main), 1.6);
        }
    }
}

}  // namespace

// Draws the item into the named skin and returns the sum of what region() returned; a type without
// a branch here gives 0. The callbacks for coats, trousers and shoes hold the item by reference,
// so it must outlive any call made to them.
int drawMaleItem(SkeletonBuilder& b, const ItemArt& it, const std::string& skin, const BodyLook& look) {
    int n = 0;
    if (it.type == "HAIR") {
        n += b.region(
            skin, "Hair", "hair/" + it.art, "hair/" + it.art, {-80, -690, 80, -490},
            [c = it.cut](cairo_t* cr) { drawHair(cr, c); }, look.hair);
    } else if (it.type == "COAT") {
        std::string base = "cloth/" + it.art;
        n += b.region(skin, "Cloth_body_up", base + "/Cloth_body_up", base + "/Cloth_body_up",
                      {-64, -500, 64, -310}, [&it](cairo_t* cr) { drawCoatTop(cr, it); });
        // This part starts at -324, six above the coat top's lower edge at -318. The two sit on
        // different bones, hip and torso, so the overlap helps hide the seam when they move.
        n += b.region(skin, "Cloth_body_down", base + "/Cloth_body_down", base + "/Cloth_body_down",
                      {-50, -330, 50, -280}, [&it](cairo_t* cr) {
                          double bottom = it.cut == "jacket" || it.cut == "suit" ? -286 : -296;
                          polyPath(cr, {{-40, -324}, {40, -324}, {42, bottom}, {-42, bottom}});
                          paint(cr, it.main.darker(0.04), lineFor(it.main), 2.4);
                      });
        bool longSleeve = it.sleeves == "long";
        for (const Arm& a : kArms) {
            std::string side = a.s > 0 ? "L" : "R";
            std::string k1 = base + "/Cloth_hand_" + side + "1";
            n += b.region(skin, a.c1, k1, k1, around(a.sh, a.el, 24), [&it, a, longSleeve](cairo_t* cr) {
                // A factor below 0 or above 1 runs past the joint. On the left arm the sleeve
                // starts at y -485.6, about 10 above the shoulder; a long one ends near -378, just
                // past the elbow at -380, so it overlaps the lower part. A short one stops
                // halfway, at -428.
                limbPath(cr, lerp(a.sh, a.el, -0.1), lerp(a.sh, a.el, longSleeve ? 1.02 : 0.5), 32, 27);
                paint(cr, it.main, lineFor(it.main), 2.4);
            });
            if (longSleeve) {
                std::string k2 = base + "/Cloth_hand_" + side + "2";
                n += b.region(skin, a.c2, k2, k2, around(a.el, a.wr, 20), [&it, a](cairo_t* cr) {
                    limbPath(cr, a.el, lerp(a.el, a.wr, 0.92), 26, 22);
                    paint(cr, it.main, lineFor(it.main), 2.4);
                    // The cuff covers the end of the sleeve, on the left arm from about y -306 to
                    // -299. It is 23 wide because the sleeve has tapered to about 22 there.
                    limbPath(cr, lerp(a.el, a.wr, 0.84), lerp(a.el, a.wr, 0.92), 23, 23);
                    fill(cr, it.accent);
                });
            }
        }
    } else if (it.type == "PANT") {
        std::string base = "Leg/" + it.art;
        n += b.region(
            skin, "Body_as", base + "/Body_as", base + "/Body_as", {-56, -345, 56, -262}, [&it](cairo_t* cr) {
                smoothPath(
                    cr,
                    {{-38, -338}, {38, -338}, {42, -300}, {44, -272}, {0, -268}, {-44, -272}, {-42, -300}});
                paint(cr, it.main, lineFor(it.main), 2.6);
                cairo_rectangle(cr, -38, -338, 76, 9);
                fill(cr, it.accent);
            });
        bool shorts = it.length == "short";
        for (const Leg& l : kLegs) {
            std::string k1 = base + l.k1, k2 = base + l.k2;
            n += b.region(skin, l.c1, k1, k1, around(l.hip, l.knee, 30), [&it, l, shorts](cairo_t* cr) {
                // Starts ten above the hip joint, so the leg overlaps the seat piece. From -315 to
                // a knee at -165, shorts end at -240 and long trousers at -159, past the knee
                // where the lower part begins.
                P top{l.hip.x * 1.1, l.hip.y - 10};
                limbPath(cr, top, lerp(top, l.knee, shorts ? 0.5 : 1.04), 44, shorts ? 40 : 34);
                paint(cr, it.main, lineFor(it.main), 2.6);
            });
            if (!shorts) {
                n += b.region(skin, l.c2, k2, k2, around(l.knee, l.ank, 28), [&it, l](cairo_t* cr) {
                    double w1 = it.cut == "jogger" ? 24 : 30;
                    limbPath(cr, l.knee, lerp(l.knee, l.ank, 0.95), 34, w1);
                    paint(cr, it.main, lineFor(it.main), 2.6);
                    if (it.cut == "jogger") {
                        limbPath(cr, lerp(l.knee, l.ank, 0.88), lerp(l.knee, l.ank, 0.95), 25, 25);
                        fill(cr, it.accent);
                    }
                });
            }
        }
    } else if (it.type == "SHOES") {
        std::string key = "giay/" + it.art;
        for (const Leg& l : kLegs) {
            Box box{l.ank.x - 26, l.ank.y - 60, l.ank.x + 26, l.ank.y + 38};
            // Both feet use the same key, each in its own slot, but the fourth argument gets a
            // side suffix because the two drawings are mirrored. Art "x" gives key giay/x with
            // giay/x_L and giay/x_R.
            n += b.region(skin, l.shoe, key, key + (l.s > 0 ? "_L" : "_R"), box, [&it, l](cairo_t* cr) {
                double x = l.ank.x, y = l.ank.y, s = l.s;
                if (it.cut == "boot") {
                    cairo_rectangle(cr, x - 17, y - 50, 34, 54);
                    paint(cr, it.main, lineFor(it.main), 2.4);
                }
                smoothPath(cr, {{x - s * 13, y - 4},
                                {x + s * 13, y - 4},
                                {x + s * 19, y + 22},
                                {x + s * 12, y + 33},
                                {x - s * 10, y + 32},
                                {x - s * 15, y + 16}});
                paint(cr, it.main, lineFor(it.main), 2.4);
                cairo_rectangle(cr, x - 17, y + 26, 34, 7);
                fill(cr, it.accent);
            });
        }
    }
    return n;
}

// Must build the same slot and key pairs as drawMaleItem. Forearm and shin slots are listed even
// for short items, which have no region there, so that wearing one also resets them.
std::vector<std::pair<std::string, std::string>> maleSlotKeys(const ItemArt& it) {
    std::vector<std::pair<std::string, std::string>> out;
    if (it.type == "HAIR") out.push_back({"Hair", "hair/" + it.art});
    if (it.type == "COAT")
        for (const char* s : {"Cloth_body_up", "Cloth_body_down", "Cloth_hand_L1", "Cloth_hand_L2",
                              "Cloth_hand_R1", "Cloth_hand_R2"})
            out.push_back({s, "cloth/" + it.art + "/" + s});
    if (it.type == "PANT") {
        out.push_back({"Body_as", "Leg/" + it.art + "/Body_as"});
        for (const char* s : {"L1", "L2", "R1", "R2"})
            out.push_back({std::string("Cloth_leg_") + s, "Leg/" + it.art + "/Leg_" + s});
    }
    if (it.type == "SHOES") {
        out.push_back({"giay_L1", "giay/" + it.art});
        out.push_back({"Giay_R1", "giay/" + it.art});
    }
    return out;
}

// Call it after drawMaleItem, since only pairs the builder already has are used. A missing one
// sets an empty name: a short-sleeved coat put on after a long-sleeved one thus replaces the old
// forearm sleeve instead of leaving it set.
void wearMaleItem(SkeletonBuilder& b, const ItemArt& it) {
    for (const auto& [slot, key] : maleSlotKeys(it))
        b.setDefaultAttachment(slot, b.hasAttachment(slot, key) ? key : "");
}

}  // namespace skel
