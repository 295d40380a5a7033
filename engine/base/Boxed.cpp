/*
 * Creates boxed values already autoreleased, so a receiver that keeps one past the current frame
 * must retain it.
 */
#include "engine/base/Boxed.h"

namespace engine {

StringObject* StringObject::create(std::string value) {
    auto* object = new StringObject(std::move(value));
    object->autorelease();
    return object;
}

IntObject* IntObject::create(int value) {
    auto* object = new IntObject(value);
    object->autorelease();
    return object;
}

}  // namespace engine
