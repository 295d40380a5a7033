/*
 * Creates autoreleased payloads, either default-filled or holding a record's copy.
 */
#include "utils/UIDataObj.h"

UIDataObj* UIDataObj::create() {
    auto* object = new UIDataObj();
    object->autorelease();
    return object;
}

UIDataObj* UIDataObj::create(const UIData& record) {
    auto* object = create();
    object->data = record;
    return object;
}
