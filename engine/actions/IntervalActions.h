// Actions over time: delay, fade, move, scale, rotate, and the composites
// sequence, spawn and repeat-forever.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"

namespace engine {

// The empty update leaves the target untouched, so only the duration matters, for instance as a
// gap inside a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // create has no node to read, so the starting opacity can only be known once startWithTarget
    // names one. A fade from 200 to 50 differs by -150, which does not fit in uint8_t, so the
    // difference needs a signed, wider type.
    uint8_t _from = 0, _to = 0;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    // update is inherited from MoveBy, which cannot see _end, so the absolute position has to
    // become a _delta here. From (10, 0) to (50, 0) that is (40, 0).
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1, _deltaX = 0, _deltaY = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    // ScaleBy has no update or fields of its own, so anything relative to the node's current scale
    // must be settled here, before ScaleTo::update runs.
    void startWithTarget(Node* target) override;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _delta = 0, _start = 0;
};

// Rotates the shortest way to an absolute angle.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    // Going from 350 to 10 degrees the shortest way is +20, not -340.
    void startWithTarget(Node* target) override;

private:
    float _end = 0;
};

// Runs its actions one after another; instant actions fire exactly once.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Owning references keep the children alive after the autorelease pool drains at the end of
    // the frame.
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _ends;
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // Shorter children end before the Spawn does: with lengths of 1 and 3 seconds, the first is
    // done a third of the way through.
    std::vector<bool> _finished;
};

// Restarts its action each time it finishes, carrying the extra time over.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    // With a 1 second action at 0.98, a dt of 0.05 leaves 0.03 for the next run.
    void step(float dt) override;
    void update(float) override {}
    // Never done, so it runs until stopped from outside. As a plain Action it cannot be passed to
    // Sequence or Spawn, which take FiniteTimeAction.
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
