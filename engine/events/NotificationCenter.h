// Named notifications delivered synchronously, in order of registration.
// A post from inside an observer is delivered completely before the outer
// delivery continues; an observer removed during a delivery is not called
// afterwards; registering the same target for the same name twice keeps the
// first registration; observers added during a delivery get the next post.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Handler = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();

    // Returns false when the target already observes that name.
    bool addObserver(Ref* target, const std::string& name, Handler handler);
    template <class T>
    bool addObserver(T* target, void (T::*method)(Ref*), const std::string& name) {
        return addObserver(target, name, [target, method](Ref* object) { (target->*method)(object); });
    }
    void removeObserver(Ref* target, const std::string& name);
    // Removes every observer of the target; returns how many were removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(const Ref* target, const std::string& name) const;
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        Handler handler;
        bool active = true;
    };
    struct Channel {
        std::vector<std::unique_ptr<Observer>> observers;
        int delivering = 0;
        bool dirty = false;
    };
    void compact(Channel& channel);

    std::unordered_map<std::string, Channel> _channels;
    // How many names each target observes, so removing all is quick for
    // objects that observe nothing.
    std::unordered_map<const Ref*, int> _targets;
};

}  // namespace engine
