// The rank-up card. The rank's premium reward is paid when the rank rises;
// the card only shows it.
#pragma once

#include "nodes/SignalNode.h"

class RankUpSignalNode : public SignalNode {
public:
    static RankUpSignalNode* create();
    Kind getKind() const override { return Kind::RankUp; }

protected:
    RankUpSignalNode() = default;
};
