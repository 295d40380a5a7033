// Reads the built databases (DB_Nova.db, user_db.db, npc_friend.db) into a ContentModel through the
// SQLite API. A missing file or table is reported as an error, and the rest is still read.
#pragma once

#include <string>

#include "ContentModel.h"
#include "Report.h"

namespace contentcheck {

class ContentLoader {
public:
    explicit ContentLoader(Report& report) : _report(report) {}

    // Reads the three databases found in `dbDir`; returns false when a database cannot be opened.
    bool load(const std::string& dbDir, ContentModel& model);

private:
    void loadContent(void* db, ContentModel& model);
    void loadPlayer(void* db, ContentModel& model);
    void loadNames(void* db, ContentModel& model);

    Report& _report;
};

}  // namespace contentcheck
