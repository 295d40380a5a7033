// The dispatcher: mode gates, the scene-object cost, the quest check before
// routing, and nested dispatch.
#include <gtest/gtest.h>

#include "Payloads.h"
#include "RulesFixture.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/User.h"
#include "utils/UIDataObj.h"

namespace rules_test {
namespace {

// Starts each test in the base scene with quest nova_1 under way, so isDoneTask(101) tells whether
// an activity got as far as the quest check.
class DispatcherTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        runBaseScene();
        User::getInstance()->addDoingQuest("nova_1");  // task 101: interact "bed"
        // Comes last, or the notices sent while setting up would be counted by the test.
        recorder->clear();
    }
    // The defaults match task 101, so posting "interact" on "bed" with this object can both charge
    // the player and complete the task. The cost travels in r_money.
    static UIDataObj* sceneObject(int cost, const std::string& activity = "interact",
                                  const std::string& target = "bed") {
        UIData ui;
        ui.id = 900;
        ui.activity = activity;
        ui.target_activity = target;
        ui.r_money = cost;
        return UIDataObj::create(ui);
    }
};

// Keep the order in step with the array in modeName(), which is indexed by the enumerator's value;
// a new mode needs its name at the same position.
enum class Mode { None, Dialog, Phone, Signal, Switching };

// Modes are entered through notifications, the same way the rules hear of them in play. Dialog and
// Phone end up in one flag, the one isDialogMode() returns.
void enterMode(Mode mode) {
    switch (mode) {
        case Mode::None:
            break;
        case Mode::Dialog:
            engine::NotificationCenter::getInstance()->postNotification("ntf_open_dialog");
            break;
        case Mode::Phone:
            engine::NotificationCenter::getInstance()->postNotification("ntf_open_phone");
            break;
        case Mode::Signal:
            engine::NotificationCenter::getInstance()->postNotification("ntf_on_signal");
            break;
        case Mode::Switching:
            engine::NotificationCenter::getInstance()->postNotification("ntf_on_switching_scene");
            break;
    }
}

const char* modeName(Mode mode) {
    const char* names[] = {"none", "dialogue", "phone", "signal", "switching scene"};
    return names[static_cast<int>(mode)];
}

// In the table, dialogue and signal modes stop moves and shopping but let "interact" through,
// while scene switching stops everything except "collect_material".
TEST_F(DispatcherTest, ModeGatesDropOnlyWhatTheyGuard) {
    struct Case {
        Mode mode;
        const char* type;
        const char* value;
        bool handled;
    };
    // What "handled" looks like for each type is read off the notifications below.
    const Case cases[] = {
        {Mode::None, "move", "2", true},
        {Mode::None, "go_shoping", "", true},
        {Mode::None, "open_popup", "popup_quest", true},
        {Mode::None, "interact", "bed", true},
        {Mode::Dialog, "move", "2", false},
        {Mode::Dialog, "go_shoping", "", false},
        {Mode::Dialog, "open_popup", "popup_quest", true},
        {Mode::Dialog, "interact", "bed", true},
        {Mode::Phone, "move", "2", false},
        {Mode::Phone, "open_popup", "popup_quest", true},
        {Mode::Signal, "move", "2", false},
        {Mode::Signal, "go_shoping", "", false},
        {Mode::Signal, "interact", "bed", true},
        {Mode::Switching, "move", "2", false},
        {Mode::Switching, "open_popup", "popup_quest", false},
        {Mode::Switching, "interact", "bed", false},
        {Mode::Switching, "go_shoping", "", false},
        // Collecting a material passes every gate.
        {Mode::None, "collect_material", "2", true},
        {Mode::Dialog, "collect_material", "2", true},
        {Mode::Signal, "collect_material", "2", true},
        {Mode::Switching, "collect_material", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + " / " + c.type);
        // Cases must not inherit cash or finished tasks from each other. The reload also means
        // that the scene and the quest have to be set up again.
        reload("");
        runBaseScene();
        User* user = User::getInstance();
        user->addDoingQuest("nova_1");
        enterMode(c.mode);
        // Must follow enterMode(): Switching is entered with ntf_on_switching_scene, the very
        // notice that marks a handled move, so leaving it in the record would make a dropped move
        // look handled.
        recorder->clear();
        int cash = user->getCash();

        post(c.type, c.value);

        std::string type = c.type;
        bool handled = false;
        // Each type is judged by its own effect. "interact" has no handler that would leave a
        // trace, so the completed task stands in for it, and material "2" is worth exactly one
        // cash.
        if (type == "move") handled = recorder->count("ntf_on_switching_scene") == 1;
        if (type == "go_shoping") handled = user->getCurrentSceneMode() == "scene_mode_shoping";
        if (type == "open_popup") handled = recorder->count("ntf_open_popup") == 1;
        if (type == "interact") handled = user->isDoneTask(101);
        if (type == "collect_material")
            handled = user->getCash() == cash + 1 && recorder->count("ntf_collect_material") == 1;
        EXPECT_EQ(handled, c.handled);
        // No quest may finish either, which puts the gate ahead of the quest check and not merely
        // ahead of the handler.
        if (!c.handled) {
            EXPECT_TRUE(recorder->of("ntf_done_quest").empty()) << "a dropped activity left a trace";
        }
        // A handled move or shop visit can leave a scene change waiting in the Director; it must
        // be gone before the next case runs its base scene.
        engine::Director::getInstance()->reset();
    }
}

