/*
 * Passes named messages between the engine and its host application. sendMessage goes out directly
 * on the calling thread; answers come in through callSelector, which posts a task to the director,
 * and deliver then looks up the handler on the main thread.
 */
#include "engine/platform/HostBridge.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

HostBridge* HostBridge::getInstance() {
    static HostBridge* instance = new HostBridge();
    return instance;
}

void HostBridge::sendMessage(const std::string& name, const ValueMap& params) {
    if (!_host) {
        logWarn("HostBridge: no host application, message %s dropped", name.c_str());
        return;
    }
    _host->onMessage(name, params);
}

// The table is keyed by selector alone: adding a known one replaces its handler and moves it to
// the new group.
void HostBridge::addSelector(const std::string& group, const std::string& selector, Handler handler) {
    if (selector.empty() || !handler) return;
    _selectors[selector] = Entry{group, std::move(handler)};
}

int HostBridge::removeSelectorsInGroup(const std::string& group) {
    int removed = 0;
    for (auto it = _selectors.begin(); it != _selectors.end();) {
        if (it->second.group == group) {
            it = _selectors.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

bool HostBridge::hasSelector(const std::string& selector) const {
    return _selectors.count(selector) != 0;
}

void HostBridge::callSelector(const std::string& selector, const ValueMap& params) {
    // Name and values are copied because the task may run after the caller has returned. The
    // lookup waits until then too, so a selector removed meanwhile gets a warning and no call.
    Director::getInstance()->runOnMainThread([this, selector, params] { deliver(selector, params); });
}

void HostBridge::callSelectorWithJson(const std::string& selector, const std::string& json) {
    bool ok = false;
    Value parsed = Value::fromJson(json, &ok);
    // Valid JSON with another top-level type, such as [1, 2], is refused as well.
    if (!ok || parsed.getType() != Value::Type::Map) {
        logWarn("HostBridge: answer for %s is not a JSON object, dropped", selector.c_str());
        return;
    }
    callSelector(selector, parsed.asValueMap());
}

void HostBridge::deliver(const std::string& selector, const ValueMap& params) {
    auto it = _selectors.find(selector);
    if (it == _selectors.end()) {
        logWarn("HostBridge: no selector %s, answer dropped", selector.c_str());
        return;
    }
    // A copy: the handler may replace or remove its own registration.
    Handler handler = it->second.handler;
    handler(params);
}

void HostBridge::reset() {
    _selectors.clear();
    _host = nullptr;
}

}  // namespace engine
