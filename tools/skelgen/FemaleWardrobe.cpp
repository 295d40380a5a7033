// Female clothing, shoes and accessories: each item's pieces drawn on the slots of the outfit rules.
#include "FemaleRig.h"

#include <cmath>

namespace skel {

using namespace female;

namespace {

// The choices one top is drawn from. coatCut fills it in once per item, and topPath, drawTop,
// sleeves and upperHalf all read the same copy, so outline, trim and extra pieces agree on hem and
// neckline.
struct Cut {
    // topPath tests for the other names, so "round", "collar" and any unknown string share its
    // last branch and get the same shallow neckline; only drawTop tells "collar" apart, by adding
    // the collar leaves.
    std::string neck = "round";  // round, collar, v, strap, strapless, oneshoulder
    // y runs down from the head to feet at 0, so a more negative hem is a shorter top: -380 is a
    // crop, -290 reaches over the hips.
    double hem = -305;           // bottom of the top piece
    bool belt = false;           // C_body_bot piece
    // Empty means no back piece. upperHalf tests only for "hood" and "flap" and draws anything
    // else that isn't empty with the jacket shape.
    std::string back;            // "jacket", "hood", "flap" or empty (C_body_back)
    bool puff = false;           // puffed short sleeves
};

// Starts from the defaults and lets later tests overwrite earlier ones, so an unknown cut still
// gives a plain round-necked top. A COAT "blazer" ends as v neck, hem -290, jacket back and belt.
// The tests on the cut name run for dresses too, so the DRESS block has to stay last to have the
// final word on hem and belt.
Cut coatCut(const ItemArt& it) {
    Cut c;
    const std::string& k = it.cut;
    if (k == "crop") c.hem = -380;
    if (k == "blouse" || k == "shirt") {
        c.neck = "collar";
        c.belt = true;
        c.puff = k == "blouse";
    }
    if (k == "tank" || k == "camisole") c.neck = "strap";
    if (k == "blazer" || k == "cardigan" || k == "jacket") {
        c.neck = "v";
        c.hem = -290;
        c.back = "jacket";
    }
    if (k == "blazer" || k == "cardigan") c.belt = true;
    if (k == "hoodie") c.back = "hood";
    if (k == "oneshoulder") c.neck = "oneshoulder";
    if (it.type == "DRESS") {
        // Ends the bodice at -342, 4 units below the -346 waist where lowerHalf starts a dress's
        // lower piece, so the two overlap and no skin shows between them.
        c.hem = -342;
        // An assignment, not a one-way switch: it turns the belt on for any dress cut not listed
        // here and also clears a belt set by the tests above.
        c.belt = k != "party" && k != "mini" && k != "aodai";
        if (k == "sundress") c.neck = "strap";
        if (k == "gown" || k == "party" || k == "mini") c.neck = "strapless";
        if (k == "maxi") c.neck = "v";
        if (k == "aodai") {
            c.neck = "collar";
            c.back = "flap";
        }
        if (k == "princess") c.puff = true;
    }
    return c;
}

// Taking the minimum and maximum lets the joints come in any order, which the right limbs need
// because their x falls from a to b. The pad has to leave room for the limb's width and outline,
// since the joints lie on its centre line.
Box boxAround(P a, P b, double pad) {
    return {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
            std::max(a.y, b.y) + pad};
}

// Walks the outline as one loop: down the +x side, across the hem, up the -x side and back along
// the neckline. The helpers list their points for the +x, downward direction and are mirrored by s
// and reversed for the way up. Changing the order of the calls would make the outline cross
// itself.
void topPath(cairo_t* cr, const Cut& c) {
    std::vector<P> p;
    auto side = [&](double s, bool down) {
        // A strapless top has no shoulder points to join, so its sides start 8 units higher. The
        // others start at -424, just below the last shoulder or strap point at -428.
        double yTop = c.neck == "strapless" ? -432 : -424;
        std::vector<P> pts;
        // Samples the body's width every 8 units and adds 3, so the cloth sits just outside the
        // skin.
        for (double y = yTop; y <= c.hem; y += 8) pts.push_back({s * (femaleTorsoHalf(y) + 3), y});
        // The 8-unit steps rarely land on the hem, so it gets a point of its own. With the default
        // hem of -305 the last sample is at -312, and without this point the top would end 7 units
        // short.
        pts.push_back({s * (femaleTorsoHalf(c.hem) + 3), c.hem});
        if (!down) std::reverse(pts.begin(), pts.end());
        p.insert(p.end(), pts.begin(), pts.end());
    };
    auto shoulder = [&](double s, bool out) {
        std::vector<P> pts = {{s * 14, -465}, {s * 36, -459}, {s * 46, -446}, {s * 41, -428}};
        if (!out) std::reverse(pts.begin(), pts.end());
        p.insert(p.end(), pts.begin(), pts.end());
    };
    auto strap = [&](double s, bool out) {
        std::vector<P> pts = {{s * 18, -464}, {s * 25, -464}, {s * 31, -440}, {s * 36, -428}};
        if (!out) std::reverse(pts.begin(), pts.end());
        p.insert(p.end(), pts.begin(), pts.end());
    };
    const std::string& n = c.neck;
    if (n == "strapless") {
        p.push_back({femaleTorsoHalf(-432) + 3, -432});
        side(1, true);
        side(-1, false);
        p.push_back({-(femaleTorsoHalf(-432) + 3), -432});
        p.push_back({-14, -436});
        p.push_back({0, -428});
        p.push_back({14, -436});
    } else if (n == "oneshoulder") {
        // Only the +x side has a shoulder. After the -x side comes up, the two points below climb
        // towards the neck, and the outline closes on the first shoulder point at (14, -465),
        // which makes the diagonal edge.
        shoulder(1, true);
        side(1, true);
        side(-1, false);
        p.push_back({-34, -430});
        p.push_back({-10, -446});
    } else {
        if (n == "strap")
            strap(1, true);
        else
            shoulder(1, true);
        side(1, true);
        side(-1, false);
        if (n == "strap")
            strap(-1, false);
        else
            shoulder(-1, false);
        // A single deep point makes the V between the shoulder points at (-14, -465) and (14,
        // -465). The lapels in drawTop reuse -412 and -465, so they must move together with it.
        if (n == "v")
            p.push_back({0, -412});
        else if (n == "strap") {
            p.push_back({-14, -446});
            p.push_back({0, -438});
            p.push_back({14, -446});
        } else {
            p.push_back({-9, -455});
            p.push_back({0, -452});
            p.push_back({9, -455});
        }
    }
    polyPath(cr, p);
}

// Paints the garment first and the details over it, so the fill has to stay at the top. The tests
// below are mostly independent and one cut can pass several: an "aodai" dress gets both the collar
// leaves and the diagonal trim line.
void drawTop(cairo_t* cr, const ItemArt& it, const Cut& c) {
    art::Rgba line = lineFor(it.main);
    topPath(cr, c);
    paint(cr, it.main, line, 2.6);
    const std::string& k = it.cut;
    art::Rgba ac = it.accent;
    if (k == "tee" || k == "floral") {
        if (k == "tee") {
            cairo_move_to(cr, 0, -380);
            cairo_curve_to(cr, -16, -392, -10, -408, 0, -398);
            cairo_curve_to(cr, 10, -408, 16, -392, 0, -380);
            fill(cr, ac);
        } else {
            for (int i = 0; i < 7; ++i) {
                // Integer division picks the row and the remainder the column, with odd flowers
                // dropped by 10 to break up the grid. Flower 5 is in row 1, column 1: x = -20 + 13
                // = -7, y = -440 + 40 + 10 = -390.
                double x = -20 + (i % 4) * 13, y = -440 + (i / 4) * 40 + (i % 2) * 10;
                for (int pe = 0; pe < 5; ++pe) {
                    double a = pe * 2 * M_PI / 5;
                    ellipsePath(cr, x + 4 * std::cos(a), y + 4 * std::sin(a), 3, 3);
                }
                // The five petals are gathered into one path and filled together, once per flower.
                fill(cr, ac);
            }
        }
    }
    if (c.neck == "collar") {
        for (int s : {-1, 1}) {
            polyPath(cr, {{s * 2.0, -452}, {s * 15.0, -466}, {s * 20.0, -446}, {s * 6.0, -440}});
            paint(cr, ac, lineFor(ac), 1.8);
        }
        for (double y = -430; y > c.hem + 8; y -= 22) {
            ellipsePath(cr, 0, y, 2.6, 2.6);
            fill(cr, lineFor(it.main));
        }
    }
    // The type test matters because a "maxi" dress also has a v neck but must not get lapels or
    // front buttons.
    if (c.neck == "v" && it.type == "COAT") {  // lapels and buttons
        for (int s : {-1, 1}) {
            polyPath(cr, {{s * 14.0, -465}, {s * 2.0, -412}, {s * 10.0, -406}, {s * 24.0, -452}});
            paint(cr, k == "cardigan" ? it.main.lighter(0.2) : ac, line, 1.8);
        }
        for (double y : {-395.0, -365.0, -335.0}) {
            ellipsePath(cr, 3, y, 3, 3);
            fill(cr, ac);
        }
        if (k == "jacket") {
            for (int s : {-1, 1}) {
                // Subtracting 8 centres the 16-wide pocket on x = 24 or -24, which keeps the pair
                // symmetric although a rectangle is given by its left edge.
                cairo_rectangle(cr, s * 24 - 8, -420, 16, 12);
                stroke(cr, ac, 1.6);
            }
        }
    }
    if (k == "hoodie") {
        cairo_rectangle(cr, -20, -360, 40, 26);
        paint(cr, it.main.darker(0.06), line, 2);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 6, -452);
            cairo_line_to(cr, s * 8, -420);
            stroke(cr, ac, 2.4);
        }
    }
    if (k == "sweater" || k == "tank" || k == "crop") {
        // Nine short ribs measured from the hem, so they follow it: on a "crop" they run from -390
        // to -381, on a "sweater" coat from -315 to -306.
        for (double x = -24; x <= 24; x += 6) {
            cairo_move_to(cr, x, c.hem - 10);
            cairo_line_to(cr, x, c.hem - 1);
        }
        stroke(cr, k == "sweater" ? it.main.darker(0.12) : ac, 1.6);
    }
    if (k == "oneshoulder" || k == "camisole" || k == "party" || k == "gown" || k == "mini") {
        // ruffle or sparkle trim along the top edge
        for (int i = 0; i < 9; ++i) {
            double x = -30 + i * 7.5;
            // For "oneshoulder" the trim climbs with x, from -434 at x = -30 to -464 at x = 30, to
            // follow the slanted neckline; the other cuts have a level row at -430.
            double y = k == "oneshoulder" ? -432 - (x + 34) * 0.5 : -430;
            ellipsePath(cr, x, y, 4.5, 3.5);
        }
        fill(cr, ac);
        if (k == "party") {
            for (int i = 0; i < 12; ++i) {
                // The remainders scatter the stars without a random source, so each run draws the
                // same picture. Star 3 lands at x = -24 + 111 % 48 = -9, y = -420 + 69 % 70 =
                // -351. That is about as low as they go, still above a dress bodice's hem at -342.
                art::starPath(cr, -24 + (i * 37) % 48, -420 + (i * 23) % 70, 3.4, 1.2, 4);
                fill(cr, art::Rgba{1, 1, 1, 0.85});
            }
        }
    }
    if (k == "aodai") {
        cairo_move_to(cr, -12, -462);
        cairo_curve_to(cr, 0, -440, 20, -440, 30, -430);
        stroke(cr, ac, 2.2);
    }
}

