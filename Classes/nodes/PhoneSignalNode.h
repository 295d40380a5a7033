// The ringing phone: an NPC calls to offer a quest or about a task that is
// due. Carries a copy of the phone dialogue.
#pragma once

#include "nodes/SignalNode.h"
#include "systems/DataTypes.h"

class PhoneSignalNode : public SignalNode {
public:
    static PhoneSignalNode* create(const NPCdialogData& dialog);

    Kind getKind() const override { return Kind::Phone; }
    const NPCdialogData& getDialog() const { return dialog; }

protected:
    PhoneSignalNode() = default;

    NPCdialogData dialog;
};
