/*
 * Reads the game's tables out of three SQLite files into plain records and answers lookups on
 * them. loadDB() prepares the files, steps each query through readRows(), which fills records from
 * a column list matched by name, and stores them in vectors with indexes from id to vector
 * position. Quests and tasks come from separate tables and are joined once both are loaded. Most
 * lookups then copy a record out of memory, while scenes, projects and project tasks are queried
 * from the installed content file on each call. loadDB() therefore has to run before the lookups
 * give useful answers.
 */
#include "systems/DataSystem.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/kutil.h"

// Created by the first getInstance() call. There is no lock around that creation, so the first
// call must not race with another thread.
DataSystem* DataSystem::m_instance = nullptr;

DataSystem* DataSystem::getInstance() {
    if (!m_instance) m_instance = new DataSystem();
    return m_instance;
}

// Each key does two jobs: it names the table to load ("nova" reads quest_nova) and it is the first
// half of the quest keys from that table, as in "nova_158". A key added here needs a matching
// table, or its load is logged as failed.
const std::vector<std::string>& DataSystem::questLineKeys() {
    static const std::vector<std::string> keys = {"nova", "brisa", "corvel", "dovra", "elsin"};
    return keys;
}

// ---------------------------------------------------------------------------
// Text encodings

namespace {

using Text = std::string_view;

// Saturates instead of wrapping: 3000000000 becomes INT_MAX. Both the text path and the
// integer-cell path end here, so the same number gives the same field either way.
int clampInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The atoi rule over a piece of text.
int textToInt(Text text) {
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // " -12abc" gives -12, while "abc" and an empty text give 0. A result of 0 therefore does not
    // prove that the text held a number.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // INT_MAX + 1 is let through because "-2147483648" needs it before the sign is applied.
        // Anything larger stops the loop, which keeps the 64-bit value from overflowing however
        // many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // clamped below
    }
    return clampInt(negative ? -value : value);
}

// Calls piece(text) for every element of a comma list, spaces removed first:
// an empty text has none, a trailing comma adds nothing, ",," gives an empty
// element (the kutil::split rule).
template <class Piece>
void forEachListElement(Text text, Piece&& piece) {
    // Must stay outside the if block: text is pointed at this buffer below, and the pieces handed
    // out are views into it. They are valid only during the call, so a callback that keeps an
    // element has to copy it.
    std::string clean;
    if (text.find(' ') != Text::npos) {
        clean.reserve(text.size());
        for (char c : text)
            if (c != ' ') clean += c;
        text = clean;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ',') continue;
        piece(text.substr(start, i - start));
        start = i + 1;
    }
    // Handles what follows the last comma. "a,b," ends with start equal to the size, so nothing is
    // added; "a,,b" has already delivered "a" and an empty piece, and "b" is delivered here.
    if (start < text.size()) piece(text.substr(start));
}

std::vector<std::string> textList(Text text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    // The number of commas plus one is the most elements the text can give, so the vector never
    // has to grow in the loop. It can be one too many when there is a trailing comma.
    out.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    forEachListElement(text, [&out](Text element) { out.emplace_back(element); });
    return out;
}

// An empty element still counts and reads as 0, so "1,,3" gives 1, 0, 3 and later positions do not
// shift.
std::vector<int> intList(Text text) {
    std::vector<int> out;
    forEachListElement(text, [&out](Text element) { out.push_back(textToInt(element)); });
    return out;
}

// Only the word "true" counts, in upper, lower or mixed case. "1", "yes" and " true" with a space
// are false, which matters for cells stored as integers: they arrive here as "1" or "0".
bool textToBool(Text text) {
    static constexpr Text kTrue = "true";
    if (text.size() != kTrue.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i]) return false;
    }
    return true;
}

}  // namespace

// The pointer versions add only a null check to the text rules above: null gives 0 here, an empty
// list from the list parsers and false from toBool().
int DataSystem::toInt(const char* text) { return text ? textToInt(text) : 0; }

std::vector<std::string> DataSystem::parseTextList(const char* text) {
    return text ? textList(text) : std::vector<std::string>();
}

std::vector<int> DataSystem::parseIntList(const char* text) { return text ? intList(text) : std::vector<int>(); }

// Reverses parseTextList() only for elements without commas or spaces, since nothing is escaped.
// An empty last element is lost as well: {"a", ""} is written as "a," and read back as {"a"}.
std::string DataSystem::joinList(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += list[i];
    }
    return out;
}

std::string DataSystem::joinList(const std::vector<int>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(list[i]);
    }
    return out;
}

// Needs at least three numbers and ignores further ones; on false, out is left untouched. Each
// number keeps only its low byte, so 256 becomes 0 and -1 becomes 255 rather than being clamped.
bool DataSystem::parseColor(const char* text, engine::Color3B& out) {
    std::vector<int> parts = parseIntList(text);
    if (parts.size() < 3) return false;
    out = engine::Color3B(static_cast<uint8_t>(parts[0] & 0xFF), static_cast<uint8_t>(parts[1] & 0xFF),
                          static_cast<uint8_t>(parts[2] & 0xFF));
    return true;
}

