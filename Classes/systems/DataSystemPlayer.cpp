// Player persistence of DataSystem: reading the player database into User at
// launch, writing the whole state back in one transaction, and setting aside a
// damaged player database so the game still starts.
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/User.h"
#include "utils/kutil.h"

namespace {

const char* const kUserDbName = DataSystem::USER_DB;

// The caller passes its own __LINE__, so the log names the statement that failed and not this
// wrapper.
void fail(const char* function, int line, const std::string& message) {
    DataSystem::logFailure(function, line, message);
}

// These wrappers let the rest of the file pass std::string to the C-string helpers of DataSystem,
// so the text rules stay in one place. The load path never hands them NULL, because the row
// callbacks skip NULL cells first.
int toInt(const std::string& text) { return DataSystem::toInt(text.c_str()); }
std::vector<std::string> textList(const std::string& text) { return DataSystem::parseTextList(text.c_str()); }
std::vector<int> intList(const std::string& text) { return DataSystem::parseIntList(text.c_str()); }
std::string joined(const std::vector<std::string>& list) { return DataSystem::joinList(list); }
std::string joined(const std::vector<int>& list) { return DataSystem::joinList(list); }
std::string colorText(engine::Color3B c) { return DataSystem::colorToText(c); }
bool parseColor(const std::string& text, engine::Color3B& out) { return DataSystem::parseColor(text.c_str(), out); }
bool isTrue(const std::string& text) { return DataSystem::toBool(text.c_str()); }

// ---------------------------------------------------------------------------
// Reading the player row

struct PlayerRowReader {
    // Turns true once a row supplies a usable energy time. loadUserTable looks at it after the
    // query and falls back to the current time if it is still false.
    bool energyTimeRead = false;

    // Matches by column name, so the order of columns in the table does not matter. It runs once
    // per non-NULL cell, row after row: with several rows the last value wins, except for
    // highest_rank_lv, which keeps the largest. A column added to the save needs a branch here as
    // well as a place in kUpdatePlayer.
    void apply(const std::string& column, const std::string& value) {
        User* user = User::getInstance();
        if (column == "level") user->setLv(toInt(value), false);
        else if (column == "highest_rank_lv") {
            // The rank can only rise while loading. If one row holds 5 and a later one holds 1,
            // the 1 is dropped and the 5 stays.
            const int level = toInt(value);
            if (level > user->getHighestRankLv()) user->setHighestRankLv(level);
        } else if (column == "exp") user->setExp(toInt(value), false);
        else if (column == "fan") user->setNoFan(toInt(value), false);
        else if (column == "last_login") user->saveLastDayLogin(toInt(value));
        else if (column == "last_daily_gift") user->saveLastDayGetDailyGift(toInt(value));
        else if (column == "last_time_get_energy") {
            // toInt gives 0 for text that is not a number, so an unreadable time and a stored 0
            // both count as not read.
            const int seconds = toInt(value);
            if (seconds != 0) {
                user->saveLastTimeGetEnergy(seconds);
                energyTimeRead = true;
            }
        } else if (column == "name") user->setName(value, false);
        else if (column == "sex") user->setSex(value, false);
        else if (column == "cash") user->setCash(toInt(value), false);
        else if (column == "energy") user->setEnergy(toInt(value), false);
        else if (column == "diamond") user->setDiamond(toInt(value), false);
        else if (column == "scene") user->setCurrentScene(toInt(value));
        else if (column == "hair_color" || column == "skin_color") applyColor(column, value);
        else if (column == "item_use") user->setUsingItemList(intList(value));
        else if (column == "waitting_quest") user->setWaittingQuests(textList(value));
        else if (column == "waitting_quest_time") user->setWaittingQuestTimes(intList(value));
        else if (column == "doing_quest") user->setDoingQuestList(textList(value));
        else if (column == "time_start_doing_quest") user->setTimeStartDoingQuests(intList(value));
        else if (column == "done_quest") user->setDoneQuestList(textList(value));
        else if (column == "doing_task") user->setDoingTaskList(intList(value));
        else if (column == "done_task") user->setDoneTaskList(intList(value));
        else if (column == "done_dialog") user->setDoneDialogs(intList(value));
        else if (column == "item") user->setItems(intList(value));
        else if (column == "npc_friends") user->setNPCfriends(intList(value));
        // Any other column belongs to a newer or older file layout and is ignored.
    }

