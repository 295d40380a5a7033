/*
 * Builds the female character: bones and slots, the bare body, the face, eye and hair items, and
 * the rules for which slot shows which part of an item. The joint constants and drawings share one
 * coordinate space in which y grows downward, so a bone sits exactly where the art bends. Body
 * parts go into the default skin and item art into the skin the caller names, while slots and
 * attachment names tie the two together. wearFemaleItem looks up attachments that already exist,
 * so an item has to be drawn before it is worn.
 */
#include "FemaleRig.h"

#include <cmath>

namespace skel {

using namespace female;

// Positions are given in the shared drawing space, not relative to the parent: kElbowL places the
// bone arm_L2 and is also where the drawn upper arm ends. A parent is named only after it has been
// created. Moving a joint constant moves bone and limb together, but not shapes with fixed numbers
// such as the torso.
void buildFemaleRig(SkeletonBuilder& b) {
    b.bone("root", "", 0, 0);
    b.bone("hip", "root", kHip.x, kHip.y);
    b.bone("torso", "hip", kTorso.x, kTorso.y);
    b.bone("head", "torso", kNeck.x, kNeck.y);
    b.bone("arm_L1", "torso", kShoulderL.x, kShoulderL.y);
    b.bone("arm_L2", "arm_L1", kElbowL.x, kElbowL.y);
    b.bone("hand_L", "arm_L2", kWristL.x, kWristL.y);
    b.bone("arm_R1", "torso", kShoulderR.x, kShoulderR.y);
    b.bone("arm_R2", "arm_R1", kElbowR.x, kElbowR.y);
    b.bone("hand_R", "arm_R2", kWristR.x, kWristR.y);
    b.bone("leg_L1", "hip", kHipL.x, kHipL.y);
    b.bone("leg_L2", "leg_L1", kKneeL.x, kKneeL.y);
    b.bone("foot_L", "leg_L2", kAnkleL.x, kAnkleL.y);
    b.bone("leg_R1", "hip", kHipR.x, kHipR.y);
    b.bone("leg_R2", "leg_R1", kKneeR.x, kKneeR.y);
    b.bone("foot_R", "leg_R2", kAnkleR.x, kAnkleR.y);

    // Back to front. The right arm hangs behind the body, the left arm in front of it.
    b.slot("Hair_Back", "head");
    b.slot("Body_back", "torso");
    // Slot names are matched as exact strings by the drawing code and the outfit rules below,
    // including their uneven capitals, such as "Hand-r-1" beside "Hand-R-2". Changing one here
    // means changing it there.
    b.slot("Hand-r-1", "arm_R1");
    b.slot("Cloth_Hand_R1", "arm_R1");
    b.slot("Hand-R-2", "arm_R2");
    b.slot("Hand-R-3-1", "hand_R");
    b.slot("Cloth_Hand_R2", "arm_R2");
    // The right leg is created first, so the left one passes in front. For "L" the first slot is
    // "leg-L-1" on bone leg_L1. Within a leg the shoe lies over the lower trouser part, and the
    // upper part comes last to cover the seam at the knee.
    for (const char* side : {"R", "L"}) {
        std::string s = side;
        std::string leg = s == "L" ? "leg_L" : "leg_R";
        b.slot("leg-" + s + "-1", leg + "1");
        b.slot("leg-" + s + "-2", leg + "2");
        b.slot("leg-" + s + "-3-a", s == "L" ? "foot_L" : "foot_R");
        b.slot("Pant_Leg_" + s + "2", leg + "2");
        b.slot(s == "L" ? "Giay_L" : "Giay", s == "L" ? "foot_L" : "foot_R");
        b.slot("Pant_Leg_" + s + "1", leg + "1");
    }
    // The hip comes before the torso, so the torso hides the joint between them. Trousers follow
    // both, and tops come after trousers, so a top hangs over the waistband.
    b.slot("Main_body_down", "hip");
    b.slot("body-up", "torso");
    b.slot("Pant", "hip");
    b.slot("Cloth_top", "torso");
    b.slot("Cloth_bot", "hip");
    b.slot("vong_co", "torso");
    b.slot("Main_Head", "head");
    b.slot("Eye", "head");
    b.slot("Hair_Right", "head");
    b.slot("Hair_Top", "head");
    b.slot("item_head", "head");
    // The left arm comes after the head and hair, which lets "sotoc" bring the forearm in front of
    // the hair. The sleeve follows the hand and so covers the wrist, and vong_tay lies over both.
    b.slot("Hand-L-1", "arm_L1");
    b.slot("Cloth_Hand_L1", "arm_L1");
    b.slot("Hand-L-2", "arm_L2");
    b.slot("Hand-L-3-1", "hand_L");
    b.slot("Cloth_hand_L2", "arm_L2");
    b.slot("vong_tay", "hand_L");
}

namespace {

// Smallest box that holds both points, widened by pad on all sides. The points may come in any
// order.
Box around(P a, P b, double pad) {
    return {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
            std::max(a.y, b.y) + pad};
}

// One tapered limb from joint a to joint c, wa wide at a and wc wide at c. The fill uses the fixed
// kSkin colours; the look comes in solely through the last argument of region.
void limb(SkeletonBuilder& b, const std::string& slot, const std::string& key, P a, P c, double wa, double wc,
          const BodyLook& look) {
    // The padding covers half of the wider end plus 3 units for the outline. A thigh of 34 and 25
    // gets 17 + 3 = 20.
    b.region(
        "default", slot, key, key, around(a, c, std::max(wa, wc) / 2 + 3),
        [=](cairo_t* cr) {
            limbPath(cr, a, c, wa, wc);
            paint(cr, kSkin, kSkinLine, 2.2);
            // a soft shade along the inner edge
            limbPath(cr, lerp(a, c, 0.05), lerp(c, a, 0.05), wa * 0.35, wc * 0.35);
            // Half transparent white, about a third of the limb's width and stopping 5 percent
            // short of both joints, so the highlight does not reach the seams.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_fill(cr);
        },
        look.skin);
}

// side is 1 for the left hand and -1 for the right. It mirrors the drawing: the palm shifts
// slightly towards side and the thumb points the other way.
void hand(SkeletonBuilder& b, const std::string& slot, const std::string& key, P wrist, double side,
          const BodyLook& look) {
    b.region(
        "default", slot, key, key, {wrist.x - 14, wrist.y - 6, wrist.x + 14, wrist.y + 34},
        [=](cairo_t* cr) {
            // The palm starts 1 unit above the wrist (14 - 15), so it overlaps the forearm and
            // leaves no gap when the hand turns.
            ellipsePath(cr, wrist.x + side * 1.5, wrist.y + 14, 9.5, 15);
            paint(cr, kSkin, kSkinLine, 2);
            limbPath(cr, {wrist.x - side * 6, wrist.y + 8}, {wrist.x - side * 9, wrist.y + 18}, 6,
                     5);  // thumb
            paint(cr, kSkin, kSkinLine, 1.6);
        },
        look.skin);
}

// side mirrors the foot as it does the hand. The sole reaches 13 units towards side but 10 the
// other way, so the toes point slightly outwards.
void foot(SkeletonBuilder& b, const std::string& slot, const std::string& key, P ankle, double side,
          const BodyLook& look) {
    b.region(
        "default", slot, key, key, {ankle.x - 16, ankle.y - 10, ankle.x + 20, ankle.y + 32},
        [=](cairo_t* cr) {
            smoothPath(cr, {{ankle.x - side * 8, ankle.y - 4},
                            {ankle.x + side * 8, ankle.y - 4},
                            {ankle.x + side * 13, ankle.y + 18},
                            {ankle.x + side * 8, ankle.y + 28},
                            {ankle.x - side * 6, ankle.y + 27},
                            {ankle.x - side * 10, ankle.y + 14}});
            paint(cr, kSkin, kSkinLine, 2);
        },
        look.skin);
}

}  // namespace

// Half width of the bare torso at height y (shoulders to hips).
double femaleTorsoHalf(double y) {
    // Heights and half widths form pairs, ordered from the shoulders down. The search below needs
    // the heights in ascending order, and its loop bound and the last return depend on there being
    // nine pairs.
    static const double ys[] = {-462, -456, -446, -420, -395, -362, -340, -318, -300};
    static const double hw[] = {13, 34, 42, 37, 33, 26, 25, 31, 34};
    // Above the table the first width holds; below it, the last one.
    if (y <= ys[0]) return hw[0];
    // Finds the first table height at or below y on the body and blends linearly with the one
    // before. For y = -433, halfway between -446 and -420, the result is 42 + (37 - 42) * 13 / 26
    // = 39.5.
    for (int i = 1; i < 9; ++i)
        if (y <= ys[i]) return hw[i - 1] + (hw[i] - hw[i - 1]) * (y - ys[i - 1]) / (ys[i] - ys[i - 1]);
    return hw[8];
}

// Adds the bare body to the default skin, one region per slot, and then makes each of these the
// slot's default attachment. Every key appears twice, once where it is drawn and once in the list
// at the end, and the two must match.
void drawFemaleBody(SkeletonBuilder& b, const BodyLook& look) {
    b.region(
        "default", "body-up", "body/body_up", "body/body_up", {-48, -500, 48, -296},
        [](cairo_t* cr) {
            std::vector<P> pts;
            pts.push_back({-11, -496});
            // Samples the left edge from top to bottom in 14 steps; 12 divides the span of 156
            // evenly, so -306 itself is included.
            for (double y = -462; y <= -306; y += 12) pts.push_back({-femaleTorsoHalf(y), y});
            pts.push_back({-femaleTorsoHalf(-304), -304});
            pts.push_back({femaleTorsoHalf(-304), -304});
            // Climbs the right edge through the same heights, which keeps the outline symmetrical
            // and makes it close at the neck without crossing itself.
            for (double y = -306; y >= -462; y -= 12) pts.push_back({femaleTorsoHalf(y), y});
            pts.push_back({11, -496});
            polyPath(cr, pts);
            paint(cr, kSkin, kSkinLine, 2.2);
            cairo_move_to(cr, -14, -412);  // a hint of the chest
            cairo_curve_to(cr, -8, -404, 8, -404, 14, -412);
            stroke(cr, kSkinShade.darker(0.05), 1.6);
            ellipsePath(cr, 0, -350, 1.6, 2.4);  // navel
            fill(cr, kSkinLine);
        },
        look.skin);
    // The hip shape starts at -322 while the torso ends at -304. This overlap of 18 units keeps
    // the waist closed when an animation turns the torso.
    b.region(
        "default", "Main_body_down", "body/body_down", "body/body_down", {-42, -326, 42, -258},
        [](cairo_t* cr) {
            smoothPath(
                cr, {{-31, -322}, {31, -322}, {37, -296}, {30, -272}, {0, -264}, {-30, -272}, {-37, -296}});
            paint(cr, kSkin, kSkinLine, 2.2);
        },
        look.skin);
    // Neighbouring parts meet at nearly equal widths: the upper arm ends at 17 where the forearm
    // begins at 17, and the thigh ends at 25 where the calf begins at 24. Change such pairs
    // together, or a step shows at the joint.
    limb(b, "Hand-L-1", "body/hand_L1", kShoulderL, kElbowL, 21, 17, look);
    limb(b, "Hand-L-2", "body/hand_L2", kElbowL, kWristL, 17, 13, look);
    hand(b, "Hand-L-3-1", "body/hand_L3", kWristL, 1, look);
    limb(b, "Hand-r-1", "body/hand_R1", kShoulderR, kElbowR, 21, 17, look);
    limb(b, "Hand-R-2", "body/hand_R2", kElbowR, kWristR, 17, 13, look);
    hand(b, "Hand-R-3-1", "body/hand_R3", kWristR, -1, look);
    limb(b, "leg-L-1", "body/leg_L1", kHipL, kKneeL, 34, 25, look);
    limb(b, "leg-L-2", "body/leg_L2", kKneeL, kAnkleL, 24, 15, look);
    foot(b, "leg-L-3-a", "body/leg_L3", kAnkleL, 1, look);
    limb(b, "leg-R-1", "body/leg_R1", kHipR, kKneeR, 34, 25, look);
    limb(b, "leg-R-2", "body/leg_R2", kKneeR, kAnkleR, 24, 15, look);
    foot(b, "leg-R-3-a", "body/leg_R3", kAnkleR, -1, look);
    // The rig creates its slots without naming an attachment, so the body parts are assigned here.
    for (auto [slot, key] : {std::pair{"body-up", "body/body_up"},
                             {"Main_body_down", "body/body_down"},
                             {"Hand-L-1", "body/hand_L1"},
                             {"Hand-L-2", "body/hand_L2"},
                             {"Hand-L-3-1", "body/hand_L3"},
                             {"Hand-r-1", "body/hand_R1"},
                             {"Hand-R-2", "body/hand_R2"},
                             {"Hand-R-3-1", "body/hand_R3"},
                             {"leg-L-1", "body/leg_L1"},
                             {"leg-L-2", "body/leg_L2"},
                             {"leg-L-3-a", "body/leg_L3"},
                             {"leg-R-1", "body/leg_R1"},
                             {"leg-R-2", "body/leg_R2"},
                             {"leg-R-3-a", "body/leg_R3"}})
        b.setDefaultAttachment(slot, key);
}

// ---------------------------------------------------------------- head, eyes, hair

namespace {

// Draws the head around kFace. cut selects the outline; the features afterwards are the same for
// all outlines and stay well inside the narrowest one.
void drawFace(cairo_t* cr, const std::string& cut) {
    const double cx = kFace.x, cy = kFace.y;
    // The ears are painted before the face, which covers their inner part. They span 46 to 64 from
    // the centre, and the face is 56 to 60 wide on each side.
    for (int s : {-1, 1}) {  // ears
        ellipsePath(cr, cx + s * 55, cy + 4, 9, 13);
        paint(cr, kSkin, kSkinLine, 2);
    }
    // Any cut other than "round" and "heart" gets the oval, so an unknown name still produces a
    // face. The heart is broader at the cheeks, 60 against 56, and narrower at the jaw, 44 against
    // 46.
    if (cut == "round") {
        ellipsePath(cr, cx, cy, 60, 62);
    } else if (cut == "heart") {
        smoothPath(cr, {{cx, cy - 64},
                        {cx + 50, cy - 50},
                        {cx + 60, cy - 6},
                        {cx + 44, cy + 34},
                        {cx, cy + 64},
                        {cx - 44, cy + 34},
                        {cx - 60, cy - 6},
                        {cx - 50, cy - 50}});
    } else {
        smoothPath(cr, {{cx, cy - 66},
                        {cx + 48, cy - 50},
                        {cx + 56, cy - 4},
                        {cx + 46, cy + 38},
                        {cx, cy + 64},
                        {cx - 46, cy + 38},
                        {cx - 56, cy - 4},
                        {cx - 48, cy - 50}});
    }
    paint(cr, kSkin, kSkinLine, 2.4);
    for (int s : {-1, 1}) {  // blush
        ellipsePath(cr, cx + s * 33, cy + 24, 11, 6);
        cairo_set_source_rgba(cr, 1, 0.62, 0.66, 0.55);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 2, cy + 12);  // nose
    cairo_curve_to(cr, cx - 3, cy + 17, cx, cy + 19, cx + 3, cy + 18);
    stroke(cr, kSkinLine, 1.8);
    cairo_move_to(cr, cx - 11, cy + 34);  // smile
    // The lower lip runs left to right and the next curve returns higher up to the starting point.
    // Together they enclose a thin crescent that can be filled.
    cairo_curve_to(cr, cx - 5, cy + 42, cx + 5, cy + 42, cx + 11, cy + 34);
    cairo_curve_to(cr, cx + 5, cy + 38, cx - 5, cy + 38, cx - 11, cy + 34);
    fill(cr, rgb(235, 100, 130), true);
    stroke(cr, rgb(200, 70, 100), 1.5);
}

// Draws both eyes with their lashes and brows. The cut first sets the size and tilt, then adds
// details on top. A cut without a case of its own gets the plain eye of 11 by 12.5.
void drawEyes(cairo_t* cr, const ItemArt& it) {
    const double cy = kFace.y - 2;
    double rx = 11, ry = 12.5, tilt = 0;
    if (it.cut == "big") {
        rx = 13;
        ry = 16;
    }
    if (it.cut == "cat") {
        rx = 13;
        ry = 10;
        tilt = 0.18;
    }
    if (it.cut == "sleepy") {
        ry = 9;
    }
    // Here s is -1 for the eye on the left of the picture and 1 for the one on the right; it
    // mirrors whatever must point outwards.
    for (int s : {-1, 1}) {
        double ex = s * 22;
        cairo_save(cr);
        cairo_translate(cr, ex, cy);
        // The opposite signs raise the outer corner of both eyes for the "cat" cut. With a tilt of
        // 0 nothing turns.
        cairo_rotate(cr, s * -tilt);
        ellipsePath(cr, 0, 0, rx, ry);
        fill(cr, rgb(255, 255, 255), true);
        // The clip takes the white ellipse as its outline, so iris, lid and shadow cannot spill
        // past the eye. The inner save is what allows the clip to be undone while the tilt stays.
        cairo_save(cr);
        cairo_clip(cr);
        ellipsePath(cr, 0, 1.5, rx * 0.72, ry * 0.86);
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, -ry, 0, ry);
        // The iris runs from a darker shade at the top to a lighter one at the bottom, both
        // derived from the item's main colour.
        art::Rgba top = it.main.darker(0.35), bot = it.main.lighter(0.25);
        cairo_pattern_add_color_stop_rgb(pat, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(pat, 1, bot.r, bot.g, bot.b);
        cairo_set_source(cr, pat);
        cairo_pattern_destroy(pat);
        cairo_fill(cr);
        ellipsePath(cr, 0, 2, rx * 0.34, ry * 0.42);
        fill(cr, rgb(30, 20, 30));
        // The offset is not multiplied by s, so the highlight lies on the same side in both eyes,
        // as from one light.
        ellipsePath(cr, -rx * 0.28, -ry * 0.3, 3.2, 3.2);
        fill(cr, rgb(255, 255, 255));
        if (it.cut == "sparkle") {
            art::starPath(cr, rx * 0.25, ry * 0.25, 3.5, 1.2, 4);
            fill(cr, rgb(255, 255, 255));
        }
        if (it.cut == "sleepy") {  // heavy lid
            // With ry = 9 the lid starts at -11 and is 8.1 high, so it reaches down to about -2.9
            // and leaves the lower part of the eye open.
            cairo_rectangle(cr, -rx - 2, -ry - 2, 2 * rx + 4, ry * 0.9);
            fill(cr, rgb(250, 225, 220));
        }
        if (it.cut == "smoky") {
            ellipsePath(cr, 0, -ry * 0.9, rx * 1.2, ry * 0.5);
            cairo_set_source_rgba(cr, 0.45, 0.42, 0.55, 0.45);
            cairo_fill(cr);
        }
        // Lifts the clip but keeps the position and tilt, because the lashes extend beyond the eye
        // and still have to follow its slant.
        cairo_restore(cr);
        // lashes and lid line
        cairo_new_path(cr);
        // For "sleepy" the lid line drops from the top of the eye to near its middle, to match the
        // lowered lid.
        double lid = it.cut == "sleepy" ? -ry * 0.1 : -ry;
        cairo_move_to(cr, -rx - 2, lid * 0.25);
        cairo_curve_to(cr, -rx * 0.6, lid * 1.25, rx * 0.6, lid * 1.25, rx + 3, lid * 0.35);
        stroke(cr, rgb(50, 28, 40), 3.4);
        cairo_move_to(cr, s * (rx + 2), lid * 0.4);
        cairo_line_to(cr, s * (rx + 7), lid * 0.8);
        stroke(cr, rgb(50, 28, 40), 2.4);
        cairo_restore(cr);
        // brow
        cairo_move_to(cr, ex - 12, cy - ry - 14);
        // The brow is drawn after the outer restore, so it does not tilt with the eye. Its height
        // depends on ry: a "big" eye pushes it 3.5 units higher than the plain one.
        cairo_curve_to(cr, ex - 4, cy - ry - 20, ex + 6, cy - ry - 20, ex + 13, cy - ry - 14 + s * 1.5);
        stroke(cr, rgb(110, 74, 60), 3.2);
    }
}

// Hair pieces; cut decides the shapes. piece: 0 back, 1 right lock, 2 top.
void drawHairPiece(cairo_t* cr, const std::string& cut, int piece) {
    const double cx = kFace.x, cy = kFace.y;
    // Called once for each finished shape. Later shapes cover earlier ones, so the order of these
    // calls decides which hair lies in front.
    auto paintHair = [&]() { paint(cr, kHair, kHairLine, 2.4); };
    // Both control points lie at half height, one below each end, so a strand leaves and arrives
    // vertically with a soft bend between. All lines are collected in one path and stroked
    // together.
    auto strands = [&](std::vector<std::pair<P, P>> lines) {
        for (auto& [a, c] : lines) {
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, a.x, (a.y + c.y) / 2, c.x, (a.y + c.y) / 2, c.x, c.y);
        }
        stroke(cr, kHairShade, 2);
    };
    if (piece == 0) {
        if (cut == "long" || cut == "wavy") {
            // The two cuts share one outline and differ at cy + 120, where "wavy" swells to 84 on
            // each side instead of 72.
            bool wavy = cut == "wavy";
            std::vector<P> pts = {{cx - 64, cy - 40},  {cx - 70, cy + 40},  {cx - (wavy ? 84 : 72), cy + 120},
                                  {cx - 66, cy + 190}, {cx - 30, cy + 178}, {cx, cy + 190},
                                  {cx + 30, cy + 178}, {cx + 66, cy + 190}, {cx + (wavy ? 84 : 72), cy + 120},
                                  {cx + 70, cy + 40},  {cx + 64, cy - 40},  {cx + 40, cy - 72},
                                  {cx, cy - 80},       {cx - 40, cy - 72}};
            smoothPath(cr, pts);
            paintHair();
            strands({{{cx - 50, cy + 20}, {cx - 52, cy + 170}},
                     {{cx + 50, cy + 20}, {cx + 52, cy + 170}},
                     {{cx - 62, cy}, {cx - 70, cy + 150}},
                     {{cx + 62, cy}, {cx + 70, cy + 150}}});
        } else if (cut == "bob") {
            smoothPath(cr, {{cx - 66, cy - 40},
                            {cx - 74, cy + 30},
                            {cx - 66, cy + 66},
                            {cx, cy + 60},
                            {cx + 66, cy + 66},
                            {cx + 74, cy + 30},
                            {cx + 66, cy - 40},
                            {cx, cy - 82}});
            paintHair();
        } else if (cut == "ponytail") {
            smoothPath(cr, {{cx - 62, cy - 30},
                            {cx - 60, cy + 30},
                            {cx, cy + 20},
                            {cx + 60, cy + 30},
                            {cx + 62, cy - 30},
                            {cx, cy - 80}});
            paintHair();
            // The tail hangs on one side and is painted after the cap, so its root lies on top of
            // the hair.
            smoothPath(cr, {{cx + 50, cy - 60},
                            {cx + 92, cy - 40},
                            {cx + 100, cy + 40},
                            {cx + 86, cy + 130},
                            {cx + 70, cy + 60},
                            {cx + 62, cy - 10}});
            paintHair();
            strands({{{cx + 80, cy - 30}, {cx + 86, cy + 100}}});
        } else if (cut == "curly") {
            for (int i = 0; i < 14; ++i) {
                // i from 0 to 13 runs the angle from 0.9 to 2.1 times pi, slightly more than half
                // a circle.
                double a = M_PI * (0.9 + 1.2 * i / 13.0);
                double r = 74 + (i % 2) * 8;
                // The sine is negative for most of these angles, and the factor -1.2 turns it into
                // a downward offset, so the curls hang in a bowl below the head. The lowest reach
                // about cy + 168, and alternating radii of 74 and 82 keep the edge uneven.
                ellipsePath(cr, cx + r * std::cos(a) * 0.95, cy + 30 + r * std::sin(a) * -1.2 + 40, 26, 26);
            }
            ellipsePath(cr, cx, cy - 10, 76, 78);
            paintHair();
        } else if (cut == "bun") {
            // The knot spans cy - 112 to cy - 60 and is painted first, so the cap, which begins at
            // cy - 78, hides its base.
            ellipsePath(cr, cx, cy - 86, 30, 26);
            paintHair();
            smoothPath(cr, {{cx - 62, cy - 30},
                            {cx - 58, cy + 24},
                            {cx, cy + 16},
                            {cx + 58, cy + 24},
                            {cx + 62, cy - 30},
                            {cx, cy - 78}});
            paintHair();
        } else if (cut == "twintails") {
            // Both tails come before the cap, which then covers the points where they are
            // attached.
            for (int s : {-1, 1}) {
                smoothPath(cr, {{cx + s * 56, cy - 50},
                                {cx + s * 96, cy - 30},
                                {cx + s * 108, cy + 60},
                                {cx + s * 96, cy + 140},
                                {cx + s * 80, cy + 70},
                                {cx + s * 62, cy}});
                paintHair();
                strands({{{cx + s * 84, cy - 20}, {cx + s * 96, cy + 110}}});
            }
            smoothPath(cr, {{cx - 62, cy - 30},
                            {cx - 58, cy + 20},
                            {cx, cy + 14},
                            {cx + 58, cy + 20},
                            {cx + 62, cy - 30},
                            {cx, cy - 80}});
            paintHair();
        }
        // pixie: no back hair
    } else if (piece == 1) {
        // The "pixie" cut has neither back hair nor a side lock, so pieces 0 and 1 leave the
        // picture empty.
        if (cut == "pixie") return;
        // The lock falls over the edge of the face and ends in a point at cy + len. 130 suits the
        // long cuts, 62 stops level with the bob's ends, and the others get 48.
        double len = (cut == "long" || cut == "wavy") ? 130 : (cut == "bob" ? 62 : 48);
        smoothPath(cr, {{cx - 40, cy - 60},
                        {cx - 62, cy - 20},
                        {cx - 66, cy + len * 0.6},
                        {cx - 60, cy + len},
                        {cx - 50, cy + len * 0.6},
                        {cx - 46, cy}});
        paintHair();
        strands({{{cx - 56, cy - 20}, {cx - 58, cy + len * 0.8}}});
    } else {
        if (cut == "pixie") {
            smoothPath(cr, {{cx - 64, cy - 4},
                            {cx - 66, cy - 50},
                            {cx - 30, cy - 80},
                            {cx + 20, cy - 82},
                            {cx + 62, cy - 56},
                            {cx + 66, cy - 10},
                            {cx + 46, cy - 34},
                            {cx + 20, cy - 30},
                            {cx - 10, cy - 40},
                            {cx - 40, cy - 28}});
            paintHair();
            // Leaves before the shine, which is meant for the fringes below.
            return;
        }
        if (cut == "wavy" || cut == "ponytail") {  // side-swept fringe
            smoothPath(cr, {{cx - 62, cy - 10},
                            {cx - 62, cy - 56},
                            {cx - 20, cy - 80},
                            {cx + 30, cy - 78},
                            {cx + 64, cy - 50},
                            {cx + 62, cy - 10},
                            {cx + 40, cy - 40},
                            {cx - 10, cy - 44},
                            {cx - 44, cy - 28}});
        } else if (cut == "curly") {
            // Six overlapping curls from cx - 50 to cx + 50, every second one 6 units higher. They
            // stay in the path together with the crown added next and are painted by the common
            // call further down.
            for (int i = 0; i < 6; ++i) ellipsePath(cr, cx - 50 + i * 20, cy - 52 - (i % 2) * 6, 18, 16);
            smoothPath(cr, {{cx - 64, cy - 30}, {cx - 40, cy - 82}, {cx + 40, cy - 82}, {cx + 64, cy - 30}});
        } else {  // straight fringe with scallops
            std::vector<P> pts = {{cx - 64, cy - 8},  {cx - 64, cy - 52}, {cx - 30, cy - 80},
                                  {cx + 30, cy - 80}, {cx + 64, cy - 52}, {cx + 64, cy - 8}};
            // The outline so far ends at the right temple, so the scallops are added from right to
            // left; counting upwards would make the outline cross itself. Each i adds a low point
            // at cy - 26 and a notch at cy - 34 or cy - 30, starting with x = cx + 50.
            for (int i = 5; i >= 0; --i) {
                double x = cx - 50 + i * 20;
                pts.push_back({x + 8, cy - 26});
                pts.push_back({x, cy - 34 + (i % 2) * 4});
            }
            smoothPath(cr, pts);
        }
        paintHair();
        cairo_move_to(cr, cx - 30, cy - 68);  // shine
        cairo_curve_to(cr, cx - 10, cy - 76, cx + 10, cy - 76, cx + 28, cy - 68);
        stroke(cr, art::Rgba{1, 1, 1, 0.9}, 4);
    }
}

}  // namespace

