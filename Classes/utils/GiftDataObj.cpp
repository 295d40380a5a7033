/*
 * Creates autoreleased gift payloads; a holder must retain them.
 */
#include "utils/GiftDataObj.h"

GiftDataObj* GiftDataObj::create(const std::string& type, int32_t value) {
    auto* object = new GiftDataObj(type, value);
    object->autorelease();
    return object;
}
