/*
 * Sets up the bones, draw order, art and animation keys of one small four-legged animal on a
 * SkeletonBuilder. Bones come first, then slots, then regions, because region() looks up the slot
 * and its bone to place each picture. Positions are absolute drawing coordinates with y down and
 * the ground near 0, while the animation offsets count upwards.
 */
#include "PetRig.h"

#include "Shapes.h"

namespace skel {

void buildPet(SkeletonBuilder& b, const art::Rgba& fur) {
    art::Rgba line = lineFor(fur);
    b.bone("root", "", 0, 0);
    b.bone("body", "root", 0, -60);
    b.bone("head", "body", 40, -90);
    b.bone("tail", "body", -46, -78);
    b.bone("leg_front", "body", 28, -40);
    b.bone("leg_back", "body", -30, -40);
    // Slots are drawn in the order they are added, so the tail and back legs lie behind the body,
    // and the front legs and head over it.
    b.slot("tail", "tail", "pet/tail");
    b.slot("leg_back", "leg_back", "pet/leg_back");
    b.slot("body", "body", "pet/body");
    b.slot("leg_front", "leg_front", "pet/leg_front");
    b.slot("head", "head", "pet/head");
    // The box uses the same absolute coordinates as the drawing and must leave room for half the
    // outline width, since the picture ends at its edges.
    b.region("default", "tail", "pet/tail", "pet/tail", {-80, -120, -30, -60}, [=](cairo_t* cr) {
        limbPath(cr, {-44, -78}, {-70, -108}, 14, 8);
        paint(cr, fur, line, 2.4);
    });
    for (auto [slot, x] : {std::pair{"leg_back", -30.0}, {"leg_front", 28.0}}) {
        std::string key = std::string("pet/") + slot;
        b.region("default", slot, key, key, {x - 18, -50, x + 18, 2}, [=](cairo_t* cr) {
            // Both legs of a pair go into one path, so a single gradient shades them together.
            limbPath(cr, {x - 6, -44}, {x - 6, -8}, 13, 12);
            limbPath(cr, {x + 7, -44}, {x + 7, -8}, 13, 12);
            paint(cr, fur, line, 2.2);
        });
    }
    b.region("default", "body", "pet/body", "pet/body", {-62, -100, 62, -30}, [=](cairo_t* cr) {
        ellipsePath(cr, 0, -64, 56, 30);
        paint(cr, fur, line, 2.6);
        ellipsePath(cr, 6, -52, 30, 12);
        fill(cr, fur.lighter(0.4));
    });
    b.region("default", "head", "pet/head", "pet/head", {0, -150, 92, -62}, [=](cairo_t* cr) {
        for (int s : {-1, 1}) {
            ellipsePath(cr, 46 + s * 26, -128, 12, 20);
            paint(cr, fur.darker(0.15), line, 2.2);
        }
        ellipsePath(cr, 46, -104, 36, 32);
        paint(cr, fur, line, 2.6);
        ellipsePath(cr, 50, -92, 16, 11);
        fill(cr, fur.lighter(0.5));
        ellipsePath(cr, 52, -96, 5, 4);
        fill(cr, rgb(40, 30, 30));
        for (int s : {-1, 1}) {
            ellipsePath(cr, 46 + s * 14, -110, 4.5, 5.5);
            fill(cr, rgb(40, 30, 30));
        }
        cairo_move_to(cr, 44, -86);
        cairo_curve_to(cr, 48, -80, 56, -80, 60, -86);
        stroke(cr, rgb(200, 80, 100), 2);
    });
    // Idle wag, a ball bounce and a jump; the other character names reuse the wag.
    for (const char* name : {"gorvin", "PhuiQuan", "sotoc", "ChongNach", "Chup_anh"}) {
        b.rotate(name, "tail", {{0, 0}, {0.25, 25}, {0.5, 0}, {0.75, 25}, {1.0, 0}});
        b.rotate(name, "head", {{0, 0}, {0.5, 4}, {1.0, 0}});
    }
    b.translate("ball", "root", {{0, 0, 0}, {0.3, 0, 30}, {0.6, 0, 0}});
    b.scale("ball", "body", {{0, 1.08, 0.92}, {0.15, 1, 1}, {0.6, 1.08, 0.92}});
    b.rotate("ball", "tail", {{0, 0}, {0.3, 30}, {0.6, 0}});
    b.translate("nhay", "root", {{0, 0, 0}, {0.4, 0, 60}, {0.8, 0, 0}});
    b.rotate("nhay", "body", {{0, 0}, {0.4, 10}, {0.8, 0}});
    // Legs inherit the body's turn: at 0.4 the front legs reach 10 + 30 = 40 degrees and the back
    // legs 10 - 30 = -20.
    b.rotate("nhay", "leg_front", {{0, 0}, {0.4, 30}, {0.8, 0}});
    b.rotate("nhay", "leg_back", {{0, 0}, {0.4, -30}, {0.8, 0}});
}

}  // namespace skel