    // Serves both colour columns. A text such as "12, 30" has only two numbers, so it is logged
    // and the player keeps the colour already set.
    void applyColor(const std::string& column, const std::string& value) {
        User* user = User::getInstance();
        engine::Color3B color = column == "hair_color" ? user->getHairColor() : user->getSkinColor();
        if (!parseColor(value, color)) {
            engine::logWarn("player table: column \"%s\" holds \"%s\", fewer than three numbers; keeping the colour",
                            column.c_str(), value.c_str());
            return;
        }
        if (column == "hair_color") user->setHairColor(color);
        else user->setSkinColor(color);
    }

    // Row callback for sqlite3_exec, static because the C interface takes a plain function
    // pointer; the reader travels in the context argument. NULL cells are skipped, so a row that
    // fills only some columns leaves the values of earlier rows in place. Returning 0 asks for the
    // next row; any other value would abort the query.
    static int onRow(void* context, int count, char** values, char** names) {
        auto* reader = static_cast<PlayerRowReader*>(context);
        for (int i = 0; i < count; ++i)
            if (values[i]) reader->apply(names[i], values[i]);
        return 0;
    }
};

// Keeps a parallel time list the length of its key list: a save written by a
// damaged build could otherwise make later removals step past the end.
void alignTimes(const char* what, size_t keys, std::vector<int> times, void (User::*set)(const std::vector<int>&)) {
    // Lists of equal length are left exactly as read, and the setter is not called.
    if (times.size() == keys) return;
    engine::logWarn("player table: %zu %s for %zu quests; aligned", times.size(), what, keys);
    // Works on the by-value copy, then hands it back through the given setter. Three quests with
    // times 100, 200 become 100, 200, 0; two quests with three times lose the last one.
    times.resize(keys, 0);
    (User::getInstance()->*set)(times);
}

// ---------------------------------------------------------------------------
// Reading the child tables

int onHiddenRewardRow(void* context, int count, char** values, char** names) {
    // A fresh record for each row, so a NULL or absent column keeps the struct's starting value
    // and nothing leaks from the row before.
    HiddenRewardData reward;
    for (int i = 0; i < count; ++i) {
        if (!values[i]) continue;
        const std::string column = names[i];
        const std::string value = values[i];
        if (column == "id") reward.id = toInt(value);
        else if (column == "scene_id") reward.scene_id = toInt(value);
        else if (column == "time_get") reward.time_get = toInt(value);
        else if (column == "time") reward.time = toInt(value);
        else if (column == "skin") reward.skin = value;
        else if (column == "b_money") reward.b_money = toInt(value);
        else if (column == "b_exp") reward.b_exp = toInt(value);
        else if (column == "b_energy") reward.b_energy = toInt(value);
    }
    // The context is the vector local to loadHiddenRewardTable. Every row is kept, even one
    // without an id.
    static_cast<std::vector<HiddenRewardData>*>(context)->push_back(reward);
    return 0;
}

int onDoingProjectRow(void* context, int count, char** values, char** names) {
    DoingProjectData project;
    // Set before the columns are read, so a NULL or absent friend or quest_task comes out as -1
    // and stays distinct from a stored 0.
    project.friend_ = -1;
    project.quest_task = -1;
    bool hasId = false;
    for (int i = 0; i < count; ++i) {
        if (!values[i]) continue;
        const std::string column = names[i];
        const std::string value = values[i];
        if (column == "current_star") project.current_star = toInt(value);
        else if (column == "required_star") project.required_star = toInt(value);
        else if (column == "time") project.time = toInt(value);
        else if (column == "time_start") project.time_start = toInt(value);
        else if (column == "id") {
            project.id = toInt(value);
            hasId = true;
        } else if (column == "scene_id") project.scene_id = toInt(value);
        else if (column == "b_exp") project.b_exp = toInt(value);
        else if (column == "b_money") project.b_money = toInt(value);
        else if (column == "doing_task_id") project.doing_task_id = intList(value);
        else if (column == "doing_task_progress") project.doing_task_progress = intList(value);
        else if (column == "invite") project.invite = isTrue(value);
        else if (column == "friend") project.friend_ = toInt(value);
        else if (column == "quest_task") project.quest_task = toInt(value);
    }
    // A project without an id is dropped, but 0 is still returned so that the following rows are
    // read. An id whose text is not a number becomes 0 and counts as present.
    if (!hasId) return 0;
    // Both lists are matched by position, so they must have the same length. Tasks 4, 7, 9 with
    // the single progress value 2 give progress 2, 0, 0; surplus progress values are cut off.
    if (project.doing_task_progress.size() != project.doing_task_id.size()) {
        engine::logWarn("doing_project: project %d lists %zu tasks and %zu progress values; aligned", project.id,
                        project.doing_task_id.size(), project.doing_task_progress.size());
        project.doing_task_progress.resize(project.doing_task_id.size(), 0);
    }
    static_cast<std::vector<DoingProjectData>*>(context)->push_back(project);
    return 0;
}

// ---------------------------------------------------------------------------
// Writing

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    // If preparing fails, _stmt stays null: later binds are refused by SQLite, run() returns false
    // and finalizing null does nothing. Callers can therefore bind first and look only at the
    // result of run().
    Statement(sqlite3* db, const char* sql) { _ok = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(_stmt); }
    // Copying is forbidden because two owners would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return _ok; }
    void bind(int index, int value) { sqlite3_bind_int(_stmt, index, value); }
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy at once. Callers pass temporaries such
        // as joined(...), which are gone before run() steps the statement.
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // Runs the statement once and makes it ready for the next row.
    bool run() {
        if (!_ok) return false;
        // The statements used here return no rows, so SQLITE_DONE is the only success. The result
        // is stored before the reset, which must come before the next bind, since SQLite refuses
        // to bind to a statement still in progress. Clearing the bindings sets them to NULL, so no
        // value carries over into the next row.
        const bool done = sqlite3_step(_stmt) == SQLITE_DONE;
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        return done;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
    bool _ok = false;
};

// The error text is not fetched here; a caller that wants it reads sqlite3_errmsg before running
// anything else on the handle.
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// There is no WHERE clause, so if the table holds several rows they all receive the same values,
// and the next load gives the same result whichever row comes last. The numbers ?1 to ?25 are the
// bind indexes used in writePlayerRow; change both together.
const char* const kUpdatePlayer =
    "UPDATE player SET level = ?1, highest_rank_lv = ?2, exp = ?3, fan = ?4, last_login = ?5, "
    "last_daily_gift = ?6, last_time_get_energy = ?7, name = ?8, hair_color = ?9, skin_color = ?10, "
    "cash = ?11, energy = ?12, diamond = ?13, scene = ?14, item_use = ?15, waitting_quest = ?16, "
    "waitting_quest_time = ?17, doing_quest = ?18, time_start_doing_quest = ?19, done_quest = ?20, "
    "doing_task = ?21, done_task = ?22, done_dialog = ?23, item = ?24, npc_friends = ?25";

// The parameter numbers follow this column list, and writeDoingProjects binds by them. b_exp comes
// before b_money here, the reverse of the order in the row reader.
const char* const kInsertProject =
    "INSERT INTO doing_project (id, quest_task, scene_id, time, time_start, invite, friend, b_exp, b_money, "
    "current_star, required_star, doing_task_id, doing_task_progress) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";

// time is the last parameter, apart from time_get at ?3; writeHiddenRewards binds in this order.
const char* const kInsertReward =
    "INSERT INTO hidden_reward (id, scene_id, time_get, skin, b_exp, b_money, b_energy, time) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

bool writePlayerRow(sqlite3* db, const User& user) {
    Statement update(db, kUpdatePlayer);
    update.bind(1, user.getLv());
    // Written as text to suit the TEXT column that loadUserTable adds to older files; the reader
    // turns it back into a number with toInt.
    update.bind(2, kutil::to_string(user.getHighestRankLv()));
    update.bind(3, user.getExp());
    update.bind(4, user.getNoFan());
    update.bind(5, user.getLastDayLogin());
    update.bind(6, user.getLastDayGetDailyGift());
    update.bind(7, user.getLastTimeGetEnergy());
    update.bind(8, user.getName());
    update.bind(9, colorText(user.getHairColor()));
    update.bind(10, colorText(user.getSkinColor()));
    update.bind(11, user.getCash());
    update.bind(12, user.getEnergy());
    update.bind(13, user.getDiamond());
    update.bind(14, user.getCurrentScene());
    // Lists are stored as one comma-separated text, the form that textList and intList split again
    // at load.
    update.bind(15, joined(user.getUsingItemList()));
    // The can-do list is what the waitting_quest column stores. The times bound next belong to it
    // by position, and loadUserTable checks that the two lengths agree.
    update.bind(16, joined(user.getCandoQuestList()));
    update.bind(17, joined(user.getTimeWaittingQuestList()));
    update.bind(18, joined(user.getDoingQuestList()));
    update.bind(19, joined(user.getTimeStartingDoingQuestList()));
    update.bind(20, joined(user.getDoneQuestList()));
    update.bind(21, joined(user.getDoingTaskList()));
    update.bind(22, joined(user.getDoneTaskList()));
    update.bind(23, joined(user.getDoneDialogList()));
    update.bind(24, joined(user.getItemList()));
    update.bind(25, joined(user.getNPCfriends()));
    if (!update.run()) {
        fail("saveStateUserData", __LINE__, "Failed to save user data");
        return false;
    }
    // An UPDATE on an empty table succeeds without writing anything, so the row count is the only
    // sign that nothing was saved. It must be read before the next DELETE or INSERT replaces it.
    // Rows matched with unchanged values still count.
    if (sqlite3_changes(db) == 0) {
        fail("saveStateUserData", __LINE__, "Failed to save user data: the player table has no row");
        return false;
    }
    return true;
}

// With `stopAtFailure` (inside a transaction) the first failed row ends the
// write; otherwise each failure is logged and the next row is tried.
bool writeDoingProjects(sqlite3* db, const User& user, bool stopAtFailure) {
    // The table is emptied and filled again from memory, so projects that User no longer lists
    // disappear without being tracked one by one.
    if (!exec(db, "DELETE FROM doing_project")) {
        fail("saveStateUserData", __LINE__, "Failed to delete project table");
        if (stopAtFailure) return false;
    }
    Statement insert(db, kInsertProject);
    bool allWritten = true;
    for (const DoingProjectData& p : user.getDoingProjectList()) {
        insert.bind(1, p.id);
        insert.bind(2, p.quest_task);
        insert.bind(3, p.scene_id);
        insert.bind(4, p.time);
        insert.bind(5, p.time_start);
        // toBool lower-cases the text before comparing it with "true", so this spelling reads back
        // correctly.
        insert.bind(6, std::string(p.invite ? "TRUE" : "FALSE"));
        insert.bind(7, p.friend_);
        insert.bind(8, p.b_exp);
        insert.bind(9, p.b_money);
        insert.bind(10, p.current_star);
        insert.bind(11, p.required_star);
        insert.bind(12, joined(p.doing_task_id));
        insert.bind(13, joined(p.doing_task_progress));
        if (insert.run()) continue;
        fail("saveStateUserData", __LINE__, "Failed to insert one doing project");
        allWritten = false;
        if (stopAtFailure) return false;
    }
    return allWritten;
}

bool writeHiddenRewards(sqlite3* db, const User& user, bool stopAtFailure) {
    const bool deleted = exec(db, "DELETE FROM hidden_reward");
    if (!deleted && stopAtFailure) {
        fail("saveStateUserData", __LINE__, "Failed to delete hidden_reward table");
        return false;
    }
    Statement insert(db, kInsertReward);
    // Starts from the result of the delete, so a failed delete makes the whole write report false
    // even when every insert succeeds.
    bool allWritten = deleted;
    for (const HiddenRewardData& r : user.getHiddenRewardList()) {
        insert.bind(1, r.id);
        insert.bind(2, r.scene_id);
        insert.bind(3, r.time_get);
        insert.bind(4, r.skin);
        insert.bind(5, r.b_exp);
        insert.bind(6, r.b_money);
        insert.bind(7, r.b_energy);
        insert.bind(8, r.time);
        if (insert.run()) continue;
        fail("saveStateUserData", __LINE__, "Failed to insert one hidden_reward");
        allWritten = false;
        if (stopAtFailure) return false;
    }
    return allWritten;
}

// Local time as eight digits, a dash and six digits, 15 characters in all, so names sort by time.
// Two calls within the same second give the same text, which recoverUserDBIfDamaged allows for.
std::string timestamp() {
    const engine::LocalDate d = engine::Clock::localDate();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return text;
}

// Empty when the file passes SQLite's integrity check, else what went wrong.
std::string integrityProblem(const std::string& path) {
    sqlite3* db = nullptr;
    // Read-write: a journal left by an interrupted save is rolled back here
    // instead of making a healthy file look damaged.
    std::string problem;
    // A failed open usually still yields a handle carrying the message, and it must be closed too;
    // db is null only when no handle could be allocated. Without the create flag a missing file is
    // an error here.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "cannot open";
    } else {
        sqlite3_stmt* stmt = nullptr;
        // Opening does not yet read the content, so a file that is not a database at all is
        // typically found out only when this statement is prepared or stepped.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
        } else if (sqlite3_step(stmt) != SQLITE_ROW) {
            problem = sqlite3_errmsg(db);
        } else {
            // A sound file gives the single row "ok"; otherwise the first row describes the first
            // problem and is enough for the log. The text belongs to the statement, so it is
            // copied into problem before the finalize.
            const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!first || std::string(first) != "ok") problem = first ? first : "integrity check gave no answer";
        }
        // Harmless when preparing failed and stmt is null. The variable is then reused for the
        // second query, and a statement left open would keep sqlite3_close from closing the
        // handle.
        sqlite3_finalize(stmt);
        // A file cut to nothing passes the check but holds no save at all.
        if (problem.empty() &&
            sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'player'", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            // Only the presence of the table is tested. A player table without rows passes here
            // and is reported by the row count in writePlayerRow at the next save.
            if (sqlite3_step(stmt) != SQLITE_ROW) problem = "no player table";
            sqlite3_finalize(stmt);
        }
    }
    // Comes last because sqlite3_errmsg points into the handle; problem already holds its own
    // copy.
    sqlite3_close(db);
    return problem;
}

}  // namespace

