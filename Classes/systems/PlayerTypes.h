// Player-state records kept by User and saved one row per record in the player
// database: a running project ("doing_project") and a hidden reward ("hidden_reward").
#pragma once

#include <string>
#include <vector>

// A running project. Every number starts at 0 so that a lookup that finds
// nothing gives an all-zero record; the loader applies the NULL defaults
// (-1 for `friend` and `quest_task`) itself.
struct DoingProjectData {
    int current_star = 0;
    int required_star = 0;
    int time = 0;        // duration in seconds
    int time_start = 0;  // seconds since 1970
    int id = 0;
    int scene_id = 0;
    int b_exp = 0;    // paid when the project ends
    int b_money = 0;
    std::vector<int> doing_task_id;        // project tasks on offer
    std::vector<int> doing_task_progress;  // progress of each, same positions
    bool invite = false;
    int friend_ = 0;     // column "friend" (a C++ keyword): NPC friend who joined, -1 for none
    int quest_task = 0;  // task the project serves, -1 for none
};

// A reward hidden in a scene; it shows again `time` seconds after `time_get`.
struct HiddenRewardData {
    int id = 0;
    int scene_id = 0;
    int time_get = 0;  // seconds since 1970 of the last collection
    int time = 0;
    std::string skin;  // picture "hidden_reward/<skin>.png"
    int b_money = 0;
    int b_exp = 0;
    int b_energy = 0;
};