// t0 and t1 are fractions of the way from a to b and may fall outside 0 to 1 to run past a joint.
// wa and wb are the widths at those cut ends, not at the joints.
void drawSleeve(cairo_t* cr, const ItemArt& it, P a, P b, double wa, double wb, double t0, double t1,
                bool cuff) {
    P s = lerp(a, b, t0), e = lerp(a, b, t1);
    limbPath(cr, s, e, wa, wb);
    paint(cr, it.main, lineFor(it.main), 2.4);
    if (cuff) {
        // The cuff covers the last 0.09 of the joint-to-joint distance, so a short sleeve ending
        // at 0.45 has it from 0.36. It is one unit wider than the sleeve end and painted
        // afterwards, so it covers the sleeve's outline there.
        limbPath(cr, lerp(a, b, t1 - 0.09), e, wb + 1, wb + 1);
        paint(cr, it.accent, lineFor(it.accent), 1.8);
    }
}

// Returns how many attachments were added. "none" or an empty string adds nothing, "long" adds an
// upper and a lower piece per arm, and any other value gives short sleeves; "left" limits those to
// the +x arm.
int sleeves(SkeletonBuilder& b, const ItemArt& it, const std::string& skin, const std::string& prefix,
            const Cut& c) {
    int n = 0;
    const std::string& sl = it.sleeves;
    if (sl == "none" || sl.empty()) return 0;
    struct Arm {
        P sh, el, wr;
        const char* s1;
        const char* s2;
        const char* k1;
        const char* k2;
    };
    // The slot names are written out per arm because they don't follow one pattern: the lower left
    // one has a small h in "Cloth_hand_L2". Building them from a suffix would give a different
    // name.
    Arm arms[2] = {
        {kShoulderL, kElbowL, kWristL, "Cloth_Hand_L1", "Cloth_hand_L2", "/C_hand_L1", "/C_hand_L2"},
        {kShoulderR, kElbowR, kWristR, "Cloth_Hand_R1", "Cloth_Hand_R2", "/C_hand_R1", "/C_hand_R2"}};
    for (int i = 0; i < 2; ++i) {
        if (sl == "left" && i == 1) continue;  // no right sleeve
        const Arm& a = arms[i];
        bool longSleeve = sl == "long";
        // Puffing affects short sleeves only: 36 to 33 wide instead of 28 to 27. A long upper
        // sleeve narrows to 23, the width the forearm piece starts with, so the two meet evenly at
        // the elbow.
        double w0 = c.puff && !longSleeve ? 36 : 28, w1 = longSleeve ? 23 : (c.puff ? 33 : 27);
        // A long upper sleeve runs 2% past the elbow to overlap the forearm piece; a short one
        // stops before the middle of the upper arm.
        double t1 = longSleeve ? 1.02 : 0.45;
        std::string k1 = prefix + it.art + a.k1;
        // The arm and the measurements are copied into the drawing function, but the item is held
        // by reference, so it has to outlive any call of that function. The start at -0.1 carries
        // the cloth up over the shoulder joint.
        n += b.region(skin, a.s1, k1, k1, boxAround(a.sh, a.el, 24), [=, &it](cairo_t* cr) {
            drawSleeve(cr, it, a.sh, a.el, w0, w1, -0.1, t1, !longSleeve);
        });
        if (longSleeve) {
            std::string k2 = prefix + it.art + a.k2;
            n += b.region(skin, a.s2, k2, k2, boxAround(a.el, a.wr, 20),
                          [=, &it](cairo_t* cr) { drawSleeve(cr, it, a.el, a.wr, 23, 19, 0, 0.92, true); });
        }
    }
    return n;
}

