// A stand-in for the phone's Facebook agent on the desktop and in tests. It
// answers from a JSON configuration: a profile, a friend list and failures
// ("login", or a Graph path), or a raw reply text per path. Answers come on the
// main thread at the next frame, like the real agent's.
//
// {"loggedIn": false,
//  "profile": {"id": "100001", "name": "Lan"},
//  "friends": [{"id": "100002", "name": "Mai"}],
//  "failures": ["login", "/me"],
//  "replies": {"/me/friends": "not json"}}
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/SocialAgent.h"

class SimulatedSocialAgent : public engine::SocialAgent {
public:
    struct Call {
        std::string what;      // "logIn", "logOut" or "graph"
        std::string argument;  // permissions or path
    };

    SimulatedSocialAgent();
    // Takes the agent's place only while installed: the destructor uninstalls it.
    ~SimulatedSocialAgent() override;
    void install() { engine::SocialAgent::install(this); }

    // Replaces the configuration; false (and the old one kept) for bad JSON or a non-object.
    bool configure(const std::string& json);
    bool loadConfigFile(const std::string& path);

    bool isLoggedIn() const override { return _loggedIn; }
    void logOut() override;
    void logIn(const std::string& permissions, LoginCallback callback) override;
    void graphRequest(const std::string& path, const std::string& method,
                      const std::map<std::string, std::string>& params, GraphCallback callback) override;

    const std::vector<Call>& getCalls() const { return _calls; }
    int count(const std::string& what) const;
    void setLoggedIn(bool on) { _loggedIn = on; }

private:
    bool fails(const std::string& what) const;
    std::string replyFor(const std::string& path, int& result) const;

    engine::ValueMap _config;
    bool _loggedIn = false;
    std::vector<Call> _calls;
};
