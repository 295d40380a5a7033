/*
 * Acts as the central dispatcher for player actions. Apart from collected materials, an Activity
 * posted under "activity" is gated, charged any cash cost, checked against the open quest tasks
 * and then handed to at most one handler. Flags set by other notifications decide what is dropped.
 * The handlers change User, read content through DataSystem and announce results by further
 * notifications, some of which come back here as new activities. run must be called first to
 * register the observers, and the quest check has to stay ahead of the handlers, because finishing
 * a project removes the state it reads.
 */
#include "systems/ActivitySystem.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "nodes/Wardrobe.h"
#include "scenes/GameScene.h"
#include "scenes/ShopScene.h"
#include "systems/DataSystem.h"
#include "systems/GlamHelper.h"
#include "systems/ShareFbSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"
#include "utils/GV.h"
#include "utils/GiftDataObj.h"
#include "utils/ItemDataObj.h"
#include "utils/UIDataObj.h"
#include "utils/kutil.h"

namespace {

// These mode names are stored in User. onActivityEndTimeProject compares against the shopping one,
// so a project whose time ends does not pull the player out of the shop.
const char* const kSceneModePlay = "scene_mode_play";
const char* const kSceneModeShoping = "scene_mode_shoping";
const char* const kMaterialCash = "cash";
const char* const kMaterialEnergy = "energy";
// The kType codes arrive as the decimal value of a collect activity; the kPrice codes below are
// compared with an item's type_value.
constexpr int kTypeEnergy = 1, kTypeMoney = 2, kTypeStar = 3, kTypeExp = 4;
constexpr int kPriceCash = 2, kPriceGlam = 3;
const char* const kCoverName = "move_cover";
// The move delay must not be shorter than this fade. With 0.3 and 0.4 the cover is fully black for
// 0.1 s before the scene is replaced; a longer fade would show the switch.
constexpr float kCoverFade = 0.3f;
constexpr float kMoveDelay = 0.4f;
constexpr float kSceneFade = 0.5f;

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// An activity posted here enters through onHanderActivity like one from a scene, so the gates and
// the quest check apply to it again.
void postActivity(const std::string& type, const std::string& value, engine::Ref* payload = nullptr) {
    post("activity", Activity::create(type, value, payload));
}

int now() {
    return static_cast<int>(engine::Clock::now());
}

// Decimal text by the content's leading-digits rule.
int toInt(const std::string& text) {
    // atoi reads "12a" as 12 and gives 0 for empty text or text without leading digits, so a
    // malformed id becomes 0 and not an error. The number must fit an int.
    return std::atoi(text.c_str());
}

void playEffect(const std::string& file) {
    engine::AudioEngine::getInstance()->playEffect(file);
}

}  // namespace

ActivitySystem* ActivitySystem::getInstance() {
    // Built on first use and kept on the heap, so no destructor runs at program exit while
    // observers may still point to it.
    static ActivitySystem* instance = new ActivitySystem();
    return instance;
}

void ActivitySystem::run() {
    // Repeated calls do nothing; a second set of observers could handle one activity twice, and
    // charge or pay twice.
    if (registered) return;
    registered = true;
    auto* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, &ActivitySystem::onHanderActivity, "activity");
    nc->addObserver(this, &ActivitySystem::onDialogMode, "ntf_open_dialog");
    nc->addObserver(this, &ActivitySystem::offDialogMode, "ntf_close_dialog");
    // Phone and dialogue drive the same flag, so onHanderActivity blocks moves and shopping alike
    // for both.
    nc->addObserver(this, &ActivitySystem::onDialogMode, "ntf_open_phone");
    nc->addObserver(this, &ActivitySystem::offDialogMode, "ntf_close_phone");
    nc->addObserver(this, &ActivitySystem::onSignalMode, "ntf_on_signal");
    nc->addObserver(this, &ActivitySystem::offSignalMode, "ntf_off_signal");
    nc->addObserver(this, &ActivitySystem::onSwitchingScene, "ntf_on_switching_scene");
    nc->addObserver(this, &ActivitySystem::offSwitchingScene, "ntf_off_switching_scene");
}

