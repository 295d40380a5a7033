/*
 * Creates the quest signal, filling in its key, counts and title before init so that init can
 * already read them; the counts are stored unchecked.
 */
#include "nodes/QuestSignalNode.h"

QuestSignalNode* QuestSignalNode::create(const std::string& questKey, int done, int total,
                                         const std::string& questTitle) {
    auto* node = new QuestSignalNode();
    node->questKey = questKey;
    node->done = done;
    node->total = total;
    node->questTitle = questTitle;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