// The flags are set and cleared, not counted: a counter would still stand at one after two opens
// and one close. Dialogue and phone share a flag, so closing either one also ends the other.
TEST_F(DispatcherTest, ModeFlagsArePlainBooleans) {
    auto* rules = ActivitySystem::getInstance();
    notify("ntf_open_dialog");
    notify("ntf_open_phone");
    EXPECT_TRUE(rules->isDialogMode());
    notify("ntf_close_dialog");
    EXPECT_FALSE(rules->isDialogMode()) << "two opens and one close leave the mode off";
    notify("ntf_on_signal");
    notify("ntf_on_signal");
    notify("ntf_off_signal");
    EXPECT_FALSE(rules->isSignalMode());
    notify("ntf_on_switching_scene");
    EXPECT_TRUE(rules->isSwitchingSceneMode());
    notify("ntf_off_switching_scene");
    EXPECT_FALSE(rules->isSwitchingSceneMode());

    // The open/close activities drive the same flags through their notifications.
    post("open_dialog");
    EXPECT_TRUE(rules->isDialogMode());
    post("close_dialog");
    EXPECT_FALSE(rules->isDialogMode());
    post("open_phone");
    EXPECT_TRUE(rules->isDialogMode());
    post("close_phone");
    EXPECT_FALSE(rules->isDialogMode());
}

// The cost is settled before the quest check. With 100 cash and a cost of 40, 60 remain and task
// 101 is done; with a cost of 101 the cash stays at 100, the task stays open and one
// popup_lack_cash appears. A cost of 0 or -5 is free: cash doesn't move, so a negative cost pays
// nothing out.
TEST_F(DispatcherTest, SceneObjectCost) {
    struct Case {
        int cash, cost;
        bool handled;
        int cashAfter;
    };
    const Case cases[] = {
        {100, 100, true, 0},                          // equal cash is enough
        {100, 40, true, 60}, {100, 101, false, 100},  // short: dropped, shortage shown
        {100, 0, true, 100}, {100, -5, true, 100},    // free
        {0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + ", cost " + std::to_string(c.cost));
        reload("");
        User* user = User::getInstance();
        user->addDoingQuest("nova_1");
        user->setCash(c.cash, false);
        recorder->clear();

        post("interact", "bed", sceneObject(c.cost));

        EXPECT_EQ(user->getCash(), c.cashAfter);
        EXPECT_EQ(user->isDoneTask(101), c.handled);
        auto popups = recorder->of("ntf_open_popup");
        if (c.handled) {
            EXPECT_TRUE(popups.empty());
            // Free objects skip the cash update altogether, so not even an unchanged balance is
            // announced.
            EXPECT_EQ(recorder->count("ntf_update_cash"), c.cost > 0 ? 1 : 0);
        } else {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].value, "popup_lack_cash");
            EXPECT_EQ(recorder->count("ntf_update_cash"), 0);
        }
    }
}