void ActivitySystem::onDialogMode(engine::Ref*) {
    dialogMode = true;
}
void ActivitySystem::offDialogMode(engine::Ref*) {
    dialogMode = false;
}
void ActivitySystem::onSignalMode(engine::Ref*) {
    signalMode = true;
}
void ActivitySystem::offSignalMode(engine::Ref*) {
    signalMode = false;
}
void ActivitySystem::onSwitchingScene(engine::Ref*) {
    switchingSceneMode = true;
}
void ActivitySystem::offSwitchingScene(engine::Ref*) {
    switchingSceneMode = false;
}

// Dispatch ---------------------------------------------------------------------------

void ActivitySystem::onHanderActivity(engine::Ref* object) {
    auto* activity = dynamic_cast<Activity*>(object);
    if (!activity) {
        engine::logWarn("ActivitySystem: \"activity\" posted without an Activity record; ignored");
        return;
    }
    const std::string& type = activity->type;

    // Collecting a material is never gated, charged or matched against tasks.
    if (type == Activity::COLLECT_MATERIAL) {
        onActivityCollectMaterial(activity);
        return;
    }
    // Activities that arrive during a switch are dropped, not queued. GameScene lifts the flag
    // when its entry transition has finished.
    if (switchingSceneMode) return;
    // Only the two activities that leave the scene are held back. The others must pass, since
    // CLOSE_DIALOG and CLOSE_PHONE are what lead to the flag being cleared.
    if ((dialogMode || signalMode) && (type == Activity::MOVE || type == Activity::GO_SHOPING)) return;

    // A touched scene object may cost cash; equal cash is enough.
    if (auto* ui = dynamic_cast<UIDataObj*>(activity->payload)) {
        int cost = ui->data.r_money;
        if (cost > 0) {
            User* user = User::getInstance();
            // With a cost of 50, a balance of 50 pays and leaves 0, while 49 shows the cash
            // suggestion and ends the activity before the quest check and the handler.
            if (user->getCash() < cost) {
                ShareFbSystem::getInstance()->showSuggestion(ShareFbSystem::KIND_CASH);
                return;
            }
            user->setCash(user->getCash() - cost, true);
        }
    }

    // Must run before route: for DO_PROJECT the handler removes the running project, and
    // verifyQuest still needs it to work out the bonus.
    verifyQuest(activity);
    route(activity);
}

void ActivitySystem::route(Activity* a) {
    using Handler = void (ActivitySystem::*)(Activity*);
    struct Route {
        const std::string* type;
        Handler handler;
    };
    // The rows point to the Activity type strings, and the first equal one wins. A new activity
    // type needs a row here to reach its handler; COLLECT_MATERIAL has none because
    // onHanderActivity deals with it earlier.
    static const Route routes[] = {
        {&Activity::GET_PROJECT, &ActivitySystem::onActivityGetProject},
        {&Activity::DO_PROJECT, &ActivitySystem::onActivityDoProject},
        {&Activity::DO_TASK_PROJECT, &ActivitySystem::onActivityDoTaskProject},
        {&Activity::TALK, &ActivitySystem::onActivityTalk},
        {&Activity::MOVE, &ActivitySystem::onActivityMove},
        {&Activity::GET_QUEST, &ActivitySystem::onActivityGetQuest},
        {&Activity::RECEIVE_CALL, &ActivitySystem::onActivityReceiveCall},
        {&Activity::COLLECT_QUEST, &ActivitySystem::onActivityCollectQuest},
        {&Activity::GO_SHOPING, &ActivitySystem::onActivityGoShoping},
        {&Activity::OPEN_DIALOG, &ActivitySystem::onActivityOpenDialog},
        {&Activity::CLOSE_DIALOG, &ActivitySystem::onActivityCloseDialog},
        {&Activity::OPEN_PHONE, &ActivitySystem::onActivityOpenPhone},
        {&Activity::CLOSE_PHONE, &ActivitySystem::onActivityClosePhone},
        {&Activity::PROGRESS_TASK_PROJECT, &ActivitySystem::onActivityProgressTaskProject},
        {&Activity::END_TIME_PROJECT, &ActivitySystem::onActivityEndTimeProject},
        {&Activity::MAKE_FRIENDS, &ActivitySystem::onActivityMakeFriends},
        {&Activity::OPEN_POPUP, &ActivitySystem::onActivityOpenPopup},
        {&Activity::CLOSE_POPUP, &ActivitySystem::onActivityClosePopup},
        {&Activity::BUY_CLOTH, &ActivitySystem::onActivityBuyCloth},
        {&Activity::BUY_MATERIAL, &ActivitySystem::onActivityBuyMaterial},
        {&Activity::COLLECT_HIDDEN_REWARD, &ActivitySystem::onActivityCollectHiddenReward},
        {&Activity::GET_DAILY_GIFT, &ActivitySystem::onActivityGetDailyGift},
        {&Activity::INVITE_FRIEND, &ActivitySystem::onActivityInviteFriend},
        {&Activity::INVITE_JOIN_PROJECT, &ActivitySystem::onActivityInviteFriendJoinProject},
        {&Activity::RECJECT_QUEST, &ActivitySystem::onActivityRejectQuest},
        {&Activity::BUY_BUNCH_ITEM, &ActivitySystem::onActivityBuyBunchCloth},
        {&Activity::CALL_NOW, &ActivitySystem::onActivityCallNow},
    };
    for (const Route& r : routes) {
        if (a->type == *r.type) {
            (this->*r.handler)(a);
            return;
        }
    }
    // "interact" and every other type: the cost and the quest check were the whole effect.
}

