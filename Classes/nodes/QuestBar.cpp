/*
 * Creates the bar and appends quests to its model.
 */
#include "nodes/QuestBar.h"

QuestBar* QuestBar::create() {
    auto* node = new QuestBar();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Both lists grow together, so one index serves both; a repeated quest is added again.
void QuestBar::addQuest(const QuestData& quest, bool expand) {
    _quests.push_back(quest);
    _expanded.push_back(expand);
}
