// References of the story tables: quest keys in "next" and "require_*", task quest keys, dialogue
// chains and their targets, answer activities, the shipped player row, levels, names and products.
#pragma once

#include "CheckContext.h"

namespace contentcheck {

class StoryCheck {
public:
    explicit StoryCheck(CheckContext& ctx) : _ctx(ctx) {}
    void run();

private:
    void checkDuplicates();
    void checkQuests();
    void checkTasks();
    void checkDialogs();
    void checkAnswerActivity(const DialogRow& d, int answer, const std::string& activity,
                             const std::string& target);
    void checkPhoneChains();
    void checkPlayer();
    void checkLevelsAndNames();
    void checkProducts();

    // Reports `where` when `key` is not a quest key written exactly as the quest's own key.
    void requireQuestKey(const std::string& where, const std::string& what, const std::string& key);

    CheckContext& _ctx;
};

}  // namespace contentcheck