// Quest check ------------------------------------------------------------------------

void ActivitySystem::verifyQuest(Activity* a) {
    User* user = User::getInstance();
    DataSystem* data = DataSystem::getInstance();
    const std::vector<int> open = user->getDoingTaskList();
    // Tasks are tried in list order, and a match needs the same activity type and the activity's
    // value among the targets. The first task completed ends the search, so one activity completes
    // at most one task.
    for (int taskId : open) {
        TaskData task = data->getQuestTaskData(taskId);
        if (task.activity != a->type) continue;
        bool targeted = false;
        for (const std::string& target : task.target_activity) {
            if (target == a->value) {
                targeted = true;
                break;
            }
        }
        if (!targeted) continue;

        if (task.activity == Activity::DO_PROJECT) {
            DoingProjectData project = user->getDoingProject(toInt(a->value));
            // The project counts only for the task it was taken for, which onActivityGetProject
            // stored with it. A project taken without its dialogue carries -1 there.
            if (project.quest_task != task.id) continue;
            float bonus = GlamHelper::calPercentProjectBonus(project);
            // The bonus is a float, so a tiny threshold stands in for a comparison with zero.
            if (bonus < 0.000001f) {
                // The project earned nothing: the task stays open and the quest's fans suffer.
                QuestData quest = data->getQuestData(task.quest_key);
                if (quest.b_fan > 0) {
                    // A fifth of the quest's fans, rounded down: b_fan 50 costs 10, 7 costs 1, and
                    // 4 costs nothing.
                    int penalty = static_cast<int>(std::floor(quest.b_fan * 0.2));
                    user->setNoFan(user->getNoFan() - penalty, true);
                }
                continue;
            }
        }

        // Marked before the count below, so the progress signal includes this task: finishing the
        // second of three tasks reports 2 of 3.
        user->addDoneTask(task.id);
        QuestData quest = data->getQuestData(task.quest_key);
        int done = 0;
        for (const TaskData& t : quest.tasks)
            if (user->isDoneTask(t.id)) ++done;
        SignalSystem::getInstance()->signQuestProgress(quest.key, done, static_cast<int>(quest.tasks.size()),
                                                       quest.title);
        return;
    }
}

// Moves, talk and quests -------------------------------------------------------------

void ActivitySystem::onActivityMove(Activity* a) {
    User* user = User::getInstance();
    DataSystem* data = DataSystem::getInstance();
    int sceneId = toInt(a->value);
    // A project under way in the target scene takes precedence, and the player then gets that
    // scene's project version. The lookups stay separate because each record type has its own id
    // of -1 for a missing entry.
    bool toProject = user->isDoingProjectFromScene(sceneId);
    ProjectData project;
    SceneData scene;
    if (toProject) {
        project = data->getProjectData(user->getDoingProjectFromScene(sceneId).id);
    } else {
        scene = data->getSceneData(sceneId);
    }
    // A scene or project the content lacks would leave the player under the
    // black cover with every activity dropped: refuse the move instead.
    if ((toProject && project.id == -1) || (!toProject && scene.id == -1)) {
        engine::logWarn("ActivitySystem::onActivityMove: no %s for scene %d in DB_Nova.db; move ignored",
                        toProject ? "project" : "scene record", sceneId);
        return;
    }

    // From here on other activities are dropped until the new GameScene finishes its transition
    // and posts ntf_off_switching_scene. Checks that may refuse the move therefore belong above
    // this line.
    post("ntf_on_switching_scene");
    user->setCurrentSceneMode(kSceneModePlay);

    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Without a running scene there is nothing to cover and nothing to run the delayed action on,
    // so the switch happens at once.
    if (!running) {
        if (toProject)
            GameScene::moveToProject(project);
        else
            GameScene::moveToScene(scene);
        return;
    }
    coverScene(running);
    // The record is captured by value, because this method has returned long before the action
    // fires 0.4 s later.
    engine::CallFunc* call = toProject
                                 ? engine::CallFunc::create([project] { GameScene::moveToProject(project); })
                                 : engine::CallFunc::create([scene] { GameScene::moveToScene(scene); });
    running->runAction(engine::Sequence::create({engine::DelayTime::create(kMoveDelay), call}));
}

