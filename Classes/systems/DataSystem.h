// Owner of the game's content: copies the three database files into the writable
// directory at launch, reads every content table into memory once and answers the
// lookups over it (scenes, projects, project tasks on demand), always with copies.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "systems/DataTypes.h"

struct sqlite3;

class DataSystem {
public:
    static DataSystem* m_instance;
    static DataSystem* getInstance();

    // File names, in the assets and in the writable directory.
    static constexpr const char* USER_DB = "user_db.db";
    static constexpr const char* CONTENT_DB = "DB_Nova.db";
    static constexpr const char* NPC_DB = "npc_friend.db";
    // Source file named by the assertion-style failure log.
    static constexpr const char* LOG_FILE = "jni/../../Classes/systems/DataSystem";
    // The quest lines, in load order; each has its table "quest_<key>".
    static const std::vector<std::string>& questLineKeys();

    // The whole launch load: copies, content tables, player state, roster.
    // Never aborts; every failure is a log line and what was read stays.
    void loadDB();

    // Forgets every loaded record (a second loadDB starts from nothing).
    void clear();

    // Table loaders: each runs one "SELECT * FROM" on its table of the open
    // database and turns every row into a record by column name.
    void loadLevelTable(sqlite3* db);
    void loadAllQuestTables(sqlite3* db);
    void loadQuestTable(sqlite3* db, const std::string& lineKey);
    void loadDialogTable(sqlite3* db);
    void loadTaskTable(sqlite3* db);
    void loadUiTable(sqlite3* db);
    void loadCharTable(sqlite3* db);
    void loadItemTable(sqlite3* db);
    void loadMaleItemTable(sqlite3* db);
    // Attaches to every quest the tasks whose quest_key equals its key.
    void fillTaskToQuest();

    // ---- NPC roster (DataSystemRoster.cpp) ---------------------------------
    // Generates "npc_all" on the first launch, then reads it into the roster
    // and the player's NPC list and recomputes the player's rank.
    void loadAllNPCTable(sqlite3* db);
    bool hasNPCTable(sqlite3* db);
    void generateNPCTable(sqlite3* db);
    // Name lists, used only while generating.
    std::vector<std::string> __firstFemaleName, __lastFemaleName, __firstMaleName, __lastMaleName;
    // Appends one roster entry (the roster reader hands every "npc_all" row here).
    void addNPCFriendData(const NPCFriendData& npc);

    // ---- Player persistence (DataSystemPlayer.cpp) -------------------------
    // Declared here, defined in DataSystemPlayer.cpp by the player-state work.
    // loadDB calls recoverUserDBIfDamaged before opening the player database,
    // then, with the open handle and after loadLevelTable: loadUserTable,
    // loadHiddenRewardTable, loadDoingProjectTable.
    bool recoverUserDBIfDamaged(const std::string& path);
    void loadUserTable(sqlite3* db);
    void loadHiddenRewardTable(sqlite3* db);
    void loadDoingProjectTable(sqlite3* db);
    void saveStateUserData();
    // The statements of the save through an open handle. The save runs them
    // in one transaction (false and rolled back on any failure); without one
    // every statement commits alone (kept for the save benchmark's comparison).
    bool writeUserState(sqlite3* db, bool inTransaction);
    // ---- end of player persistence -----------------------------------------

    // ---- In-memory lookups (first match in table order; copies) ------------
    // "<line>_<number>", spaces ignored; not found: empty record (id 0).
    QuestData getQuestData(const std::string& key) const;
    std::vector<QuestData> getAllQuestsRequireDialog() const;
    std::vector<TaskData> getTasksBelongToQuest(const std::string& key) const;
    TaskData getQuestTaskData(int id) const;  // not found: empty record (id 0)
    NPCdialogData getDialogData(int id) const;  // not found: id 0, no answers
    // The category lists, in table order.
    std::vector<NPCdialogData> getAllPhoneDialogs() const { return dialogsAt(_phoneDialogs); }
    std::vector<NPCdialogData> getAllStoryDialogs() const { return dialogsAt(_storyDialogs); }
    std::vector<NPCdialogData> getAllMakeFriendDialogs() const { return dialogsAt(_makeFriendDialogs); }
    std::vector<NPCdialogData> getAllFollowerDialogs() const { return dialogsAt(_followerDialogs); }
    std::vector<NPCdialogData> getAllGetQuestDialogs() const { return dialogsAt(_getQuestDialogs); }
    // condition "do_quest_task" with these npc, atoi(target_condition) and scene; else id -1.
    NPCdialogData getDialogDataToDoQuestTask(int npcId, int target, int sceneId) const;
    // follower list with these npc, scene and atoi(target_condition); else id -1.
    NPCdialogData getDialogDataToFollowerDialog(int npcId, int target, int sceneId) const;
    UIData getUIData(int id) const;      // not found: id -1
    CharData getCharData(int id) const;  // not found: id -1
    ItemData getItemData(int id) const;  // female catalogue only; not found: id -1
    std::vector<ItemData> getListItemData() const { return _items; }
    std::vector<ItemData> getListMaleItemData() const { return _maleItems; }
    NPCFriendData getNPCFriendData(int id) const;  // not found: id -1
    int getRequiredExpFromLv(int level) const;     // not found: -1
    LevelData getLevelData(int level) const;       // not found: empty record

