// Test entry point shared by every suite: drains the autorelease pool after
// each test, as the end of a frame would, so objects a test created without
// stepping a frame are released before the next test.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace {
class DrainPool : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().clear(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPool);
    return RUN_ALL_TESTS();
}
