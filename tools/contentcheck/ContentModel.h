// The game's content as the checker sees it: every row of the three databases that a reference can
// point at, read with the same conversions the game applies (comma lists, leading-digit integers).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace contentcheck {

// The five quest lines, in the order the game loads them.
inline const std::vector<std::string>& questLines() {
    static const std::vector<std::string> lines = {"nova", "brisa", "corvel", "dovra", "elsin"};
    return lines;
}

struct QuestRow {
    std::string line;  // "nova"
    int id = -1;
    std::string key;  // line + "_" + the id column's text
    std::string title;
    int npcId = -1;
    int time = 0;
    std::vector<std::string> next, requireQuest, requireConversation;
};

struct TaskRow {
    int id = 0;
    std::string title;
    std::string questKey;
    std::string activity;
    std::vector<std::string> targets;
    int time = 0;
    bool canCallNow = false;
};

struct AnswerRow {
    std::string text;
    int next = -1;
    std::vector<std::string> activities, targets;
};

struct DialogRow {
    int id = 0;
    int npcId = -1;
    int sceneId = -1;
    int projectId = -1;
    std::string content;
    bool autoOpen = false;
    bool mobile = false;
    std::string condition;
    std::string target;
    AnswerRow answers[3];

    // The player can answer this line (a line without answers moves on to the next id instead).
    bool hasAnswers() const {
        return !answers[0].text.empty() || !answers[1].text.empty() || !answers[2].text.empty();
    }
};

struct UiRow {
    int id = -1;
    int group = -1;
    std::string activity, target;
    std::vector<int> enableByDo, enableByDone, disableByDo, disableByDone;
    bool alwaysEnable = false;
    int money = 0;
};

struct NpcRow {
    int id = -1;
    std::string name, file, skin, atlas;
};

struct ItemRow {
    int id = -1;
    std::string name, type, path, icon;
    int typeValue = 0, value = 0, fan = 0, levelUnlock = 0;
};

struct ProjectRow {
    int id = -1;
    int sceneId = -1;
    std::string path, title;
    int rStar = 0, time = 0;
    bool invite = false;
};

struct ProjectTaskRow {
    int id = -1;
    int projectId = -1;
    std::string title;
    int rEnergy = 0, bStar = 0;
    bool special = false;
};

struct SceneRow {
    int id = -1;
    std::string uiFileName, title, music;
};

struct LevelRow {
    int id = -1, level = -1, reqExp = -1;
};

struct HiddenRewardRow {
    int id = 0, sceneId = 0, time = 0;
    std::string skin;
};

// The shipped player row; list columns keep their parsed form.
struct PlayerRow {
    std::map<std::string, std::string> text;  // every non-NULL column as text
    std::vector<std::string> doingQuests, waitingQuests, doneQuests;
    std::vector<int> questStartTimes, waitingTimes, doingTasks, doneTasks, doneDialogs, items, wornItems;
};

struct ContentModel {
    std::vector<QuestRow> quests;  // line by line, table order
    std::vector<TaskRow> tasks;
    std::vector<DialogRow> dialogs;
    std::vector<UiRow> uis;
    std::vector<NpcRow> npcs;
    std::vector<ItemRow> items, maleItems;
    std::vector<ProjectRow> projects;
    std::vector<ProjectTaskRow> projectTasks;
    std::vector<SceneRow> scenes;
    std::vector<PlayerRow> players;
    std::vector<LevelRow> levels;
    std::vector<HiddenRewardRow> hiddenRewards;
    int femaleNames = 0, maleNames = 0;

    // Lookups: first row in table order, as the game's lookups do; nullptr when absent.
    const QuestRow* quest(const std::string& key) const;  // the game's key rule (spaces, "_", atoi)
    const QuestRow* questExact(const std::string& key) const;
    const TaskRow* task(int id) const;
    const DialogRow* dialog(int id) const;
    const UiRow* ui(int id) const;
    const NpcRow* npc(int id) const;
    const ItemRow* item(int id) const;
    const ProjectRow* project(int id) const;
    const ProjectTaskRow* projectTask(int id) const;
    const SceneRow* scene(int id) const;
    std::vector<const TaskRow*> tasksOf(const std::string& questKey) const;
};

// The game's text conversions.
std::vector<std::string> parseTextList(const std::string& text);
std::vector<int> parseIntList(const std::string& text);
int parseInt(const std::string& text);
bool parseBool(const std::string& text);
// True when the text is a plain decimal integer (what a reference column must hold).
bool isDecimal(const std::string& text);

}  // namespace contentcheck
