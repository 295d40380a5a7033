/*
 * Subscribes to a list of notification names and appends one entry per delivery to a single list,
 * so the order across different names is kept. The query methods read that list without changing
 * it. The destructor drops the subscriptions, because each callback holds the recorder's bare
 * pointer.
 */
#include "Recorder.h"

#include <algorithm>

#include "engine/base/Boxed.h"
#include "engine/events/NotificationCenter.h"
#include "utils/Activity.h"

namespace rules_test {

Recorder* Recorder::create(const std::vector<std::string>& names) {
    auto* r = new Recorder();
    for (const auto& n : names) r->listen(n);
    // The creation reference goes to the autorelease pool, so a caller must retain the recorder to
    // keep it, as the fixture's RefPtr does.
    r->autorelease();
    return r;
}

Recorder::~Recorder() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void Recorder::listen(const std::string& name) {
    engine::NotificationCenter::getInstance()->addObserver(this, name, [this, name](engine::Ref* object) {
        Entry e;
        e.name = name;
        // Stored without a retain: good for comparing identity while the object still lives.
        e.object = object;
        // A payload that matches none of the three casts, null included, still leaves an entry,
        // with type and value empty.
        if (auto* a = dynamic_cast<Activity*>(object)) {
            e.type = a->type;
            e.value = a->value;
        } else if (auto* s = dynamic_cast<engine::StringObject*>(object)) {
            e.value = s->getValue();
        } else if (auto* i = dynamic_cast<engine::IntObject*>(object)) {
            e.value = std::to_string(i->getValue());
        }
        _entries.push_back(std::move(e));
    });
}

std::vector<std::string> Recorder::names() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) out.push_back(e.name);
    return out;
}

std::vector<std::string> Recorder::names(const std::vector<std::string>& only) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (std::find(only.begin(), only.end(), e.name) != only.end()) out.push_back(e.name);
    return out;
}

int Recorder::count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == name; }));
}

std::vector<Recorder::Entry> Recorder::of(const std::string& name) const {
    std::vector<Entry> out;
    for (const auto& e : _entries)
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace rules_test
