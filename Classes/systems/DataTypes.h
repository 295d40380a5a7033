// Content records read from the content databases: plain value types copied
// whole. A lookup that finds nothing returns a record whose id is -1.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

struct TaskData {
    int id = -1;
};
struct QuestData {
    int id = -1;
};
struct NPCdialogData {
    int id = -1;
};
struct PlayerDialogData {
    int id = -1;
};
struct UIData {
    int id = -1;
};
struct CharData {
    int id = -1;
};
struct ItemData {
    int id = -1;
};
struct ProjectData {
    int id = -1;
};
struct ProjectTaskData {
    int id = -1;
};
struct SceneData {
    int id = -1;
};
struct LevelData {
    int id = -1;
};
struct NPCFriendData {
    int id = -1;
};
