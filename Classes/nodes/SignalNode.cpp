/*
 * Forwards each factory call to the matching subclass and returns the result as the base type. The
 * subclass headers are included here because each of them includes SignalNode.h itself. A result
 * is autoreleased, or null when the subclass's init fails, so callers must check it.
 */
#include "nodes/SignalNode.h"

#include "nodes/LevelUpSignalNode.h"
#include "nodes/PhoneSignalNode.h"
#include "nodes/ProjectSignalNode.h"
#include "nodes/QuestSignalNode.h"
#include "nodes/RankUpSignalNode.h"

SignalNode* SignalNode::createQuestSignal(const std::string& questKey, int done, int total,
                                          const std::string& questTitle) {
    return QuestSignalNode::create(questKey, done, total, questTitle);
}

SignalNode* SignalNode::createProjectSignal(const DoingProjectData& project) {
    return ProjectSignalNode::create(project);
}

SignalNode* SignalNode::createPhoneSignal(const NPCdialogData& dialog) {
    return PhoneSignalNode::create(dialog);
}

SignalNode* SignalNode::createLevelSignal() {
    return LevelUpSignalNode::create();
}

SignalNode* SignalNode::createRankSignal() {
    return RankUpSignalNode::create();
}
