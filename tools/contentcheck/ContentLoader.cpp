// Turns every row of the content tables into the checker's records, column by name, the way the
// game's table loaders do.
#include "ContentLoader.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <optional>

namespace contentcheck {

namespace {

using Row = std::map<std::string, std::optional<std::string>>;

// Every row of `table`, each column as text (NULL kept as nullopt). Reports a missing table.
bool selectAll(sqlite3* db, const std::string& dbName, const std::string& table, Report& report,
               const std::function<void(const Row&)>& each) {
    sqlite3_stmt* stmt = nullptr;
    // A table name cannot be bound as a statement parameter, so it is joined into the SQL as a
    // quoted identifier.
    std::string sql = "SELECT * FROM \"" + table + "\"";
    // A failed prepare leaves stmt null, so this early return has nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        report.error(dbName + " " + table, std::string("cannot read the table: ") + sqlite3_errmsg(db));
        return false;
    }
    int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < columns; ++c) {
            // The pointer belongs to SQLite and is good only until the next step, so the text is
            // copied into the row. A null pointer here stands for an SQL NULL and becomes nullopt.
            const unsigned char* v = sqlite3_column_text(stmt, c);
            row[sqlite3_column_name(stmt, c)] =
                v ? std::optional<std::string>(reinterpret_cast<const char*>(v)) : std::nullopt;
        }
        // The row lives for one pass of the loop, so the callback has to copy what it wants to
        // keep.
        each(row);
    }
    sqlite3_finalize(stmt);
    return true;
}

// A missing column and a NULL both give the fallback, while a stored empty string counts as a
// value. A task title of NULL becomes "no title", but "" stays "".
std::string text(const Row& row, const std::string& col, const std::string& fallback = "") {
    auto it = row.find(col);
    return (it == row.end() || !it->second) ? fallback : *it->second;
}

// The fallback covers only a missing column or a NULL. Any stored text, even an empty one, goes to
// parseInt instead.
int integer(const Row& row, const std::string& col, int fallback) {
    auto it = row.find(col);
    return (it == row.end() || !it->second) ? fallback : parseInt(*it->second);
}

// A missing column or a NULL reaches parseBool as an empty string.
bool boolean(const Row& row, const std::string& col) {
    return parseBool(text(row, col));
}

// The caller owns the returned handle and must close it. Opening read-only without the create flag
// makes a missing file an error instead of leaving a new empty database behind.
sqlite3* openReadOnly(const std::string& path, Report& report) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        report.error(path, "cannot open the database");
        // SQLite usually hands back a handle even when opening fails, and it must be closed too.
        // Closing a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

// Tries all three databases even after a failure, so one run reports every file that cannot be
// opened. The result covers opening only: table errors go to the report and leave it true. Rows
// are appended and counters raised without clearing, so the model should come in empty.
bool ContentLoader::load(const std::string& dbDir, ContentModel& model) {
    bool ok = true;
    // "data" becomes "data/", and "data/" is kept. An empty folder stays empty, which makes the
    // file names relative to the working directory.
    const std::string dir = dbDir.empty() || dbDir.back() == '/' ? dbDir : dbDir + "/";
    if (sqlite3* db = openReadOnly(dir + "DB_Nova.db", _report)) {
        loadContent(db, model);
        sqlite3_close(db);
    } else {
        ok = false;
    }
    if (sqlite3* db = openReadOnly(dir + "user_db.db", _report)) {
        loadPlayer(db, model);
        sqlite3_close(db);
    } else {
        ok = false;
    }
    if (sqlite3* db = openReadOnly(dir + "npc_friend.db", _report)) {
        loadNames(db, model);
        sqlite3_close(db);
    } else {
        ok = false;
    }
    return ok;
}

