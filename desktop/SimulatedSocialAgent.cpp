/*
 * Answers login and Graph requests from _config and the _loggedIn flag, and records the calls in
 * _calls for tests to inspect. The outcome is worked out at once, inside logIn() or
 * graphRequest(), and only the callback is put off through deliverOnMainThread(). A configuration
 * change between request and callback therefore does not alter the reply. Result 0 stands for
 * success and 1 for failure throughout.
 */
#include "desktop/SimulatedSocialAgent.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// The pointer leads into the map itself, so it must not be kept across a change of the map, such
// as a call of configure().
const engine::Value* member(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Every simulated error has the same type and code; only the message tells them apart.
std::string errorReply(const std::string& message) {
    engine::ValueMap error{{"message", message}, {"type", "OAuthException"}, {"code", 190}};
    return engine::Value(engine::ValueMap{{"error", engine::Value(error)}}).toJson();
}

}  // namespace

SimulatedSocialAgent::SimulatedSocialAgent() = default;

SimulatedSocialAgent::~SimulatedSocialAgent() {
    if (engine::SocialAgent::getInstance() == this) engine::SocialAgent::install(nullptr);
}

bool SimulatedSocialAgent::configure(const std::string& json) {
    bool ok = false;
    engine::Value parsed = engine::Value::fromJson(json, &ok);
    if (!ok || parsed.getType() != engine::Value::Type::Map) {
        engine::logWarn("SimulatedSocialAgent: the configuration is not a JSON object; keeping the old one");
        return false;
    }
    // The old configuration is dropped whole, not merged. The login state is the exception:
    // without a "loggedIn" member it stays as it was.
    _config = parsed.asValueMap();
    if (const engine::Value* logged = member(_config, "loggedIn")) _loggedIn = logged->asBool();
    return true;
}

bool SimulatedSocialAgent::loadConfigFile(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    // A missing file and an empty one are treated alike: the old configuration stays.
    if (text.empty()) {
        engine::logWarn("SimulatedSocialAgent: cannot read %s", path.c_str());
        return false;
    }
    return configure(text);
}

int SimulatedSocialAgent::count(const std::string& what) const {
    int n = 0;
    for (const Call& c : _calls) n += c.what == what;
    return n;
}

bool SimulatedSocialAgent::fails(const std::string& what) const {
    const engine::Value* failures = member(_config, "failures");
    if (!failures || failures->getType() != engine::Value::Type::Vector) return false;
    for (const engine::Value& v : failures->asValueVector())
        if (v.getType() == engine::Value::Type::String && v.asString() == what) return true;
    return false;
}

void SimulatedSocialAgent::logOut() {
    _calls.push_back({"logOut", ""});
    _loggedIn = false;
}

void SimulatedSocialAgent::logIn(const std::string& permissions, LoginCallback callback) {
    _calls.push_back({"logIn", permissions});
    bool failed = fails("login");
    // Takes effect before the callback runs, so a graphRequest() made right after logIn() already
    // counts as logged in. A failed login leaves an earlier session in place.
    if (!failed) _loggedIn = true;
    deliverOnMainThread([callback, failed] {
        if (!callback) return;
        if (failed)
            callback(1, "login cancelled");
        else
            callback(0, "logged in");
    });
}

std::string SimulatedSocialAgent::replyFor(const std::string& path, int& result) const {
    result = 0;
    // A raw reply comes before the login and failure checks and keeps result 0. With "/me" both in
    // "replies" and in "failures", the caller gets the raw text as a success, even when logged
    // out.
    if (const engine::Value* replies = member(_config, "replies");
        replies && replies->getType() == engine::Value::Type::Map) {
        if (const engine::Value* raw = member(replies->asValueMap(), path)) return raw->asString();
    }
    if (!_loggedIn) {
        result = 1;
        return errorReply("An active access token must be used to query information about the current user.");
    }
    if (fails(path)) {
        result = 1;
        return errorReply("Simulated failure of " + path);
    }
    if (path == "/me") {
        const engine::Value* profile = member(_config, "profile");
        if (!profile || profile->getType() != engine::Value::Type::Map) {
            result = 1;
            return errorReply("No profile configured.");
        }
        return profile->toJson();
    }
    if (path == "/me/friends") {
        const engine::Value* friends = member(_config, "friends");
        engine::ValueVector list;
        // A missing or malformed friend list becomes an empty one, so the reply is still a success
        // with total_count 0.
        if (friends && friends->getType() == engine::Value::Type::Vector) list = friends->asValueVector();
        engine::ValueMap summary{{"total_count", static_cast<int>(list.size())}};
        return engine::Value(
                   engine::ValueMap{{"data", engine::Value(list)}, {"summary", engine::Value(summary)}})
            .toJson();
    }
    result = 1;
    return errorReply("Unknown path " + path);
}

void SimulatedSocialAgent::graphRequest(const std::string& path, const std::string& method,
                                        const std::map<std::string, std::string>& /*params*/,
                                        GraphCallback callback) {
    _calls.push_back({"graph", path});
    int result = 0;
    std::string reply = method == "GET" ? replyFor(path, result) : errorReply("Only GET is simulated.");
    if (method != "GET") result = 1;
    // Captures copies and not this, so the callback does not depend on the agent's later state.
    deliverOnMainThread([callback, result, reply] {
        if (callback) callback(result, reply);
    });
}
