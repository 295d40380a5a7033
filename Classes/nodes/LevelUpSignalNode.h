// The level-up card. The level's rewards are paid when the level changes;
// the card only shows them.
#pragma once

#include "nodes/SignalNode.h"

class LevelUpSignalNode : public SignalNode {
public:
    static LevelUpSignalNode* create();
    Kind getKind() const override { return Kind::LevelUp; }

protected:
    LevelUpSignalNode() = default;
};