// The ", " separators can be read back by parseColor(), because the list parser drops spaces
// first: "255, 128, 0" gives the three numbers again.
std::string DataSystem::colorToText(engine::Color3B color) {
    return std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b);
}

bool DataSystem::toBool(const char* text) { return text && textToBool(text); }

// Takes the function name and line as arguments so that the log shows the place that failed, not
// this helper. Free functions such as queryById() use it too.
void DataSystem::logFailure(const char* function, int line, const std::string& message) {
    engine::logAssert(LOG_FILE, function, line, message);
}

// Has to be a macro: __func__ and __LINE__ must expand at the point of use. Inside a lambda
// __func__ would name the lambda's call operator, so the loaders use it after readRows() returns,
// not in their row callbacks.
#define DS_FAIL(message) DataSystem::logFailure(__func__, __LINE__, message)

// ---------------------------------------------------------------------------
// Row reading: each table has a list of known columns; the statement's columns
// are matched to it by name once, then every row is applied column by column.

namespace {

// Describes how one named column is written into a record. The handlers are plain function
// pointers, so only lambdas without captures fit. The members are filled by position in the tables
// below, which makes their order part of the contract: name, text handler, NULL handler, integer
// handler.
template <class Record>
struct Column {
    const char* name;
    void (*apply)(Record&, Text text);
    void (*onNull)(Record&) = nullptr;         // a NULL column normally keeps the default
    void (*applyInt)(Record&, int) = nullptr;  // integer cells skip the text form (same result)
};

// Applies one cell of the current row to the record.
template <class Record>
void applyCell(sqlite3_stmt* stmt, int i, const Column<Record>& c, Record& record) {
    // With an integer handler, only real integer cells take the short path. Text and
    // floating-point cells fall through to the text form, so 3.7 is read as "3.7" and ends up as
    // 3.
    if (c.applyInt) {
        const int type = sqlite3_column_type(stmt, i);
        if (type == SQLITE_INTEGER) {
            // Read as 64 bits and clamped, to agree with the text path. sqlite3_column_int would
            // keep only the low 32 bits of a large value and give an unrelated number.
            c.applyInt(record, clampInt(sqlite3_column_int64(stmt, i)));
            return;
        }
        if (type == SQLITE_NULL) {
            if (c.onNull) c.onNull(record);
            return;
        }
    }
    const unsigned char* text = sqlite3_column_text(stmt, i);
    if (!text) {  // NULL (or out of memory): the field keeps its default
        if (c.onNull && sqlite3_column_type(stmt, i) == SQLITE_NULL) c.onNull(record);
        return;
    }
    // Read as a C string, as a row callback of sqlite3_exec would see it.
    c.apply(record, Text(reinterpret_cast<const char*>(text)));
}

// Returns one entry per result column, null where the name is not in the list. Column order and
// extra columns in the table therefore do not matter, and a listed column that the table lacks
// simply leaves the default. Names must match exactly, including case. The pointers refer to the
// caller's array, which must outlive the map.
template <class Record, size_t N>
std::vector<const Column<Record>*> matchColumns(sqlite3_stmt* stmt, const Column<Record> (&columns)[N]) {
    const int count = sqlite3_column_count(stmt);
    std::vector<const Column<Record>*> map(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        for (const Column<Record>& c : columns)
            if (name && std::strcmp(name, c.name) == 0) map[static_cast<size_t>(i)] = &c;
    }
    return map;
}

// Steps the statement, turning each row into a record handed to `sink`.
// True when every row was read; rows read before a failure stay delivered.
template <class Record, size_t N, class Sink>
bool stepRows(sqlite3_stmt* stmt, const Column<Record> (&columns)[N], Sink&& sink, const Record& defaults) {
    const std::vector<const Column<Record>*> map = matchColumns(stmt, columns);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Every row starts from a fresh copy of the defaults. Reusing one record would let a NULL
        // cell show the value of the row before it.
        Record record = defaults;
        for (size_t i = 0; i < map.size(); ++i)
            if (map[i]) applyCell(stmt, static_cast<int>(i), *map[i], record);
        sink(std::move(record));
    }
    return rc == SQLITE_DONE;
}

// A null handle gives false without touching SQLite, so a loader can run after a failed open.
// False does not mean that nothing was read: the sink may already have received some rows.
template <class Record, size_t N, class Sink>
bool readRows(sqlite3* db, const char* sql, const Column<Record> (&columns)[N], Sink&& sink,
              const Record& defaults) {
    if (!db) return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
              stepRows(stmt, columns, std::forward<Sink>(sink), defaults);
    // Also reached when the prepare failed, for example because the table does not exist. The
    // statement is then null, which sqlite3_finalize accepts.
    sqlite3_finalize(stmt);
    return ok;
}

int I(Text t) { return textToInt(t); }
bool B(Text t) { return textToBool(t); }
std::vector<std::string> TL(Text t) { return textList(t); }
std::vector<int> IL(Text t) { return intList(t); }