// ---------------------------------------------------------------------------

void DataSystem::loadUserTable(sqlite3* db) {
    if (!db) return;
    // Files from before the highest-rank column get it, plus the row that
    // carries its first value (the loader reads every row).
    if (!exec(db, "SELECT highest_rank_lv FROM player")) {
        // The column must exist before the INSERT can name it. Existing rows get NULL in it, which
        // the row reader skips, so the rest of the save is untouched. If the player table itself
        // is missing, both statements fail quietly and the SELECT below logs it.
        exec(db, "ALTER TABLE player ADD COLUMN highest_rank_lv TEXT");
        exec(db, "INSERT INTO player (highest_rank_lv) VALUES ('1')");
    }

    PlayerRowReader reader;
    if (sqlite3_exec(db, "SELECT * FROM player", &PlayerRowReader::onRow, &reader, nullptr) != SQLITE_OK)
        fail("loadUserTable", __LINE__, "Failed to get data from player table");
    User* user = User::getInstance();
    // Without a usable stored time, energy is counted from this launch.
    if (!reader.energyTimeRead) user->saveLastTimeGetEnergy(static_cast<int>(engine::Clock::now()));
    // Done after the whole query, because the quest list and its times may arrive in either order.
    alignTimes("start times", user->getDoingQuestList().size(), user->getTimeStartingDoingQuestList(),
               &User::setTimeStartDoingQuests);
    alignTimes("waiting times", user->getCandoQuestList().size(), user->getTimeWaittingQuestList(),
               &User::setWaittingQuestTimes);
}

