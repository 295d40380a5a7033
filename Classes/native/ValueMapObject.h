// A host answer's dictionary boxed as a Ref, so it can ride on a notification
// ("backup_done", "check_backup_db_done").
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class ValueMapObject : public engine::Ref {
public:
    static ValueMapObject* create(engine::ValueMap value);
    const engine::ValueMap& getValue() const { return _value; }

private:
    explicit ValueMapObject(engine::ValueMap value) : _value(std::move(value)) {}
    engine::ValueMap _value;
};
