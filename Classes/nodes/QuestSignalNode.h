// The signal of a quest whose tasks are all done: it asks the player to
// collect the quest. Carries the quest key, the done and total task counts
// and the quest title.
#pragma once

#include <string>

#include "nodes/SignalNode.h"

class QuestSignalNode : public SignalNode {
public:
    static QuestSignalNode* create(const std::string& questKey, int done, int total,
                                   const std::string& questTitle);

    Kind getKind() const override { return Kind::Quest; }
    const std::string& getQuestKey() const { return questKey; }
    int getDone() const { return done; }
    int getTotal() const { return total; }
    const std::string& getQuestTitle() const { return questTitle; }

protected:
    QuestSignalNode() = default;

    std::string questKey;
    int done = 0;
    int total = 0;
    std::string questTitle;
};
