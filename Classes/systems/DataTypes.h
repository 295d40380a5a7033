// Content records of the content databases, plain values copied whole. Member defaults
// form the empty record a failed lookup returns (numbers 0, some ids -1); rowDefaults()
// gives what a loaded row keeps for NULL columns.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

// One row of "quest_task": a task of a quest.
struct TaskData {
    std::string title;
    int id = 0;
    int quest_id = 0;       // atoi of "quest_id" (0 for a quest key, which starts with a line key)
    std::string quest_key;  // "quest_id" as text: the key of the task's quest
    std::string activity;   // activity type that progresses the task
    std::vector<std::string> target_activity;
    int duration = 0;
    bool can_callnow = false;  // may be finished at once by a phone call
    int time = 0;              // delay of the task's reminder once the quest is taken

    static TaskData rowDefaults() {
        TaskData t;
        t.title = "no title";
        t.duration = -1;
        return t;
    }
};

// One row of a quest table "quest_<line>". `key` is "<line>_<id text>".
struct QuestData {
    int b_fan = 0;
    int time = 0;
    std::vector<TaskData> tasks;  // attached after loading, in task-table order
    int id = 0;                   // number of the quest inside its line
    std::string title;
    std::string key;
    int npc_id = 0;
    int b_exp = 0;
    int b_money = 0;
    int b_gem = 0;
    int b_energy = 0;
    std::vector<std::string> next;
    std::vector<std::string> require_quest;
    std::vector<std::string> require_conversation;
    std::string type;

    static QuestData rowDefaults() {
        QuestData q;
        q.id = -1;
        q.npc_id = -1;
        q.b_exp = q.b_money = q.b_gem = q.b_energy = -1;
        return q;
    }
};

// One of the three player answers of a dialogue line (columns suffixed 1..3).
struct PlayerDialogData {
    std::string text;
    int next = 0;  // dialogue that follows; a NULL column gives -1, an absent one 0
    std::vector<std::string> activities;
    std::vector<std::string> targets;  // parallel to activities
};

// One row of "conversation": an NPC's line with exactly three answers once
// loaded (the not-found record has none).
struct NPCdialogData {
    int id = 0;
    std::string content;
    std::vector<PlayerDialogData> answers;
    int npc_id = 0;
    int scene_id = 0;
    int project_id = 0;
    bool auto_ = false;  // column "auto" (a C++ keyword)
    bool mobile = false;  // a phone dialogue
    std::string condition;
    std::string target_condition;
    std::string audio;

    static NPCdialogData rowDefaults() {
        NPCdialogData d;
        d.answers.resize(3);
        d.npc_id = d.scene_id = d.project_id = -1;
        return d;
    }
};

// One row of "ui": an interactive object of a scene.
struct UIData {
    int id = -1;
    int group = 0;
    std::string activity;
    std::string target_activity;  // a single target here, not a list
    std::vector<int> enable_by_do;
    std::vector<int> enable_by_done;
    std::vector<int> disable_by_do;
    std::vector<int> disable_by_done;
    bool always_enable = false;  // true only for the integer value 1
    int r_money = 0;             // cash charged when used

    static UIData rowDefaults() {
        UIData u;
        u.group = -1;
        return u;
    }
};

// One row of "npc": an NPC placed in scenes, with its skeleton files.
struct CharData {
    int id = -1;
    std::string name;
    std::string note;
    std::string file;   // skeleton "<file>.json"
    std::string skin;   // skeleton skin, "" for the default
    std::string atlas;  // atlas "<atlas>.atlas"

    static CharData rowDefaults() { return CharData(); }
};

// One row of "item" (female catalogue) or "item_male" (male catalogue).
struct ItemData {
    int id = -1;
    std::string name;
    std::vector<std::string> slots;        // filled by the outfit rules
    std::vector<std::string> attachments;  // filled by the outfit rules
    std::string type;
    std::string path;
    int type_value = 0;  // price currency: 2 cash, 3 premium currency
    int value = 0;       // price
    engine::Color3B color;  // the table's "color" column is not read
    std::string icon;
    int fan = 0;           // read from "item" only
    int level_unlock = 0;  // read from "item" only

    static ItemData rowDefaults() { return ItemData(); }
};

// One row of "project": a timed job, read on demand.
struct ProjectData {
    int id = -1;
    int scene_id = 0;
    std::string path;  // layout of the project scene
    std::string title;
    int b_energy = 0;
    int b_exp = 0;
    int b_money = 0;
    int r_star = 0;  // stars required
    int time = 0;    // duration in seconds
    bool invite = false;

    static ProjectData rowDefaults() {
        ProjectData p;
        p.scene_id = -1;
        return p;
    }
};

// One row of "project_task": a task of a project, read on demand.
struct ProjectTaskData {
    int id = -1;
    int id_project = 0;
    std::string title;
    int r_energy = 0;  // energy (units of work) required
    int b_exp = 0;
    int b_star = 0;
    int b_money = 0;
    int b_energy = 0;
    bool special = false;  // reserved for an invited friend

    static ProjectTaskData rowDefaults() { return ProjectTaskData(); }
};

// One row of "scene", read on demand.
struct SceneData {
    int id = 0;
    std::string uiFileName;  // layout of the scene
    std::string title;
    bool locked = false;   // not filled by the table
    int unlock_level = 0;  // not filled by the table
    std::string music;     // background music file

    static SceneData rowDefaults() {
        SceneData s;
        s.id = -1;
        return s;
    }
};

// One level row: experience to leave the level and the reward for reaching it.
struct LevelData {
    int id = 0;
    int level = 0;
    int reqExp = 0;
    int b_diamond = 0;  // computed at load
    int b_money = 0;    // computed at load

    static LevelData rowDefaults() {
        LevelData l;
        l.id = l.level = l.reqExp = -1;
        return l;
    }
};

// One NPC of the generated roster ("npc_all" in "npc_friend.db").
struct NPCFriendData {
    int id = 0;
    std::string name;
    std::string job;
    int fan = 0;
    std::vector<std::string> slot;        // skeleton slots of the outfit
    std::vector<std::string> attachment;  // attachment per slot, same order
    int sex = 0;                          // 0 female, 1 male
    engine::Color3B skin_color;
    engine::Color3B hair_color;

    static NPCFriendData rowDefaults() { return NPCFriendData(); }
};
