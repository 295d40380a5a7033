// The signal of a project that is over (time up or stars reached): it asks
// the player to collect the project. Carries a copy of the running project.
#pragma once

#include "nodes/SignalNode.h"
#include "systems/PlayerTypes.h"

class ProjectSignalNode : public SignalNode {
public:
    static ProjectSignalNode* create(const DoingProjectData& project);

    Kind getKind() const override { return Kind::Project; }
    const DoingProjectData& getDoingProject() const { return project; }

protected:
    ProjectSignalNode() = default;

    DoingProjectData project;
};