// The body may use r for the record and t for the cell text. It is one macro argument, so a comma
// outside parentheses would split it; handlers that set two fields are written out in full
// instead. There is no integer handler, so integer cells reach the body as text.
#define COL(Record, column, body) \
    Column<Record> { column, [](Record& r, Text t) { body; } }
// An integer column: the atoi rule on text, the value itself for integer cells.
#define COLI(Record, column, field)                                               \
    Column<Record> {                                                              \
        column, [](Record& r, Text t) { r.field = I(t); }, nullptr, [](Record& r, int v) { r.field = v; } \
    }

// The quest_id column fills two fields. For "nova_12" the number reads as 0, because the text does
// not start with a digit, while quest_key keeps the whole text; the key is what ties a task to its
// quest.
const Column<TaskData> kTaskColumns[] = {
    COL(TaskData, "title", r.title = t),
    COLI(TaskData, "id", id),
    Column<TaskData>{"quest_id", [](TaskData& r, Text t) { r.quest_id = I(t), r.quest_key = t; }, nullptr,
                     [](TaskData& r, int v) { r.quest_id = v, r.quest_key = std::to_string(v); }},
    COL(TaskData, "activity", r.activity = t),
    COL(TaskData, "target_activity", r.target_activity = TL(t)),
    COLI(TaskData, "duration", duration),
    COL(TaskData, "can_callnow", r.can_callnow = B(t)),
    COLI(TaskData, "time", time),
};

// The id column gives both a number and the second half of the key: 158 sets id to 158 and key to
// "158", and loadQuestTable() turns the key into "nova_158".
const Column<QuestData> kQuestColumns[] = {
    COLI(QuestData, "b_fan", b_fan),
    COLI(QuestData, "time", time),
    // The key is completed with the line key by the loader.
    Column<QuestData>{"id", [](QuestData& r, Text t) { r.id = I(t), r.key = t; }, nullptr,
                      [](QuestData& r, int v) { r.id = v, r.key = std::to_string(v); }},
    COL(QuestData, "title", r.title = t),
    COLI(QuestData, "npc_id", npc_id),
    COLI(QuestData, "b_exp", b_exp),
    COLI(QuestData, "b_money", b_money),
    COLI(QuestData, "b_gem", b_gem),
    COLI(QuestData, "b_energy", b_energy),
    COL(QuestData, "next", r.next = TL(t)),
    COL(QuestData, "require_quest", r.require_quest = TL(t)),
    COL(QuestData, "require_conversation", r.require_conversation = TL(t)),
    COL(QuestData, "type", r.type = t),
};

