/*
 * Creates the card autoreleased, or deletes it and returns null when init fails.
 */
#include "nodes/LevelUpSignalNode.h"

LevelUpSignalNode* LevelUpSignalNode::create() {
    auto* node = new LevelUpSignalNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
