// One social-network user as the friend list shows them: an id and a name,
// both empty until filled from a Graph reply.
#pragma once

#include <string>

class UserInfo {
public:
    UserInfo() = default;
    UserInfo(std::string id, std::string name) : id(std::move(id)), name(std::move(name)) {}
    std::string id;
    std::string name;
};