// Columns are numbered from 1 and the answers array from 0, so textAnswer1 fills answers[0]. A
// NULL nextAnswer becomes -1, whereas a text without a leading number reads as 0, so the two cases
// stay apart.
#define ANSWER_COLUMNS(n)                                                                        \
    COL(NPCdialogData, "textAnswer" #n, r.answers[n - 1].text = t),                              \
        Column<NPCdialogData>{"nextAnswer" #n,                                                   \
                              [](NPCdialogData& r, Text t) { r.answers[n - 1].next = I(t); }, \
                              [](NPCdialogData& r) { r.answers[n - 1].next = -1; },              \
                              [](NPCdialogData& r, int v) { r.answers[n - 1].next = v; }},       \
        COL(NPCdialogData, "activity" #n, r.answers[n - 1].activities = TL(t)),                  \
        COL(NPCdialogData, "target" #n, r.answers[n - 1].targets = TL(t))

// The condition text decides which position list loadDialogTable() puts the row in, and
// target_condition stays text here; the lookups turn it into a number when they compare.
const Column<NPCdialogData> kDialogColumns[] = {
    COLI(NPCdialogData, "id", id),
    COL(NPCdialogData, "content", r.content = t),
    COLI(NPCdialogData, "npc_id", npc_id),
    COLI(NPCdialogData, "scene_id", scene_id),
    COLI(NPCdialogData, "project_id", project_id),
    COL(NPCdialogData, "auto", r.auto_ = B(t)),
    COL(NPCdialogData, "mobile", r.mobile = B(t)),
    COL(NPCdialogData, "condition", r.condition = t),
    COL(NPCdialogData, "target_condition", r.target_condition = t),
    COL(NPCdialogData, "audio", r.audio = t),
    ANSWER_COLUMNS(1),
    ANSWER_COLUMNS(2),
    ANSWER_COLUMNS(3),
};

// always_enable is a 0/1 column, unlike the columns that go through the "true" rule: only the
// number 1 switches it on, and the word "true" would read as 0.
const Column<UIData> kUiColumns[] = {
    COLI(UIData, "id", id),
    COLI(UIData, "group", group),
    COL(UIData, "activity", r.activity = t),
    COL(UIData, "target_activity", r.target_activity = t),
    COL(UIData, "enable_by_do", r.enable_by_do = IL(t)),
    COL(UIData, "enable_by_done", r.enable_by_done = IL(t)),
    COL(UIData, "disable_by_do", r.disable_by_do = IL(t)),
    COL(UIData, "disable_by_done", r.disable_by_done = IL(t)),
    COL(UIData, "always_enable", r.always_enable = I(t) == 1),
    COLI(UIData, "r_money", r_money),
};

const Column<CharData> kCharColumns[] = {
    COLI(CharData, "id", id),     COL(CharData, "name", r.name = t),
    COL(CharData, "note", r.note = t),    COL(CharData, "file", r.file = t),
    COL(CharData, "skin", r.skin = t),    COL(CharData, "atlas", r.atlas = t),
};

#define ITEM_COMMON_COLUMNS                                                               \
    COLI(ItemData, "id", id), COL(ItemData, "name", r.name = t),                  \
        COL(ItemData, "type", r.type = t), COL(ItemData, "path", r.path = t),             \
        COLI(ItemData, "type_value", type_value), COLI(ItemData, "value", value), \
        COL(ItemData, "icon", r.icon = t)

const Column<ItemData> kItemColumns[] = {
    ITEM_COMMON_COLUMNS,
    COLI(ItemData, "fan", fan),
    COLI(ItemData, "level_unlock", level_unlock),
};
// Only the shared columns are matched, so fan and level_unlock keep their row defaults for these
// items even if the table has columns of that name.
const Column<ItemData> kMaleItemColumns[] = {ITEM_COMMON_COLUMNS};

const Column<ProjectData> kProjectColumns[] = {
    COLI(ProjectData, "id", id),
    COLI(ProjectData, "scene_id", scene_id),
    COL(ProjectData, "path", r.path = t),
    COL(ProjectData, "title", r.title = t),
    COLI(ProjectData, "b_energy", b_energy),
    COLI(ProjectData, "b_exp", b_exp),
    COLI(ProjectData, "b_money", b_money),
    COLI(ProjectData, "r_star", r_star),
    COLI(ProjectData, "time", time),
    COL(ProjectData, "invite", r.invite = B(t)),
};

const Column<ProjectTaskData> kProjectTaskColumns[] = {
    COLI(ProjectTaskData, "id", id),
    COLI(ProjectTaskData, "id_project", id_project),
    COL(ProjectTaskData, "title", r.title = t),
    COLI(ProjectTaskData, "r_energy", r_energy),
    COLI(ProjectTaskData, "b_exp", b_exp),
    COLI(ProjectTaskData, "b_star", b_star),
    COLI(ProjectTaskData, "b_money", b_money),
    COLI(ProjectTaskData, "b_energy", b_energy),
    COL(ProjectTaskData, "special", r.special = B(t)),
};

const Column<SceneData> kSceneColumns[] = {
    COLI(SceneData, "id", id),
    COL(SceneData, "uiFileName", r.uiFileName = t),
    COL(SceneData, "title", r.title = t),
    COL(SceneData, "music", r.music = t),
};

// The level rewards b_diamond and b_money are not read from the table; loadLevelTable() works them
// out from the level number.
const Column<LevelData> kLevelColumns[] = {
    COLI(LevelData, "id", id),
    COLI(LevelData, "level", level),
    COLI(LevelData, "reqExp", reqExp),
};

// Cash paid on reaching levels 1 to 20.
constexpr int kLevelMoney[21] = {0,    0,    200,  300,  400,  500,  1000, 1500, 2000, 2500, 3000,
                                 3500, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 20000};

}  // namespace

// ---------------------------------------------------------------------------
// Launch load

void DataSystem::clear() { *this = DataSystem(); }

// False covers both a missing file and one that cannot be opened. copyIfMissing() needs its
// separate existence check to tell these apart.
bool DataSystem::canOpenForReading(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// The player's save and the generated roster are copied from the assets only
// when there is no file yet. A file that exists but cannot be read is left
// alone: copying over it would throw away the player's save for good.
void DataSystem::copyIfMissing(const std::string& name, const std::string& target) const {
    if (canOpenForReading(target)) return;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        engine::logError("DataSystem: %s exists but cannot be read; it is left as it is", target.c_str());
        return;
    }
    copyAsset(name, target);
}

// On false the target is as it was before, because it is replaced only by the rename at the end.
// This holds for a missing asset as well as for a failed copy.
bool DataSystem::copyAsset(const std::string& name, const std::string& target) const {
    std::string source = engine::FileUtils::getInstance()->fullPathForFilename(name);
    if (source.empty()) {
        engine::logError("DataSystem: asset %s not found; %s is left as it is", name.c_str(), target.c_str());
        return false;
    }
    // Byte for byte into a temporary file, then renamed over the target, so an
    // interrupted copy never leaves half a database behind.
    namespace fs = std::filesystem;
    // Placed next to the target so that both names are normally on the same file system, which a
    // rename needs. A leftover from an interrupted run does no harm, since the copy overwrites it.
    const std::string temp = target + ".copying";
    std::error_code ec;
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, target, ec);
    if (ec) {
        engine::logError("DataSystem: cannot copy asset %s to %s: %s", source.c_str(), target.c_str(),
                         ec.message().c_str());
        // Reuses ec and so wipes the copy error; the message above has to be logged first.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The same file that loadDB() installs. The on-demand lookups open it by this path, so they depend
// on that copy having been made.
std::string DataSystem::contentDBPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + CONTENT_DB;
}

namespace {

// Opens an existing database file; never creates one, so that a failed copy
// does not leave an empty player database that would block the next copy.
// The handle is used on the main thread only, so it needs no mutex of its own.
sqlite3* openDatabase(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed to
        // free it. Closing a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

// The order matters inside each block and at the end: quests and tasks are joined after both are
// read, and the waiting-quest rule runs last because it asks about the player's progress.
void DataSystem::loadDB() {
    // Resets the object in place, so pointers from getInstance() stay valid and a second load does
    // not append to the first. References into the old vectors would not survive, which is one
    // reason the lookups return copies.
    clear();
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    engine::log("DB PATH: %s", dir.c_str());

    // Player database: the player's save, copied from the assets only once.
    const std::string userPath = dir + USER_DB;
    copyIfMissing(USER_DB, userPath);
    recoverUserDBIfDamaged(userPath);
    sqlite3* db = openDatabase(userPath, SQLITE_OPEN_READWRITE);
    if (!db) DS_FAIL("Failed to connect to database");
    loadLevelTable(db);
    loadUserTable(db);
    loadHiddenRewardTable(db);
    loadDoingProjectTable(db);
    if (db) sqlite3_close(db);

    // Content database: replaced at every launch so it matches the installed assets.
    const std::string contentPath = dir + CONTENT_DB;
    // The result is not checked: when the copy fails, a content file left from an earlier launch
    // is opened instead. If there is none, the open below fails, since it never creates a file.
    copyAsset(CONTENT_DB, contentPath);
    db = openDatabase(contentPath, SQLITE_OPEN_READONLY);
    if (!db) DS_FAIL("Failed to connect to database");
    loadAllQuestTables(db);
    loadDialogTable(db);
    loadTaskTable(db);
    loadUiTable(db);
    loadCharTable(db);
    loadItemTable(db);
    loadMaleItemTable(db);
    // Needs both the quest tables and the task table in memory. Run earlier, it would leave the
    // quests with empty task lists.
    fillTaskToQuest();
    if (db) sqlite3_close(db);

    // NPC roster: generated into the file on the first launch, so copied only when missing.
    const std::string npcPath = dir + NPC_DB;
    copyIfMissing(NPC_DB, npcPath);
    db = openDatabase(npcPath, SQLITE_OPEN_READWRITE);
    if (!db) DS_FAIL("Failed to connect to database");
    loadAllNPCTable(db);
    if (db) sqlite3_close(db);

    applyWaitingQuestRule();
}

// A player who has finished "nova_158" gets "nova_200" put on the waiting list with the current
// time. The second test leaves an existing entry alone, so launching again while it waits does not
// restart its time.
void DataSystem::applyWaitingQuestRule() {
    User* user = User::getInstance();
    if (user->isDoneQuest("nova_158") && !user->isWaittingQuest("nova_200")) {
        user->addWaittingQuest("nova_200", static_cast<int>(engine::Clock::now()));
        engine::log("Call update version here");
    }
}

void DataSystem::addNPCFriendData(const NPCFriendData& npc) {
    // The index is written before the push, when size() is exactly the position the new record
    // will take. emplace keeps an existing entry, so for a repeated id the first record stays the
    // one that is found. The table loaders below use the same two steps in the same order.
    _npcIndex.emplace(npc.id, _npcFriends.size());
    _npcFriends.push_back(npc);
}

// ---------------------------------------------------------------------------
// Table loaders

void DataSystem::loadLevelTable(sqlite3* db) {
    _levels.clear();
    _levelIndex.clear();
    bool ok = readRows(db, "SELECT * FROM level", kLevelColumns,
                       [this](LevelData&& row) { _levels.push_back(std::move(row)); }, LevelData::rowDefaults());
    // Adds levels 16 to 20 after the table's own rows: 16 needs 30000 and 20 needs 100000. If the
    // table already holds one of these levels, both rows stay in the list, but the index keeps the
    // table's row because it comes first.
    static const int kExtraExp[] = {30000, 45000, 60000, 80000, 100000};
    for (int i = 0; i < 5; ++i) {
        LevelData extra;
        extra.id = extra.level = 16 + i;
        extra.reqExp = kExtraExp[i];
        _levels.push_back(extra);
    }
    // Runs after the extra levels are added so that they get rewards and index entries too. Level
    // 9, for example, gets b_diamond 10 and b_money 2500, and level 16 gets 15 and 8000. The tests
    // go from the highest threshold down, so the first match is the right band.
    for (size_t i = 0; i < _levels.size(); ++i) {
        LevelData& row = _levels[i];
        if (row.level >= 16)
            row.b_diamond = 15;
        else if (row.level >= 9)
            row.b_diamond = 10;
        else if (row.level >= 2)
            row.b_diamond = 5;
        // The range test keeps the level, which comes from the table, inside the 21 entries of
        // kLevelMoney. Outside it, b_money keeps its default.
        if (row.level >= 1 && row.level <= 20) row.b_money = kLevelMoney[row.level];
        _levelIndex.emplace(row.level, i);
    }
    // Reported only at the end, so levels 16 to 20 are in place even when the table could not be
    // read.
    if (!ok) DS_FAIL("Get level database failed");
}

void DataSystem::loadAllQuestTables(sqlite3* db) {
    for (const std::string& key : questLineKeys()) loadQuestTable(db, key);
}

void DataSystem::loadQuestTable(sqlite3* db, const std::string& lineKey) {
    // Kept in a member because the row callback below reads it to build keys and choose the quest
    // line. It has to be set before the query runs.
    _currentLineKey = lineKey;
    // The key becomes part of a table name: quoted as an identifier, so no key can change the query.
    std::string sql = "SELECT * FROM \"";
    // Doubles any quote inside the name, as SQL requires for a quoted identifier. For "nova" the
    // finished query is SELECT * FROM "quest_nova".
    for (char c : "quest_" + lineKey) {
        if (c == '"') sql += '"';
        sql += c;
    }
    sql += '"';
    bool ok = readRows(
        db, sql.c_str(), kQuestColumns,
        [this](QuestData&& quest) {
            // Completes the key, "158" to "nova_158". This must happen before fillTaskToQuest(),
            // which finds the tasks by the full key.
            quest.key = _currentLineKey + "_" + quest.key;
            // The entry for a line is created by its first row, so a line whose table is empty or
            // unreadable has none. getQuestData() looks it up with find for that reason.
            std::vector<QuestData>& line = _quests[_currentLineKey];
            _questIndex[_currentLineKey].emplace(quest.id, line.size());
            // Stores the line and position instead of a pointer, because the vector moves its
            // records when it grows. It must also come before the push, which moves the quest away
            // and changes size().
            if (!quest.require_conversation.empty()) _questsRequireDialog.emplace_back(_currentLineKey, line.size());
            line.push_back(std::move(quest));
        },
        QuestData::rowDefaults());
    if (!ok) DS_FAIL("Get quest database failed");
}

void DataSystem::loadTaskTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM quest_task", kTaskColumns,
        [this](TaskData&& task) {
            // Two indexes over one list: by task id, where the first row wins, and by quest key,
            // where every task position is kept in table order.
            _taskIndex.emplace(task.id, _tasks.size());
            _tasksByQuestKey[task.quest_key].push_back(_tasks.size());
            _tasks.push_back(std::move(task));
        },
        TaskData::rowDefaults());
    if (!ok) DS_FAIL("Get task database failed");
}

void DataSystem::loadDialogTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM conversation", kDialogColumns,
        [this](NPCdialogData&& dialog) {
            // The position is taken once and shared by every list. A row can be in the phone list
            // and also in one condition list, but never in two condition lists. "do_quest_task"
            // has no list of its own, so its lookup scans the whole table.
            const size_t at = _dialogs.size();
            if (dialog.mobile) _phoneDialogs.push_back(at);
            if (dialog.condition == "continue_story")
                _storyDialogs.push_back(at);
            else if (dialog.condition == "make_friends")
                _makeFriendDialogs.push_back(at);
            else if (dialog.condition == "follow_quest_task")
                _followerDialogs.push_back(at);
            else if (dialog.condition == "get_quest")
                _getQuestDialogs.push_back(at);
            _dialogIndex.emplace(dialog.id, at);
            _dialogs.push_back(std::move(dialog));
        },
        NPCdialogData::rowDefaults());
    if (!ok) DS_FAIL("Failed to get data from dialog table");
}

