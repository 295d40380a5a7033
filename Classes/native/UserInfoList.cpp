/*
 * Hands out autoreleased friend lists and swaps the one that GV::FBfriends holds.
 */
#include "native/UserInfoList.h"

#include "utils/GV.h"

UserInfoList* UserInfoList::create(std::vector<UserInfo> users) {
    auto* list = new UserInfoList(std::move(users));
    list->autorelease();
    return list;
}

UserInfoList* UserInfoList::current() {
    return dynamic_cast<UserInfoList*>(GV::FBfriends);
}

void UserInfoList::setCurrent(UserInfoList* list) {
    // Retaining before the release keeps the list alive when it is already the current one.
    if (list) list->retain();
    engine::Ref* old = GV::FBfriends;
    GV::FBfriends = list;
    if (old) old->release();
}
