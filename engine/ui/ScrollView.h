// A clipped window onto a larger inner container that the player drags
// (with inertia once released). Children go into the inner container; drags
// that start on a button inside take over from the button after a few units.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Panel.h"

namespace engine {

class ScrollView : public Panel {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    Panel* getInnerContainer() const { return _inner; }
    // Never smaller than the view; a vertical view keeps its top in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return _inner->getContentSize(); }
    // Clamped to the scrollable range.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return _inner->getPosition(); }
    void setInertiaScrollEnabled(bool on) { _inertia = on; }
    bool isInertiaScrollEnabled() const { return _inertia; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top, 100 = bottom.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Moves there over `seconds` of frame time.
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    void stopScroll();
    bool isScrolling() const { return _dragging || _autoScroll || _velocity.x != 0 || _velocity.y != 0; }

    // Children go into the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeAllChildren();
    Node* getChildByName(const std::string& name) const;

    void onEnter() override;
    void update(float dt) override;

protected:
    ScrollView();
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* from) override;
    bool isOwnPart(const Node* child) const override { return child == _inner; }
    void onSizeChanged() override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

    void dragBegan(const Vec2& world);
    void dragMoved(const Vec2& world);
    void dragEnded();
    // The lowest and highest inner positions on each axis.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampPosition(const Vec2& p) const;
    void moveInner(const Vec2& delta);
    void fire(EventType type);

    Panel* _inner = nullptr;  // a child, made by the constructor
    Direction _direction = Direction::VERTICAL;
    bool _inertia = true;
    bool _dragging = false;
    bool _childDrag = false;
    Vec2 _dragStart, _dragLast;
    double _lastMoveTime = 0;
    Vec2 _velocity;
    bool _autoScroll = false;
    Vec2 _autoFrom, _autoTo;
    float _autoElapsed = 0, _autoDuration = 0;
    EventCallback _eventCallback;
};

}  // namespace engine