void ActivitySystem::onActivityTalk(Activity* a) {
    User* user = User::getInstance();
    // Recorded before the loop, so requirementsMet already counts the conversation that has just
    // ended.
    user->addDoneDialog(toInt(a->value));
    int t = now();
    for (const QuestData& quest : DataSystem::getInstance()->getAllQuestsRequireDialog()) {
        // A quest already taken or collected is not offered again.
        if (user->isDoingQuest(quest.key) || user->isDoneQuest(quest.key)) continue;
        if (requirementsMet(quest)) user->addWaittingQuest(quest.key, t);
    }
}

bool ActivitySystem::requirementsMet(const QuestData& quest) {
    User* user = User::getInstance();
    // Both lists must be met in full. Empty lists demand nothing, so a quest without requirements
    // passes.
    for (const std::string& dialog : quest.require_conversation)
        if (!user->isDoneDialog(toInt(dialog))) return false;
    for (const std::string& key : quest.require_quest)
        if (!user->isDoneQuest(key)) return false;
    return true;
}

void ActivitySystem::onActivityGetQuest(Activity* a) {
    User::getInstance()->addDoingQuest(a->value);
}

void ActivitySystem::onActivityRejectQuest(Activity* a) {
    User::getInstance()->saveTimeWaittingQuest(a->value, now());
}

void ActivitySystem::onActivityCollectQuest(Activity* a) {
    User* user = User::getInstance();
    DataSystem* data = DataSystem::getInstance();
    const std::string& key = a->value;
    if (user->isDoneQuest(key)) {
        // Collected already (a second collect for the same quest): pay nothing
        // twice, but still end the signal that asked for it.
        engine::logWarn("ActivitySystem::onActivityCollectQuest: quest %s is already collected", key.c_str());
        post("signal_done");
        return;
    }
    QuestData quest = data->getQuestData(key);

    // The order matters: with this quest done and its successors already taken, the search below
    // can unlock quests that depend on this one and leaves out the successors just started.
    user->addDoneQuest(key);
    for (const std::string& next : quest.next) user->addDoingQuest(next);

    std::vector<std::string> candidates;
    for (const NPCdialogData& dialog : data->getAllGetQuestDialogs()) {
        const std::string& offered = dialog.target_condition;
        if (!user->isDoneQuest(offered) && !user->isDoingQuest(offered)) candidates.push_back(offered);
    }
    int t = now();
    for (const std::string& candidate : candidates) {
        // A dialogue line with an empty target names no quest, so it is skipped before the lookup.
        if (candidate.empty()) continue;
        if (requirementsMet(data->getQuestData(candidate))) user->addWaittingQuest(candidate, t);
    }

    // Each reward is added only when positive, so a zero or negative field in the quest record
    // leaves that balance untouched.
    if (quest.b_energy > 0) user->setEnergy(user->getEnergy() + quest.b_energy, true);
    if (quest.b_money > 0) user->setCash(user->getCash() + quest.b_money, true);
    if (quest.b_gem > 0) user->setDiamond(user->getDiamond() + quest.b_gem, true);
    if (quest.b_exp > 0) user->setExp(user->getExp() + quest.b_exp, true);
    data->saveStateUserData();

    // This quest also puts item 5 on the player's skeleton. The state is saved again afterwards,
    // since the save above ran before the change of clothes.
    if (key == "nova_4") {
        dressPlayerInItem(5);
        data->saveStateUserData();
    }

    // Listeners receive the quest key first; signal_done then ends the signal that asked for the
    // collect, as it does on the early return above.
    post("ntf_collect_quest", engine::StringObject::create(key));
    post("signal_done");
    playEffect("receive.mp3");
}