void DataSystem::loadUiTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM ui", kUiColumns,
        [this](UIData&& ui) {
            _uiIndex.emplace(ui.id, _uis.size());
            _uis.push_back(std::move(ui));
        },
        UIData::rowDefaults());
    if (!ok) DS_FAIL("Failed to get data fro ui table");
}

void DataSystem::loadCharTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM npc", kCharColumns,
        [this](CharData&& npc) {
            _charIndex.emplace(npc.id, _chars.size());
            _chars.push_back(std::move(npc));
        },
        CharData::rowDefaults());
    if (!ok) DS_FAIL("");
}

// The catalogues are kept here; the outfit rules read them through
// getListItemData() / getListMaleItemData().
void DataSystem::loadItemTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM item", kItemColumns,
        [this](ItemData&& item) {
            _itemIndex.emplace(item.id, _items.size());
            _items.push_back(std::move(item));
        },
        ItemData::rowDefaults());
    // Handed over after the last row, so the provider gets the finished list. After a failed read
    // it still gets the rows that arrived before the failure.
    ItemProvider::getInstance()->setListItemData(_items);
    if (!ok) DS_FAIL("");
}

// No id index is built for these items; getItemData() searches only the index filled by
// loadItemTable(), so an id from this table is not found through it.
void DataSystem::loadMaleItemTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM item_male", kMaleItemColumns,
        [this](ItemData&& item) { _maleItems.push_back(std::move(item)); }, ItemData::rowDefaults());
    ItemProvider::getInstance()->setMaleListItemData(_maleItems);
    if (!ok) DS_FAIL("Failed to get data for item_male table");
}