void DataSystem::loadHiddenRewardTable(sqlite3* db) {
    if (!db) return;
    // Collected locally and handed to User in one call. If the query fails midway, the rows read
    // until then are still handed over.
    std::vector<HiddenRewardData> rewards;
    if (sqlite3_exec(db, "SELECT * FROM hidden_reward", &onHiddenRewardRow, &rewards, nullptr) != SQLITE_OK)
        fail("loadHiddenRewardTable", __LINE__, "Get hidden_reward database failed");
    User::getInstance()->setHiddenRewards(rewards);
}

void DataSystem::loadDoingProjectTable(sqlite3* db) {
    if (!db) return;
    std::vector<DoingProjectData> projects;
    if (sqlite3_exec(db, "SELECT * FROM doing_project", &onDoingProjectRow, &projects, nullptr) != SQLITE_OK)
        fail("loadDoingProjectTable", __LINE__, "Get doing_project database failed");
    User::getInstance()->setDoingProjects(projects);
}

bool DataSystem::writeUserState(sqlite3* db, bool inTransaction) {
    const User& user = *User::getInstance();
    if (!inTransaction) {
        // Every statement commits on its own (kept for comparison).
        const bool player = writePlayerRow(db, user);
        // Each result goes into its own variable so that all three writes run even if an earlier
        // one fails; chaining the calls with && would skip the rest.
        const bool projects = writeDoingProjects(db, user, false);
        const bool rewards = writeHiddenRewards(db, user, false);
        return player && projects && rewards;
    }
    // One transaction: an interruption or a failed statement leaves the
    // previous save whole instead of a mix of old and new rows.
    if (!exec(db, "BEGIN IMMEDIATE")) {
        // No transaction is open at this point, so there is nothing to roll back. IMMEDIATE asks
        // for the write lock at once, so a database locked by another connection is noticed here
        // and not halfway through the save.
        fail("saveStateUserData", __LINE__, std::string("Failed to begin the save: ") + sqlite3_errmsg(db));
        return false;
    }
    // The && chain stops at the first failure, so COMMIT runs only after all three writes
    // succeeded. A COMMIT that fails also falls through to the rollback.
    if (writePlayerRow(db, user) && writeDoingProjects(db, user, true) && writeHiddenRewards(db, user, true) &&
        exec(db, "COMMIT"))
        return true;
    // Copied before the ROLLBACK, which would replace the message on the handle. After some errors
    // SQLite has already rolled back by itself; the ROLLBACK then fails and its result is ignored.
    const std::string reason = sqlite3_errmsg(db);
    exec(db, "ROLLBACK");
    fail("saveStateUserData", __LINE__, "Save rolled back, the previous save is kept: " + reason);
    return false;
}

