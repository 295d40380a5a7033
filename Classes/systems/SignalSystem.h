// The signal tracker: keeps the queue of pending signals (quest, project,
// phone, level-up, rank-up) and shows them one at a time in the active scene.
// "signal_done" ends the front signal and releases the next.
#pragma once

#include <deque>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class SignalNode;

class SignalSystem : public engine::Ref {
public:
    static SignalSystem* getInstance();

    // Observes "signal_done"; called once at launch after ActivitySystem::run().
    void run();

    // Pays the quest's fans and raises its quest signal once done >= total.
    void signQuestProgress(const std::string& questKey, int done, int total, const std::string& questTitle);
    // The checks the play scene runs on entering: projects, quests, phone calls.
    void verifyCollectingQuest();
    void verifyPhone();
    void verifyProject();
    void signLevelUp();
    void signRankUp();

    // Shows the front signal unless one is already shown.
    void trackSignal();
    void onCompleteSignal(engine::Ref* object);
    // Drops every pending signal and turns signal mode off.
    void clean();

    bool isTracking() const { return tracking; }
    size_t getQueueSize() const { return queue.size(); }
    // The signal at the front of the queue (the one shown while tracking), or null.
    SignalNode* getFrontSignal() const { return queue.empty() ? nullptr : queue.front().get(); }
    const std::deque<engine::RefPtr<SignalNode>>& getQueue() const { return queue; }

private:
    SignalSystem() = default;
    // Common tail of every raise: queue the node and show it if nothing is shown.
    void raise(SignalNode* node);

    bool tracking = false;
    bool registered = false;
    std::deque<engine::RefPtr<SignalNode>> queue;
};
