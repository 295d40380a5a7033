/*
 * Creates the card autoreleased, or deletes it and returns null when init fails.
 */
#include "nodes/RankUpSignalNode.h"

RankUpSignalNode* RankUpSignalNode::create() {
    auto* node = new RankUpSignalNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
