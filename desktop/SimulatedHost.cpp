/*
 * Takes the messages the game sends over the bridge, looks up the outcome in _config and queues an
 * answer that goes back to the bridge after a delay of frame time. onMessage() chooses the
 * selector and parameters, answer() stamps a due time and appends to the shared State, and pump()
 * runs on the main thread, frame after frame, until the queue is empty. Messages arrive here once
 * install() has put the host on the bridge. Configuration is read as a message comes in, so a
 * later load does not alter answers already queued.
 */
#include "desktop/SimulatedHost.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

using engine::Value;
using engine::ValueMap;

// Held by a shared_ptr so that a pump closure still queued when the host dies can find out through
// its weak_ptr and do nothing.
struct SimulatedHost::State {
    struct Answer {
        double due;
        std::string selector;
        ValueMap params;
    };
    std::deque<Answer> answers;
    // True from the moment a pump is queued until it finds the queue empty. It keeps answer() from
    // starting a second pump beside the first.
    bool pumping = false;
    bool alive = true;
};

namespace {

// Each frame the pump hands the answers that are due to the bridge and queues
// itself again while answers wait.
void pump(std::weak_ptr<void> weak, SimulatedHost::State* state);

}  // namespace

const char* SimulatedHost::defaultConfigJson() {
    return R"({
  "delaySeconds": 0.2,
  "device": {"emails": "player@example.vn", "imei": "356938035643809", "vendor": "VIETTEL", "simNo": 1,
             "vendor0": "VIETTEL", "vendor1": "", "clientVersion": 1, "partner_id": "desktop"},
  "reportOnline": true,
  "online": true,
  "vendorId": "VIETTEL",
  "store": {"default": 1, "products": {}},
  "share": 1,
  "backup": {"status": "1", "id": "desktop-backup"},
  "silent": []
})";
}

SimulatedHost::SimulatedHost() : _state(std::make_shared<State>()) {
    bool ok = false;
    _config = Value::fromJson(defaultConfigJson(), &ok).asValueMap();
}

SimulatedHost::~SimulatedHost() {
    _state->alive = false;
    // Another host may have been installed since, so the bridge is cleared only while it still
    // points here.
    if (_installed && engine::HostBridge::getInstance()->getHost() == this)
        engine::HostBridge::getInstance()->setHost(nullptr);
}

void SimulatedHost::install() {
    engine::HostBridge::getInstance()->setHost(this);
    _installed = true;
}

bool SimulatedHost::loadConfigText(const std::string& json) {
    bool ok = false;
    Value parsed = Value::fromJson(json, &ok);
    if (!ok || parsed.getType() != Value::Type::Map) {
        engine::logError("SimulatedHost: the host configuration is not a JSON object; defaults kept");
        return false;
    }
    // The members go on top of the current configuration, not the built-in one, so successive
    // loads add up.
    for (const auto& [key, value] : parsed.asValueMap()) {
        // "device" and "store" merge member by member, so a file can change one detail.
        auto it = _config.find(key);
        // Merging goes one level deep: {"store": {"default": 0}} keeps the present products, while
        // {"store": {"products": {"a": 2}}} keeps the default outcome but replaces the whole
        // products object.
        if ((key == "device" || key == "store") && value.getType() == Value::Type::Map &&
            it != _config.end() && it->second.getType() == Value::Type::Map) {
            for (const auto& [k, v] : value.asValueMap()) it->second.asValueMap()[k] = v;
        } else {
            _config[key] = value;
        }
    }
    return true;
}

bool SimulatedHost::loadConfigFile(const std::string& path) {
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        engine::logError("SimulatedHost: host configuration %s not found; defaults kept", path.c_str());
        return false;
    }
    return loadConfigText(engine::FileUtils::getInstance()->getStringFromFile(path));
}

std::string SimulatedHost::str(const char* key) const {
    auto it = _config.find(key);
    return it == _config.end() ? std::string() : it->second.asString();
}

int SimulatedHost::count(const std::string& name) const {
    int n = 0;
    for (const auto& m : _messages) n += m.name == name;
    return n;
}

size_t SimulatedHost::getPendingAnswerCount() const {
    return _state->answers.size();
}

void SimulatedHost::answer(const std::string& selector, ValueMap params) {
    // An empty selector means that no answer is wanted, as for a "sendSMS" without "to_be_called".
    if (selector.empty()) return;
    double delay = 0;
    auto it = _config.find("delaySeconds");
    if (it != _config.end()) delay = std::max(0.0, it->second.asDouble());
    // With a frame time of 10.0 and a delay of 0.2 the answer is due at 10.2; a negative delay
    // counts as 0.
    double due = engine::Director::getInstance()->getFrameTime() + delay;
    _state->answers.push_back({due, selector, std::move(params)});
    if (!_state->pumping) {
        _state->pumping = true;
        pump(std::weak_ptr<void>(_state), _state.get());
    }
}

