// The plain character factory: a female skeleton idling in the "cloth2" skin.
#pragma once

namespace engine {
class SkeletonAnimation;
}

class Character {
public:
    // nullptr when the argument is 9999 (or the skeleton files fail to load).
    static engine::SkeletonAnimation* create(int kind);
};
