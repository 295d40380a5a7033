#include "CharacterAnimations.h"

namespace skel {

namespace {
// A pose held between two ramps: 0 → value at `in`, kept to `out`, back to 0 at `end`.
std::vector<Key> hold(double in, double out, double end, double value) {
    return {{0, 0}, {in, value}, {out, value}, {end, 0}};
}
}  // namespace

void addCharacterAnimations(SkeletonBuilder& b) {
    // Idle: breathing, a slight sway of the head and arms.
    b.rotate("gorvin", "torso", {{0, 0}, {1, 1.2}, {2, 0}});
    b.rotate("gorvin", "head", {{0, 0}, {1, -2.5}, {2, 0}});
    b.scale("gorvin", "torso", {{0, 1, 1}, {1, 1, 1.015}, {2, 1, 1}});
    b.rotate("gorvin", "arm_L1", {{0, 0}, {1, 3}, {2, 0}});
    b.rotate("gorvin", "arm_R1", {{0, 0}, {1, -3}, {2, 0}});
    b.rotate("gorvin", "arm_L2", {{0, 0}, {1, 4}, {2, 0}});
    b.rotate("gorvin", "arm_R2", {{0, 0}, {1, -4}, {2, 0}});

    // PhuiQuan: brushes the dust off her clothes, bending a little.
    b.rotate("PhuiQuan", "torso", hold(0.3, 1.3, 1.6, -6));
    b.rotate("PhuiQuan", "head", hold(0.3, 1.3, 1.6, 8));
    b.rotate("PhuiQuan", "arm_L1", hold(0.3, 1.3, 1.6, -14));
    b.rotate("PhuiQuan", "arm_R1", hold(0.3, 1.3, 1.6, 14));
    b.rotate("PhuiQuan", "arm_L2",
             {{0, 0}, {0.3, -30}, {0.55, -8}, {0.8, -30}, {1.05, -8}, {1.3, -30}, {1.6, 0}});
    b.rotate("PhuiQuan", "arm_R2", {{0, 0}, {0.3, 30}, {0.55, 8}, {0.8, 30}, {1.05, 8}, {1.3, 30}, {1.6, 0}});

    // sotoc: runs a hand through her hair.
    // (the hand comes to rest on the top of the head, the forearm in front of the hair)
    b.rotate("sotoc", "arm_L1", {{0, 0}, {0.5, 165}, {1.0, 158}, {1.4, 166}, {2.0, 0}});
    b.rotate("sotoc", "arm_L2", {{0, 0}, {0.5, 45}, {1.0, 56}, {1.4, 42}, {2.0, 0}});
    b.rotate("sotoc", "head", {{0, 0}, {0.5, -8}, {1.4, -6}, {2.0, 0}});
    b.rotate("sotoc", "torso", {{0, 0}, {0.5, 3}, {1.4, 3}, {2.0, 0}});

    // ChongNach: hands on the hips.
    b.rotate("ChongNach", "arm_L1", hold(0.35, 1.6, 2.0, 38));
    b.rotate("ChongNach", "arm_L2", hold(0.35, 1.6, 2.0, -82));
    b.rotate("ChongNach", "arm_R1", hold(0.35, 1.6, 2.0, -38));
    b.rotate("ChongNach", "arm_R2", hold(0.35, 1.6, 2.0, 82));
    b.rotate("ChongNach", "torso", {{0, 0}, {0.35, -3}, {0.9, 3}, {1.6, -3}, {2.0, 0}});
    b.rotate("ChongNach", "head", {{0, 0}, {0.35, 5}, {1.6, 5}, {2.0, 0}});

    // Chup_anh: holds a camera up to take a photo.
    // (elbows out at shoulder height, both hands meeting in front of the face)
    b.rotate("Chup_anh", "arm_L1", hold(0.4, 1.6, 2.0, 130));
    b.rotate("Chup_anh", "arm_L2", hold(0.4, 1.6, 2.0, 117));
    b.rotate("Chup_anh", "arm_R1", hold(0.4, 1.6, 2.0, -130));
    b.rotate("Chup_anh", "arm_R2", hold(0.4, 1.6, 2.0, -117));
    b.rotate("Chup_anh", "head", {{0, 0}, {0.4, 6}, {1.0, 4}, {1.6, 6}, {2.0, 0}});

    // ball: bounces on the spot with a squash on landing.
    b.translate("ball", "root", {{0, 0, 0}, {0.3, 0, 36}, {0.6, 0, 0}, {0.9, 0, 36}, {1.2, 0, 0}});
    b.scale("ball", "root",
            {{0, 1.06, 0.94}, {0.15, 1, 1}, {0.6, 1.06, 0.94}, {0.75, 1, 1}, {1.2, 1.06, 0.94}});
    b.rotate("ball", "arm_L1", {{0, 0}, {0.3, 30}, {0.6, 0}, {0.9, 30}, {1.2, 0}});
    b.rotate("ball", "arm_R1", {{0, 0}, {0.3, -30}, {0.6, 0}, {0.9, -30}, {1.2, 0}});

    // nhay: a happy jump with the arms up.
    b.translate("nhay", "root", {{0, 0, 0}, {0.15, 0, -10}, {0.45, 0, 70}, {0.8, 0, 0}, {1.0, 0, 0}});
    b.rotate("nhay", "arm_L1", {{0, 0}, {0.45, 140}, {0.8, 20}, {1.0, 0}});
    b.rotate("nhay", "arm_R1", {{0, 0}, {0.45, -140}, {0.8, -20}, {1.0, 0}});
    b.rotate("nhay", "leg_L2", {{0, 0}, {0.45, -7}, {0.8, 0}});
    b.rotate("nhay", "leg_R2", {{0, 0}, {0.45, 7}, {0.8, 0}});
}

}  // namespace skel
