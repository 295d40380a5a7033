// Shop thumbnails: every item's drawn pieces composed as worn, fitted into a small picture.
#pragma once

#include "ItemCatalog.h"
#include "SkeletonBuilder.h"

namespace skel {

// Writes <outDir>/<item.icon> for every item whose pieces the builder holds. Hair is shown brown and
// heads in a skin tone (the skeleton art itself is near white).
bool writeThumbnails(const SkeletonBuilder& b, const std::vector<ItemArt>& items, const std::string& outDir);

}  // namespace skel