int ActivitySystem::callNowCost(long long remaining) {
    // The price is 5 for each started block of ten minutes: 1500 s is 25 minutes, 25 / 10 is 2,
    // and 5 * (2 + 1) gives 15. Because of the truncation, -300 s still costs 5, while -600 s
    // gives 5 * (-1 + 1) = 0.
    long long minutes = remaining / 60;  // both divisions truncate toward zero
    return static_cast<int>(5 * (minutes / 10 + 1));
}

void ActivitySystem::onActivityCallNow(Activity* a) {
    User* user = User::getInstance();
    TaskData task = DataSystem::getInstance()->getQuestTaskData(toInt(a->value));
    long long start = user->getTimeStartDoingQuest(task.quest_key);
    // The remaining time is start plus duration minus now. A start at 1000 with a task time of
    // 3600, asked at 3100, leaves 1500 s and costs 15.
    int cost = callNowCost(start + task.time - engine::Clock::now());
    postActivity(Activity::CLOSE_POPUP, "");
    // Reached once the task is ten minutes or more past its time. Nothing is charged and no early
    // call is recorded, though the popup has already been told to close.
    if (cost <= 0) return;
    if (user->getDiamond() < cost) {
        ShareFbSystem::getInstance()->showSuggestion(ShareFbSystem::KIND_GLAM);
        return;
    }
    user->setDiamond(user->getDiamond() - cost, true);
    user->addCallNowQuest(task.quest_key);
    playEffect("GLAM.mp3");
}

void ActivitySystem::onActivityReceiveCall(Activity* a) {
    post("ntf_receive_phone", a);
}
void ActivitySystem::onActivityOpenDialog(Activity* a) {
    post("ntf_open_dialog", a);
}
void ActivitySystem::onActivityCloseDialog(Activity* a) {
    post("ntf_close_dialog", a);
}
void ActivitySystem::onActivityOpenPhone(Activity* a) {
    post("ntf_open_phone", a);
}

void ActivitySystem::onActivityClosePhone(Activity* a) {
    post("ntf_close_phone", a);
    // A call that came from a phone signal ends that signal.
    post("signal_done");
}

void ActivitySystem::onActivityOpenPopup(Activity* a) {
    post("ntf_open_popup", a);
}
void ActivitySystem::onActivityClosePopup(Activity* a) {
    post("ntf_close_popup", a);
}

// Projects ---------------------------------------------------------------------------

void ActivitySystem::onActivityGetProject(Activity* a) {
    User* user = User::getInstance();
    int projectId = toInt(a->value);
    // The offering line names the quest task the project fulfils; without an
    // overlay to read it from, the project serves no task.
    int questTask = -1;
    if (auto* overlay = dynamic_cast<DialogPayload*>(a->payload))
        questTask = toInt(overlay->getCurrentDialog().target_condition);
    else
        engine::logWarn(
            "ActivitySystem::onActivityGetProject: project %d taken without its dialogue; no quest task",
            projectId);

    ProjectData project = DataSystem::getInstance()->getProjectData(projectId);
    if (project.id == -1) {
        engine::logWarn("ActivitySystem::onActivityGetProject: project %d is not in DB_Nova.db; ignored",
                        projectId);
        return;
    }
    // Added before the scene change, so the state that GameScene::onEnter saves already holds the
    // project.
    user->addProject(projectId, questTask);
    engine::Director::getInstance()->replaceScene(GameScene::create(project), kSceneFade);
    user->setCurrentSceneMode(kSceneModePlay);
}

void ActivitySystem::onActivityProgressTaskProject(Activity* a) {
    auto* node = dynamic_cast<ProjectTaskPayload*>(a->payload);
    if (!node) {
        engine::logWarn("ActivitySystem::onActivityProgressTaskProject: no project task node in the payload");
        return;
    }
    ProjectTaskData task = node->getProjectTaskData();
    // A task that has reached its required energy takes no more: at r_energy 5, progress 4 accepts
    // one further step and progress 5 spends nothing.
    if (node->getProgress() >= task.r_energy) return;
    User* user = User::getInstance();
    if (user->getEnergy() < 1) {
        ShareFbSystem::getInstance()->showSuggestion(ShareFbSystem::KIND_ENERGY);
        return;
    }
    // One energy buys one step of progress. Both are stored before the notification goes out, so
    // its listeners read the new values.
    user->setEnergy(user->getEnergy() - 1, true);
    user->saveDoingProjectTask(task.id_project, task.id, 1);
    post("progress_project_task", a);
}

