// Small female and male skeletons written into a temporary asset folder, with
// exactly the slots of the outfit rules and a known set of item attachments,
// so the rules' "0" cases can be shown precisely.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "systems/DataTypes.h"

namespace wardrobe_test {

// Writes Player.json/.atlas and Male_character.json/.atlas into dir (using the
// skeleton test fixtures' picture) and returns dir.
std::filesystem::path writeFixtureSkeletons(const std::filesystem::path& dir);

ItemData item(int id, const std::string& type, const std::string& path);

}  // namespace wardrobe_test
