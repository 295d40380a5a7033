/*
 * Connects widgets to the touch dispatcher, turns raw touches into callbacks, and deep-copies
 * widget trees. A listener exists while a widget is both running and touch enabled, and its four
 * handlers feed the onTouch hooks. These tell the nearest intercepting ancestor first, then call
 * emit() if the press still belongs to the widget. Two flags carry that state: _tracking follows
 * the finger, while _touchActive says the press still counts here, so an ancestor can take over a
 * drag and go on receiving its moves. Copying starts in clone(), which recurses through
 * cloneNode() for the children.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

Widget* Widget::create() {
    auto* w = new Widget();
    w->init();
    w->autorelease();
    return w;
}

Widget::Widget() { _anchorPoint = Vec2(0.5f, 0.5f); }

// The listener's handlers hold a bare this, so the dispatcher has to drop them before the widget
// is gone.
Widget::~Widget() {
    if (_listener) Director::getInstance()->getTouchDispatcher()->removeListener(_listener.get());
}

// Disabling leaves the listener registered; new touches are refused by canTakeTouches(), and a
// press in progress ends with CANCELED.
void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled && _touchActive) cancelTouch();
}

// The press is cancelled before updateListener(), which clears the touch flags silently; in the
// other order the callback would get no CANCELED.
void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!enabled && _touchActive) cancelTouch();
    updateListener();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

void Widget::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
    onSizeChanged();
}

// Changes only the flag. The size itself stays as it is until the next adaptSize() call.
void Widget::ignoreContentAdaptWithSize(bool ignore) { _customSize = !ignore; }

// Goes to Node::setContentSize() directly, because the widget's own override would mark the size
// as fixed and block later adaptations.
void Widget::adaptSize(const Size& natural) {
    if (_customSize) return;
    Node::setContentSize(natural);
    onSizeChanged();
}

bool Widget::canTakeTouches() const { return _enabled && _touchEnabled && isVisibleOnStage(); }

// Tests in the widget's own space, edges included: with a size of 100 by 40, local (100, 40) hits
// and (101, 40) misses. The point must also lie inside each clipping ancestor's box, tested in
// that ancestor's space.
bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    if (local.x < 0 || local.y < 0 || local.x > _contentSize.width || local.y > _contentSize.height) return false;
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (!w || !w->_clipping) continue;
        Vec2 q = w->convertToNodeSpace(worldPoint);
        const Size& s = w->getContentSize();
        if (q.x < 0 || q.y < 0 || q.x > s.width || q.y > s.height) return false;
    }
    return true;
}

// Brings the listener in line with the current state. Calling it again without a change does
// nothing.
void Widget::updateListener() {
    auto* dispatcher = Director::getInstance()->getTouchDispatcher();
    bool want = _touchEnabled && isRunning();
    if (want && !_listener) {
        _listener = TouchListener::create();
        _listener->setSwallowTouches(_swallowTouches);
        _listener->onTouchBegan = [this](const Touch& t) {
            // A callback may remove this widget from its parent and release it, so a reference is
            // held until the handler returns.
            RefPtr<Widget> keep(this);
            return onTouchBegan(t);
        };
        _listener->onTouchMoved = [this](const Touch& t) {
            RefPtr<Widget> keep(this);
            onTouchMoved(t);
        };
        _listener->onTouchEnded = [this](const Touch& t) {
            RefPtr<Widget> keep(this);
            onTouchEnded(t);
        };
        _listener->onTouchCancelled = [this](const Touch& t) {
            RefPtr<Widget> keep(this);
            onTouchCancelled(t);
        };
        dispatcher->addListener(_listener.get(), this);
    } else if (!want && _listener) {
        dispatcher->removeListener(_listener.get());
        _listener = nullptr;
        _touchActive = false;
        _tracking = false;
        _highlighted = false;
    }
}

void Widget::onEnter() {
    Node::onEnter();
    updateListener();
}

// The press is cancelled first so the callback still hears about it. updateListener() comes after
// Node::onExit() because it reads isRunning().
void Widget::onExit() {
    if (_touchActive) cancelTouch();
    _tracking = false;
    Node::onExit();
    updateListener();
}

Widget* Widget::findInterceptingParent() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->_isInterceptor) return w;
    }
    return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, const Touch&) {}

// On ENDED the order is touch callback, the widget's own onTapped(), then click callback. The
// reference keeps the members valid if an earlier callback releases the widget.
void Widget::emit(TouchEventType type) {
    RefPtr<Widget> keep(this);
    if (_touchCallback) _touchCallback(this, type);
    if (type == TouchEventType::ENDED) {
        onTapped();
        if (_clickCallback) _clickCallback(this);
    }
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!canTakeTouches() || !hitTest(touch.location)) return false;
    _touchActive = true;
    _tracking = true;
    _touchBegan = _touchMoved = touch.location;
    setHighlighted(true);
    if (Widget* p = findInterceptingParent()) p->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    // The ancestor may have called cancelTouch() just above. BEGAN is then skipped, but the touch
    // stays claimed so that its moves still reach the ancestor.
    if (_touchActive) emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    if (!_tracking) return;
    _touchMoved = touch.location;
    // The pressed look goes off when the finger leaves the box and returns when it comes back.
    if (_touchActive) setHighlighted(hitTest(touch.location));
    // The scroll view above keeps seeing the drag even after it took it over.
    if (Widget* p = findInterceptingParent()) p->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    if (_touchActive) emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(const Touch& touch) {
    if (!_tracking) return;
    _tracking = false;
    _touchEnded = touch.location;
    if (Widget* p = findInterceptingParent()) p->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    if (!_touchActive) return;
    // Cleared before emit(), so a callback that disables the widget does not set off a second,
    // CANCELED event.
    _touchActive = false;
    setHighlighted(false);
    // Only a touch that ends inside a widget still able to take it is a tap.
    bool tap = canTakeTouches() && hitTest(touch.location);
    emit(tap ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(const Touch& touch) {
    if (!_tracking) return;
    _tracking = false;
    _touchEnded = touch.location;
    if (Widget* p = findInterceptingParent()) p->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    if (!_touchActive) return;
    _touchActive = false;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

// Leaves _tracking set: later moves and the end still go to the intercepting ancestor, while this
// widget's callbacks stay quiet.
void Widget::cancelTouch() {
    if (!_touchActive) return;
    _touchActive = false;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

// Skips the hit test, the highlight and the intercepting ancestor. ENDED follows even if the BEGAN
// callback disables the widget.
void Widget::simulateTap() {
    if (!canTakeTouches()) return;
    RefPtr<Widget> keep(this);
    emit(TouchEventType::BEGAN);
    emit(TouchEventType::ENDED);
}

void Widget::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                   Color3B parentColor) {
    if (!_clipping || !_visible) {
        Node::visit(renderer, parentWorld, parentOpacity, parentColor);
        return;
    }
    // This transform serves only the clip box; Node::visit() is given the parent's values, as in
    // the unclipped case.
    AffineTransform world = parentWorld * getNodeToParentTransform();
    renderer.pushClipRect(world.applyRect(Rect(0, 0, _contentSize.width, _contentSize.height)));
    Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    renderer.popClipRect();
}

// Copies ----------------------------------------------------------------------

namespace {

Node* cloneNode(const Node* n);

void copyNodeProperties(Node* to, const Node* from) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotation(from->getRotation());
    to->setVisible(from->isVisible());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setUserObject(from->getUserObject());
}

Node* cloneNode(const Node* n) {
    Node* copy = nullptr;
    // Returns early because clone() already copies properties and children; the shared tail below
    // would add the children twice.
    if (auto* w = dynamic_cast<const Widget*>(n)) return w->clone();
    if (auto* s9 = dynamic_cast<const Scale9Sprite*>(n)) {
        auto* c = Scale9Sprite::createWithTexture(s9->getTexture(), s9->getInsets());
        c->setContentSize(s9->getContentSize());
        copy = c;
    } else if (auto* s = dynamic_cast<const Sprite*>(n)) {
        auto* c = Sprite::create();
        if (s->getTexture()) {
            c->setTexture(s->getTexture());
            c->setTextureRect(s->getTextureRect(), s->isTextureRectRotated());
        }
        c->setFlippedX(s->isFlippedX());
        c->setFlippedY(s->isFlippedY());
        c->setBlendMode(s->getBlendMode());
        copy = c;
    } else if (auto* l = dynamic_cast<const Label*>(n)) {
        auto* c = Label::createWithTTF(l->getString(), l->getFontName(), l->getFontSize(), l->getDimensions(),
                                       l->getHorizontalAlignment(), l->getVerticalAlignment());
        c->setMaxLineWidth(l->getMaxLineWidth());
        c->setTextColor(l->getTextColor());
        copy = c;
    } else {
        // Other node types become a plain Node of the same size, keeping the common properties and
        // children.
        copy = Node::create();
        copy->setContentSize(n->getContentSize());
    }
    copyNodeProperties(copy, n);
    for (Node* child : n->getChildren())
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    return copy;
}

}  // namespace

void Widget::copyProperties(const Widget* from) {
    copyNodeProperties(this, from);
    _customSize = from->_customSize;
    if (from->_customSize) Node::setContentSize(from->getContentSize());
    _enabled = from->_enabled;
    _bright = from->_bright;
    _swallowTouches = from->_swallowTouches;
    _clipping = from->_clipping;
    // Callbacks are shared with the copy, so a handler should use its sender argument to tell
    // which widget was touched.
    _touchCallback = from->_touchCallback;
    _clickCallback = from->_clickCallback;
    // On a copy that is not yet on stage this only records the flag; onEnter() registers the
    // listener.
    setTouchEnabled(from->_touchEnabled);
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copySpecialProperties(this);
    copy->copyProperties(this);
    // copyProperties() set the size without onSizeChanged(); this call runs it, so the copy can
    // lay out its parts.
    if (_customSize) copy->setContentSize(getContentSize());
    for (Node* child : getChildren()) {
        if (isOwnPart(child)) continue;  // rebuilt by copySpecialProperties
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    }
    return copy;
}

}  // namespace engine