// Copies the tasks into each quest, so a later change to the task list would not show up in the
// quests. The keys must match exactly, and a quest without tasks gets an empty list. Assigning
// rather than appending means a second run does not double them.
void DataSystem::fillTaskToQuest() {
    auto tasksOf = [this](const std::string& key) {
        std::vector<TaskData> tasks;
        auto found = _tasksByQuestKey.find(key);
        if (found != _tasksByQuestKey.end())
            for (size_t index : found->second) tasks.push_back(_tasks[index]);
        return tasks;
    };
    for (auto& line : _quests)
        for (QuestData& quest : line.second) quest.tasks = tasksOf(quest.key);
}

// ---------------------------------------------------------------------------
// In-memory lookups. The indexes hold the first position of every id, so each
// answer is the record a first-match scan in table order would find.

namespace {

// Returns a copy in both cases, so the caller may keep or change the result without affecting the
// stored table, and notFound may be a temporary.
template <class Record, class Key>
Record findIndexed(const std::unordered_map<Key, size_t>& index, const std::vector<Record>& list, const Key& key,
                   const Record& notFound) {
    auto found = index.find(key);
    return found == index.end() ? notFound : list[found->second];
}

}  // namespace

// Splits "nova_158" into the line "nova" and the id 158 and searches that line's index; spaces in
// the key are dropped first. A key without "_", an unknown line or an unknown id gives a default
// record, so the caller has to check what came back.
QuestData DataSystem::getQuestData(const std::string& key) const {
    std::vector<std::string> parts = kutil::split(kutil::removeChars(key, " "), "_");
    if (parts.size() < 2) return QuestData();
    auto line = _quests.find(parts[0]);
    auto index = _questIndex.find(parts[0]);
    if (line == _quests.end() || index == _questIndex.end()) return QuestData();
    return findIndexed(index->second, line->second, toInt(parts[1].c_str()), QuestData());
}

