/*
 * Creates the phone signal, storing the dialogue before init so that init can already read it.
 */
#include "nodes/PhoneSignalNode.h"

PhoneSignalNode* PhoneSignalNode::create(const NPCdialogData& dialog) {
    auto* node = new PhoneSignalNode();
    node->dialog = dialog;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
