// Whether the story can be played: every quest can be taken, starting from the shipped player, and
// every task of it can be completed by an activity that something in the content or the game posts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "CheckContext.h"

namespace contentcheck {

class PlayCheck {
public:
    explicit PlayCheck(CheckContext& ctx) : _ctx(ctx) {}
    void run();

    // After run(): the quests the player can reach and the activities (type, value) that can be posted.
    const std::set<std::string>& reachableQuests() const { return _quests; }
    bool isPosted(const std::string& activity, const std::string& value, int taskId) const;

private:
    void indexLayouts();
    bool entryAvailable(const DialogRow& d) const;
    void walk(int id, bool phone);
    void explore();
    void checkBubblePlacement();
    void checkTasks();

    CheckContext& _ctx;
    std::map<int, LayoutInfo> _sceneLayouts;
    std::set<int> _placedUis;
    std::set<std::string> _quests;  // can become doing
    std::set<int> _answered;        // lines the player can answer
    std::set<int> _visited;         // lines the player can see
    std::set<std::pair<std::string, std::string>> _posted;
    std::set<std::pair<std::string, std::string>> _projectOffers;  // (project id, the offer's task id)
    bool _changed = false;
};

}  // namespace contentcheck