// The handle is passed as void*, which lets the header do without sqlite3.h. It must be a
// sqlite3*, since the cast cannot check it.
void ContentLoader::loadContent(void* handle, ContentModel& m) {
    sqlite3* db = static_cast<sqlite3*>(handle);
    const std::string name = "DB_Nova";
    for (const std::string& line : questLines()) {
        // Each quest line has its own table, so the line is stored in the row to tell the merged
        // quests apart.
        selectAll(db, name, "quest_" + line, _report, [&](const Row& r) {
            QuestRow q;
            q.line = line;
            q.id = integer(r, "id", -1);
            // Built from the id's raw text, not the parsed number: id 12 of line L gives "L_12".
            // With a NULL id the key is "L_" while q.id is -1.
            q.key = line + "_" + text(r, "id");
            q.title = text(r, "title");
            q.npcId = integer(r, "npc_id", -1);
            q.time = integer(r, "time", 0);
            q.next = parseTextList(text(r, "next"));
            q.requireQuest = parseTextList(text(r, "require_quest"));
            q.requireConversation = parseTextList(text(r, "require_conversation"));
            m.quests.push_back(q);
        });
    }
    selectAll(db, name, "quest_task", _report, [&](const Row& r) {
        TaskRow t;
        // Tasks and dialogues fall back to id 0, whereas most other tables use -1.
        t.id = integer(r, "id", 0);
        t.title = text(r, "title", "no title");
        t.questKey = text(r, "quest_id");
        t.activity = text(r, "activity");
        t.targets = parseTextList(text(r, "target_activity"));
        t.time = integer(r, "time", 0);
        t.canCallNow = boolean(r, "can_callnow");
        m.tasks.push_back(t);
    });
    selectAll(db, name, "conversation", _report, [&](const Row& r) {
        DialogRow d;
        d.id = integer(r, "id", 0);
        d.npcId = integer(r, "npc_id", -1);
        d.sceneId = integer(r, "scene_id", -1);
        d.projectId = integer(r, "project_id", -1);
        d.content = text(r, "content");
        d.autoOpen = boolean(r, "auto");
        d.mobile = boolean(r, "mobile");
        d.condition = text(r, "condition");
        d.target = text(r, "target_condition");
        for (int i = 0; i < 3; ++i) {
            // Columns count from 1 and the array from 0, so answers[0] comes from textAnswer1 and
            // answers[2] from textAnswer3.
            const std::string n = std::to_string(i + 1);
            d.answers[i].text = text(r, "textAnswer" + n);
            // Keeps two cases apart: a table without the column gives 0, while a NULL in an
            // existing column gives -1.
            d.answers[i].next = r.count("nextAnswer" + n) ? integer(r, "nextAnswer" + n, -1) : 0;
            d.answers[i].activities = parseTextList(text(r, "activity" + n));
            d.answers[i].targets = parseTextList(text(r, "target" + n));
        }
        m.dialogs.push_back(d);
    });
    selectAll(db, name, "ui", _report, [&](const Row& r) {
        UiRow u;
        u.id = integer(r, "id", -1);
        u.group = integer(r, "group", -1);
        u.activity = text(r, "activity");
        u.target = text(r, "target_activity");
        u.enableByDo = parseIntList(text(r, "enable_by_do"));
        u.enableByDone = parseIntList(text(r, "enable_by_done"));
        u.disableByDo = parseIntList(text(r, "disable_by_do"));
        u.disableByDone = parseIntList(text(r, "disable_by_done"));
        // Only the number 1 turns this on; 2 or a NULL leaves it off. The other flags go through
        // parseBool instead.
        u.alwaysEnable = integer(r, "always_enable", 0) == 1;
        u.money = integer(r, "r_money", 0);
        m.uis.push_back(u);
    });
    selectAll(db, name, "npc", _report, [&](const Row& r) {
        // Filled by position, so the order must match the fields of the npc record. Swapping two
        // of the texts would still compile.
        m.npcs.push_back(
            {integer(r, "id", -1), text(r, "name"), text(r, "file"), text(r, "skin"), text(r, "atlas")});
    });
    // Shared by both item tables, so a change to a column here affects item and item_male alike.
    // The rows end up in separate lists.
    auto readItem = [&](const Row& r) {
        ItemRow i;
        i.id = integer(r, "id", -1);
        i.name = text(r, "name");
        i.type = text(r, "type");
        i.path = text(r, "path");
        i.icon = text(r, "icon");
        i.typeValue = integer(r, "type_value", 0);
        i.value = integer(r, "value", 0);
        i.fan = integer(r, "fan", 0);
        i.levelUnlock = integer(r, "level_unlock", 0);
        return i;
    };
    selectAll(db, name, "item", _report, [&](const Row& r) { m.items.push_back(readItem(r)); });
    selectAll(db, name, "item_male", _report, [&](const Row& r) { m.maleItems.push_back(readItem(r)); });
    selectAll(db, name, "project", _report, [&](const Row& r) {
        ProjectRow p;
        p.id = integer(r, "id", -1);
        p.sceneId = integer(r, "scene_id", -1);
        p.path = text(r, "path");
        p.title = text(r, "title");
        p.rStar = integer(r, "r_star", 0);
        p.time = integer(r, "time", 0);
        p.invite = boolean(r, "invite");
        m.projects.push_back(p);
    });
    selectAll(db, name, "project_task", _report, [&](const Row& r) {
        ProjectTaskRow t;
        t.id = integer(r, "id", -1);
        // The column is id_project here but project_id in the conversation table. A wrong name
        // raises no error, it just yields the fallback -1.
        t.projectId = integer(r, "id_project", -1);
        t.title = text(r, "title");
        t.rEnergy = integer(r, "r_energy", 0);
        t.bStar = integer(r, "b_star", 0);
        t.special = boolean(r, "special");
        m.projectTasks.push_back(t);
    });
    selectAll(db, name, "scene", _report, [&](const Row& r) {
        m.scenes.push_back({integer(r, "id", -1), text(r, "uiFileName"), text(r, "title"), text(r, "music")});
    });
}

