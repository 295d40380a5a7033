/*
 * Moves a dictionary into an autoreleased box; a receiver that keeps it must retain it.
 */
#include "native/ValueMapObject.h"

ValueMapObject* ValueMapObject::create(engine::ValueMap value) {
    auto* object = new ValueMapObject(std::move(value));
    object->autorelease();
    return object;
}
