// Timed actions run on a node by the action manager. An interval action maps
// elapsed time to progress 0..1 through update(); every step adds the frame's
// dt (the first included), so a 0.3 s action stepped at 1/60 s ends on frame 18.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { _target = target; }
    virtual void stop() { _target = nullptr; }
    virtual void step(float dt) = 0;
    // Progress 0..1.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    Node* getTarget() const { return _target; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Node* _target = nullptr;
    int _tag = -1;
};

// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    float _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }

protected:
    void initWithDuration(float d) { _duration = d; }
    double _elapsed = 0;
    bool _done = false;
};

// Happens at once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

}  // namespace engine