std::vector<QuestData> DataSystem::getAllQuestsRequireDialog() const {
    std::vector<QuestData> quests;
    quests.reserve(_questsRequireDialog.size());
    // The lookup by at() and the unchecked position are both sound because loadQuestTable()
    // recorded each pair as it stored the quest. The copies include the joined tasks once loadDB()
    // has finished.
    for (const auto& [line, position] : _questsRequireDialog) quests.push_back(_quests.at(line)[position]);
    return quests;
}

// The positions come from the lists built in loadDialogTable(), so the result keeps table order.
// They are not range-checked.
std::vector<NPCdialogData> DataSystem::dialogsAt(const std::vector<size_t>& positions) const {
    std::vector<NPCdialogData> dialogs;
    dialogs.reserve(positions.size());
    for (size_t position : positions) dialogs.push_back(_dialogs[position]);
    return dialogs;
}

// Uses the key exactly as given: unlike getQuestData(), it does not remove spaces, and it needs
// the full form such as "nova_158".
std::vector<TaskData> DataSystem::getTasksBelongToQuest(const std::string& key) const {
    std::vector<TaskData> tasks;
    auto found = _tasksByQuestKey.find(key);
    if (found != _tasksByQuestKey.end())
        for (size_t index : found->second) tasks.push_back(_tasks[index]);
    return tasks;
}

TaskData DataSystem::getQuestTaskData(int id) const { return findIndexed(_taskIndex, _tasks, id, TaskData()); }

NPCdialogData DataSystem::getDialogData(int id) const {
    return findIndexed(_dialogIndex, _dialogs, id, NPCdialogData());
}

// Returns the first match in table order. The target is compared as a number, so a
// target_condition of "12,13" matches 12 only, and an empty one matches a target of 0. An id of -1
// means that no dialogue fits.
NPCdialogData DataSystem::getDialogDataToDoQuestTask(int npcId, int target, int sceneId) const {
    for (const NPCdialogData& d : _dialogs)
        if (d.condition == "do_quest_task" && d.npc_id == npcId && toInt(d.target_condition.c_str()) == target &&
            d.scene_id == sceneId)
            return d;
    NPCdialogData none;
    none.id = -1;
    return none;
}

// Same rules as the lookup above, but only over the positions stored for "follow_quest_task", so
// the condition needs no test here.
NPCdialogData DataSystem::getDialogDataToFollowerDialog(int npcId, int target, int sceneId) const {
    for (size_t position : _followerDialogs) {
        const NPCdialogData& d = _dialogs[position];
        if (d.npc_id == npcId && d.scene_id == sceneId && toInt(d.target_condition.c_str()) == target) return d;
    }
    NPCdialogData none;
    none.id = -1;
    return none;
}

UIData DataSystem::getUIData(int id) const { return findIndexed(_uiIndex, _uis, id, UIData()); }

CharData DataSystem::getCharData(int id) const { return findIndexed(_charIndex, _chars, id, CharData()); }

ItemData DataSystem::getItemData(int id) const { return findIndexed(_itemIndex, _items, id, ItemData()); }

// Answers an unknown id with a record whose id is -1, so callers can test for it; the lookups just
// above return a default-built record instead.
NPCFriendData DataSystem::getNPCFriendData(int id) const {
    NPCFriendData none;
    none.id = -1;
    return findIndexed(_npcIndex, _npcFriends, id, none);
}

