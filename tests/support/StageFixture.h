// A test fixture that gives each test a clean stage: the director reset, the
// autorelease pool drained and a settable clock installed, and helpers to
// step frames at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"

namespace testing_support {

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Steps n frames of dt seconds each.
    void step(int frames = 1, float dt = 1.0f / 60);
    std::shared_ptr<engine::ManualClock> clock;
};

}  // namespace testing_support