    // ---- On-demand lookups (open the content database, one query, close) ---
    SceneData getSceneData(int id) const;            // not found: id -1
    ProjectData getProjectData(int id) const;        // not found: id -1
    ProjectTaskData getProjectTaskData(int id) const;  // not found: id -1
    // The project's tasks without the special ones, in table order.
    std::vector<ProjectTaskData> getListTaskFromProject(int projectId) const;
    // Every task of the project, special ones included, in table order.
    std::vector<ProjectTaskData> getAllTaskFromProject(int projectId) const;

    // ---- Read-only views of the loaded collections -------------------------
    const std::map<std::string, std::vector<QuestData>>& getQuestMap() const { return _quests; }
    const std::vector<TaskData>& getAllTasks() const { return _tasks; }
    const std::vector<NPCdialogData>& getAllDialogs() const { return _dialogs; }
    const std::vector<UIData>& getAllUIData() const { return _uis; }
    const std::vector<CharData>& getAllCharData() const { return _chars; }
    const std::vector<LevelData>& getLevelList() const { return _levels; }
    const std::vector<NPCFriendData>& getNPCFriendList() const { return _npcFriends; }

    // ---- Text encodings shared with the player database --------------------
    // The atoi rule: leading blanks, a sign, then leading digits; anything
    // else (or NULL) gives 0. Values beyond 32 bits are clamped.
    static int toInt(const char* text);
    // Comma lists: spaces dropped, split on ","; NULL or "" gives an empty list.
    static std::vector<std::string> parseTextList(const char* text);
    static std::vector<int> parseIntList(const char* text);
    static std::string joinList(const std::vector<std::string>& list);
    static std::string joinList(const std::vector<int>& list);
    // "r, g, b"; false (and `out` untouched) when fewer than three numbers.
    static bool parseColor(const char* text, engine::Color3B& out);
    static std::string colorToText(engine::Color3B color);
    // Booleans: lower-cased text equal to "true".
    static bool toBool(const char* text);

    // Assertion-style failure log naming this file.
    static void logFailure(const char* function, int line, const std::string& message);

private:
    DataSystem() = default;

    // Copies an asset (resolved through the search paths) over `target`.
    bool copyAsset(const std::string& name, const std::string& target) const;
    bool canOpenForReading(const std::string& path) const;
    void copyIfMissing(const std::string& name, const std::string& target) const;
    std::string contentDBPath() const;
    void applyWaitingQuestRule();
    std::vector<NPCdialogData> dialogsAt(const std::vector<size_t>& positions) const;

    std::map<std::string, std::vector<QuestData>> _quests;  // by line key
    std::vector<std::pair<std::string, size_t>> _questsRequireDialog;  // line key, position in the line
    std::vector<TaskData> _tasks;
    std::vector<NPCdialogData> _dialogs;
    // The category lists hold positions in _dialogs.
    std::vector<size_t> _phoneDialogs;
    std::vector<size_t> _storyDialogs;
    std::vector<size_t> _makeFriendDialogs;
    std::vector<size_t> _followerDialogs;
    std::vector<size_t> _getQuestDialogs;
    std::vector<UIData> _uis;
    std::vector<CharData> _chars;
    std::vector<ItemData> _items;
    std::vector<ItemData> _maleItems;
    std::vector<NPCFriendData> _npcFriends;
    std::vector<LevelData> _levels;
    std::string _currentLineKey;  // line whose table loadQuestTable is reading

    // First position of each id, so lookups give the first-match result directly.
    std::unordered_map<int, size_t> _taskIndex;
    std::unordered_map<int, size_t> _dialogIndex;
    std::unordered_map<int, size_t> _uiIndex;
    std::unordered_map<int, size_t> _charIndex;
    std::unordered_map<int, size_t> _itemIndex;
    std::unordered_map<int, size_t> _npcIndex;
    std::unordered_map<int, size_t> _levelIndex;
    std::map<std::string, std::unordered_map<int, size_t>> _questIndex;
    std::unordered_map<std::string, std::vector<size_t>> _tasksByQuestKey;
};
