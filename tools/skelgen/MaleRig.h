// The male character ("Male_character" and male NPCs): bones, slots, body art and male items.
#pragma once

#include "FemaleRig.h"

namespace skel {

void buildMaleRig(SkeletonBuilder& b);
void drawMaleBody(SkeletonBuilder& b, const BodyLook& look);
int drawMaleItem(SkeletonBuilder& b, const ItemArt& item, const std::string& skin, const BodyLook& look);
std::vector<std::pair<std::string, std::string>> maleSlotKeys(const ItemArt& item);
void wearMaleItem(SkeletonBuilder& b, const ItemArt& item);

}  // namespace skel
