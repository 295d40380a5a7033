// Runs every content check over the built databases, the layout documents and the built skeletons,
// and reports each dangling reference or unplayable piece of content with its table and row.
#pragma once

#include <string>

#include "Report.h"

namespace contentcheck {

struct CheckOptions {
    std::string dbDir;         // folder holding DB_Nova.db, user_db.db, npc_friend.db
    std::string layoutsDir;    // folder of the layout documents (assets/layouts)
    std::string assetsDir;     // built assets: skeletons and atlases at its root
    std::string productsFile;  // ItemProductGlam.json; empty skips it
    // Skeleton checks need the skeleton step's output; when Player.json is not built yet they are
    // skipped with a note unless this is set.
    bool requireSkeletons = false;
};

class ContentChecker {
public:
    // Fills `report`; returns true when it holds no error.
    static bool check(const CheckOptions& options, Report& report);
};

}  // namespace contentcheck