// A skirt or trouser panel hanging from a thigh: x from the middle line out to the side.
void panel(cairo_t* cr, const ItemArt& it, double s, double y0, double y1, double w0, double w1,
           bool pleats) {
    // s is 1 or -1 and mirrors the panel. The inner edge reaches 3 units past the middle line, so
    // the left and right panels overlap by 6 and leave no gap between the legs.
    std::vector<P> pts = {{-s * 3, y0}, {s * w0, y0}, {s * w1, y1}, {-s * 3, y1}};
    polyPath(cr, pts);
    fill(cr, it.main);
    // Only the outer side and the hem are outlined. A line along the inner edge or the top would
    // show as a seam where the panel meets its partner or the piece above.
    cairo_move_to(cr, s * w0, y0);
    cairo_line_to(cr, s * w1, y1);
    cairo_line_to(cr, -s * 3, y1);
    stroke(cr, lineFor(it.main), 2.6);
    if (pleats) {
        for (int i = 1; i < 4; ++i) {
            double f = i / 4.0;
            cairo_move_to(cr, s * w0 * f, y0);
            cairo_line_to(cr, s * w1 * f, y1);
        }
        stroke(cr, it.main.darker(0.14), 1.5);
    }
    // A rectangle needs its left edge and a positive width, whichever side the panel is on. For s
    // = -1 and w1 = 72 that gives x = -72 and width 75.
    cairo_rectangle(cr, std::min(-s * 3, s * w1), y1 - 7, std::fabs(s * w1 + s * 3), 5);
    fill(cr, it.accent.alpha(0.9));
}

