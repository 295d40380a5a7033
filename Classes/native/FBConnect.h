// Facebook login, profile and friend list over the platform's social agent.
// Stateless: each call talks to the installed agent and answers with
// notifications ("SHARE_LINK_FB", "SHARE_FB_ERR", "SHOW_FRIENDS").
#pragma once

#include <string>

class FBConnect {
public:
    // The permissions the share and the friend list need.
    static const char* const PERMISSIONS;  // "publish_actions,read_stream,user_friends"

    // Logs out when logged in, logs in with PERMISSIONS, then getInfo() whatever the outcome.
    static void login();
    // Graph "/me": a profile with an id posts "SHARE_LINK_FB"; anything else posts
    // "hide_loading", then "SHARE_FB_ERR".
    static void getInfo();
    // Graph "/me/friends": a readable reply replaces GV::FBfriends and posts "SHOW_FRIENDS".
    static void getFriends();

    // Reply handlers (public for tests).
    static void onInfoReply(const std::string& reply);
    static void onFriendsReply(const std::string& reply);

    FBConnect() = delete;
};
