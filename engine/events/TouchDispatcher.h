// Single-touch dispatch. Listeners bound to a node are asked in draw order,
// topmost first, and only while their node is running and visible; a listener
// that claims the touch (began returns true) gets its moves and end, and a
// swallowing one stops the touch from reaching the listeners below.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    Vec2 location;          // design units, y up
    Vec2 previousLocation;
    Vec2 startLocation;
};

class TouchListener : public Ref {
public:
    static TouchListener* create();
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    TouchListener() = default;
    bool _swallow = false;
    bool _enabled = true;
    friend class TouchDispatcher;
};

class TouchDispatcher {
public:
    // Bound to a node: ordered by the node's place in the drawn tree.
    void addListener(TouchListener* listener, Node* node);
    // Not bound: negative priorities come before the scene graph, positive after.
    void addListenerWithFixedPriority(TouchListener* listener, int priority);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(const Node* node);
    void dispatch(TouchPhase phase, const Vec2& location, Node* root);
    size_t listenerCount() const { return _entries.size(); }

private:
    struct Entry {
        RefPtr<TouchListener> listener;
        Node* node;
        int priority;
        unsigned order;
    };
    std::vector<Entry> _entries;
    std::vector<RefPtr<TouchListener>> _claimed;
    Touch _touch;
    unsigned _nextOrder = 0;
};

}  // namespace engine
