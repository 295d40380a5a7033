// The player's social-network friends in reply order, as a reference-counted
// object so it can be kept in GV::FBfriends and carried by "SHOW_FRIENDS".
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "native/UserInfo.h"

class UserInfoList : public engine::Ref {
public:
    // Autoreleased.
    static UserInfoList* create(std::vector<UserInfo> users);
    const std::vector<UserInfo>& getUsers() const { return _users; }
    size_t size() const { return _users.size(); }

    // The list kept in GV::FBfriends (null until the first friend reply).
    static UserInfoList* current();
    // Makes the list GV::FBfriends, retaining it and releasing the one before.
    static void setCurrent(UserInfoList* list);

private:
    explicit UserInfoList(std::vector<UserInfo> users) : _users(std::move(users)) {}
    std::vector<UserInfo> _users;
};
