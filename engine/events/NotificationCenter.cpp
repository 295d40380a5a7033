/*
 * Keeps one channel of observers per name and calls them directly from postNotification. Handlers
 * may add, remove or post again while a channel is delivering, so removal only marks an observer
 * inactive, and the list is compacted once no delivery on that channel is under way. A count of
 * names per target is kept in step with the channels. Targets are not retained, so they must be
 * removed before they are destroyed.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    // Never deleted, so it stays usable while other static objects are being destroyed at exit.
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

bool NotificationCenter::addObserver(Ref* target, const std::string& name, Handler handler) {
    Channel& channel = _channels[name];
    // Inactive entries are ignored, so a target removed during a delivery can register again at
    // once and joins the end of the list.
    for (auto& o : channel.observers)
        if (o->active && o->target == target) return false;
    channel.observers.push_back(std::make_unique<Observer>(Observer{target, std::move(handler), true}));
    ++_targets[target];
    return true;
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    auto it = _channels.find(name);
    if (it == _channels.end()) return;
    Channel& channel = it->second;
    for (auto& o : channel.observers) {
        if (o->active && o->target == target) {
            o->active = false;
            channel.dirty = true;
            auto t = _targets.find(target);
            // The entry goes with the target's last name: a target observing two names drops to 1,
            // then is erased. removeAllObservers relies on this for its early return.
            if (t != _targets.end() && --t->second <= 0) _targets.erase(t);
        }
    }
    // During a delivery the observer must stay allocated, since it may be removing itself from
    // inside its own handler.
    if (!channel.delivering) compact(channel);
}

int NotificationCenter::removeAllObservers(Ref* target) {
    auto t = _targets.find(target);
    if (t == _targets.end()) return 0;
    _targets.erase(t);
    int removed = 0;
    for (auto& [name, channel] : _channels) {
        for (auto& o : channel.observers) {
            if (o->active && o->target == target) {
                o->active = false;
                channel.dirty = true;
                ++removed;
            }
        }
        if (!channel.delivering) compact(channel);
    }
    return removed;
}

void NotificationCenter::compact(Channel& channel) {
    if (!channel.dirty) return;
    std::erase_if(channel.observers, [](const auto& o) { return !o->active; });
    channel.dirty = false;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    auto it = _channels.find(name);
    if (it == _channels.end()) return;
    Channel& channel = it->second;  // map nodes are stable while we deliver
    ++channel.delivering;
    // Fixing the count here leaves observers appended by a handler for the next post.
    size_t count = channel.observers.size();
    for (size_t i = 0; i < count && i < channel.observers.size(); ++i) {
        // Observers are held by pointer, so this one stays put even if its handler adds another
        // and the vector reallocates.
        Observer* o = channel.observers[i].get();
        if (o->active) o->handler(object);
    }
    // A nested post on the same name raises the count to 2 and ends at 1 without compacting, so
    // the outer loop's positions still hold.
    if (--channel.delivering == 0) compact(channel);
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    auto it = _channels.find(name);
    if (it == _channels.end()) return false;
    for (auto& o : it->second.observers)
        if (o->active && o->target == target) return true;
    return false;
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    auto it = _channels.find(name);
    if (it == _channels.end()) return 0;
    // Counts active observers only, as removed ones can linger in the list until the delivery
    // ends.
    return std::count_if(it->second.observers.begin(), it->second.observers.end(),
                         [](const auto& o) { return o->active; });
}

}  // namespace engine