// hw0 and hw1 are half widths at waist and hem. Halfway down the skirt is already 0.8 of the hem
// width, 48 for a hem of 60, which rounds the hips instead of giving a straight cone.
void skirtTop(cairo_t* cr, const ItemArt& it, double waist, double hem, double hw0, double hw1, bool pleats) {
    smoothPath(cr, {{-hw0, waist},
                    {hw0, waist},
                    {hw1 * 0.8, (waist + hem) / 2},
                    {hw1, hem},
                    {0, hem + 4},
                    {-hw1, hem},
                    {-hw1 * 0.8, (waist + hem) / 2}});
    paint(cr, it.main, lineFor(it.main), 2.6);
    if (pleats) {
        for (int i = -3; i <= 3; ++i) {
            // The pleats spread in proportion to the skirt: with half widths 30 and 60, the
            // outermost runs from 22.5 at the waist to 45 at the hem. i times a double is a
            // double, so the division by 4 keeps its fraction.
            cairo_move_to(cr, i * hw0 / 4, waist + 4);
            cairo_line_to(cr, i * hw1 / 4, hem);
        }
        stroke(cr, it.main.darker(0.14), 1.5);
    }
}

// Draws what hangs below the waist for both PANT and DRESS items, and the prefix keeps their keys
// apart. Skirts are finished in the first branch, which returns early; trousers and the "aodai"
// dress go on to the leg pieces.
int lowerHalf(SkeletonBuilder& b, const ItemArt& it, const std::string& skin, const std::string& prefix) {
    int n = 0;
    const std::string& k = it.cut;
    const std::string& len = it.length;
    bool dress = it.type == "DRESS";
    bool skirt = dress ? k != "aodai" : (k == "skirt" || k == "pencil");
    std::string base = prefix + it.art;
    // A dress starts higher so that it tucks under the bodice hem at -342. Separate trousers and
    // skirts start at -334, under a default coat hem of -305 but well below a crop's -380, which
    // leaves the midriff bare.
    double waist = dress ? -346 : -334;
    if (skirt) {
        bool pencil = k == "pencil" || k == "sheath";
        bool pleats = k == "skirt" || k == "princess";
        double hem = len == "mini" ? -238 : -244;
        // Half width at the hem of the top piece, which also sets the widths of the panels below
        // it. The next line overrides it for "princess" and "gown" whatever their length.
        double flare = pencil ? 42 : (len == "mini" ? 56 : 60);
        if (k == "princess" || k == "gown") flare = 66;
        n += b.region(skin, "Pant", base + "/C_body_as", base + "/C_body_as", {-90, waist - 6, 90, hem + 10},
                      [=, &it](cairo_t* cr) { skirtTop(cr, it, waist, hem, 30, flare, pleats); });
        // The skirt is cut into tiers on separate slots: a short top piece, one panel per thigh
        // for "knee", and a further panel per shin for "long". That makes 1, 3 or 5 attachments;
        // other lengths keep just the top piece.
        if (len == "knee" || len == "long") {
            double hem2 = len == "long" ? -150 : -152;
            double w1 = pencil ? 44 : flare + 12;
            for (int s : {1, -1}) {
                std::string slot = s > 0 ? "Pant_Leg_L1" : "Pant_Leg_R1";
                std::string key = base + (s > 0 ? "/C_leg_L1" : "/C_leg_R1");
                n += b.region(
                    skin, slot, key, key, {s > 0 ? -6.0 : -w1 - 6, hem - 8, s > 0 ? w1 + 6 : 6.0, hem2 + 4},
                    [=, &it](cairo_t* cr) { panel(cr, it, s, hem - 4, hem2, flare - 2, w1, pleats); });
            }
            if (len == "long") {
                for (int s : {1, -1}) {
                    std::string slot = s > 0 ? "Pant_Leg_L2" : "Pant_Leg_R2";
                    std::string key = base + (s > 0 ? "/C_leg_L2" : "/C_leg_R2");
                    double w2 = w1 + 16;
                    n += b.region(
                        skin, slot, key, key, {s > 0 ? -6.0 : -w2 - 6, hem2 - 8, s > 0 ? w2 + 6 : 6.0, -2},
                        [=, &it](cairo_t* cr) { panel(cr, it, s, hem2 - 4, -6, w1 - 1, w2, pleats); });
                }
            }
        }
        return n;
    }
    // Trousers (and the long tunic of the ao dai over its trousers).
    bool aodai = k == "aodai";
    // The "aodai" swaps colours: its legs take the accent so that the tunic, painted in the main
    // colour, stands out against them.
    art::Rgba cloth = aodai ? it.accent : it.main;
    ItemArt trouser = it;
    trouser.main = cloth;
    // Limb widths from hip to knee and from knee to ankle. Keep the second and third nearly equal
    // when adding a cut, or the leg shows a step at the knee; the sets here are 31/31, 27/26 and
    // 44/44.
    double wThigh0 = 40, wThigh1 = 31, wShin0 = 31, wShin1 = 25;
    if (k == "leggings") {
        wThigh0 = 36;
        wThigh1 = 27;
        wShin0 = 26;
        wShin1 = 17;
    }
    if (k == "wide" || k == "culottes" || aodai) {
        wThigh0 = 46;
        wThigh1 = 44;
        wShin0 = 44;
        wShin1 = 52;
    }
    // Fraction of the hip-to-knee line that the thigh piece covers. Full-length legs go 4% past
    // the knee to overlap the shin piece, and the test below relies on that value being above 1.
    double thighEnd = (k == "shorts" && len == "mini") ? 0.28 : (k == "shorts" ? 0.45 : 1.04);
    // A length of "short" or "mini" drops the shin piece for any trouser cut, leaving cuts other
    // than "shorts" to end just past the knee.
    bool shin = thighEnd > 1 && len != "short" && len != "mini";
    double shinEnd = k == "culottes" ? 0.5 : 0.96;
    n += b.region(
        skin, "Pant", base + "/C_body_as", base + "/C_body_as", {-60, waist - 8, 60, aodai ? -134.0 : -250.0},
        [=](cairo_t* cr) {
            // Here the slot holds the front of the tunic instead of the trouser seat, so this
            // branch must return before the waistband and fly are drawn.
            if (aodai) {
                // front flap of the tunic, long over the trousers
                smoothPath(
                    cr,
                    {{-27, waist}, {27, waist}, {34, -280}, {32, -150}, {0, -142}, {-32, -150}, {-34, -280}});
                paint(cr, it.main, lineFor(it.main), 2.4);
                return;
            }
            smoothPath(
                cr, {{-32, waist}, {32, waist}, {38, -300}, {40, -272}, {0, -268}, {-40, -272}, {-38, -300}});
            paint(cr, cloth, lineFor(cloth), 2.6);
            cairo_rectangle(cr, -32, waist, 64, 8);
            fill(cr, cloth.darker(0.15));
            cairo_move_to(cr, 0, waist + 8);
            cairo_line_to(cr, 0, -282);
            stroke(cr, lineFor(cloth), 1.6);
            if (k == "jeans" || k == "shorts") {
                for (int s : {-1, 1}) {
                    cairo_move_to(cr, s * 30, waist + 12);
                    cairo_curve_to(cr, s * 22, waist + 18, s * 14, waist + 16, s * 12, waist + 10);
                }
                stroke(cr, it.accent, 1.6);
            }
        });
    if (aodai) {
        // the tunic's flap covers the top of the leg; the ao dai's trousers hang below it (baked as panels)
    }
    struct Leg {
        P hip, knee, ankle;
        const char* s1;
        const char* s2;
        const char* k1;
        const char* k2;
    };
    Leg legs[2] = {{kHipL, kKneeL, kAnkleL, "Pant_Leg_L1", "Pant_Leg_L2", "/C_leg_L1", "/C_leg_L2"},
                   {kHipR, kKneeR, kAnkleR, "Pant_Leg_R1", "Pant_Leg_R2", "/C_leg_R1", "/C_leg_R2"}};
    for (const Leg& l : legs) {
        // Raises the start of the leg by 10 and moves it outwards on either side, as scaling keeps
        // the sign of x: 18 becomes 19.8 and -18 becomes -19.8. The leg then begins beneath the
        // seat piece's area, which reaches down to -268.
        P top{l.hip.x * 1.1, l.hip.y - 10};
        std::string key1 = base + l.k1;
        n += b.region(skin, l.s1, key1, key1, boxAround(top, l.knee, 30), [=](cairo_t* cr) {
            P end = lerp(top, l.knee, thighEnd);
            // Finds the width where the cloth is cut off. Shorts ending at 0.45 get 40 - 9 * 0.45
            // = 35.95. The clamp stops the 1.04 of full legs from narrowing beyond the knee width.
            limbPath(cr, top, end, wThigh0, wThigh0 + (wThigh1 - wThigh0) * std::min(1.0, thighEnd));
            paint(cr, cloth, lineFor(cloth), 2.6);
            if (k == "cargo") {
                // The two offsets mirror the pocket around the middle: 24 to 40 on the left leg,
                // -40 to -24 on the right.
                cairo_rectangle(cr, l.hip.x + (l.hip.x > 0 ? 6 : -22), -240, 16, 20);
                paint(cr, cloth.darker(0.08), lineFor(cloth), 1.6);
            }
            if (thighEnd < 1) {
                limbPath(cr, lerp(top, l.knee, thighEnd - 0.05), end, wThigh0 + 1, wThigh0 + 1);
                fill(cr, cloth.darker(0.12));
            }
        });
        if (shin) {
            std::string key2 = base + l.k2;
            n += b.region(skin, l.s2, key2, key2, boxAround(l.knee, l.ankle, 34), [=](cairo_t* cr) {
                // With the knee at -160 and the ankle at -30, 0.96 ends the cloth near y = -35 and
                // the 0.5 of "culottes" at -95.
                P end = lerp(l.knee, l.ankle, shinEnd);
                limbPath(cr, l.knee, end, wShin0, wShin1);
                paint(cr, cloth, lineFor(cloth), 2.6);
                if (k == "jeans") {
                    limbPath(cr, lerp(l.knee, l.ankle, shinEnd - 0.06), end, wShin1 + 1, wShin1 + 1);
                    fill(cr, cloth.lighter(0.15));
                }
            });
        }
    }
    return n;
}

