/*
 * Builds tweens, which read the node's value when started and set start plus change times progress
 * on each update, and containers that drive child actions. Because the start value is read in
 * startWithTarget() and not in create(), an action takes over from wherever the node is when its
 * turn comes. Sequence and Spawn turn their own progress into seconds and call update() on their
 * children, while RepeatForever steps its inner action and restarts it.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;

template <class T>
T* finish(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return finish(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target ? target->getOpacity() : 0;
}

void FadeTo::update(float t) {
    if (!_target) return;
    float v = _from + (static_cast<float>(_to) - _from) * t;
    // Clamping has to come before the cast: an overshooting ease can pass 1.09, which from 0 to
    // 255 gives about 278 and would wrap to a nearly transparent value. Halfway from 255 to 0 is
    // 127.5, rounded to 128.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->_to = 255;
    return finish(a);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->_to = 0;
    return finish(a);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return finish(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    // Computed from the stored start and not from the last frame, so rounding does not build up;
    // position changes made by others meanwhile are overwritten.
    if (_target) _target->setPosition(_start + _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    return finish(a);
}

void MoveTo::startWithTarget(Node* target) {
    // Must run first, as it records _start, from which the delta is taken. The movement itself is
    // then that of MoveBy.
    MoveBy::startWithTarget(target);
    _delta = _end - _start;
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = sx;
    a->_endY = sy;
    return finish(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target ? target->getScaleX() : 1;
    _startY = target ? target->getScaleY() : 1;
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(_startX + _deltaX * t);
    _target->setScaleY(_startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_endX = sx;
    a->_endY = sy;
    return finish(a);
}

// Here _endX and _endY hold factors, not final scales: a node at scale 2 with factor 1.5 gets a
// delta of 2 * 1.5 - 2 = 1 and ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target ? target->getScaleX() : 1;
    _startY = target ? target->getScaleY() : 1;
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_delta = degrees;
    return finish(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0;
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_end = degrees;
    return finish(a);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Picks the shorter way round: from 350 to 10 the difference is -340, which becomes +20. The
    // node then ends at 370, the same angle as 10.
    float diff = std::fmod(_end - _start, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    _delta = diff;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    double total = 0;
    for (FiniteTimeAction* child : actions) {
        if (!child) continue;
        a->_actions.emplace_back(child);
        total += child->getDuration();
        // Running end times in seconds: children of 0.5, 0 and 1 s give 0.5, 0.5 and 1.5.
        a->_ends.push_back(total);
    }
    a->initWithDuration(static_cast<float>(total));
    return finish(a);
}

// No child is started here. update() starts each one when its turn comes, so it reads the state
// its predecessor left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped on finishing and later ones
    // have not started.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = t >= 1 ? _duration : t * static_cast<double>(_duration);
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* child = _actions[_current].get();
        double start = _current == 0 ? 0 : _ends[_current - 1];
        double end = _ends[_current];
        if (!_currentStarted) {
            if (t < 1 && now + kEpsilon < start) break;
            child->startWithTarget(_target);
            _currentStarted = true;
        }
        // At t = 1 all remaining children are completed, whatever the rounding between the float
        // duration and the double end times.
        if (t >= 1 || now + kEpsilon >= end) {
            child->update(1);
            if (!_target) break;  // the child removed the node and stopped us
            child->stop();
            _currentStarted = false;
            ++_current;
            continue;
        }
        // A child of zero length has already met the end test above, so the divisor is not zero.
        child->update(static_cast<float>((now - start) / (end - start)));
        break;
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* a = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* child : actions) {
        if (!child) continue;
        a->_actions.emplace_back(child);
        longest = std::max(longest, child->getDuration());
    }
    // Sized here too, because stop() reads a flag for each child even if the spawn was never
    // started.
    a->_finished.assign(a->_actions.size(), false);
    a->initWithDuration(longest);
    return finish(a);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // Unlike in a sequence, the children start together and read the same state of the node; two
    // that set the same property overwrite each other.
    for (auto& child : _actions) child->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = t >= 1 ? _duration : t * static_cast<double>(_duration);
    // _target is tested again for each child, since an update may stop the whole spawn.
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        float d = _actions[i]->getDuration();
        // Children shorter than the spawn finish early: with 0.2 and 0.4 s at t = 0.5, the first
        // completes and the second gets 0.5. Instant children complete on the first update, which
        // also avoids dividing by zero.
        if (t >= 1 || d <= 0 || now + kEpsilon >= d) {
            // Set before the call, so that if this update leads to stop(), the child is not
            // stopped from within its own update.
            _finished[i] = true;
            _actions[i]->update(1);
        } else {
            _actions[i]->update(static_cast<float>(now / d));
        }
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever();
    a->_inner = action;
    a->autorelease();
    return a;
}

// Uses the base Action start, as the timing lives in the inner action.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!_inner || !_target) return;
    _inner->step(dt);
    // The inner step may have led to stop(), which clears _target; then there must be no restart.
    if (_inner->isDone() && _target) {
        // Read before the restart, which resets the elapsed time. A 0.3 s action that reached 0.31
        // starts its next round 0.01 s in, so the rhythm does not drift with the frame rate. An
        // inner action of zero length runs once per step, without a carry.
        double over = _inner->getElapsed() - _inner->getDuration();
        _inner->startWithTarget(_target);
        if (over > kEpsilon && _inner->getDuration() > 0) _inner->step(static_cast<float>(over));
    }
}

}  // namespace engine
