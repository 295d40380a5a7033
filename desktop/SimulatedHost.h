// The desktop stand-in for the platform application: answers every bridge
// message of the game from a small JSON configuration (device details, online
// flag, vendor, store purchase outcome per product, share outcome, backup)
// after a short delay of frame time, prints the local notifications it was
// asked to schedule, and records every message it received. The members are
// shown in SimulatedHost.example.json: store outcomes are the "success" values
// of the purchase answer (1 paid, 0 failed, 2 card refused, 3 item failed);
// "reportOnline": false leaves "isOnline" out of the device details; messages
// named in "silent" are never answered.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/HostBridge.h"

class SimulatedHost : public engine::HostApplication {
public:
    struct Message {
        std::string name;
        engine::ValueMap params;
    };
    struct LocalNotification {
        std::string content;
        int seconds = 0;
    };

    // The default configuration: one online SIM, every purchase and share succeeds.
    SimulatedHost();
    ~SimulatedHost() override;

    // Reads the configuration (a JSON object; members it lacks keep their
    // defaults). Bad text is logged and changes nothing.
    bool loadConfigText(const std::string& json);
    bool loadConfigFile(const std::string& path);
    // Installs this host on the bridge (and removes it again on destruction).
    void install();

    void onMessage(const std::string& name, const engine::ValueMap& params) override;

    const std::vector<Message>& getMessages() const { return _messages; }
    int count(const std::string& name) const;
    // Answers scheduled but not yet handed to the bridge.
    size_t getPendingAnswerCount() const;
    // Local notifications scheduled now, by type.
    const std::map<int, LocalNotification>& getNotifications() const { return _notifications; }
    const engine::ValueMap& getConfig() const { return _config; }

    static const char* defaultConfigJson();

    // Shared with the queued answers, so they can tell the host is gone.
    struct State;

private:
    void answer(const std::string& selector, engine::ValueMap params);
    std::string str(const char* key) const;

    engine::ValueMap _config;
    std::vector<Message> _messages;
    std::map<int, LocalNotification> _notifications;
    std::shared_ptr<State> _state;
    bool _installed = false;
};
