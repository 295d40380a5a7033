#include "native/FBConnect.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/SocialAgent.h"
#include "native/UserInfoList.h"

const char* const FBConnect::PERMISSIONS = "publish_actions,read_stream,user_friends";

namespace {

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// Sends a Graph GET; without an agent the reply is empty text, one frame later like an answer.
void graphGet(const std::string& path, void (*onReply)(const std::string&)) {
    engine::SocialAgent* agent = engine::SocialAgent::getInstance();
    if (!agent) {
        engine::logWarn("FBConnect: no social agent; %s cannot be asked", path.c_str());
        engine::Director::getInstance()->runOnMainThread([onReply] { onReply(""); });
        return;
    }
    agent->graphRequest(path, "GET", {},
                        [onReply](int /*result*/, const std::string& reply) { onReply(reply); });
}

// A member as text: strings as they are, integers in decimal, anything else "".
std::string text(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return "";
    switch (it->second.getType()) {
        case engine::Value::Type::String:
        case engine::Value::Type::Int:
            return it->second.asString();
        default:
            return "";
    }
}

}  // namespace

void FBConnect::login() {
    engine::SocialAgent* agent = engine::SocialAgent::getInstance();
    if (!agent) {
        // Nothing to log in with: the profile request that follows fails and reports it.
        engine::logWarn("FBConnect::login: no social agent");
        getInfo();
        return;
    }
    if (agent->isLoggedIn()) agent->logOut();
    agent->logIn(PERMISSIONS, [](int result, const std::string& message) {
        engine::log("FBConnect::login: %d - %s", result, message.c_str());
        getInfo();
    });
}

void FBConnect::getInfo() {
    graphGet("/me", &FBConnect::onInfoReply);
}

void FBConnect::getFriends() {
    graphGet("/me/friends", &FBConnect::onFriendsReply);
}

void FBConnect::onInfoReply(const std::string& reply) {
    // The profile is personal data: only its size goes to the log.
    engine::log("FBConnect::getInfo: reply of %zu bytes", reply.size());
    bool ok = false;
    engine::Value parsed = engine::Value::fromJson(reply, &ok);
    bool hasId =
        ok && parsed.getType() == engine::Value::Type::Map && !text(parsed.asValueMap(), "id").empty();
    if (hasId) {
        post("SHARE_LINK_FB");
        return;
    }
    engine::logWarn("FBConnect::getInfo: no profile in the reply");
    post("hide_loading");
    post("SHARE_FB_ERR");
}

void FBConnect::onFriendsReply(const std::string& reply) {
    engine::log("FBConnect::getFriends: reply of %zu bytes", reply.size());
    bool ok = false;
    engine::Value parsed = engine::Value::fromJson(reply, &ok);
    // Only a list under "data" is a friend reply; an error object would otherwise empty the list.
    if (!ok || parsed.getType() != engine::Value::Type::Map) {
        engine::logWarn("FBConnect::getFriends: unreadable reply");
        return;
    }
    auto data = parsed.asValueMap().find("data");
    if (data == parsed.asValueMap().end() || data->second.getType() != engine::Value::Type::Vector) {
        engine::logWarn("FBConnect::getFriends: the reply holds no friend list");
        return;
    }
    std::vector<UserInfo> users;
    for (const engine::Value& element : data->second.asValueVector()) {
        if (element.getType() != engine::Value::Type::Map) continue;
        users.emplace_back(text(element.asValueMap(), "id"), text(element.asValueMap(), "name"));
    }
    UserInfoList* list = UserInfoList::create(std::move(users));
    UserInfoList::setCurrent(list);
    post("SHOW_FRIENDS", list);
}
