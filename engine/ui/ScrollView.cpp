/*
 * Moves an inner panel inside a clipped view by drag, inertia or timed scroll. Those three go
 * through moveInner, which applies the direction, clamps the position and fires events; the jump
 * methods set a clamped position directly and fire nothing. Touches arrive either on the view
 * itself or through interceptTouchEvent from a child, and both end in dragBegan, dragMoved and
 * dragEnded. Y grows upwards, so the content's top shows at the lowest inner y and its bottom at y
 * = 0.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"

namespace engine {

namespace {
constexpr float kDragThreshold = 8;     // design units before a press turns into a drag
// A release at 1000 units per second falls below kStopSpeed after about 1.15 seconds, having
// covered roughly 250 units.
constexpr float kDeceleration = 4.0f;   // inertia falls off by e^-k per second
constexpr float kStopSpeed = 10;        // units per second
constexpr float kMaxSpeed = 6000;
}  // namespace

ScrollView* ScrollView::create() {
    auto* s = new ScrollView();
    s->init();
    s->autorelease();
    return s;
}

ScrollView::ScrollView() {
    _touchEnabled = true;
    _clipping = true;
    _isInterceptor = true;
    _inner = Panel::create();
    _inner->setAnchorPoint(Vec2());
    // Node's version is named because ScrollView::addChild would add the panel to itself.
    Node::addChild(_inner);
}

void ScrollView::onEnter() {
    Panel::onEnter();
    // update drives both inertia and timed scrolls, so neither moves without this.
    scheduleUpdate();
}

void ScrollView::onSizeChanged() {
    Size in = _inner->getContentSize();
    // Passing the current size again makes the container grow to the new view if needed and clamps
    // its position to the new range.
    setInnerContainerSize(in);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Size view = _contentSize;
    Size old = _inner->getContentSize();
    float oldTop = _inner->getPositionY() + old.height;  // where the inner top sits in the view
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    // The old top and height must be read before this line. With a view 100 high and an inner
    // height of 300 at y = -200, the top sits at 100; growing to 500 gives y = 100 - 500 = -400,
    // so the top stays put.
    _inner->setContentSize(s);
    Vec2 p = _inner->getPosition();
    // Keep the same part of the top edge in view (fresh containers start at the top).
    p.y = (old.height <= 0 ? view.height : oldTop) - s.height;
    _inner->setPosition(clampPosition(p));
}

Vec2 ScrollView::minPosition() const {
    Size in = _inner->getContentSize();
    // The cap at 0 keeps the lower bound from passing the upper one, which std::clamp requires. An
    // axis where the content fits has the range 0 to 0 and cannot move.
    return Vec2(std::min(0.f, _contentSize.width - in.width), std::min(0.f, _contentSize.height - in.height));
}

Vec2 ScrollView::maxPosition() const { return Vec2(0, 0); }

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    Vec2 lo = minPosition(), hi = maxPosition();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { _inner->setPosition(clampPosition(position)); }

void ScrollView::fire(EventType type) {
    if (!_eventCallback) return;
    // Holds a reference so that the view outlives the callback even if the callback lets go of it.
    RefPtr<ScrollView> keep(this);
    _eventCallback(this, type);
}

// Moves the content by a delta in view units. Axes that the direction does not allow are dropped,
// and velocity is cleared where an edge cuts the move short.
void ScrollView::moveInner(const Vec2& delta) {
    Vec2 d = delta;
    if (_direction == Direction::VERTICAL || _direction == Direction::NONE) d.x = 0;
    if (_direction == Direction::HORIZONTAL || _direction == Direction::NONE) d.y = 0;
    Vec2 before = _inner->getPosition();
    Vec2 after = clampPosition(Vec2(before.x + d.x, before.y + d.y));
    // Nothing moved, so the content is at its limit or the axis is locked. Clearing the velocity
    // ends inertia here, and no event is fired.
    if (after.x == before.x && after.y == before.y) {
        _velocity = Vec2();
        return;
    }
    _inner->setPosition(after);
    fire(EventType::SCROLLING);
    Vec2 lo = minPosition();
    // Edge events need a change on that axis, so they fire on arrival and not again while the
    // content rests there.
    if (after.y != before.y && after.y == lo.y) fire(EventType::SCROLL_TO_TOP);
    if (after.y != before.y && after.y == 0) fire(EventType::SCROLL_TO_BOTTOM);
    if (after.x != before.x && after.x == 0) fire(EventType::SCROLL_TO_LEFT);
    if (after.x != before.x && after.x == lo.x) fire(EventType::SCROLL_TO_RIGHT);
    if (after.x != before.x + d.x) _velocity.x = 0;
    if (after.y != before.y + d.y) _velocity.y = 0;
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(_inner->getPositionX(), minPosition().y)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(_inner->getPositionX(), 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, _inner->getPositionY())); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minPosition().x, _inner->getPositionY())); }

void ScrollView::jumpToPercentVertical(float percent) {
    float f = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Percent counts from the top, where y is lowest. With a range of -200 to 0, 25 percent gives
    // -200 * 0.75 = -150.
    setInnerContainerPosition(Vec2(_inner->getPositionX(), minPosition().y * (1 - f)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float f = std::clamp(percent, 0.f, 100.f) / 100.f;
    setInnerContainerPosition(Vec2(minPosition().x * f, _inner->getPositionY()));
}

void ScrollView::scrollToTop(float seconds) {
    // Only records the path; update does the moving. A duration of zero or less lands on the
    // target at the next update.
    _autoFrom = _inner->getPosition();
    _autoTo = Vec2(_autoFrom.x, minPosition().y);
    _autoElapsed = 0;
    _autoDuration = std::max(0.f, seconds);
    _autoScroll = true;
    _velocity = Vec2();
}

void ScrollView::scrollToBottom(float seconds) {
    _autoFrom = _inner->getPosition();
    _autoTo = Vec2(_autoFrom.x, 0);
    _autoElapsed = 0;
    _autoDuration = std::max(0.f, seconds);
    _autoScroll = true;
    _velocity = Vec2();
}

void ScrollView::stopScroll() {
    _autoScroll = false;
    _velocity = Vec2();
}

void ScrollView::update(float dt) {
    if (_autoScroll) {
        _autoElapsed += dt;
        float t = _autoDuration <= 0 ? 1.f : std::min(1.f, _autoElapsed / _autoDuration);
        // The target is worked out from the fixed start and end, then turned into a delta from the
        // current position, so rounding does not add up over the frames.
        Vec2 target(_autoFrom.x + (_autoTo.x - _autoFrom.x) * t, _autoFrom.y + (_autoTo.y - _autoFrom.y) * t);
        Vec2 p = _inner->getPosition();
        moveInner(Vec2(target.x - p.x, target.y - p.y));
        if (t >= 1) _autoScroll = false;
        return;
    }
    // While a finger drags, the velocity is only being measured, so it must not move the content
    // as well.
    if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) return;
    moveInner(Vec2(_velocity.x * dt, _velocity.y * dt));
    // The exponential makes the slowdown depend on elapsed time and not on frame rate: two steps
    // of dt damp as much as one step of 2 * dt.
    float k = std::exp(-kDeceleration * dt);
    _velocity = Vec2(_velocity.x * k, _velocity.y * k);
    if (std::hypot(_velocity.x, _velocity.y) < kStopSpeed) _velocity = Vec2();
}

void ScrollView::dragBegan(const Vec2& world) {
    _dragging = true;
    _autoScroll = false;
    _velocity = Vec2();
    _dragStart = _dragLast = world;
    _lastMoveTime = Director::getInstance()->getFrameTime();
}

void ScrollView::dragMoved(const Vec2& world) {
    // Drag distances in the view's own units (a scaled view moves its content accordingly).
    Vec2 a = convertToNodeSpace(_dragLast), b = convertToNodeSpace(world);
    Vec2 delta(b.x - a.x, b.y - a.y);
    double now = Director::getInstance()->getFrameTime();
    // Several moves can share one frame time, which would divide by zero. With the floor of 1/60
    // second, 10 units in one frame count as 600 units per second.
    double dt = std::max(now - _lastMoveTime, 1.0 / 60);
    _velocity = Vec2(std::clamp(float(delta.x / dt), -kMaxSpeed, kMaxSpeed),
                     std::clamp(float(delta.y / dt), -kMaxSpeed, kMaxSpeed));
    _lastMoveTime = now;
    _dragLast = world;
    Vec2 keep = _velocity;
    moveInner(delta);
    if (_velocity.x != 0 || _velocity.y != 0) _velocity = keep;
}

void ScrollView::dragEnded() {
    _dragging = false;
    // A finger held still before lifting leaves no inertia.
    if (Director::getInstance()->getFrameTime() - _lastMoveTime > 0.1) _velocity = Vec2();
    if (!_inertia) _velocity = Vec2();
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    // Widget decides first whether the touch is accepted; a refused touch must not start a drag.
    if (!Widget::onTouchBegan(touch)) return false;
    dragBegan(touch.location);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    Widget::onTouchMoved(touch);
    if (_dragging) dragMoved(touch.location);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    Widget::onTouchEnded(touch);
    if (_dragging) dragEnded();
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    Widget::onTouchCancelled(touch);
    if (_dragging) dragEnded();
}

// Follows a touch that a child widget received. The child keeps it until the finger has travelled
// kDragThreshold along the scroll direction; then the view cancels the child's touch and drags.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    if (!canTakeTouches()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            _childDrag = false;
            // Stops any motion and notes the press point, but leaves _dragging unset because this
            // may still be a tap on the child.
            _dragStart = _dragLast = touch.location;
            _autoScroll = false;
            _velocity = Vec2();
            break;
        case TouchEventType::MOVED: {
            if (!_childDrag) {
                Vec2 a = convertToNodeSpace(_dragStart), b = convertToNodeSpace(touch.location);
                float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
                // Only travel along the scroll direction counts, so a sideways swipe in a vertical
                // view stays with the child. NONE gives 0 and never takes over.
                float along = _direction == Direction::VERTICAL     ? dy
                              : _direction == Direction::HORIZONTAL ? dx
                              : _direction == Direction::BOTH       ? std::max(dx, dy)
                                                                    : 0;
                if (along < kDragThreshold) break;
                _childDrag = true;
                sender->cancelTouch();
                // The drag starts at the press point, so the dragMoved below also applies the
                // distance used up by the threshold.
                dragBegan(_dragStart);
            }
            dragMoved(touch.location);
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (_childDrag) dragEnded();
            _childDrag = false;
            break;
    }
}

void ScrollView::copySpecialProperties(const Widget* from) {
    Panel::copySpecialProperties(from);
    auto* s = dynamic_cast<const ScrollView*>(from);
    if (!s) return;
    _direction = s->_direction;
    _inertia = s->_inertia;
    _eventCallback = s->_eventCallback;
    for (Node* child : s->_inner->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child)) _inner->addChild(w->clone(), child->getLocalZOrder());
    // Panel's copy has already set the view size, which this call needs for its minimum. The
    // position comes last because resizing moves the container.
    setInnerContainerSize(s->getInnerContainerSize());
    _inner->setPosition(s->_inner->getPosition());
}

// Children live in the inner container's space and move with it.
void ScrollView::addChild(Node* child) { _inner->addChild(child); }
void ScrollView::addChild(Node* child, int z) { _inner->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { _inner->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { _inner->addChild(child, z, name); }
// Empties the inner container but keeps the container itself.
void ScrollView::removeAllChildren() { _inner->removeAllChildren(); }
Node* ScrollView::getChildByName(const std::string& name) const { return _inner->getChildByName(name); }

}  // namespace engine
