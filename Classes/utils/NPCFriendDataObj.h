// Payload that carries a copy of a NPC (each NPC skeleton placed in a scene) record, attached as a user object
// so a touch handler can recover the record.
#pragma once

#include "engine/base/Ref.h"
#include "systems/DataTypes.h"

class NPCFriendDataObj : public engine::Ref {
public:
    static NPCFriendDataObj* create();
    static NPCFriendDataObj* create(const NPCFriendData& record);
    const NPCFriendData& getData() const { return data; }
    void setData(const NPCFriendData& record) { data = record; }

    NPCFriendData data;

private:
    NPCFriendDataObj() = default;
};
