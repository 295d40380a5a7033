// The quest bar: one quest view per doing quest, kept by GV across scenes.
// This is the bar's model (which quests it shows, in order, and whether each
// is expanded); the HUD builds the views on top of it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "systems/DataTypes.h"

class QuestBar : public engine::Node {
public:
    static QuestBar* create();

    virtual void addQuest(const QuestData& quest, bool expand);
    const std::vector<QuestData>& getQuests() const { return _quests; }
    const std::vector<bool>& getExpanded() const { return _expanded; }

protected:
    QuestBar() = default;
    std::vector<QuestData> _quests;
    std::vector<bool> _expanded;
};
