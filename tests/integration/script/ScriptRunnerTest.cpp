/*
 * Runs short play scripts against a stage with a single button and checks what reaches it. The
 * fixture records where touches on the button move and end, so a script's taps and drags can be
 * compared with those points. Each test feeds text to its own runner through runText, which
 * returns false and leaves a message in error() when a line fails.
 */
#include "desktop/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/TouchDispatcher.h"
#include "support/StageFixture.h"

using namespace engine;

namespace {

class ScriptRunnerTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = Scene::create();
        Director::getInstance()->runScene(scene);
        button = Node::create();
        button->setName("btn_play");
        button->setContentSize(Size(100, 40));
        button->setPosition(200, 100);
        scene->addChild(button);
        auto* l = TouchListener::create();
        l->setSwallowTouches(true);
        // The touch is converted to the button's own space, so the rectangle starts at 0, 0 and
        // must match the content size set above.
        l->onTouchBegan = [this](const Touch& t) {
            Vec2 p = button->convertToNodeSpace(t.location);
            return Rect(0, 0, 100, 40).containsPoint(p);
        };
        l->onTouchMoved = [this](const Touch& t) { moved.push_back(t.location); };
        l->onTouchEnded = [this](const Touch& t) { ended.push_back(t.location); };
        Director::getInstance()->getTouchDispatcher()->addListener(l, button);
    }
    void TearDown() override {
        // The clock is global, so it goes back to system time here; otherwise a script's shifted
        // time would carry over into the next test.
        Clock::useSystemClock();
        StageFixture::TearDown();
    }
    Scene* scene = nullptr;
    Node* button = nullptr;
    std::vector<Vec2> moved, ended;
    std::ostringstream out;
};

TEST_F(ScriptRunnerTest, TapsNodesByNameAndPointsAndChecksTheStage) {
    ScriptRunner runner({}, out);
    ASSERT_TRUE(runner.runText("# comment\n\ntap btn_play\ntap 210 110\nexpect btn_play\nexpect-not nothing\n"))
        << runner.error();
    ASSERT_EQ(ended.size(), 2u);
    // A tap by name lands on the node's centre: 200 + 100 / 2 = 250 and 100 + 40 / 2 = 120.
    EXPECT_NEAR(ended[0].x, 250, 1e-3);
    EXPECT_NEAR(ended[0].y, 120, 1e-3);
    // A hidden node counts as absent, for tap as well as for expect.
    button->setVisible(false);
    EXPECT_FALSE(runner.runText("tap btn_play"));
    EXPECT_NE(runner.error().find("script:1"), std::string::npos) << runner.error();
    EXPECT_FALSE(runner.runText("expect btn_play"));
}

// At 60 frames a second, 2.5 seconds are 150 frames. Clock::now() gives whole seconds, so the wait
// shows as 2, and the later jump of 3600 as 3602 with no frame added.
TEST_F(ScriptRunnerTest, WaitAdvancesFramesAndTheClockTogetherAndClockMovesOnlyTheClock) {
    ScriptRunner runner({}, out);
    int64_t start = runner.clock()->seconds();
    uint64_t frames = Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(runner.runText("wait 2.5\n"));
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 150u);
    EXPECT_EQ(Clock::now() - start, 2);
    ASSERT_TRUE(runner.runText("clock +3600"));
    EXPECT_EQ(Clock::now() - start, 3602);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 150u);
}

// Half a second makes 30 moves. The drag leaves the button at x = 300, yet the button keeps
// receiving it because it claimed the touch at the start.
TEST_F(ScriptRunnerTest, DragMovesInStepsAndEndsAtTheTarget) {
    ScriptRunner runner({}, out);
    ASSERT_TRUE(runner.runText("drag 210 110 410 110 0.5")) << runner.error();
    EXPECT_EQ(moved.size(), 30u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0].x, 410, 1e-3);
}

TEST_F(ScriptRunnerTest, HooksAndErrorsNameTheLine) {
    std::string typed;
    ScriptRunner::Hooks hooks;
    // The hook receives the rest of the line after the node's name as it stands, including the
    // double space.
    hooks.type = [&](Node* n, const std::string& text) {
        typed = n->getName() + "=" + text;
        return true;
    };
    hooks.dump = [] { return std::string("{\"cash\":5}"); };
    hooks.screenshot = [](const std::string& path) { return path == "ok.png"; };
    ScriptRunner runner(hooks, out);
    ASSERT_TRUE(runner.runText("type btn_play Nguyễn Thị  Mai\ndump\nscreenshot ok.png")) << runner.error();
    EXPECT_EQ(typed, "btn_play=Nguyễn Thị  Mai");
    EXPECT_NE(out.str().find("{\"cash\":5}"), std::string::npos);
    struct Case { const char* script; const char* message; } cases[] = {
        {"wait\n", "script:1: wait needs SECONDS"},
        {"\nwait -1", "script:2: wait needs SECONDS"},
        {"jump", "unknown command 'jump'"},
        {"clock 5", "clock needs +SECONDS"},
        {"screenshot bad.png", "could not write bad.png"},
        {"drag 1 2 3", "drag needs"},
        {"tap a b c", "tap needs NAME or X Y"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(runner.runText(c.script)) << c.script;
        EXPECT_NE(runner.error().find(c.message), std::string::npos) << runner.error();
    }
}

}  // namespace