void ActivitySystem::onActivityDoTaskProject(Activity* a) {
    User::getInstance()->finishProjectTask(toInt(a->value));
    post("ntf_done_project_task", a);
}

void ActivitySystem::onActivityInviteFriendJoinProject(Activity* a) {
    User* user = User::getInstance();
    int scene = user->getCurrentScene();
    DoingProjectData project = user->getDoingProjectFromScene(scene);
    user->saveFriendInDoingProject(project.id, toInt(a->value));
    // Moves to the scene the player is already in, so it is built anew with the friend stored. The
    // MOVE passes the usual gates, so an open dialogue or signal still holds it back.
    postActivity(Activity::MOVE, kutil::to_string(scene));
}

void ActivitySystem::onActivityEndTimeProject(Activity*) {
    User* user = User::getInstance();
    // While shopping, the player is left alone. In a play scene the current scene id belongs to
    // the place itself, even for a project, so the lookup below brings back its ordinary version.
    if (user->getCurrentSceneMode() == kSceneModeShoping) return;
    SceneData scene = DataSystem::getInstance()->getSceneData(user->getCurrentScene());
    if (scene.id == -1) {
        engine::logWarn("ActivitySystem::onActivityEndTimeProject: scene %d is not in DB_Nova.db; scene kept",
                        user->getCurrentScene());
        return;
    }
    engine::Director::getInstance()->replaceScene(GameScene::create(scene), kSceneFade);
}

void ActivitySystem::onActivityDoProject(Activity* a) {
    User* user = User::getInstance();
    int projectId = toInt(a->value);
    // The running project is read before it is removed, because the bonus below is worked out from
    // this copy.
    DoingProjectData doing = user->getDoingProject(projectId);
    user->removeProject(projectId);

    ProjectData project = DataSystem::getInstance()->getProjectData(projectId);
    int level = user->getLv();
    float bonus = GlamHelper::calPercentProjectBonus(doing);
    // Each level above the first adds 5 exp and 10 cash before the bonus is applied. At level 3
    // with b_exp 20, b_money 100 and a bonus of 0.5, exp is floor(30 * 0.5) = 15 and cash is
    // floor(120 * 0.5) = 60.
    int exp = static_cast<int>(std::floor(static_cast<float>(project.b_exp + (level - 1) * 5) * bonus));
    int cash = static_cast<int>(std::floor(static_cast<float>(project.b_money + (level - 1) * 10) * bonus));
    if (cash > 0) user->setCash(user->getCash() + cash, true);
    if (exp > 0) user->setExp(user->getExp() + exp, true);
    post("signal_done");
}

// Economy ----------------------------------------------------------------------------

void ActivitySystem::onActivityBuyCloth(Activity* a) {
    ItemData item;
    if (auto* popup = dynamic_cast<ItemPayload*>(a->payload))
        item = popup->getItemData();
    else if (auto* obj = dynamic_cast<ItemDataObj*>(a->payload))
        item = obj->data;
    else {
        engine::logWarn("ActivitySystem::onActivityBuyCloth: no item in the payload");
        return;
    }
    // Only items priced in cash or diamonds can be bought. Others are refused before the popup is
    // closed, so it stays open for them.
    if (item.type_value != kPriceCash && item.type_value != kPriceGlam) return;
    postActivity(Activity::CLOSE_POPUP, "");

    User* user = User::getInstance();
    bool cash = item.type_value == kPriceCash;
    int balance = cash ? user->getCash() : user->getDiamond();
    // An exact balance is enough. On a shortage the popup is already closing, and the suggestion
    // names the currency that fell short.
    if (balance < item.value) {
        ShareFbSystem::getInstance()->showSuggestion(cash ? ShareFbSystem::KIND_CASH
                                                          : ShareFbSystem::KIND_GLAM);
        return;
    }
    if (cash)
        user->setCash(balance - item.value, true);
    else
        user->setDiamond(balance - item.value, true);
    if (item.fan > 0) user->setNoFan(user->getNoFan() + item.fan, true);
    user->addItem(item.id);
    playEffect("payment success.mp3");
}

