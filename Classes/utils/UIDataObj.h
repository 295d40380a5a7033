// Payload that carries a copy of a scene object (the play scene's object buttons) record, attached as a user object
// so a touch handler can recover the record.
#pragma once

#include "engine/base/Ref.h"
#include "systems/DataTypes.h"

class UIDataObj : public engine::Ref {
public:
    static UIDataObj* create();
    static UIDataObj* create(const UIData& record);
    const UIData& getData() const { return data; }
    void setData(const UIData& record) { data = record; }

    UIData data;

private:
    UIDataObj() = default;
};
