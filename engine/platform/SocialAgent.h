// The social-network agent (Facebook on the phone): whether the player is
// logged in, log out, log in with permissions and Graph API requests by path.
// The platform installs one; every callback runs on the engine's main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class SocialAgent {
public:
    // Result code (0 = success) and a text (the agent's message).
    using LoginCallback = std::function<void(int result, const std::string& text)>;
    // Result code (0 = success) and the reply text (JSON).
    using GraphCallback = std::function<void(int result, const std::string& reply)>;

    virtual ~SocialAgent() = default;

    virtual bool isLoggedIn() const = 0;
    virtual void logOut() = 0;
    // permissions: comma-separated, e.g. "publish_actions,user_friends".
    virtual void logIn(const std::string& permissions, LoginCallback callback) = 0;
    virtual void graphRequest(const std::string& path, const std::string& method,
                              const std::map<std::string, std::string>& params, GraphCallback callback) = 0;

    // The installed agent (not owned); null when the platform has none.
    static SocialAgent* getInstance();
    static void install(SocialAgent* agent);

protected:
    // Runs the task on the main thread at the next frame (agents answer through it).
    static void deliverOnMainThread(std::function<void()> task);
};

}  // namespace engine
