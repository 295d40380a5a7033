/*
 * Queues signals and announces them one by one: raise() appends a node, trackSignal() posts the
 * front one, and "signal_done" pops it and moves on to the next. The tracking flag is what keeps a
 * second signal from being posted while one is shown. The verify methods compare the user's
 * quests, calls and projects with the clock or their goals, and raise a signal for what is
 * finished or due. The sign methods raise one for an event that has just happened.
 */
#include "systems/SignalSystem.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/events/NotificationCenter.h"
#include "nodes/SignalNode.h"
#include "systems/DataSystem.h"
#include "systems/GlamHelper.h"
#include "systems/User.h"
#include "utils/Activity.h"

namespace {

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

}  // namespace

// Created on first use and never deleted, so the observer registered in run() stays valid for the
// whole process.
SignalSystem* SignalSystem::getInstance() {
    static SignalSystem* instance = new SignalSystem();
    return instance;
}

void SignalSystem::run() {
    if (registered) return;
    registered = true;
    engine::NotificationCenter::getInstance()->addObserver(this, &SignalSystem::onCompleteSignal,
                                                           "signal_done");
}

// Raising ------------------------------------------------------------------------------

void SignalSystem::raise(SignalNode* node) {
    if (!node) return;
    queue.emplace_back(node);
    trackSignal();
}

void SignalSystem::trackSignal() {
    if (tracking || queue.empty()) return;
    // Marked first, so that a raise made by an observer of "signal" waits in the queue.
    tracking = true;
    post("signal", queue.front().get());
    post("ntf_on_signal");
}

void SignalSystem::onCompleteSignal(engine::Ref*) {
    if (queue.empty()) return;
    // Keep the node alive until the posts below are delivered.
    engine::RefPtr<SignalNode> done = queue.front();
    // Popped before trackSignal() runs, because that posts whatever stands at the front.
    queue.pop_front();
    tracking = false;
    if (queue.empty())
        post("ntf_off_signal");
    else
        trackSignal();
}

void SignalSystem::clean() {
    // The nodes move to a local deque, so observers of the post below already find the queue empty
    // while the nodes live on until this method returns.
    std::deque<engine::RefPtr<SignalNode>> dropped;
    dropped.swap(queue);
    tracking = false;
    post("ntf_off_signal");
}

void SignalSystem::signLevelUp() {
    raise(SignalNode::createLevelSignal());
}

void SignalSystem::signRankUp() {
    raise(SignalNode::createRankSignal());
}

void SignalSystem::signQuestProgress(const std::string& questKey, int done, int total,
                                     const std::string& questTitle) {
    if (done < total) return;
    User* user = User::getInstance();
    QuestData quest = DataSystem::getInstance()->getQuestData(questKey);

    // The plain reward is b_fan. The first DO_PROJECT task, if there is one, scales it by the
    // project's bonus, rounded down: 100 fans with a bonus of 1.25 pay 125.
    int reward = quest.b_fan;
    for (const TaskData& task : quest.tasks) {
        if (task.activity != Activity::DO_PROJECT) continue;
        int projectId = task.target_activity.empty() ? 0 : std::atoi(task.target_activity.front().c_str());
        // getDoingProject returns a default record for a project no longer on the list, so the
        // project must still be there for its own result to count.
        float bonus = GlamHelper::calPercentProjectBonus(user->getDoingProject(projectId));
        reward = static_cast<int>(std::floor(quest.b_fan * bonus));
        break;
    }
    // With notify on, this can raise a rank-up signal, which then stands in the queue ahead of the
    // quest signal raised below.
    user->setNoFan(user->getNoFan() + reward, true);
    raise(SignalNode::createQuestSignal(questKey, done, total, questTitle));
}

// The checks of a play scene being entered --------------------------------------------------

void SignalSystem::verifyCollectingQuest() {
    User* user = User::getInstance();
    DataSystem* data = DataSystem::getInstance();
    for (const std::string& key : user->getDoingQuestList()) {
        if (user->isDoneQuest(key)) continue;
        QuestData quest = data->getQuestData(key);
        // Starts true and falls at the first unfinished task, so a quest without tasks counts as
        // finished.
        bool allDone = true;
        for (const TaskData& task : quest.tasks) {
            if (!user->isDoneTask(task.id)) {
                allDone = false;
                break;
            }
        }
        int total = static_cast<int>(quest.tasks.size());
        if (allDone) raise(SignalNode::createQuestSignal(key, total, total, quest.title));
    }
}

void SignalSystem::verifyPhone() {
    User* user = User::getInstance();
    DataSystem* data = DataSystem::getInstance();
    long long now = engine::Clock::now();
    for (const NPCdialogData& dialog : data->getAllPhoneDialogs()) {
        if (dialog.condition == "get_quest") {
            const std::string& key = dialog.target_condition;
            if (key.empty() || user->isDoingQuest(key) || user->isDoneQuest(key) ||
                !user->isWaittingQuest(key))
                continue;
            QuestData quest = data->getQuestData(key);
            // Strictly less, so a quest waiting since 1000 with a time of 60 calls from 1061 on.
            // The sum is made in long long so that it cannot overflow an int.
            if (static_cast<long long>(user->getTimeWaittingQuest(key)) + quest.time < now)
                raise(SignalNode::createPhoneSignal(dialog));
        } else if (dialog.condition == "do_quest_task") {
            int taskId = std::atoi(dialog.target_condition.c_str());
            if (!user->isDoingTask(taskId)) continue;
            TaskData task = data->getQuestTaskData(taskId);
            // User::addCallNowQuest sets the start time to -1, which makes this true at once for
            // any ordinary task time.
            if (static_cast<long long>(user->getTimeStartDoingQuest(task.quest_key)) + task.time < now)
                raise(SignalNode::createPhoneSignal(dialog));
        }
    }
}

void SignalSystem::verifyProject() {
    long long now = engine::Clock::now();
    for (const DoingProjectData& project : User::getInstance()->getDoingProjectList()) {
        // Either end is enough: the time has run out or the required stars are collected.
        if (static_cast<long long>(project.time_start) + project.time < now ||
            project.current_star >= project.required_star)
            raise(SignalNode::createProjectSignal(project));
    }
}
