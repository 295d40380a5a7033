/*
 * Each test runs between two director resets with a fresh manual clock; TearDown clears the pool
 * after the reset, so objects that reset autoreleases go too, then restores the system clock.
 */
#include "support/StageFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"

namespace testing_support {

void StageFixture::SetUp() {
    engine::Director::getInstance()->reset();
    clock = std::make_shared<engine::ManualClock>();
    engine::Clock::install(clock);
}

void StageFixture::TearDown() {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::Clock::useSystemClock();
}

void StageFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(dt);
}

}  // namespace testing_support