void ActivitySystem::onActivityBuyBunchCloth(Activity* a) {
    auto* popup = dynamic_cast<ItemListPayload*>(a->payload);
    if (!popup) {
        engine::logWarn("ActivitySystem::onActivityBuyBunchCloth: no item list in the payload");
        return;
    }
    std::vector<ItemData> items = popup->getListItemData();
    // The sums are long long, so adding up many prices does not overflow an int before the
    // comparison.
    long long cashSum = 0, glamSum = 0;
    for (const ItemData& item : items) (item.type_value == kPriceCash ? cashSum : glamSum) += item.value;
    postActivity(Activity::CLOSE_POPUP, "");

    User* user = User::getInstance();
    // All or nothing: both balances must cover their sums before the first item is added. With
    // cash 100 and diamonds 5, sums of 80 and 6 buy nothing and lead to the diamond suggestion.
    if (user->getCash() >= cashSum && user->getDiamond() >= glamSum) {
        for (const ItemData& item : items) user->addItem(item.id);
        postActivity(Activity::MOVE, kutil::to_string(user->getCurrentScene()));
        user->setDiamond(static_cast<int>(user->getDiamond() - glamSum), true);
        user->setCash(static_cast<int>(user->getCash() - cashSum), true);
    } else {
        // When both currencies fall short, the cash suggestion wins because cash is tested first.
        ShareFbSystem::getInstance()->showSuggestion(user->getCash() < cashSum ? ShareFbSystem::KIND_CASH
                                                                               : ShareFbSystem::KIND_GLAM);
    }
}

void ActivitySystem::onActivityBuyMaterial(Activity* a) {
    auto* pack = dynamic_cast<MaterialPackPayload*>(a->payload);
    if (!pack) {
        engine::logWarn("ActivitySystem::onActivityBuyMaterial: no material pack in the payload");
        return;
    }
    User* user = User::getInstance();
    // Price, currency and amount come from the payload. The price is always taken in diamonds,
    // while the currency text decides which balance receives the amount.
    int price = pack->getPackPrice();
    // Paying more premium currency than the player holds would leave a
    // negative balance: report the shortage instead.
    if (user->getDiamond() < price) {
        ShareFbSystem::getInstance()->showSuggestion(ShareFbSystem::KIND_GLAM);
        return;
    }
    user->setDiamond(user->getDiamond() - price, true);
    std::string currency = pack->getPackCurrency();
    if (currency == kMaterialCash)
        user->setCash(user->getCash() + pack->getPackAmount(), true);
    else if (currency == kMaterialEnergy)
        user->setEnergy(user->getEnergy() + pack->getPackAmount(), true);
}

void ActivitySystem::onActivityCollectMaterial(Activity* a) {
    User* user = User::getInstance();
    // One collect adds one unit, whatever the code. A value without leading digits becomes 0 and
    // lands in the default branch, where nothing is credited.
    switch (toInt(a->value)) {
        case kTypeExp:
            user->setExp(user->getExp() + 1, true);
            break;
        case kTypeEnergy:
            user->setEnergy(user->getEnergy() + 1, true);
            break;
        case kTypeMoney:
            user->setCash(user->getCash() + 1, true);
            break;
        case kTypeStar: {
            // Stars belong to a project and not to the player, so the payload node has to say
            // which project; the new count is the stored one plus 1.
            auto* material = dynamic_cast<MaterialPayload*>(a->payload);
            if (!material) {
                engine::logWarn("ActivitySystem::onActivityCollectMaterial: star without its material node");
                break;
            }
            DoingProjectData project = user->getDoingProject(material->getProjectId());
            user->setStar(project.id, project.current_star + 1);
            break;
        }
        default:
            break;
    }
    // Sent for any code, including an unknown one or a star without its node, so listeners must
    // not take it as proof that something was credited.
    post("ntf_collect_material", a);
}