// Draws what a coat and a dress share: the front, an optional belt, an optional back piece and the
// sleeves. One Cut serves them all, and the result is the sum of the attachments added.
int upperHalf(SkeletonBuilder& b, const ItemArt& it, const std::string& skin) {
    int n = 0;
    Cut c = coatCut(it);
    std::string base = "cloth/" + it.art;
    n += b.region(skin, "Cloth_top", base + "/C_body_top", base + "/C_body_top", {-60, -480, 60, c.hem + 8},
                  [=, &it](cairo_t* cr) { drawTop(cr, it, c); });
    if (c.belt) {
        // On a dress the belt covers -352 to -344 and so hides the top edge of the skirt at -346;
        // on a coat it sits above the hem.
        double y = it.type == "DRESS" ? -352 : -318;
        n += b.region(skin, "Cloth_bot", base + "/C_body_bot", base + "/C_body_bot", {-44, y - 8, 44, y + 14},
                      [=, &it](cairo_t* cr) {
                          // The belt reaches 4 units beyond the body where the top reaches 3, so
                          // it shows just outside the cloth on both sides.
                          cairo_rectangle(cr, -femaleTorsoHalf(y) - 4, y, 2 * femaleTorsoHalf(y) + 8, 8);
                          paint(cr, it.accent, lineFor(it.accent), 1.8);
                          cairo_rectangle(cr, -5, y - 1, 10, 10);
                          stroke(cr, lineFor(it.accent), 2);
                      });
    }
    if (!c.back.empty()) {
        // Each box encloses its shape with a margin for the outline. The hood ellipse spans -490
        // to -450 inside -496 to -444, so a changed shape needs its box changed as well.
        Box backBox = c.back == "hood"   ? Box{-54, -496, 54, -444}
                      : c.back == "flap" ? Box{-46, -356, 46, -106}
                                         : Box{-56, -462, 56, -274};
        n += b.region(
            skin, "Body_back", base + "/C_body_back", base + "/C_body_back", backBox, [=, &it](cairo_t* cr) {
                art::Rgba dark = it.main.darker(0.18);
                if (c.back == "hood") {
                    ellipsePath(cr, 0, -470, 48, 20);
                } else if (c.back == "flap") {
                    smoothPath(cr, {{-30, -350},
                                    {30, -350},
                                    {40, -250},
                                    {38, -120},
                                    {0, -112},
                                    {-38, -120},
                                    {-40, -250}});
                    // The flap is darkened less than the hood and jacket backs. It ends at -112,
                    // below the front flap's -142, so a strip of it stays visible under the front.
                    dark = it.main.darker(0.06);
                } else {
                    polyPath(cr, {{-40, -456}, {40, -456}, {50, -380}, {48, -280}, {-48, -280}, {-50, -380}});
                }
                paint(cr, dark, lineFor(it.main), 2.4);
            });
    }
    n += sleeves(b, it, skin, "cloth/", c);
    return n;
}

