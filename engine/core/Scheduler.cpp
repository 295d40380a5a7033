/*
 * Drives the per-frame updates and timed callbacks of nodes from one update call per frame. Update
 * entries and timers sit in two vectors, with an index from each node to its live update entry.
 * Removal just flags an entry, and the flagged ones are swept at the end of update, so positions
 * in the vectors hold while callbacks add or remove. Targets are plain pointers, so a node's
 * entries must be removed before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// Lets a time sum that rounding left just short of a threshold count as reached, instead of firing
// a frame late.
constexpr double kEpsilon = 1e-6;
}

// A node has at most one live update entry: a second call changes its pause state and keeps its
// place in the order.
void Scheduler::scheduleUpdate(Node* target, bool paused) {
    auto it = _updateIndex.find(target);
    if (it != _updateIndex.end()) {
        it->second->paused = paused;
        return;
    }
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, false, paused});
    _updates.push_back(entry);
    _updateIndex[target] = entry;
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = _updateIndex.find(target);
    if (it == _updateIndex.end()) return;
    it->second->removed = true;
    // Leaving the index now lets scheduleUpdate add a fresh entry at once, while the flagged one
    // waits for the sweep.
    _updateIndex.erase(it);
    _dirty = true;
}

void Scheduler::schedule(Callback callback, Node* target, float interval, int repeat, float delay, bool paused,
                         const std::string& key) {
    for (auto& t : _timers) {
        if (!t->removed && t->target == target && t->key == key) {
            // Rescheduling a key replaces its interval and restarts it.
            t->removed = true;
            _dirty = true;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    // Without a delay the first call comes after one full interval; with one, it comes as soon as
    // the delay ends.
    timer->delayDone = delay <= 0;
    timer->paused = paused;
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : _timers) {
        if (!t->removed && t->target == target && t->key == key) {
            t->removed = true;
            _dirty = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAll(Node* target) {
    unscheduleUpdate(target);
    for (auto& t : _timers) {
        if (!t->removed && t->target == target) {
            t->removed = true;
            _dirty = true;
        }
    }
}

void Scheduler::pauseTarget(Node* target) {
    auto it = _updateIndex.find(target);
    if (it != _updateIndex.end()) it->second->paused = true;
    for (auto& t : _timers)
        if (t->target == target) t->paused = true;
}

// Elapsed time survives a pause: a timer 0.3 s into a 1 s interval still has 0.7 s to go.
void Scheduler::resumeTarget(Node* target) {
    auto it = _updateIndex.find(target);
    if (it != _updateIndex.end()) it->second->paused = false;
    for (auto& t : _timers)
        if (t->target == target) t->paused = false;
}

void Scheduler::update(float dt) {
    // Walk over the entries present at the start of the frame; entries added
    // during the walk start next frame.
    size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* e = _updates[i].get();
        if (e->removed || e->paused) continue;
        // Holds the node during the call, since its own update may drop the last other reference.
        RefPtr<Node> keep(e->target);
        e->target->update(dt);
    }
    size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        // Copies the shared pointer because a callback that schedules can reallocate _timers while
        // this timer is still in use.
        std::shared_ptr<Timer> t = _timers[i];
        if (t->removed || t->paused) continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            // The overshoot counts towards the next interval: a delay of 0.5 reached at 0.6 leaves
            // 0.1.
            t->elapsed -= t->delay;
            t->delayDone = true;
            RefPtr<Node> keep(t->target);
            t->callback(static_cast<float>(t->delay));
            t->fired++;
            // repeat counts the extra calls: 0 stops after one call, 2 after three, and a negative
            // value never stops.
            if (t->repeat >= 0 && t->fired > t->repeat) {
                t->removed = true;
                _dirty = true;
            }
            continue;
        }
        if (t->elapsed + kEpsilon < t->interval) continue;
        double fireDt = t->interval > 0 ? t->interval : t->elapsed;
        // A timer fires at most once per update: with interval 0.1 and 0.25 elapsed, the callback
        // gets 0.1 and 0.15 is left for later frames. The clamp covers a time that passed only
        // thanks to kEpsilon. With interval 0 the callback gets the real elapsed time and nothing
        // carries over.
        t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0.0;
        RefPtr<Node> keep(t->target);
        t->callback(static_cast<float>(fireDt));
        t->fired++;
        if (t->repeat >= 0 && t->fired > t->repeat) {
            t->removed = true;
            _dirty = true;
        }
    }
    if (_dirty) {
        _dirty = false;
        std::erase_if(_updates, [](const auto& e) { return e->removed; });
        std::erase_if(_timers, [](const auto& t) { return t->removed; });
    }
}

// Flagged timers count until the next sweep, whereas a removed update entry has already left the
// index.
size_t Scheduler::entryCount() const { return _updateIndex.size() + _timers.size(); }

}  // namespace engine
