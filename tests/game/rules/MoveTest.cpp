// Moving between scenes: the switching-scene mode, the black cover and its
// fade, the 0.4 s delayed switch, the fade to the new play scene and what
// that scene does once its entering transition has finished.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "nodes/SignalNode.h"
#include "scenes/GameScene.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"

namespace rules_test {
namespace {

// Each test starts with a plain scene running and the player placed in scene 1, so a posted move
// has something to cover and somewhere to leave. The tests then post activities and advance time
// with step or settleScenes, reading results from the director, the recorder and the systems.
class MoveTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(NOVA_ASSETS_DIR);  // the cover's picture
        start = engine::Scene::create();
        engine::Director::getInstance()->runScene(start);
        User::getInstance()->setCurrentScene(1);
        // Cleared last, so exact comparisons such as names() and entries().empty() see just what
        // the test itself causes.
        recorder->clear();
    }
    void TearDown() override {
        // The fixture's own reference to the scene goes before the base class takes down its
        // stage.
        start.reset();
        RulesTest::TearDown();
    }
    engine::Director* director() { return engine::Director::getInstance(); }
    // Null while the running scene is not a play scene, as with the plain start scene, so tests
    // assert on it before reading from it.
    GameScene* playScene() { return dynamic_cast<GameScene*>(director()->getRunningScene()); }
    // Held by reference count, so looking up the cover or comparing pointers stays valid even
    // after the director has moved on to another scene.
    engine::RefPtr<engine::Scene> start;
};

TEST_F(MoveTest, CoverFadeDelayAndSwitch) {
    post("move", "2");
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"ntf_on_switching_scene"});
    EXPECT_TRUE(ActivitySystem::getInstance()->isSwitchingSceneMode());
    EXPECT_EQ(User::getInstance()->getCurrentSceneMode(), "scene_mode_play");

    auto* cover = dynamic_cast<engine::Sprite*>(start->getChildByName("move_cover"));
    ASSERT_NE(cover, nullptr) << "the running scene is covered";
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_EQ(cover->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2(0, 0));
    engine::Size window = director()->getVisibleSize();
    // A cover whose picture gave no size cannot fill the window by scaling, so the size check
    // applies just when there is a width.
    if (cover->getContentSize().width > 0) {
        EXPECT_FLOAT_EQ(cover->getContentSize().width * cover->getScaleX(), window.width);
        EXPECT_FLOAT_EQ(cover->getContentSize().height * cover->getScaleY(), window.height);
    }

    // Steps are sixtieths of a second: 18 / 60 = 0.3 s completes the cover's fade, and 6 more make
    // 24 / 60 = 0.4 s, when the switch is queued. The screen is thus fully black before the scene
    // changes.
    step(18);  // 0.3 s
    EXPECT_EQ(cover->getOpacity(), 255);
    EXPECT_EQ(director()->getPendingSceneCount(), 0u) << "the switch waits 0.4 s";
    step(6);  // 0.4 s
    ASSERT_EQ(director()->getPendingSceneCount(), 1u);
    step();  // the fade starts
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getSceneData().id, 2);
    EXPECT_EQ(playScene()->getSceneData().uiFileName, "scene_street.csb") << "the record is copied whole";
    EXPECT_TRUE(ActivitySystem::getInstance()->isSwitchingSceneMode()) << "until the new scene has entered";

    // During this fade the director already reports the new scene as running, so the running scene
    // alone does not show that a move is over; isSceneReady and the mode do.
    step(30);  // 0.5 s fade
    EXPECT_FALSE(director()->isTransitioning());
    EXPECT_TRUE(playScene()->isSceneReady());
    EXPECT_FALSE(ActivitySystem::getInstance()->isSwitchingSceneMode());
    EXPECT_EQ(recorder->count("ntf_off_switching_scene"), 1);
    EXPECT_EQ(User::getInstance()->getCurrentScene(), 2);
    EXPECT_EQ(savedPlayer("scene"), "2") << "entering a play scene saves";
}

TEST_F(MoveTest, WithoutTheCoverPictureTheMoveStillSwitches) {
    // Replaces the whole path list, which also drops the assets folder added in SetUp.
    engine::FileUtils::getInstance()->setSearchPaths({writableDir()});  // no piece_black.png anywhere
    post("move", "2");
    auto* cover = start->getChildByName("move_cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->getScaleX(), 1.0f) << "an empty picture is not scaled by a division by zero";
    settleScenes();
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getSceneData().id, 2);
}