// Returns the sum of what region reports, or 0 for a type that is not drawn here. The attachment
// names must equal those that femaleSlotKeys composes, or the item could not be found when it is
// worn.
int drawFemaleHeadItem(SkeletonBuilder& b, const ItemArt& it, const std::string& skin, const BodyLook& look) {
    int n = 0;
    if (it.type == "HEAD") {
        n += b.region(
            skin, "Main_Head", "body/" + it.art, "body/" + it.art, {-70, -620, 70, -478},
            [c = it.cut](cairo_t* cr) { drawFace(cr, c); }, look.skin);
    } else if (it.type == "EYE") {
        n += b.region(skin, "Eye", "eye/" + it.art, "eye/" + it.art, {-50, -592, 50, -528},
                      [it](cairo_t* cr) { drawEyes(cr, it); });
    } else if (it.type == "HAIR") {
        // The three arrays share the index p, which is also the piece number given to
        // drawHairPiece: 0 back, 1 right, 2 top. Reordering one means reordering all of them. The
        // boxes are large enough for the biggest cut, not fitted to each.
        const char* suffix[3] = {"/hair_back", "/hair_right", "/hair_top"};
        const char* slots[3] = {"Hair_Back", "Hair_Right", "Hair_Top"};
        Box boxes[3] = {{-140, -650, 140, -340}, {-90, -620, -30, -400}, {-90, -640, 90, -520}};
        for (int p = 0; p < 3; ++p) {
            std::string key = "hair/" + it.art + suffix[p];
            // The callback copies the cut and p, so it does not refer to the loop variable. region
            // is called for all three pieces, even where a cut draws nothing.
            n += b.region(
                skin, slots[p], key, key, boxes[p], [c = it.cut, p](cairo_t* cr) { drawHairPiece(cr, c, p); },
                look.hair);
        }
    }
    return n;
}

