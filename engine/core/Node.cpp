/*
 * Implements the scene tree: ownership of children, enter and exit notices, transforms, and the
 * drawing walk. A parent holds one reference per child, and the child points back without owning.
 * Entering the stage resumes a node's actions and schedules, leaving it pauses them, and cleanup
 * removes them for good. Children are sorted lazily by z-order and then by time of adding.
 * Callbacks may alter the tree while it is being walked, so the enter and exit walks work on
 * retained copies of the child list.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/TouchDispatcher.h"

namespace engine {

namespace {
// One counter for all parents; just the relative order among siblings matters.
unsigned g_orderOfArrival = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // A new node starts with one reference, which goes to the autorelease pool here. Unless it is
    // added to a parent or retained before the pool drains, it is deleted then.
    node->autorelease();
    return node;
}

Node::~Node() {
    Director* director = Director::getInstance();
    for (Node* child : _children) {
        // Others may still hold the child, so its back pointer is cleared before this parent's
        // memory goes away.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // Withdraws whatever is registered for this node, so that later frames and events do not
    // target a deleted object.
    director->getScheduler()->unscheduleAll(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getTouchDispatcher()->removeListenersForNode(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void Node::setPosition(const Vec2& p) { _position = p; }
void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
void Node::setContentSize(const Size& size) { _contentSize = size; }
void Node::setScaleX(float s) { _scaleX = s; }
void Node::setScaleY(float s) { _scaleY = s; }
void Node::setRotation(float degrees) { _rotation = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) · rotate(-rotation) · scale · translate(-anchor in points)
    float radians = -_rotation * kPi / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    float ax = _anchorPoint.x * _contentSize.width, ay = _anchorPoint.y * _contentSize.height;
    AffineTransform t;
    t.a = c * _scaleX;
    t.b = s * _scaleX;
    t.c = -s * _scaleY;
    t.d = c * _scaleY;
    // Chosen so that the anchor lands exactly on the position. A 100x50 node with anchor
    // (0.5,0.5), scale 2, no rotation and position (200,100) has ax 50 and ay 25, giving tx 200 -
    // 100 = 100 and ty 100 - 50 = 50.
    t.tx = _position.x - (t.a * ax + t.c * ay);
    t.ty = _position.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The parent's transform goes on the left because the node's own is applied to a point first.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    float value = _opacity;
    const Node* n = this;
    // Climbs while the current node cascades, so the first ancestor that does not cascade still
    // contributes its own opacity but nothing above it does. Rounding happens once at the end: 200
    // under 200 gives 157, whereas visit truncates at each level and draws with 156.
    while (n->_cascadeOpacity && n->_parent) {
        n = n->_parent;
        value = value * n->_opacity / 255.0f;
    }
    return static_cast<uint8_t>(std::lround(value));
}

Color3B Node::getDisplayedColor() const {
    float r = _color.r, g = _color.g, b = _color.b;
    const Node* n = this;
    while (n->_cascadeColor && n->_parent) {
        n = n->_parent;
        r = r * n->_color.r / 255.0f;
        g = g * n->_color.g / 255.0f;
        b = b * n->_color.b / 255.0f;
    }
    return Color3B(static_cast<uint8_t>(std::lround(r)), static_cast<uint8_t>(std::lround(g)),
                   static_cast<uint8_t>(std::lround(b)));
}

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before adding, because a running parent calls the child's onEnter from inside addChild.
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this) return;
    if (child->_parent) {
        // A node has one parent; moving it keeps it alive through the move.
        RefPtr<Node> keep(child);
        // No cleanup here, so actions and schedules survive the move, paused by the exit and
        // resumed by the next enter.
        child->removeFromParentAndCleanup(false);
        addChild(child, localZOrder);
        return;
    }
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    // A fresh number on each add puts a re-added child behind its siblings of equal z-order in the
    // list, so it draws after them.
    child->_orderOfArrival = ++g_orderOfArrival;
    _children.push_back(child);
    _childrenDirty = true;
    // A parent already on stage will not send its own enter notice again, so the child gets both
    // calls here.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // The release below may drop the parent's reference as the last one; this keeps the child
    // valid until the function returns.
    RefPtr<Node> keep(child);
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the node keeps its paused work and can be added again later.
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the list; look again.
    it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy because removeChild edits the list. The extra references keep siblings valid
    // if an exit callback removes them early; removeChild then ignores them, since their parent no
    // longer matches.
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        removeChild(child, cleanup);
        child->release();
    }
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    // This is the live list, not a copy, so a caller that may add or remove children while
    // iterating must copy it first.
    return _children;
}

void Node::sortChildrenIfNeeded() const {
    // Adding a child or changing its z-order sets the flag. Removal need not, since erasing an
    // element leaves the others in order.
    if (!_childrenDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

Node* Node::getChildByTag(int tag) const {
    // Searches the list as stored, without sorting it, and returns the first match when tags
    // repeat.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

Node* Node::findChildByNameRecursive(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->_name == name) return child;
        // Goes down a whole branch before trying the next sibling, so a deep match under an
        // earlier child wins over a direct child further on.
        if (Node* found = child->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

Node* Node::findChildByTagRecursive(int tag) const {
    for (Node* child : getChildren()) {
        if (child->_tag == tag) return child;
        if (Node* found = child->findChildByTagRecursive(tag)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    // Just marks the parent; the sort waits for the next getChildren or visit.
    if (_parent) _parent->_childrenDirty = true;
}

void Node::setUserObject(Ref* object) { _userObject = object; }

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    // Null when the topmost ancestor is not a Scene, as for a branch that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::onEnter() {
    // Set before the children are walked, so a child added by a callback is entered at once by
    // addChild. The _running test below then keeps a child from being entered twice, and the
    // parent test skips one that has been removed meanwhile.
    _running = true;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
        child->release();
    }
}

void Node::onExit() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
        child->release();
    }
    // Cleared after the children have left, the reverse of onEnter, so they still see a running
    // parent in their own onExit.
    _running = false;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Reaches every descendant, so a whole branch drops its actions and schedules together.
    for (Node* child : _children) child->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter resumes it. The
    // schedule functions pass the same flag.
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    _updateScheduled = true;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, !_running);
}

void Node::unscheduleUpdate() {
    _updateScheduled = false;
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, -1, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running,
                                                      key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    _updateScheduled = false;
    Director::getInstance()->getScheduler()->unscheduleAll(this);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    // Hides the whole branch, since children are reached only through this call.
    if (!_visible) return;
    AffineTransform world = parentWorld * getNodeToParentTransform();
    // Whole-number division: a parent at 255 leaves the value as it is, and 128 under 128 gives
    // 64.
    uint8_t opacity = _cascadeOpacity ? static_cast<uint8_t>(_opacity * parentOpacity / 255) : _opacity;
    Color3B color = _cascadeColor ? Color3B(static_cast<uint8_t>(_color.r * parentColor.r / 255),
                                            static_cast<uint8_t>(_color.g * parentColor.g / 255),
                                            static_cast<uint8_t>(_color.b * parentColor.b / 255))
                                  : _color;
    sortChildrenIfNeeded();
    // The index is shared by both loops: children with negative z-order are drawn behind the node,
    // the rest in front. For z-orders -1, 0 and 2 the order is -1, the node itself, 0, 2.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, world, opacity, color);
    draw(renderer, world, opacity, color);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world, opacity, color);
}

}  // namespace engine
