// What every check reads: the loaded content, the layout and skeleton indexes, and the report that
// collects the findings.
#pragma once

#include <string>

#include "ContentModel.h"
#include "LayoutIndex.h"
#include "Report.h"
#include "SkeletonIndex.h"

namespace contentcheck {

struct CheckContext {
    const ContentModel& model;
    LayoutIndex& layouts;
    SkeletonIndex& skeletons;
    Report& report;
    std::string productsFile;  // ItemProductGlam.json; empty skips the product table
    // Checks against the built assets (skeletons, atlases, pictures, music); false while the
    // skeleton step has not produced Player.json yet.
    bool checkSkeletons = true;
};

// Helpers for messages: "dialogue 12", "task 7".
inline std::string rowName(const std::string& table, int id) {
    return table + " " + std::to_string(id);
}

// A layer_main child name split at "_" ("char_3_1" -> {"char", "3", "1"}).
std::vector<std::string> nameParts(const std::string& name);

// True when the layout of a scene has a character placeholder for this NPC ("char_N" or "char_N_...").
bool hasCharacter(const LayoutInfo& layout, int npcId);

}  // namespace contentcheck
