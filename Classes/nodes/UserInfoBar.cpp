/*
 * Creates the bar autoreleased, or deletes it and returns null when init fails.
 */
#include "nodes/UserInfoBar.h"

UserInfoBar* UserInfoBar::create() {
    auto* node = new UserInfoBar();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