TEST_F(MoveTest, ActivitiesDuringTheSwitchAreDropped) {
    // Gives the bed interaction a task to complete, 101, so a dropped interaction can be told from
    // one that had no effect anyway.
    User::getInstance()->addDoingQuest("nova_1");
    post("move", "2");
    post("move", "3");  // a second tap on a door
    post("interact", "bed");
    settleScenes();
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getSceneData().id, 2);
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 1);
    EXPECT_FALSE(User::getInstance()->isDoneTask(101));
    // Once the new scene is ready, activities flow again.
    post("interact", "bed");
    EXPECT_TRUE(User::getInstance()->isDoneTask(101));
}

TEST_F(MoveTest, TheSceneOfADoingProjectIsItsProjectScene) {
    // Set before the move, because the choice between the normal and the project scene is checked
    // on arrival. The player's current scene stays 3, not the project's id.
    User::getInstance()->addProject(7, 301);  // runs in scene 3
    post("move", "3");
    settleScenes();
    ASSERT_NE(playScene(), nullptr);
    EXPECT_TRUE(playScene()->isProject());
    EXPECT_EQ(playScene()->getProjectData().id, 7);
    EXPECT_EQ(playScene()->getProjectData().path, "scene_project_7.csb");
    EXPECT_EQ(User::getInstance()->getCurrentScene(), 3);
}

TEST_F(MoveTest, AMoveToASceneTheContentLacksIsRefused) {
    post("move", "99");
    EXPECT_TRUE(recorder->entries().empty());
    EXPECT_FALSE(ActivitySystem::getInstance()->isSwitchingSceneMode())
        << "the player is not left under the cover";
    EXPECT_EQ(start->getChildByName("move_cover"), nullptr);
    // 40 steps are about 0.67 s, longer than the 0.4 s delay, so a switch that was merely
    // postponed would show up here.
    step(40);
    EXPECT_EQ(director()->getRunningScene(), start.get());
}

TEST_F(MoveTest, WithoutARunningSceneTheSwitchHappensAtOnce) {
    director()->reset();
    post("move", "2");
    // Checked with no step in between: with nothing to cover, the 0.4 s wait is skipped as well.
    ASSERT_EQ(director()->getPendingSceneCount(), 1u);
    settleScenes();
    ASSERT_NE(playScene(), nullptr);
    EXPECT_EQ(playScene()->getSceneData().id, 2);
}

TEST_F(MoveTest, EnteringAPlaySceneRaisesSignalsOnceFromState) {
    User* user = User::getInstance();
    user->addDoingQuest("nova_4");
    user->addDoneTask(401);  // all tasks done, not collected
    user->addProject(8, -1);
    user->setStar(8, 2);                                                         // stars reached
    // The start is put in the past instead of advancing the clock. A wait ending exactly now is
    // not yet due, so it must lie strictly behind.
    user->addWaittingQuest("nova_7", static_cast<int>(clock->seconds()) - 601);  // the call about it is due
    // Drops anything the setup calls queued, so the kinds compared below come from entering the
    // scene.
    SignalSystem::getInstance()->clean();
    recorder->clear();

    post("move", "2");
    settleScenes();
    // Reduces the queue to its kinds in order, so the comparisons check the sequence as well as
    // the content.
    auto kinds = [] {
        std::vector<SignalNode::Kind> k;
        for (const auto& n : SignalSystem::getInstance()->getQueue()) k.push_back(n->getKind());
        return k;
    };
    using Kind = SignalNode::Kind;
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Project, Kind::Quest, Kind::Phone}))
        << "project, quest, phone";
    // The shown signal is added to the play scene.
    ASSERT_NE(SignalSystem::getInstance()->getFrontSignal(), nullptr);
    EXPECT_EQ(SignalSystem::getInstance()->getFrontSignal()->getParent(), playScene());
    EXPECT_TRUE(ActivitySystem::getInstance()->isSignalMode());

    // Entering again (a move needs signal mode off: the signals are done first).
    SignalSystem::getInstance()->signLevelUp();  // pending at the switch: lost with it
    // Four rounds cover the three signals raised on entry plus the level-up. This ends the signals
    // without collecting anything: the quest, the project and the waiting call keep their state,
    // which is why the next entry raises the same three again.
    for (int i = 0; i < 4; ++i) notify("signal_done");
    ASSERT_FALSE(ActivitySystem::getInstance()->isSignalMode());
    post("move", "1");
    settleScenes();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Project, Kind::Quest, Kind::Phone})) << "no duplicates";
}

}  // namespace
}  // namespace rules_test
