// Base of the UI widgets: enabled/bright/touch flags, swallowing, a touch
// callback with began/moved/ended/cancelled, hit testing in world space
// (respecting clipping ancestors), and copying for list-view item models.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/events/TouchDispatcher.h"

namespace engine {

class ScrollView;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;

    // A disabled widget takes no touches (and buttons show their disabled look).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Not bright: drawn greyed out.
    virtual void setBright(bool bright) { _bright = bright; }
    bool isBright() const { return _bright; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Pressed look while a touch is held inside.
    virtual void setHighlighted(bool on) { _highlighted = on; }
    bool isHighlighted() const { return _highlighted; }
    // Setting a content size fixes it; ignoreContentAdaptWithSize(true) lets the
    // widget follow its picture or text again.
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return !_customSize; }

    // Children drawn and touched only inside the content box.
    void setClippingEnabled(bool on) { _clipping = on; }
    bool isClippingEnabled() const { return _clipping; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    // Called on every ended touch that landed inside (after the touch callback).
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // World point inside the content box and not cut away by a clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible on stage, enabled and touch enabled.
    bool canTakeTouches() const;
    const Vec2& getTouchBeganPosition() const { return _touchBegan; }
    const Vec2& getTouchMovePosition() const { return _touchMoved; }
    const Vec2& getTouchEndPosition() const { return _touchEnded; }

    // Cancels a touch in progress (a scroll view taking over a drag).
    void cancelTouch();
    // Simulates a full tap (began then ended) through the callbacks, for tools and tests.
    void simulateTap();

    const std::string& getWidgetName() const { return getName(); }
    // A copy of this widget and its children (widgets, sprites and labels).
    Widget* clone() const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    Widget();
    virtual Widget* createCloneInstance() const { return Widget::create(); }
    // Copies this widget's own properties into a fresh instance of the same type.
    virtual void copySpecialProperties(const Widget* from) { (void)from; }
    void copyProperties(const Widget* from);
    // Children the widget made itself (title labels, inner containers), skipped by clone().
    virtual bool isOwnPart(const Node* child) const { (void)child; return false; }

    // Touch hooks; the defaults run the callbacks.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    // What the widget does on its own when tapped (e.g. a text field takes the keyboard).
    // Natural size changed (new picture or text): takes it unless a size was fixed.
    void adaptSize(const Size& natural);
    // Called when the fixed/natural size changes, for widgets that lay out parts.
    virtual void onSizeChanged() {}
    virtual void onTapped() {}
    // Lets an enclosing scroll view see the touches of the widgets inside it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
    void emit(TouchEventType type);
    void updateListener();
    Widget* findInterceptingParent() const;

    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _highlighted = false;
    bool _customSize = false;
    bool _clipping = false;
    bool _touchActive = false;  // pressed: the touch still counts as this widget's
    bool _tracking = false;     // the touch began here and has not ended
    bool _isInterceptor = false;  // scroll views see their children's touches
    Vec2 _touchBegan, _touchMoved, _touchEnded;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    RefPtr<TouchListener> _listener;

    friend class ScrollView;
};

}  // namespace engine