// s mirrors the foot shape for the other leg, while parts symmetric about the ankle ignore it. A
// cut without a branch of its own gets the plain foot in the main colour.
void drawShoe(cairo_t* cr, const ItemArt& it, P ankle, double s) {
    const std::string& k = it.cut;
    art::Rgba line = lineFor(it.main);
    double x = ankle.x, y = ankle.y;
    if (k == "boot") {
        // The shaft reaches 4 units below the ankle and the foot starts 2 above it. Drawing the
        // foot afterwards covers the shaft's lower end and joins the two.
        cairo_rectangle(cr, x - 15, y - 72, 30, 76);
        paint(cr, it.main, line, 2.4);
        cairo_rectangle(cr, x - 15, y - 72, 30, 8);
        fill(cr, it.accent);
    }
    std::vector<P> foot = {{x - s * 11, y - 2}, {x + s * 11, y - 2}, {x + s * 15, y + 20},
                           {x + s * 9, y + 31}, {x - s * 8, y + 30}, {x - s * 13, y + 16}};
    // A sandal is only a sole and two straps, so it returns before the closed foot shape is
    // painted.
    if (k == "sandal") {
        smoothPath(cr,
                   {{x - s * 12, y + 24}, {x + s * 15, y + 24}, {x + s * 14, y + 32}, {x - s * 12, y + 32}});
        paint(cr, it.accent, lineFor(it.accent), 1.8);
        for (double yy : {4.0, 16.0}) {
            cairo_rectangle(cr, x - 12, y + yy, 26, 5);
            paint(cr, it.main, line, 1.6);
        }
        return;
    }
    smoothPath(cr, foot);
    paint(cr, it.main, line, 2.4);
    if (k == "sneaker") {
        cairo_rectangle(cr, x - 14, y + 24, 29, 7);
        fill(cr, it.accent);
        for (double yy : {6.0, 12.0}) {
            cairo_move_to(cr, x - 6, y + yy);
            cairo_line_to(cr, x + 6, y + yy);
        }
        stroke(cr, it.accent, 2);
    } else if (k == "heel") {
        cairo_move_to(cr, x - s * 4, y + 8);
        cairo_curve_to(cr, x, y + 14, x + s * 6, y + 14, x + s * 10, y + 8);
        stroke(cr, it.main.lighter(0.4), 2.2);
        polyPath(cr, {{x - s * 12, y + 16}, {x - s * 8, y + 16}, {x - s * 9, y + 34}, {x - s * 11, y + 34}});
        fill(cr, it.accent);
    } else if (k == "flat") {
        ellipsePath(cr, x + s * 2, y + 8, 6, 3.5);
        fill(cr, it.accent);
    }
}

}  // namespace

