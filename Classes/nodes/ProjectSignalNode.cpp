/*
 * Creates the project signal, copying the project in before init so that init can already read it.
 */
#include "nodes/ProjectSignalNode.h"

ProjectSignalNode* ProjectSignalNode::create(const DoingProjectData& project) {
    auto* node = new ProjectSignalNode();
    node->project = project;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
