// Per-frame updates and timed callbacks of nodes. Entries of a node are
// paused while it is off the stage; changes made from inside a callback
// (adding, removing, removing the node itself) are safe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void schedule(Callback callback, Node* target, float interval, int repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAll(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Advances every entry by dt (per-frame updates first, then timers).
    void update(float dt);
    size_t entryCount() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        Callback callback;
        double interval, delay, elapsed = 0;
        int repeat, fired = 0;
        bool delayDone = false;
        bool removed = false;
        bool paused = false;
    };
    struct UpdateEntry {
        Node* target;
        bool removed = false;
        bool paused = false;
    };
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::unordered_map<const Node*, std::shared_ptr<UpdateEntry>> _updateIndex;
    bool _dirty = false;
};

}  // namespace engine
