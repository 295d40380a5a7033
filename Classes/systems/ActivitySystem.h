// The rule engine: the only observer of "activity". Every player action passes
// the mode gates and the scene-object cost, is matched against the open quest
// tasks, and is routed to one handler that changes User and announces it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "systems/DataTypes.h"

class Activity;
class GiftDataObj;

namespace engine {
class Scene;
}

// What the handlers read from the objects that ride on activities. Each popup
// or node that posts one of these activities implements the matching reader
// next to its engine base class; the handlers find it by dynamic type.

// The buy-confirmation popup ("buy_cloth"): the one item it offers.
class ItemPayload {
public:
    virtual ~ItemPayload() = default;
    virtual ItemData getItemData() const = 0;
};

// The lack-of-clothes popup ("buy_bunch_item"): the unpaid items.
class ItemListPayload {
public:
    virtual ~ItemListPayload() = default;
    virtual std::vector<ItemData> getListItemData() const = 0;
};

// A material pack ("buy_material"): currency name ("cash" or "energy"), its
// price in premium currency and the amount it adds.
class MaterialPackPayload {
public:
    virtual ~MaterialPackPayload() = default;
    virtual std::string getPackCurrency() const = 0;
    virtual int getPackPrice() const = 0;
    virtual int getPackAmount() const = 0;
};

// A thrown material ("collect_material"): the project its stars go to.
class MaterialPayload {
public:
    virtual ~MaterialPayload() = default;
    virtual int getProjectId() const = 0;
};

// The daily-gift popup ("get_daily_gift"): the gift the player revealed, or
// null while none is chosen.
class GiftPayload {
public:
    virtual ~GiftPayload() = default;
    virtual GiftDataObj* getChosenGift() const = 0;
};

// A conversation overlay ("get_project" and the other dialogue answers): the
// line now shown.
class DialogPayload {
public:
    virtual ~DialogPayload() = default;
    virtual NPCdialogData getCurrentDialog() const = 0;
};

// A project task node ("progress_task_project"): the units of work paid so
// far and its task record.
class ProjectTaskPayload {
public:
    virtual ~ProjectTaskPayload() = default;
    virtual int getProgress() const = 0;
    virtual ProjectTaskData getProjectTaskData() const = 0;
};

class ActivitySystem : public engine::Ref {
public:
    static ActivitySystem* getInstance();

    // Registers the dispatcher and the mode observers; called once at launch,
    // after the databases are loaded and before SignalSystem::run().
    void run();

    // Mode flags (plain booleans: two opens and one close leave a mode off).
    bool isDialogMode() const { return dialogMode; }
    bool isSignalMode() const { return signalMode; }
    bool isSwitchingSceneMode() const { return switchingSceneMode; }

    // The dispatcher; the object is the Activity.
    void onHanderActivity(engine::Ref* object);

    void onDialogMode(engine::Ref* object);
    void offDialogMode(engine::Ref* object);
    void onSignalMode(engine::Ref* object);
    void offSignalMode(engine::Ref* object);
    void onSwitchingScene(engine::Ref* object);
    void offSwitchingScene(engine::Ref* object);

    // Quests, talk and moves.
    void verifyQuest(Activity* activity);
    void onActivityMove(Activity* activity);
    void onActivityTalk(Activity* activity);
    void onActivityGetQuest(Activity* activity);
    void onActivityCollectQuest(Activity* activity);
    void onActivityRejectQuest(Activity* activity);
    void onActivityCallNow(Activity* activity);
    void onActivityReceiveCall(Activity* activity);
    void onActivityOpenDialog(Activity* activity);
    void onActivityCloseDialog(Activity* activity);
    void onActivityOpenPhone(Activity* activity);
    void onActivityClosePhone(Activity* activity);
    void onActivityOpenPopup(Activity* activity);
    void onActivityClosePopup(Activity* activity);

    // Projects.
    void onActivityGetProject(Activity* activity);
    void onActivityProgressTaskProject(Activity* activity);
    void onActivityDoTaskProject(Activity* activity);
    void onActivityInviteFriendJoinProject(Activity* activity);
    void onActivityEndTimeProject(Activity* activity);
    void onActivityDoProject(Activity* activity);

    // Economy.
    void onActivityBuyCloth(Activity* activity);
    void onActivityBuyBunchCloth(Activity* activity);
    void onActivityBuyMaterial(Activity* activity);
    void onActivityCollectMaterial(Activity* activity);
    void onActivityCollectHiddenReward(Activity* activity);
    void onActivityGetDailyGift(Activity* activity);
    void onActivityMakeFriends(Activity* activity);
    void onActivityInviteFriend(Activity* activity);
    void onActivityGoShoping(Activity* activity);

    // Call-now price in premium currency for `remaining` seconds still to wait:
    // 5 for each started 10 minutes, 5 when the wait has just run out.
    static int callNowCost(long long remaining);

private:
    ActivitySystem() = default;
    // Step 6 of the dispatch: one handler per routed type.
    void route(Activity* activity);
    // Every dialogue of require_conversation and every quest of require_quest done.
    static bool requirementsMet(const QuestData& quest);
    // The move's black cover, faded in over the running scene.
    static void coverScene(engine::Scene* scene);
    // Puts one item on the shared player skeleton (the reward of "nova_4").
    static void dressPlayerInItem(int itemId);

    bool dialogMode = false;
    bool signalMode = false;
    bool switchingSceneMode = false;
    bool registered = false;
};