// Opens and closes its own connection for each save. Nothing is returned, so a caller learns of a
// failure only through the log.
void DataSystem::saveStateUserData() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kUserDbName;
    sqlite3* db = nullptr;
    // No create flag: a missing file is a failure, not a new empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        fail("saveStateUserData", __LINE__, "Failed to connect to DB");
        // Needed even after a failed open, since SQLite may have allocated the handle; closing
        // null does nothing.
        sqlite3_close(db);
        return;
    }
    writeUserState(db, true);
    // The close would be refused while a statement is still open; the Statement objects inside
    // writeUserState have already finalized theirs.
    if (sqlite3_close(db) != SQLITE_OK) fail("saveStateUserData", __LINE__, "Failed to close DB");
}

// Returns true only when the damaged file was moved aside, whether or not a fresh copy could be
// put in its place. A missing file, a sound file and one that cannot be moved all give false.
bool DataSystem::recoverUserDBIfDamaged(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    const std::string problem = integrityProblem(path);
    if (problem.empty()) return false;

    // Kept beside the new file for recovery, never deleted.
    std::string aside = path + ".damaged-" + timestamp();
    // A second recovery within the same second would get the same name, so "-2", "-3" and so on
    // are added until the name is free, which keeps an earlier damaged file from being
    // overwritten.
    for (int n = 2; files->isFileExist(aside); ++n) aside = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
    // If the move fails, the function stops before the copy, so the damaged file is not
    // overwritten and its data stays where it was.
    if (!files->renameFile(path, aside)) {
        engine::logError("Player database %s is damaged (%s) and could not be moved aside", path.c_str(),
                         problem.c_str());
        return false;
    }
    // A journal belongs to the damaged file; left in place it would be
    // replayed into the fresh copy.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (files->isFileExist(path + suffix)) files->renameFile(path + suffix, aside + suffix);

    const std::string asset = files->fullPathForFilename(kUserDbName);
    // An empty asset path means the bundled database was not found, and the copy is then not
    // tried. The damaged file has already been moved by now, so path may hold no file when this
    // returns.
    const bool copied = !asset.empty() && files->copyFile(asset, path);
    engine::logError("Player database %s failed its integrity check (%s); moved to %s%s", path.c_str(),
                     problem.c_str(), aside.c_str(), copied ? ", fresh copy installed" : ", no fresh copy found");
    return true;
}