// Picks the drawing routine by item type and returns the number of attachments added; a type not
// listed here adds none and gives 0. A dress uses both halves under the "cloth/" prefix, so its
// keys must not clash between them.
int drawFemaleClothing(SkeletonBuilder& b, const ItemArt& it, const std::string& skin) {
    int n = 0;
    if (it.type == "COAT")
        n += upperHalf(b, it, skin);
    else if (it.type == "DRESS")
        n += upperHalf(b, it, skin) + lowerHalf(b, it, skin, "cloth/");
    else if (it.type == "PANT")
        n += lowerHalf(b, it, skin, "leg/");
    else if (it.type == "SHOES") {
        std::string key = "shoe/" + it.art;
        Box boxL{kAnkleL.x - 22, kAnkleL.y - 80, kAnkleL.x + 24, kAnkleL.y + 38};
        Box boxR{kAnkleR.x - 24, kAnkleR.y - 80, kAnkleR.x + 22, kAnkleR.y + 38};
        // Both shoes share one key in the third argument, and the "_L" and "_R" endings in the
        // fourth keep their two drawings apart.
        n += b.region(skin, "Giay_L", key, key + "_L", boxL,
                      [&it](cairo_t* cr) { drawShoe(cr, it, kAnkleL, 1); });
        n += b.region(skin, "Giay", key, key + "_R", boxR,
                      [&it](cairo_t* cr) { drawShoe(cr, it, kAnkleR, -1); });
    } else if (it.type == "ARMLET") {
        std::string key = "item/" + it.art;
        n += b.region(skin, "vong_tay", key, key,
                      {kWristL.x - 16, kWristL.y - 20, kWristL.x + 16, kWristL.y + 6}, [&it](cairo_t* cr) {
                          double x = kWristL.x - 0.5, y = kWristL.y - 7;
                          if (it.cut == "pearl") {
                              for (int i = 0; i < 7; ++i) {
                                  // The sine makes the string sag, as y grows downwards: the
                                  // middle bead lies about 2 units lower than the first. Seven
                                  // beads at 3.4 apart span 20.4 units.
                                  ellipsePath(cr, x - 10 + i * 3.4, y + std::sin(i * 0.5) * 2, 2.8, 2.8);
                                  paint(cr, it.main, lineFor(it.main), 1);
                              }
                          } else if (it.cut == "watch") {
                              cairo_rectangle(cr, x - 10, y - 3, 20, 6);
                              paint(cr, it.main, lineFor(it.main), 1.4);
                              ellipsePath(cr, x, y, 6.5, 6.5);
                              paint(cr, it.accent, lineFor(it.main), 1.6);
                          } else {
                              ellipsePath(cr, x, y, 11, 4.5);
                              // Cuts other than "pearl" and "watch" become a ring, thinner for
                              // "chain". The faint second ellipse one unit lower gives it an edge.
                              stroke(cr, it.main, it.cut == "chain" ? 2.2 : 4);
                              ellipsePath(cr, x, y + 1, 11, 4.5);
                              stroke(cr, lineFor(it.main).alpha(0.5), 1);
                          }
                      });
    } else if (it.type == "NECKLACE") {
        std::string key = "item/" + it.art;
        n += b.region(skin, "vong_co", key, key, {-30, -484, 30, -416}, [&it](cairo_t* cr) {
            if (it.cut == "choker") {
                cairo_rectangle(cr, -12, -478, 24, 7);
                paint(cr, it.main, lineFor(it.main), 1.4);
                ellipsePath(cr, 0, -470, 4, 4);
                fill(cr, it.accent);
                return;
            }
            cairo_move_to(cr, -14, -464);
            cairo_curve_to(cr, -12, -444, 12, -444, 14, -464);
            if (it.cut == "pearl") {
                for (int i = 0; i <= 8; ++i) {
                    // Evaluates the same cubic curve as the chain above, written out by hand, so
                    // both must change together. Bead 4 has t = 0.5 and lands at x = 0, y = -449,
                    // the lowest point.
                    double t = i / 8.0, u = 1 - t;
                    double px = u * u * u * -14 + 3 * u * u * t * -12 + 3 * u * t * t * 12 + t * t * t * 14;
                    double py =
                        u * u * u * -464 + 3 * u * u * t * -444 + 3 * u * t * t * -444 + t * t * t * -464;
                    ellipsePath(cr, px, py, 3, 3);
                    paint(cr, it.main, lineFor(it.main), 0.8);
                }
                return;
            }
            stroke(cr, it.main, 1.8);
            if (it.cut == "heart") {
                cairo_move_to(cr, 0, -432);
                cairo_curve_to(cr, -12, -440, -6, -452, 0, -445);
                cairo_curve_to(cr, 6, -452, 12, -440, 0, -432);
                paint(cr, it.accent, lineFor(it.accent), 1.2);
            } else {
                // The star's centre at -442 and radius of 8 put its top at -450, which touches the
                // chain's lowest point at -449.
                art::starPath(cr, 0, -442, 8, 3.5, 5);
                paint(cr, it.main, it.accent, 1.4);
            }
        });
    } else if (it.type == "HAT") {
        std::string key = "item/" + it.art;
        n += b.region(skin, "item_head", key, key, {-124, -690, 124, -560}, [&it](cairo_t* cr) {
            art::Rgba line = lineFor(it.main);
            const std::string& k = it.cut;
            if (k == "sunhat") {
                ellipsePath(cr, 0, -604, 106, 24);
                paint(cr, it.main, line, 2.4);
                smoothPath(cr, {{-54, -606}, {-50, -640}, {0, -658}, {50, -640}, {54, -606}});
                paint(cr, it.main, line, 2.4);
                cairo_rectangle(cr, -54, -618, 108, 10);
                fill(cr, it.accent);
            } else if (k == "beret") {
                cairo_save(cr);
                cairo_translate(cr, 14, -620);
                cairo_rotate(cr, 0.18);
                ellipsePath(cr, 0, 0, 72, 26);
                // Restoring resets the tilt but keeps the path already built, so the ellipse is
                // still there to paint. It must come before the stalk, whose coordinates are not
                // relative to the moved origin.
                cairo_restore(cr);
                paint(cr, it.main, line, 2.4);
                cairo_rectangle(cr, 10, -652, 6, 10);
                fill(cr, it.accent);
            } else if (k == "cap") {
                // The peak goes first so that the crown, painted next, covers its upper edge. Its
                // centre at x = 26 makes it stick out to one side.
                ellipsePath(cr, 26, -598, 62, 12);
                paint(cr, it.accent, lineFor(it.accent), 2);
                smoothPath(cr, {{-64, -600}, {-58, -640}, {0, -662}, {58, -640}, {64, -600}});
                paint(cr, it.main, line, 2.4);
            } else if (k == "tiara") {
                polyPath(
                    cr,
                    {{-32, -612}, {-28, -636}, {-14, -622}, {0, -646}, {14, -622}, {28, -636}, {32, -612}});
                paint(cr, it.main, line, 2);
                for (double x : {-16.0, 0.0, 16.0}) {
                    ellipsePath(cr, x, -620, 3.4, 3.4);
                    fill(cr, it.accent);
                }
            } else {  // bow
                // The loops mirror around x = 38, not the middle of the head, so the bow sits to
                // one side. The knot is painted last to hide where they meet.
                for (double s : {-1.0, 1.0}) {
                    smoothPath(cr,
                               {{38, -618}, {38 + s * 26, -638}, {38 + s * 30, -612}, {38 + s * 20, -604}});
                    paint(cr, it.main, line, 2.2);
                }
                ellipsePath(cr, 38, -617, 7, 7);
                paint(cr, it.accent, line, 1.8);
            }
        });
    }
    return n;
}

}  // namespace skel
