/*
 * Wraps an interval action and feeds it reshaped progress. The wrapper keeps the time through the
 * inherited step(); the inner action is started, updated and stopped but never stepped, so its own
 * elapsed time stays 0. With a positive rate the curves map 0 to 0 and 1 to 1.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

void ActionEase::initWithAction(ActionInterval* inner) {
    _inner = inner;
    initWithDuration(inner ? inner->getDuration() : 0);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    auto* a = new EaseIn();
    a->initWithAction(inner);
    a->_rate = rate;
    a->autorelease();
    return a;
}

// Slow start: with rate 2, half the time gives 0.25 of the way.
void EaseIn::update(float t) {
    if (_inner) _inner->update(std::pow(t, _rate));
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* a = new EaseOut();
    a->initWithAction(inner);
    a->_rate = rate;
    a->autorelease();
    return a;
}

// Fast start: with rate 2, half the time gives about 0.71.
void EaseOut::update(float t) {
    if (_inner) _inner->update(std::pow(t, 1.0f / _rate));
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    auto* a = new EaseInOut();
    a->initWithAction(inner);
    a->_rate = rate;
    a->autorelease();
    return a;
}

void EaseInOut::update(float t) {
    if (!_inner) return;
    float u = t * 2;
    // Two mirrored halves meeting at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    _inner->update(u < 1 ? 0.5f * std::pow(u, _rate) : 1.0f - 0.5f * std::pow(2 - u, _rate));
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    auto* a = new EaseBackOut();
    a->initWithAction(inner);
    a->autorelease();
    return a;
}

// Progress passes 1 on the way, about 1.09 at t = 0.5, so inner actions must cope with values
// above 1.
void EaseBackOut::update(float t) {
    if (!_inner) return;
    constexpr float overshoot = 1.70158f;
    float u = t - 1;
    _inner->update(t >= 1 ? 1.0f : u * u * ((overshoot + 1) * u + overshoot) + 1);
}

}  // namespace engine
