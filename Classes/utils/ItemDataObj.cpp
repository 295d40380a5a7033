/*
 * Creates autoreleased payloads, either default-filled or holding a record's copy.
 */
#include "utils/ItemDataObj.h"

ItemDataObj* ItemDataObj::create() {
    auto* object = new ItemDataObj();
    object->autorelease();
    return object;
}

ItemDataObj* ItemDataObj::create(const ItemData& record) {
    auto* object = create();
    object->data = record;
    return object;
}
