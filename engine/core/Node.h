// The scene-graph node: transform, opacity and colour, children in z-order,
// actions and schedules, and the enter/exit life cycle. Actions and schedules
// of a node run only while it is on the stage (running).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // Transform -----------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise (as on screen).
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    // Parent space → this node's local space (bottom-left of its content box is 0,0).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    // Content box in parent coordinates.
    Rect getBoundingBox() const;

    // Appearance ------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and every ancestor visible.
    bool isVisibleOnStage() const;
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    // Opacity and colour multiplied down from the parent when cascading (the default).
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Tree ------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return _parent; }
    // Children in draw order (z-order, then order of insertion).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search below this node (not including it).
    Node* findChildByNameRecursive(const std::string& name) const;
    Node* findChildByTagRecursive(int tag) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    template <class T>
    T* findChild(const std::string& name) const { return dynamic_cast<T*>(findChildByNameRecursive(name)); }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // The user object is retained by the node.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject.get(); }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    Scene* getScene() const;

    // Life cycle ------------------------------------------------------------
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and schedule of this node and its children.
    virtual void cleanup();

    // Actions -----------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Schedules ---------------------------------------------------------------
    // update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A callback every `interval` seconds (0 = every frame), `repeat` extra times
    // after the first (-1 = forever), first after `delay`.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Drawing -----------------------------------------------------------------
    // Draws this node's own content; the renderer already holds the transform.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color);
    // Visits children with negative z, draws itself, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                       Color3B parentColor);

protected:
    Node();
    virtual bool init() { return true; }
    void sortChildrenIfNeeded() const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color;
    bool _cascadeOpacity = true;
    bool _cascadeColor = true;

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = -1;
    std::string _name;
    RefPtr<Ref> _userObject;
    void* _userData = nullptr;
    bool _running = false;
    bool _updateScheduled = false;

    friend class Director;
};

}  // namespace engine