// Searches by level number, not by row position. -1 means an unknown level and must be checked
// before it is compared with an amount of experience, since any amount of 0 or more would exceed
// it.
int DataSystem::getRequiredExpFromLv(int level) const {
    auto found = _levelIndex.find(level);
    return found == _levelIndex.end() ? -1 : _levels[found->second].reqExp;
}

LevelData DataSystem::getLevelData(int level) const {
    return findIndexed(_levelIndex, _levels, level, LevelData());
}

// ---------------------------------------------------------------------------
// On-demand lookups: one query on the installed content database per call,
// the id bound as a parameter; of several matching rows the last one is taken.

namespace {

// The texts to log for the three steps that can fail in queryById(): opening, querying and
// closing.
struct LookupMessages {
    const char* connect;
    const char* query;
    const char* close;
};

// Opens and closes its own connection on every call, so it is costly inside a loop or once per
// frame. True with no rows is a normal answer for an unknown id; false means the query failed, and
// rows may then hold a partial result. The function argument is the public getter's name, because
// __func__ here would name this helper.
template <class Record, size_t N>
bool queryById(const std::string& path, const char* sql, int id, const Column<Record> (&columns)[N],
               const LookupMessages& messages, const char* function, std::vector<Record>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        DataSystem::logFailure(function, __LINE__, messages.connect);
        return false;
    }
    bool ok = false;
    sqlite3_stmt* stmt = nullptr;
    // SQLite numbers parameters from 1. The steps are chained so that a failed prepare or bind
    // skips the reading and leaves ok false.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_bind_int(stmt, 1, id) == SQLITE_OK)
        ok = stepRows(stmt, columns, [&rows](Record&& row) { rows.push_back(std::move(row)); }, Record::rowDefaults());
    if (!ok) DataSystem::logFailure(function, __LINE__, messages.query);
    // Must come before the close: sqlite3_close refuses with SQLITE_BUSY while a statement is
    // still open, and the connection would leak.
    sqlite3_finalize(stmt);
    if (sqlite3_close(db) != SQLITE_OK) DataSystem::logFailure(function, __LINE__, messages.close);
    return ok;
}

const LookupMessages kSceneMessages{"Failed to connect to DB", "", "Failed to close DB"};
const LookupMessages kProjectMessages{"Failed to connect to DB", "Failed to querry one project", "Failed to close DB"};
const LookupMessages kProjectTaskMessages{"Failed to connect to DB", "", "Failed to close DB"};
const LookupMessages kTaskListMessages{"Can not connect to database", "Failed to get task list from project",
                                       "Failed to close db!"};

}  // namespace

// A failed query and an unknown id look the same to the caller: both give a record with id -1.
// Only the failed query is logged.
SceneData DataSystem::getSceneData(int id) const {
    std::vector<SceneData> rows;
    if (queryById(contentDBPath(), "SELECT * FROM scene WHERE id = ?", id, kSceneColumns, kSceneMessages, __func__,
                  rows) &&
        !rows.empty())
        return rows.back();
    SceneData none;
    none.id = -1;
    return none;
}

// Falls back to a default-built record and does not set id to -1 as getSceneData() does, so the
// two results cannot be tested in the same way.
ProjectData DataSystem::getProjectData(int id) const {
    std::vector<ProjectData> rows;
    if (queryById(contentDBPath(), "SELECT * FROM project WHERE id = ?", id, kProjectColumns, kProjectMessages,
                  __func__, rows) &&
        !rows.empty())
        return rows.back();
    return ProjectData();
}

ProjectTaskData DataSystem::getProjectTaskData(int id) const {
    std::vector<ProjectTaskData> rows;
    if (queryById(contentDBPath(), "SELECT * FROM project_task WHERE id = ?", id, kProjectTaskColumns,
                  kProjectTaskMessages, __func__, rows) &&
        !rows.empty())
        return rows.back();
    return ProjectTaskData();
}

namespace {

// Gives either the full list or nothing: rows read before a failure are dropped, so a caller never
// works with part of a project's tasks. An empty list can therefore mean a failure or a project
// without tasks.
std::vector<ProjectTaskData> projectTasks(const std::string& path, int projectId, const char* function) {
    std::vector<ProjectTaskData> rows;
    if (!queryById(path, "SELECT * FROM project_task WHERE id_project = ?", projectId, kProjectTaskColumns,
                   kTaskListMessages, function, rows))
        rows.clear();
    return rows;
}

}  // namespace

// Includes the tasks marked special, which getListTaskFromProject() leaves out. Code that counts
// or sums tasks has to choose the right one of the two.
std::vector<ProjectTaskData> DataSystem::getAllTaskFromProject(int projectId) const {
    return projectTasks(contentDBPath(), projectId, __func__);
}

std::vector<ProjectTaskData> DataSystem::getListTaskFromProject(int projectId) const {
    std::vector<ProjectTaskData> tasks;
    // The loop keeps the returned temporary list alive until it ends, so its tasks can be moved
    // out instead of copied.
    for (ProjectTaskData& task : projectTasks(contentDBPath(), projectId, __func__))
        if (!task.special) tasks.push_back(std::move(task));
    return tasks;
}