// Sends the three head types to the function above and everything else to drawFemaleClothing,
// which receives no look.
int drawFemaleItem(SkeletonBuilder& b, const ItemArt& item, const std::string& skin, const BodyLook& look) {
    if (item.type == "HEAD" || item.type == "EYE" || item.type == "HAIR")
        return drawFemaleHeadItem(b, item, skin, look);
    return drawFemaleClothing(b, item, skin);
}

// Lists slot and attachment name for every part the item's type could have, whether or not it was
// drawn. An unknown type gives an empty list. Keys are prefix + art + suffix, so a HAT with art
// "x" becomes "item/x" on item_head.
std::vector<std::pair<std::string, std::string>> femaleSlotKeys(const ItemArt& it) {
    // The outfit rules: which slot takes which attachment name for an item.
    struct Rule {
        const char* type;
        const char* slot;
        const char* prefix;
        const char* suffix;
    };
    static const Rule rules[] = {
        {"COAT", "Cloth_top", "cloth/", "/C_body_top"},
        {"COAT", "Cloth_bot", "cloth/", "/C_body_bot"},
        {"COAT", "Body_back", "cloth/", "/C_body_back"},
        {"COAT", "Cloth_Hand_L1", "cloth/", "/C_hand_L1"},
        {"COAT", "Cloth_hand_L2", "cloth/", "/C_hand_L2"},
        {"COAT", "Cloth_Hand_R1", "cloth/", "/C_hand_R1"},
        {"COAT", "Cloth_Hand_R2", "cloth/", "/C_hand_R2"},
        {"DRESS", "Pant", "cloth/", "/C_body_as"},
        {"DRESS", "Pant_Leg_L1", "cloth/", "/C_leg_L1"},
        {"DRESS", "Pant_Leg_L2", "cloth/", "/C_leg_L2"},
        {"DRESS", "Pant_Leg_R1", "cloth/", "/C_leg_R1"},
        {"DRESS", "Pant_Leg_R2", "cloth/", "/C_leg_R2"},
        {"HAIR", "Hair_Back", "hair/", "/hair_back"},
        {"HAIR", "Hair_Right", "hair/", "/hair_right"},
        {"HAIR", "Hair_Top", "hair/", "/hair_top"},
        {"PANT", "Pant", "leg/", "/C_body_as"},
        {"PANT", "Pant_Leg_L1", "leg/", "/C_leg_L1"},
        {"PANT", "Pant_Leg_L2", "leg/", "/C_leg_L2"},
        {"PANT", "Pant_Leg_R1", "leg/", "/C_leg_R1"},
        {"PANT", "Pant_Leg_R2", "leg/", "/C_leg_R2"},
        {"EYE", "Eye", "eye/", ""},
        {"HEAD", "Main_Head", "body/", ""},
        {"ARMLET", "vong_tay", "item/", ""},
        {"NECKLACE", "vong_co", "item/", ""},
        {"HAT", "item_head", "item/", ""},
        {"SHOES", "Giay_L", "shoe/", ""},
        {"SHOES", "Giay", "shoe/", ""},
    };
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rules) {
        // A DRESS takes the seven COAT rules as well as its own five, twelve slots in all, with
        // the top parts under the same "cloth/" names as a coat. r.type is wrapped in a string
        // because comparing two character pointers would compare addresses, not text.
        bool applies = it.type == r.type || (it.type == "DRESS" && std::string(r.type) == "COAT");
        if (applies) out.push_back({r.slot, std::string(r.prefix) + it.art + r.suffix});
    }
    return out;
}

void wearFemaleItem(SkeletonBuilder& b, const ItemArt& it) {
    // Every slot the type can use is written, with an empty name where no picture exists, so a
    // default never points to a missing attachment. Items that share slots therefore replace each
    // other in call order: a PANT worn after a DRESS takes over the five trouser slots and leaves
    // the dress's upper parts.
    for (const auto& [slot, key] : femaleSlotKeys(it))
        b.setDefaultAttachment(slot, b.hasAttachment(slot, key) ? key : "");
}

}  // namespace skel
