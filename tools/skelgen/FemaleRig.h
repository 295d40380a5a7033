// The female character ("Player" and female NPCs): bones, slots in draw order, body art and the
// drawing of every female item into the slots the outfit rules name.
#pragma once

#include "ItemCatalog.h"
#include "Shapes.h"
#include "SkeletonBuilder.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skel {

// Colours baked into body and hair art (NPC skeletons); unset keeps them near white for tinting.
struct BodyLook {
    std::optional<art::Rgba> skin, hair;
};

namespace female {
// Joint positions in drawing space (feet at y = 0, y down).
constexpr P kHip{0, -300}, kTorso{0, -312}, kNeck{0, -478}, kFace{0, -548};
constexpr P kShoulderL{38, -452}, kElbowL{44, -362}, kWristL{48, -280};
constexpr P kShoulderR{-38, -452}, kElbowR{-44, -362}, kWristR{-48, -280};
constexpr P kHipL{18, -292}, kKneeL{21, -160}, kAnkleL{23, -30};
constexpr P kHipR{-18, -292}, kKneeR{-21, -160}, kAnkleR{-23, -30};
}  // namespace female

// Half width of the bare torso at height y (drawing space), for clothes that follow the body.
double femaleTorsoHalf(double y);

// Bones and every slot the outfit rules name, in draw order.
void buildFemaleRig(SkeletonBuilder& b);
// The body attachments ("body/..." on the 15 body slots; the default head is drawn by the HEAD items).
void drawFemaleBody(SkeletonBuilder& b, const BodyLook& look);
// Draws one female item into `skin`; returns the number of attachments it added.
int drawFemaleItem(SkeletonBuilder& b, const ItemArt& item, const std::string& skin, const BodyLook& look);
// (slot, attachment name) pairs the outfit rules give for an item on the female skeleton.
std::vector<std::pair<std::string, std::string>> femaleSlotKeys(const ItemArt& item);
// Sets the setup-pose attachments of an item (what the character wears before any dressing).
void wearFemaleItem(SkeletonBuilder& b, const ItemArt& item);

// Head, eye and hair drawings (FemaleRig.cpp), clothing and accessories (FemaleWardrobe.cpp).
int drawFemaleHeadItem(SkeletonBuilder& b, const ItemArt& item, const std::string& skin,
                       const BodyLook& look);
int drawFemaleClothing(SkeletonBuilder& b, const ItemArt& item, const std::string& skin);

}  // namespace skel
