// Base of the on-screen signals (finished quest or project, phone call,
// level-up, rank-up). The factories build the five kinds; each kind carries
// the data it announces.
#pragma once

#include <string>

#include "engine/core/Node.h"

struct DoingProjectData;
struct NPCdialogData;

class SignalNode : public engine::Node {
public:
    enum class Kind { Quest, Project, Phone, LevelUp, RankUp };

    static SignalNode* createQuestSignal(const std::string& questKey, int done, int total,
                                         const std::string& questTitle);
    static SignalNode* createProjectSignal(const DoingProjectData& project);
    static SignalNode* createPhoneSignal(const NPCdialogData& dialog);
    static SignalNode* createLevelSignal();
    static SignalNode* createRankSignal();

    virtual Kind getKind() const = 0;

protected:
    SignalNode() = default;
};
