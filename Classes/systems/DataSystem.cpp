#include "systems/DataSystem.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/kutil.h"

DataSystem* DataSystem::m_instance = nullptr;

DataSystem* DataSystem::getInstance() {
    if (!m_instance) m_instance = new DataSystem();
    return m_instance;
}

const std::vector<std::string>& DataSystem::questLineKeys() {
    static const std::vector<std::string> keys = {"nova", "brisa", "corvel", "dovra", "elsin"};
    return keys;
}

// ---------------------------------------------------------------------------
// Text encodings

int DataSystem::toInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // clamped below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::vector<std::string> DataSystem::parseTextList(const char* text) {
    if (!text || !*text) return {};
    return kutil::split(kutil::removeChars(text, " "), ",");
}

std::vector<int> DataSystem::parseIntList(const char* text) {
    std::vector<int> out;
    for (const std::string& piece : parseTextList(text)) out.push_back(toInt(piece.c_str()));
    return out;
}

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

bool DataSystem::parseColor(const char* text, engine::Color3B& out) {
    std::vector<int> parts = parseIntList(text);
    if (parts.size() < 3) return false;
    out = engine::Color3B(static_cast<uint8_t>(parts[0] & 0xFF), static_cast<uint8_t>(parts[1] & 0xFF),
                          static_cast<uint8_t>(parts[2] & 0xFF));
    return true;
}

std::string DataSystem::colorToText(engine::Color3B color) {
    return std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b);
}

bool DataSystem::toBool(const char* text) { return text && kutil::to_lower(text) == "true"; }

void DataSystem::logFailure(const char* function, int line, const std::string& message) {
    engine::logAssert(LOG_FILE, function, line, message);
}

#define DS_FAIL(message) DataSystem::logFailure(__func__, __LINE__, message)

// ---------------------------------------------------------------------------
// Row reading: each table has a list of known columns; the statement's columns
// are matched to it by name once, then every row is applied column by column.

