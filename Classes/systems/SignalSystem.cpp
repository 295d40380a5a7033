#include "systems/SignalSystem.h"

#include "engine/events/NotificationCenter.h"
#include "nodes/SignalNode.h"

SignalSystem* SignalSystem::getInstance() {
    static SignalSystem* instance = new SignalSystem();
    return instance;
}

void SignalSystem::run() {
    if (registered) return;
    registered = true;
    engine::NotificationCenter::getInstance()->addObserver(this, &SignalSystem::onCompleteSignal, "signal_done");
}

void SignalSystem::signQuestProgress(const std::string&, int, int, const std::string&) {}
void SignalSystem::verifyCollectingQuest() {}
void SignalSystem::verifyPhone() {}
void SignalSystem::verifyProject() {}
void SignalSystem::signLevelUp() {}
void SignalSystem::signRankUp() {}

void SignalSystem::raise(SignalNode* node) {
    if (!node) return;
    queue.emplace_back(node);
    trackSignal();
}

void SignalSystem::trackSignal() {
    if (tracking || queue.empty()) return;
    auto* nc = engine::NotificationCenter::getInstance();
    nc->postNotification("signal", queue.front().get());
    nc->postNotification("ntf_on_signal");
    tracking = true;
}

void SignalSystem::onCompleteSignal(engine::Ref*) {
    if (queue.empty()) return;
    queue.pop_front();
    tracking = false;
    if (queue.empty())
        engine::NotificationCenter::getInstance()->postNotification("ntf_off_signal");
    else
        trackSignal();
}

void SignalSystem::clean() {
    queue.clear();
    tracking = false;
    engine::NotificationCenter::getInstance()->postNotification("ntf_off_signal");
}
