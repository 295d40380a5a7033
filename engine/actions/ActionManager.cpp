/*
 * Steps the actions of unpaused nodes once per update(). Each target has one heap-allocated
 * Element, kept in _elements for order and in _index for lookup. While _updating is non-zero,
 * removals only null the action slots, so the indices and Element pointers held by the running
 * loop stay valid. compact() then drops the null slots and the emptied elements when the outermost
 * update() ends.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

// The paused flag counts only when the target gets its first element; for a target already listed,
// the existing pause state stays.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        owned->target = target;
        owned->paused = paused;
        e = owned.get();
        _elements.push_back(std::move(owned));
        _index[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a) a->stop();
    if (_updating) {
        for (auto& a : e->actions) a.reset();
    } else {
        // Outside an update nothing iterates over the list, so it can shrink at once, and
        // compact() lets go of the target.
        e->actions.clear();
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The action's own target is the lookup key, so one that was stopped or never started is not
    // found. A child of a sequence shares the target but has no slot of its own, so it is left
    // running.
    Element* e = find(action->getTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a.get() == action) {
            a->stop();
            a.reset();
            break;
        }
    }
    if (!_updating) compact();
}

// Removes only the first match in the order of adding, even if several actions share the tag.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            a->stop();
            a.reset();
            break;
        }
    }
    if (!_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Slots nulled during an update linger until compact(), so the size of the list would count
    // too many.
    return std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return bool(a); });
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++_updating;
    // Fixed on entry, so targets first added during this pass wait for the next update.
    size_t count = _elements.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = _elements[i].get();
        if (e->paused || !e->target) continue;
        RefPtr<Node> keep = e->target;
        // Index-based: actions added during the step are appended and run next frame.
        size_t n = e->actions.size();
        for (size_t k = 0; k < n && k < e->actions.size(); ++k) {
            // Holds the action through its own step, which may clear the slot.
            RefPtr<Action> action = e->actions[k];
            if (!action) continue;
            action->step(dt);
            // The step may have removed this very action; then the slot no longer holds it and it
            // has already been stopped.
            if (action->isDone() && k < e->actions.size() && e->actions[k].get() == action.get()) {
                action->stop();
                e->actions[k].reset();
            }
            // An action that pauses its own target also holds back the target's remaining actions
            // in this frame.
            if (e->paused) break;
        }
    }
    --_updating;
    if (!_updating) compact();
}

void ActionManager::compact() {
    bool any = false;
    for (auto& e : _elements) {
        std::erase_if(e->actions, [](const auto& a) { return !a; });
        if (e->actions.empty()) any = true;
    }
    if (!any) return;
    // Drop elements without actions; releasing the target may delete it, so
    // take them out of the lists first.
    std::vector<RefPtr<Node>> released;
    for (auto& e : _elements) {
        if (e->actions.empty()) {
            _index.erase(e->target.get());
            released.push_back(std::move(e->target));
        }
    }
    std::erase_if(_elements, [](const auto& e) { return e->actions.empty(); });
    released.clear();
}

}  // namespace engine