namespace {

template <class Record>
struct Column {
    const char* name;
    void (*apply)(Record&, const char* text);
    void (*onNull)(Record&) = nullptr;  // a NULL column normally keeps the default
};

template <class Record, size_t N, class Sink>
bool readRows(sqlite3* db, const char* sql, const Column<Record> (&columns)[N], Sink&& sink,
              const Record& defaults) {
    if (!db) return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const int count = sqlite3_column_count(stmt);
    std::vector<const Column<Record>*> map(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        for (const Column<Record>& c : columns)
            if (name && std::strcmp(name, c.name) == 0) map[static_cast<size_t>(i)] = &c;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Record record = defaults;
        for (int i = 0; i < count; ++i) {
            const Column<Record>* c = map[static_cast<size_t>(i)];
            if (!c) continue;
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            if (!text) {
                if (c->onNull) c->onNull(record);
                continue;
            }
            c->apply(record, text);
        }
        sink(std::move(record));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

int I(const char* t) { return DataSystem::toInt(t); }
bool B(const char* t) { return DataSystem::toBool(t); }
std::vector<std::string> TL(const char* t) { return DataSystem::parseTextList(t); }
std::vector<int> IL(const char* t) { return DataSystem::parseIntList(t); }

#define COL(Record, column, body) \
    Column<Record> { column, [](Record& r, const char* t) { (void)t; body; } }

const Column<TaskData> kTaskColumns[] = {
    COL(TaskData, "title", r.title = t),
    COL(TaskData, "id", r.id = I(t)),
    COL(TaskData, "quest_id", r.quest_id = I(t); r.quest_key = t),
    COL(TaskData, "activity", r.activity = t),
    COL(TaskData, "target_activity", r.target_activity = TL(t)),
    COL(TaskData, "duration", r.duration = I(t)),
    COL(TaskData, "can_callnow", r.can_callnow = B(t)),
    COL(TaskData, "time", r.time = I(t)),
};

const Column<QuestData> kQuestColumns[] = {
    COL(QuestData, "b_fan", r.b_fan = I(t)),
    COL(QuestData, "time", r.time = I(t)),
    COL(QuestData, "id", r.id = I(t); r.key = t),  // key completed by the loader
    COL(QuestData, "title", r.title = t),
    COL(QuestData, "npc_id", r.npc_id = I(t)),
    COL(QuestData, "b_exp", r.b_exp = I(t)),
    COL(QuestData, "b_money", r.b_money = I(t)),
    COL(QuestData, "b_gem", r.b_gem = I(t)),
    COL(QuestData, "b_energy", r.b_energy = I(t)),
    COL(QuestData, "next", r.next = TL(t)),
    COL(QuestData, "require_quest", r.require_quest = TL(t)),
    COL(QuestData, "require_conversation", r.require_conversation = TL(t)),
    COL(QuestData, "type", r.type = t),
};

#define ANSWER_COLUMNS(n)                                                                        \
    COL(NPCdialogData, "textAnswer" #n, r.answers[n - 1].text = t),                              \
        Column<NPCdialogData>{"nextAnswer" #n,                                                   \
                              [](NPCdialogData& r, const char* t) { r.answers[n - 1].next = I(t); }, \
                              [](NPCdialogData& r) { r.answers[n - 1].next = -1; }},             \
        COL(NPCdialogData, "activity" #n, r.answers[n - 1].activities = TL(t)),                  \
        COL(NPCdialogData, "target" #n, r.answers[n - 1].targets = TL(t))

const Column<NPCdialogData> kDialogColumns[] = {
    COL(NPCdialogData, "id", r.id = I(t)),
    COL(NPCdialogData, "content", r.content = t),
    COL(NPCdialogData, "npc_id", r.npc_id = I(t)),
    COL(NPCdialogData, "scene_id", r.scene_id = I(t)),
    COL(NPCdialogData, "project_id", r.project_id = I(t)),
    COL(NPCdialogData, "auto", r.auto_ = B(t)),
    COL(NPCdialogData, "mobile", r.mobile = B(t)),
    COL(NPCdialogData, "condition", r.condition = t),
    COL(NPCdialogData, "target_condition", r.target_condition = t),
    COL(NPCdialogData, "audio", r.audio = t),
    ANSWER_COLUMNS(1),
    ANSWER_COLUMNS(2),
    ANSWER_COLUMNS(3),
};

const Column<UIData> kUiColumns[] = {
    COL(UIData, "id", r.id = I(t)),
    COL(UIData, "group", r.group = I(t)),
    COL(UIData, "activity", r.activity = t),
    COL(UIData, "target_activity", r.target_activity = t),
    COL(UIData, "enable_by_do", r.enable_by_do = IL(t)),
    COL(UIData, "enable_by_done", r.enable_by_done = IL(t)),
    COL(UIData, "disable_by_do", r.disable_by_do = IL(t)),
    COL(UIData, "disable_by_done", r.disable_by_done = IL(t)),
    COL(UIData, "always_enable", r.always_enable = I(t) == 1),
    COL(UIData, "r_money", r.r_money = I(t)),
};

const Column<CharData> kCharColumns[] = {
    COL(CharData, "id", r.id = I(t)),     COL(CharData, "name", r.name = t),
    COL(CharData, "note", r.note = t),    COL(CharData, "file", r.file = t),
    COL(CharData, "skin", r.skin = t),    COL(CharData, "atlas", r.atlas = t),
};

#define ITEM_COMMON_COLUMNS                                                               \
    COL(ItemData, "id", r.id = I(t)), COL(ItemData, "name", r.name = t),                  \
        COL(ItemData, "type", r.type = t), COL(ItemData, "path", r.path = t),             \
        COL(ItemData, "type_value", r.type_value = I(t)), COL(ItemData, "value", r.value = I(t)), \
        COL(ItemData, "icon", r.icon = t)

const Column<ItemData> kItemColumns[] = {
    ITEM_COMMON_COLUMNS,
    COL(ItemData, "fan", r.fan = I(t)),
    COL(ItemData, "level_unlock", r.level_unlock = I(t)),
};
const Column<ItemData> kMaleItemColumns[] = {ITEM_COMMON_COLUMNS};

const Column<ProjectData> kProjectColumns[] = {
    COL(ProjectData, "id", r.id = I(t)),
    COL(ProjectData, "scene_id", r.scene_id = I(t)),
    COL(ProjectData, "path", r.path = t),
    COL(ProjectData, "title", r.title = t),
    COL(ProjectData, "b_energy", r.b_energy = I(t)),
    COL(ProjectData, "b_exp", r.b_exp = I(t)),
    COL(ProjectData, "b_money", r.b_money = I(t)),
    COL(ProjectData, "r_star", r.r_star = I(t)),
    COL(ProjectData, "time", r.time = I(t)),
    COL(ProjectData, "invite", r.invite = B(t)),
};

const Column<ProjectTaskData> kProjectTaskColumns[] = {
    COL(ProjectTaskData, "id", r.id = I(t)),
    COL(ProjectTaskData, "id_project", r.id_project = I(t)),
    COL(ProjectTaskData, "title", r.title = t),
    COL(ProjectTaskData, "r_energy", r.r_energy = I(t)),
    COL(ProjectTaskData, "b_exp", r.b_exp = I(t)),
    COL(ProjectTaskData, "b_star", r.b_star = I(t)),
    COL(ProjectTaskData, "b_money", r.b_money = I(t)),
    COL(ProjectTaskData, "b_energy", r.b_energy = I(t)),
    COL(ProjectTaskData, "special", r.special = B(t)),
};

const Column<SceneData> kSceneColumns[] = {
    COL(SceneData, "id", r.id = I(t)),
    COL(SceneData, "uiFileName", r.uiFileName = t),
    COL(SceneData, "title", r.title = t),
    COL(SceneData, "music", r.music = t),
};

const Column<LevelData> kLevelColumns[] = {
    COL(LevelData, "id", r.id = I(t)),
    COL(LevelData, "level", r.level = I(t)),
    COL(LevelData, "reqExp", r.reqExp = I(t)),
};

// Cash paid on reaching levels 1 to 20.
constexpr int kLevelMoney[21] = {0,    0,    200,  300,  400,  500,  1000, 1500, 2000, 2500, 3000,
                                 3500, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 20000};

}  // namespace

// ---------------------------------------------------------------------------
// Launch load

void DataSystem::clear() {
    _quests.clear();
    _questsRequireDialog.clear();
    _tasks.clear();
    _dialogs.clear();
    _phoneDialogs.clear();
    _storyDialogs.clear();
    _makeFriendDialogs.clear();
    _followerDialogs.clear();
    _getQuestDialogs.clear();
    _uis.clear();
    _chars.clear();
    _items.clear();
    _maleItems.clear();
    _npcFriends.clear();
    _levels.clear();
    _taskIndex.clear();
    _dialogIndex.clear();
    _uiIndex.clear();
    _charIndex.clear();
    _itemIndex.clear();
    _npcIndex.clear();
    _levelIndex.clear();
    _questIndex.clear();
    _tasksByQuestKey.clear();
}

bool DataSystem::canOpenForReading(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

bool DataSystem::copyAsset(const std::string& name, const std::string& target) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string source = files->fullPathForFilename(name);
    if (source.empty()) {
        engine::logError("DataSystem: asset %s not found; %s is left as it is", name.c_str(), target.c_str());
        return false;
    }
    if (!files->copyFile(source, target)) {
        engine::logError("DataSystem: cannot copy asset %s to %s", source.c_str(), target.c_str());
        return false;
    }
    return true;
}

std::string DataSystem::contentDBPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + CONTENT_DB;
}

namespace {

// Opens an existing database file; never creates one, so that a failed copy
// does not leave an empty player database that would block the next copy.
sqlite3* openDatabase(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

void DataSystem::loadDB() {
    clear();
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    engine::log("DB PATH: %s", dir.c_str());

    // Player database: the player's save, copied from the assets only once.
    const std::string userPath = dir + USER_DB;
    if (!canOpenForReading(userPath)) copyAsset(USER_DB, userPath);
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
    fillTaskToQuest();
    if (db) sqlite3_close(db);

    // NPC roster: generated into the file on the first launch, so copied only when missing.
    const std::string npcPath = dir + NPC_DB;
    if (!canOpenForReading(npcPath)) copyAsset(NPC_DB, npcPath);
    db = openDatabase(npcPath, SQLITE_OPEN_READWRITE);
    if (!db) DS_FAIL("Failed to connect to database");
    loadAllNPCTable(db);
    if (db) sqlite3_close(db);

    applyWaitingQuestRule();
}

void DataSystem::applyWaitingQuestRule() {
    User* user = User::getInstance();
    if (user->isDoneQuest("nova_158") && !user->isWaittingQuest("nova_200")) {
        user->addWaittingQuest("nova_200", static_cast<int>(engine::Clock::now()));
        engine::log("Call update version here");
    }
}

void DataSystem::addNPCFriendData(const NPCFriendData& npc) {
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
    static const int kExtraExp[] = {30000, 45000, 60000, 80000, 100000};
    for (int i = 0; i < 5; ++i) {
        LevelData extra;
        extra.id = extra.level = 16 + i;
        extra.reqExp = kExtraExp[i];
        _levels.push_back(extra);
    }
    for (size_t i = 0; i < _levels.size(); ++i) {
        LevelData& row = _levels[i];
        if (row.level >= 16)
            row.b_diamond = 15;
        else if (row.level >= 9)
            row.b_diamond = 10;
        else if (row.level >= 2)
            row.b_diamond = 5;
        if (row.level >= 1 && row.level <= 20) row.b_money = kLevelMoney[row.level];
        _levelIndex.emplace(row.level, i);
    }
    if (!ok) DS_FAIL("Get level database failed");
}

void DataSystem::loadAllQuestTables(sqlite3* db) {
    for (const std::string& key : questLineKeys()) loadQuestTable(db, key);
}

void DataSystem::loadQuestTable(sqlite3* db, const std::string& lineKey) {
    _currentLineKey = lineKey;
    const std::string sql = "SELECT * FROM quest_" + lineKey;
    bool ok = readRows(
        db, sql.c_str(), kQuestColumns,
        [this](QuestData&& quest) {
            quest.key = _currentLineKey + "_" + quest.key;
            std::vector<QuestData>& line = _quests[_currentLineKey];
            _questIndex[_currentLineKey].emplace(quest.id, line.size());
            if (!quest.require_conversation.empty()) _questsRequireDialog.push_back(quest);
            line.push_back(std::move(quest));
        },
        QuestData::rowDefaults());
    if (!ok) DS_FAIL("Get quest database failed");
}

void DataSystem::loadTaskTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM quest_task", kTaskColumns,
        [this](TaskData&& task) {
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
            if (dialog.mobile) _phoneDialogs.push_back(dialog);
            if (dialog.condition == "continue_story")
                _storyDialogs.push_back(dialog);
            else if (dialog.condition == "make_friends")
                _makeFriendDialogs.push_back(dialog);
            else if (dialog.condition == "follow_quest_task")
                _followerDialogs.push_back(dialog);
            else if (dialog.condition == "get_quest")
                _getQuestDialogs.push_back(dialog);
            _dialogIndex.emplace(dialog.id, _dialogs.size());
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
    ItemProvider::getInstance()->setListItemData(_items);
    if (!ok) DS_FAIL("");
}

void DataSystem::loadMaleItemTable(sqlite3* db) {
    bool ok = readRows(
        db, "SELECT * FROM item_male", kMaleItemColumns,
        [this](ItemData&& item) { _maleItems.push_back(std::move(item)); }, ItemData::rowDefaults());
    ItemProvider::getInstance()->setMaleListItemData(_maleItems);
    if (!ok) DS_FAIL("Failed to get data for item_male table");
}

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
    for (QuestData& quest : _questsRequireDialog) quest.tasks = tasksOf(quest.key);
}

// ---------------------------------------------------------------------------
// In-memory lookups. The indexes hold the first position of every id, so each
// answer is the record a first-match scan in table order would find.

namespace {

template <class Record, class Key>
Record findIndexed(const std::unordered_map<Key, size_t>& index, const std::vector<Record>& list, const Key& key,
                   const Record& notFound) {
    auto found = index.find(key);
    return found == index.end() ? notFound : list[found->second];
}

}  // namespace

QuestData DataSystem::getQuestData(const std::string& key) const {
    std::vector<std::string> parts = kutil::split(kutil::removeChars(key, " "), "_");
    if (parts.size() < 2) return QuestData();
    auto line = _quests.find(parts[0]);
    auto index = _questIndex.find(parts[0]);
    if (line == _quests.end() || index == _questIndex.end()) return QuestData();
    return findIndexed(index->second, line->second, toInt(parts[1].c_str()), QuestData());
}

std::vector<QuestData> DataSystem::getAllQuestsRequireDialog() const { return _questsRequireDialog; }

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

NPCdialogData DataSystem::getDialogDataToDoQuestTask(int npcId, int target, int sceneId) const {
    for (const NPCdialogData& d : _dialogs)
        if (d.condition == "do_quest_task" && d.npc_id == npcId && toInt(d.target_condition.c_str()) == target &&
            d.scene_id == sceneId)
            return d;
    NPCdialogData none;
    none.id = -1;
    return none;
}

NPCdialogData DataSystem::getDialogDataToFollowerDialog(int npcId, int target, int sceneId) const {
    for (const NPCdialogData& d : _followerDialogs)
        if (d.npc_id == npcId && d.scene_id == sceneId && toInt(d.target_condition.c_str()) == target) return d;
    NPCdialogData none;
    none.id = -1;
    return none;
}

UIData DataSystem::getUIData(int id) const { return findIndexed(_uiIndex, _uis, id, UIData()); }

CharData DataSystem::getCharData(int id) const { return findIndexed(_charIndex, _chars, id, CharData()); }

ItemData DataSystem::getItemData(int id) const { return findIndexed(_itemIndex, _items, id, ItemData()); }

NPCFriendData DataSystem::getNPCFriendData(int id) const {
    NPCFriendData none;
    none.id = -1;
    return findIndexed(_npcIndex, _npcFriends, id, none);
}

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

struct LookupMessages {
    const char* connect;
    const char* query;
    const char* close;
};

template <class Record, size_t N>
bool queryById(const std::string& path, const char* sql, int id, const Column<Record> (&columns)[N],
               const LookupMessages& messages, const char* function, std::vector<Record>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        DataSystem::logFailure(function, __LINE__, messages.connect);
        return false;
    }
    bool ok = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_bind_int(stmt, 1, id) == SQLITE_OK) {
        const int count = sqlite3_column_count(stmt);
        std::vector<const Column<Record>*> map(static_cast<size_t>(count), nullptr);
        for (int i = 0; i < count; ++i)
            for (const Column<Record>& c : columns)
                if (std::strcmp(sqlite3_column_name(stmt, i), c.name) == 0) map[static_cast<size_t>(i)] = &c;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Record record = Record::rowDefaults();
            for (int i = 0; i < count; ++i) {
                const Column<Record>* c = map[static_cast<size_t>(i)];
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                if (c && text) c->apply(record, text);
            }
            rows.push_back(std::move(record));
        }
        ok = rc == SQLITE_DONE;
    }
    if (!ok) DataSystem::logFailure(function, __LINE__, messages.query);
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

std::vector<ProjectTaskData> projectTasks(const std::string& path, int projectId, const char* function) {
    std::vector<ProjectTaskData> rows;
    if (!queryById(path, "SELECT * FROM project_task WHERE id_project = ?", projectId, kProjectTaskColumns,
                   kTaskListMessages, function, rows))
        rows.clear();
    return rows;
}

}  // namespace

std::vector<ProjectTaskData> DataSystem::getAllTaskFromProject(int projectId) const {
    return projectTasks(contentDBPath(), projectId, __func__);
}

std::vector<ProjectTaskData> DataSystem::getListTaskFromProject(int projectId) const {
    std::vector<ProjectTaskData> tasks;
    for (ProjectTaskData& task : projectTasks(contentDBPath(), projectId, __func__))
        if (!task.special) tasks.push_back(std::move(task));
    return tasks;
}