void ContentLoader::loadPlayer(void* handle, ContentModel& m) {
    sqlite3* db = static_cast<sqlite3*>(handle);
    const std::string name = "user_db";
    selectAll(db, name, "player", _report, [&](const Row& r) {
        PlayerRow p;
        // Keeps every non-NULL column as raw text under its column name, including those parsed
        // below. A NULL column gets no entry, so it looks the same as a missing one.
        for (const auto& [col, value] : r)
            if (value) p.text[col] = *value;
        p.doingQuests = parseTextList(text(r, "doing_quest"));
        // The spelling has to match the table's column, because an unknown name would quietly read
        // as an empty text.
        p.waitingQuests = parseTextList(text(r, "waitting_quest"));
        p.doneQuests = parseTextList(text(r, "done_quest"));
        p.questStartTimes = parseIntList(text(r, "time_start_doing_quest"));
        p.waitingTimes = parseIntList(text(r, "waitting_quest_time"));
        // Quests are held as text lists because their keys join line and id, while tasks,
        // dialogues and items are lists of plain numbers.
        p.doingTasks = parseIntList(text(r, "doing_task"));
        p.doneTasks = parseIntList(text(r, "done_task"));
        p.doneDialogs = parseIntList(text(r, "done_dialog"));
        p.items = parseIntList(text(r, "item"));
        p.wornItems = parseIntList(text(r, "item_use"));
        m.players.push_back(p);
    });
    selectAll(db, name, "level", _report, [&](const Row& r) {
        m.levels.push_back({integer(r, "id", -1), integer(r, "level", -1), integer(r, "reqExp", -1)});
    });
    selectAll(db, name, "hidden_reward", _report, [&](const Row& r) {
        // Missing numbers become 0 here, unlike the -1 used for levels just above.
        m.hiddenRewards.push_back(
            {integer(r, "id", 0), integer(r, "scene_id", 0), integer(r, "time", 0), text(r, "skin")});
    });
}

void ContentLoader::loadNames(void* handle, ContentModel& m) {
    sqlite3* db = static_cast<sqlite3*>(handle);
    selectAll(db, "npc_friend", "female_name", _report, [&](const Row& r) {
        // Names are only counted, not stored. Both halves must be non-empty, so a row with a first
        // name and a NULL last name adds nothing.
        if (!text(r, "first").empty() && !text(r, "last").empty()) ++m.femaleNames;
    });
    selectAll(db, "npc_friend", "male_name", _report, [&](const Row& r) {
        if (!text(r, "first").empty() && !text(r, "last").empty()) ++m.maleNames;
    });
}

}  // namespace contentcheck
