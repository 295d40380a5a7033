// Runs the actions of every node. A node with actions is retained until they
// finish or are stopped; actions of a node off the stage are paused. Stopping
// or adding actions, or removing the node, from inside an action is safe.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Element {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _index;
    int _updating = 0;
};

}  // namespace engine
