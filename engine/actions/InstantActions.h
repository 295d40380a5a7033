// Actions that happen at once: call a function, show, hide, remove the node.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    void update(float) override;

private:
    std::function<void()> _callback;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float) override;
};

}  // namespace engine