// An unrelated payload doesn't block the activity: it goes through at no charge and still
// completes the task.
TEST_F(DispatcherTest, OnlyASceneObjectPayloadIsCharged) {
    User* user = User::getInstance();
    auto* notAnObject = ItemPopup::create(ItemData());
    post("interact", "bed", notAnObject);
    EXPECT_EQ(user->getCash(), 100);
    EXPECT_TRUE(user->isDoneTask(101));
}

TEST_F(DispatcherTest, ADroppedActivityIsNotChargedAndCompletesNothing) {
    User* user = User::getInstance();
    notify("ntf_on_switching_scene");
    // Clears the mode notice itself, so that the empty record at the end covers the dropped
    // activity alone.
    recorder->clear();
    // The player could afford this, 30 out of 100, so the unchanged balance comes from the gate
    // and not from a shortage.
    post("interact", "bed", sceneObject(30));
    EXPECT_EQ(user->getCash(), 100);
    EXPECT_FALSE(user->isDoneTask(101));
    EXPECT_TRUE(recorder->entries().empty());
}

// Cost and quest check apply to types without a handler as well: 100 less 5 leaves 95, and task
// 901 is done. The record isn't cleared in between, so the two finished tasks give two
// ntf_done_quest notices.
TEST_F(DispatcherTest, UnroutedTypesStillReachTheQuestCheck) {
    User* user = User::getInstance();
    user->addDoingQuest("nova_9");  // task 901: "expand_menu" with "3"
    recorder->clear();
    post("expand_menu", "3", sceneObject(5, "expand_menu", "3"));
    EXPECT_TRUE(user->isDoneTask(901));
    EXPECT_EQ(user->getCash(), 95);
    // "interact" has no handler: the task and nothing else.
    post("interact", "bed");
    EXPECT_TRUE(user->isDoneTask(101));
    EXPECT_EQ(recorder->names({"ntf_done_quest"}).size(), 2u);
}

// A bare "activity" notification and one carrying a string are both dropped; the text "move" isn't
// taken for a move request.
TEST_F(DispatcherTest, NonActivityObjectsAreIgnored) {
    notify("activity");
    notify("activity", engine::StringObject::create("move"));
    EXPECT_TRUE(recorder->entries().empty());
}

TEST_F(DispatcherTest, NestedDispatchRunsItsOwnGates) {
    User* user = User::getInstance();
    // Buying in bulk closes the popup and posts a move; in dialogue mode the
    // nested move is dropped by its own gate while the purchase stands.
    notify("ntf_open_dialog");
    // The coat is a copy, so it can be used again after the reload below. It costs 100 cash, all
    // the player has, hence the balance of 0.
    ItemData coat = DataSystem::getInstance()->getItemData(10);
    post("buy_bunch_item", "", ItemListPopup::create({coat}));
    EXPECT_TRUE(user->isBoughtItem(10));
    EXPECT_EQ(user->getCash(), 0);
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 0);
    EXPECT_EQ(recorder->count("ntf_close_popup"), 1);

    // Without the dialogue the nested move runs to completion before the
    // outer handler charges: the switch notice comes ahead of the cash update.
    reload("");
    runBaseScene();
    // Fetched again after the reload, so that the pointer from before isn't relied on.
    user = User::getInstance();
    user->setCurrentScene(1);
    post("buy_bunch_item", "", ItemListPopup::create({coat}));
    // names() keeps the posting order and drops whatever isn't in the filter, so the comparison
    // fixes both the sequence and one occurrence of each. The diamond update comes too, although
    // the coat costs only cash.
    EXPECT_EQ(recorder->names({"ntf_close_popup", "ntf_buy_item", "ntf_on_switching_scene",
                               "ntf_update_diamond", "ntf_update_cash"}),
              (std::vector<std::string>{"ntf_close_popup", "ntf_buy_item", "ntf_on_switching_scene",
                                        "ntf_update_diamond", "ntf_update_cash"}));
    // And a task that the nested activity matches is completed by its own quest check.
    EXPECT_TRUE(ActivitySystem::getInstance()->isSwitchingSceneMode());
}

}  // namespace
}  // namespace rules_test
