// Easing wrappers: they reshape the progress of an inner interval action.
#pragma once

#include "engine/actions/IntervalActions.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    void initWithAction(ActionInterval* inner);
    RefPtr<ActionInterval> _inner;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    void update(float t) override;

private:
    float _rate = 2;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    void update(float t) override;

private:
    float _rate = 2;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    void update(float t) override;

private:
    float _rate = 2;
};

// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    void update(float t) override;
};

}  // namespace engine
