/*
 * One-shot actions whose whole effect sits in update(). ActionInstant::step() calls it once when
 * the action runs by itself; a Sequence or Spawn calls it directly.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* a = new CallFunc();
    a->_callback = std::move(callback);
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    // An empty std::function is skipped, since calling one throws.
    if (_callback) _callback();
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(true);
}

}  // namespace engine