namespace {

void pump(std::weak_ptr<void> weak, SimulatedHost::State* state) {
    engine::Director::getInstance()->runOnMainThread([weak, state] {
        // The expired() test has to come first: state is a raw pointer to the object that weak
        // watches, so it may be read only while that object exists.
        if (weak.expired() || !state->alive) return;
        double now = engine::Director::getInstance()->getFrameTime();
        // Only the front is looked at, so answers leave in the order they were queued. The 1e-9
        // absorbs rounding, so an answer due at 10.2 is not held back a frame when the clock reads
        // a hair less.
        while (!state->answers.empty() && state->answers.front().due <= now + 1e-9) {
            // Moved out and popped before the call, so the queue no longer holds this answer if
            // the call leads to another one being appended.
            auto a = std::move(state->answers.front());
            state->answers.pop_front();
            engine::HostBridge::getInstance()->callSelector(a.selector, a.params);
        }
        if (state->answers.empty())
            state->pumping = false;
        else
            pump(weak, state);
    });
}

}  // namespace

void SimulatedHost::onMessage(const std::string& name, const ValueMap& params) {
    // Recorded before "silent" is consulted, so count() and getMessages() include the messages
    // that get no answer.
    _messages.push_back({name, params});
    engine::log("SimulatedHost: message %s", name.c_str());
    auto param = [&](const char* key, const char* fallback) {
        auto it = params.find(key);
        return it == params.end() ? std::string(fallback) : it->second.asString();
    };
    // Messages named in "silent" are recorded and never answered (a host that hangs).
    auto silent = _config.find("silent");
    if (silent != _config.end() && silent->second.getType() == Value::Type::Vector)
        for (const auto& s : silent->second.asValueVector())
            if (s.asString() == name) return;

    bool online = _config.count("online") ? _config.at("online").asBool() : true;
    if (name == "get_Email_IMEI_VENDOR") {
        ValueMap answerParams;
        // Device values go out as strings whatever their JSON type: clientVersion 1 becomes "1".
        auto device = _config.find("device");
        if (device != _config.end() && device->second.getType() == Value::Type::Map)
            for (const auto& [k, v] : device->second.asValueMap()) answerParams[k] = v.asString();
        bool report = _config.count("reportOnline") ? _config.at("reportOnline").asBool() : true;
        // Set after the device members are copied, so it overrides an "isOnline" given among them.
        if (report) answerParams["isOnline"] = online ? "1" : "0";
        answer(param("to_be_called", "response_getEmailAddress"), answerParams);
    } else if (name == "isOnline_CPP") {
        answer(param("to_be_called", "response_checkOnline"),
               ValueMap{{"isOnline", online ? "1" : "0"}, {"nextType", param("nextType", "0")}});
    } else if (name == "getVendorName") {
        answer(param("to_be_called", "SampleSelector"),
               ValueMap{{"type", "4"}, {"vendorId", str("vendorId")}});
    } else if (name == "sendSMS") {
        std::printf("[host] SMS to %s: %s\n", param("sms_to", "?").c_str(), param("sms_content", "").c_str());
        answer(param("to_be_called", ""), ValueMap{});
    } else if (name == "buyItem") {
        std::string id = param("id", "");
        // The outcome is settled from general to specific: 1, then the store's "default", then the
        // entry for this id. With {"default": 0, "products": {"a": 2}} buying a reports 2 and
        // buying b reports 0.
        int outcome = 1;
        auto store = _config.find("store");
        if (store != _config.end() && store->second.getType() == Value::Type::Map) {
            const ValueMap& s = store->second.asValueMap();
            if (s.count("default")) outcome = s.at("default").asInt();
            auto products = s.find("products");
            if (products != s.end() && products->second.getType() == Value::Type::Map &&
                products->second.asValueMap().count(id))
                outcome = products->second.asValueMap().at(id).asInt();
        }
        answer(param("to_be_called", "response_IAP"),
               ValueMap{{"success", std::to_string(outcome)}, {"itemId", id}});
    } else if (name == "backupDB") {
        ValueMap backup;
        auto b = _config.find("backup");
        if (b != _config.end() && b->second.getType() == Value::Type::Map)
            for (const auto& [k, v] : b->second.asValueMap()) backup[k] = v.asString();
        answer(param("to_be_called", "SampleSelector"), ValueMap{{"type", "5"}, {"backupData", backup}});
    } else if (name == "shareLink") {
        int share = _config.count("share") ? _config.at("share").asInt() : 1;
        answer(param("to_be_called", "responseShareLinkFb"), ValueMap{{"result", std::to_string(share)}});
    } else if (name == "setNotification") {
        int type = std::atoi(param("type", "0").c_str());
        LocalNotification n{param("content", ""), std::atoi(param("period", "0").c_str())};
        // A second request for the same type replaces the first. A type that is missing or not a
        // number ends up under 0.
        _notifications[type] = n;
        std::printf("[host] local notification %d in %d s: %s\n", type, n.seconds, n.content.c_str());
    } else if (name == "removeNotification") {
        int type = std::atoi(param("type", "0").c_str());
        _notifications.erase(type);
        std::printf("[host] local notification %d cancelled\n", type);
    } else {
        engine::logWarn("SimulatedHost: unknown message %s", name.c_str());
    }
}
