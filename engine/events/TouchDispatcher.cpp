/*
 * Routes a single touch to listeners tied to a node or to a fixed priority. When a touch begins,
 * the eligible listeners are sorted and asked in turn, and those that return true are remembered
 * as claimed. Later phases go only to the claimed listeners, in the same order, until the touch
 * ends or is cancelled. Listeners are retained by the dispatcher, but nodes are held as plain
 * pointers.
 */
#include "engine/events/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Node.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    // The caller owns no reference, so the listener must be registered or retained to outlive the
    // autorelease pool.
    l->autorelease();
    return l;
}

void TouchDispatcher::addListener(TouchListener* listener, Node* node) {
    if (!listener || !node) return;
    _entries.push_back({RefPtr<TouchListener>(listener), node, 0, _nextOrder++});
}

void TouchDispatcher::addListenerWithFixedPriority(TouchListener* listener, int priority) {
    if (!listener) return;
    // Priority 0 becomes 1, so a fixed listener always falls clearly before (negative) or after
    // (positive) the node listeners.
    _entries.push_back({RefPtr<TouchListener>(listener), nullptr, priority == 0 ? 1 : priority, _nextOrder++});
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    std::erase_if(_entries, [&](const Entry& e) { return e.listener.get() == listener; });
    std::erase_if(_claimed, [&](const auto& l) { return l.get() == listener; });
}

void TouchDispatcher::removeListenersForNode(const Node* node) {
    // Collects the listeners before erasing their entries, because _claimed holds no node and can
    // only be matched by listener.
    std::vector<RefPtr<TouchListener>> gone;
    for (auto& e : _entries)
        if (e.node == node) gone.push_back(e.listener);
    if (gone.empty()) return;
    std::erase_if(_entries, [&](const Entry& e) { return e.node == node; });
    std::erase_if(_claimed, [&](const auto& l) {
        return std::find(gone.begin(), gone.end(), l) != gone.end();
    });
}

namespace {
// Draw order of every node under root: later drawn means higher.
void numberNodes(const Node* node, std::unordered_map<const Node*, int>& order, int& counter) {
    const auto& children = node->getChildren();
    size_t i = 0;
    // Follows the order of drawing: a node with children at z -1 and 2 and no deeper nodes numbers
    // them 0 and 2, and itself 1. It relies on getChildren returning them sorted by z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberNodes(children[i], order, counter);
    order[node] = counter++;
    for (; i < children.size(); ++i) numberNodes(children[i], order, counter);
}
}  // namespace

void TouchDispatcher::dispatch(TouchPhase phase, const Vec2& location, Node* root) {
    if (phase == TouchPhase::Began) {
        _touch = Touch{location, location, location};
        _claimed.clear();
        std::unordered_map<const Node*, int> order;
        int counter = 0;
        if (root) numberNodes(root, order, counter);
        struct Candidate {
            RefPtr<TouchListener> listener;
            int bucket;  // 0 before the graph, 1 graph, 2 after
            long key;
        };
        std::vector<Candidate> candidates;
        for (auto& e : _entries) {
            if (e.node) {
                auto it = order.find(e.node);
                // The lookup comes first, so a node is only dereferenced once it has been found in
                // the tree under root. With a null root no node listener takes part.
                if (it == order.end() || !e.node->isRunning() || !e.node->isVisibleOnStage()) continue;
                // Negated so that an ascending sort puts the topmost node first: number 5 with
                // order 3 gives -5000003, ahead of number 4 at -4000003. On one node, the listener
                // added later comes first.
                candidates.push_back({e.listener, 1, -static_cast<long>(it->second) * 1000000L - e.order});
            } else {
                // Here lower priorities come first, and equal ones go in order of registration:
                // priority 2 with orders 3 and 7 gives 2000003 and 2000007.
                candidates.push_back({e.listener, e.priority < 0 ? 0 : 2,
                                      static_cast<long>(e.priority) * 1000000L + e.order});
            }
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.bucket != b.bucket) return a.bucket < b.bucket;
            return a.key < b.key;
        });
        for (auto& c : candidates) {
            TouchListener* l = c.listener.get();
            // Checked at call time, so a listener disabled by an earlier callback of this same
            // touch is passed over.
            if (!l->_enabled || !l->onTouchBegan) continue;
            // Skip listeners removed by an earlier listener's callback.
            if (std::none_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.listener.get() == l; }))
                continue;
            if (l->onTouchBegan(_touch)) {
                _claimed.push_back(c.listener);
                // Swallowing takes effect only when the listener claims the touch; if it returns
                // false, the next candidate is still asked.
                if (l->_swallow) break;
            }
        }
        return;
    }
    // Must come before the new location is stored, or the previous point would be lost.
    _touch.previousLocation = _touch.location;
    _touch.location = location;
    // Callbacks may remove listeners and so change _claimed; the copy keeps the loop valid and the
    // listeners alive.
    std::vector<RefPtr<TouchListener>> claimed = _claimed;
    // Cleared before the callbacks run, so claims made by a new touch started inside one are not
    // wiped afterwards.
    if (phase != TouchPhase::Moved) _claimed.clear();
    for (auto& l : claimed) {
        switch (phase) {
            case TouchPhase::Moved:
                if (l->onTouchMoved) l->onTouchMoved(_touch);
                break;
            case TouchPhase::Ended:
                if (l->onTouchEnded) l->onTouchEnded(_touch);
                break;
            case TouchPhase::Cancelled:
                if (l->onTouchCancelled) l->onTouchCancelled(_touch);
                break;
            case TouchPhase::Began: break;
        }
    }
}

}  // namespace engine
