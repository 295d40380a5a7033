/*
 * Turns frame times into update() calls: intervals add up dt and report progress until they
 * finish, instants fire once. Starting an action again resets it for another run.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    _elapsed += dt;
    float t;
    // The tolerance absorbs rounding in the summed dt, which could otherwise cost an extra frame.
    // A zero duration finishes here, before the division.
    if (_duration <= 0 || _elapsed + kEpsilon >= _duration) {
        t = 1;
        _done = true;
    } else {
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    }
    update(t);
}

bool ActionInterval::isDone() const { return _done; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1);
}

}  // namespace engine
