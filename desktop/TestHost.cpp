/*
 * Puts itself on the bridge for its lifetime, keeps the messages it receives in order, and sends
 * an answer only when a test calls answer() or answerLast().
 */
#include "desktop/TestHost.h"

TestHost::TestHost() {
    engine::HostBridge::getInstance()->setHost(this);
}

TestHost::~TestHost() {
    if (engine::HostBridge::getInstance()->getHost() == this)
        engine::HostBridge::getInstance()->setHost(nullptr);
}

void TestHost::onMessage(const std::string& name, const engine::ValueMap& params) {
    _messages.push_back({name, params});
}

int TestHost::count(const std::string& name) const {
    int n = 0;
    for (const auto& m : _messages) n += m.name == name;
    return n;
}

// Points into _messages, so the result is good only until the next message arrives or clear() is
// called.
const TestHost::Message* TestHost::last(const std::string& name) const {
    for (auto it = _messages.rbegin(); it != _messages.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void TestHost::answer(const std::string& selector, const engine::ValueMap& params) {
    engine::HostBridge::getInstance()->callSelector(selector, params);
}

bool TestHost::answerLast(const std::string& messageName, const engine::ValueMap& params) {
    const Message* m = last(messageName);
    if (!m) return false;
    auto it = m->params.find("to_be_called");
    // A message that named no selector cannot be answered this way and gives false too.
    if (it == m->params.end()) return false;
    answer(it->second.asString(), params);
    return true;
}
