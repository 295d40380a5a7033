/*
 * Creates autoreleased payloads holding an NPC record's copy, or a default record.
 */
#include "utils/NPCFriendDataObj.h"

NPCFriendDataObj* NPCFriendDataObj::create() {
    auto* object = new NPCFriendDataObj();
    object->autorelease();
    return object;
}

NPCFriendDataObj* NPCFriendDataObj::create(const NPCFriendData& record) {
    auto* object = create();
    object->data = record;
    return object;
}
