// Payload that carries a copy of a wearable item (the shop's item buttons) record, attached as a user object
// so a touch handler can recover the record.
#pragma once

#include "engine/base/Ref.h"
#include "systems/DataTypes.h"

class ItemDataObj : public engine::Ref {
public:
    static ItemDataObj* create();
    static ItemDataObj* create(const ItemData& record);
    const ItemData& getData() const { return data; }
    void setData(const ItemData& record) { data = record; }

    ItemData data;

private:
    ItemDataObj() = default;
};