void ActivitySystem::onActivityCollectHiddenReward(Activity* a) {
    auto* button = dynamic_cast<engine::Node*>(a->payload);
    // The id sits in the user object of the payload node, boxed as an IntObject. A payload that is
    // no node, or a node without such an object, ends in the warning below.
    auto* id = button ? dynamic_cast<engine::IntObject*>(button->getUserObject()) : nullptr;
    if (!id) {
        engine::logWarn(
            "ActivitySystem::onActivityCollectHiddenReward: the payload carries no hidden-reward id");
        return;
    }
    // Stores only when this reward was taken; no balance changes in this handler.
    User::getInstance()->saveTimeGetHiddenReward(id->getValue(), now());
    post("ntf_collect_hidden_reward", a);
    playEffect("Hidden rewards.mp3");
}

void ActivitySystem::onActivityGetDailyGift(Activity* a) {
    GiftDataObj* gift = nullptr;
    // The payload may be the popup, which is asked for its chosen gift, or the gift record itself.
    // Either way a null gift means there is nothing to pay out.
    if (auto* popup = dynamic_cast<GiftPayload*>(a->payload))
        gift = popup->getChosenGift();
    else
        gift = dynamic_cast<GiftDataObj*>(a->payload);
    if (!gift) {
        // Nothing chosen yet: keep the popup and today's gift for a real choice.
        engine::logWarn("ActivitySystem::onActivityGetDailyGift: no gift chosen; nothing received");
        return;
    }
    User* user = User::getInstance();
    if (gift->type == GiftDataObj::TYPE_ENERGY)
        user->setEnergy(user->getEnergy() + gift->value, true);
    else if (gift->type == GiftDataObj::TYPE_MONEY)
        user->setCash(user->getCash() + gift->value, true);
    else if (gift->type == GiftDataObj::TYPE_GLAM)
        user->setDiamond(user->getDiamond() + gift->value, true);
    post("ntf_close_popup", a);
    post("ntf_hide_gift_box");
    // Marks today's gift as used once it has been credited. The save follows, so the stored state
    // holds both the new balance and the day.
    user->saveLastDayGetDailyGift(static_cast<int>(kutil::getCurrenDay()));
    DataSystem::getInstance()->saveStateUserData();
}

void ActivitySystem::onActivityMakeFriends(Activity* a) {
    User::getInstance()->addNPCfriend(toInt(a->value));
}

void ActivitySystem::onActivityInviteFriend(Activity* a) {
    User::getInstance()->addNPCfriend(toInt(a->value));
}

void ActivitySystem::onActivityGoShoping(Activity*) {
    ShopScene* shop = ShopScene::create();
    // Tested before the mode is set: if the shop cannot be built, the player stays in the play
    // mode and in the current scene.
    if (!shop) {
        engine::logError("ActivitySystem::onActivityGoShoping: the shop scene could not be built");
        return;
    }
    User::getInstance()->setCurrentSceneMode(kSceneModeShoping);
    engine::Director::getInstance()->replaceScene(shop, kSceneFade);
}

// Helpers ------------------------------------------------------------------------------

void ActivitySystem::coverScene(engine::Scene* scene) {
    engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* cover = engine::Sprite::create("piece_black.png");
    // Without the picture the move still goes ahead, only with no fade to black.
    if (!cover) return;
    cover->setName(kCoverName);
    // With the anchor in the lower left corner and the position at 0, scaling stretches the cover
    // right and up over the view. A picture 8 wide in a view 960 wide gets a scale of 120.
    cover->setAnchorPoint(engine::Vec2(0, 0));
    cover->setPosition(0, 0);
    const engine::Size& size = cover->getContentSize();
    // A picture without a size would cause a division by zero, so it keeps its own scale.
    if (size.width > 0 && size.height > 0) {
        cover->setScaleX(window.width / size.width);
        cover->setScaleY(window.height / size.height);
    }
    cover->setOpacity(0);
    scene->addChild(cover);
    cover->runAction(engine::FadeTo::create(kCoverFade, 255));
}

void ActivitySystem::dressPlayerInItem(int itemId) {
    engine::SkeletonAnimation* player = GV::getInstance()->getPlayerSkeleton();
    ItemData item = DataSystem::getInstance()->getItemData(itemId);
    // There may be no player skeleton registered, and an unknown item comes back with id -1. Both
    // leave the clothes as they are, and the log tells the two cases apart.
    if (!player || item.id == -1) {
        engine::logWarn("ActivitySystem: cannot dress the player in item %d (%s)", itemId,
                        player ? "no such item" : "no player skeleton");
        return;
    }
    Wardrobe::dressWithItem(player, item);
}
