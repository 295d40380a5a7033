// The loading scene's timeline and routing, and character creation, on the
// shipped assets with the test host answering the bridge.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "desktop/TestHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "scenes/CreateCharacterScene.h"
#include "scenes/LoadingScene.h"
#include "support/StageFixture.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/Activity.h"

using namespace engine;

namespace {

// Set up once around the whole run, not per test, so the loaded content and the player are shared.
// A test that changes the player must put back what others rely on, or the others must not assume
// it.
class ShippedAssets : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id in the name keeps runs that overlap from sharing a save.
        dir = std::filesystem::temp_directory_path() / ("nova_scenes_" + std::to_string(::getpid()));
        // A directory left behind under the same process id would bring an old saved player into
        // loadDB().
        std::filesystem::remove_all(dir);
        FileUtils::getInstance()->setSearchPaths({NOVA_ASSETS_DIR});
        FileUtils::getInstance()->setWritablePath(dir.string());
        DataSystem::getInstance()->loadDB();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
// Registered while globals are initialised, before the tests run. googletest owns and deletes the
// object; this pointer is kept so that a test can find the directory.
ShippedAssets* const g_env = static_cast<ShippedAssets*>(::testing::AddGlobalTestEnvironment(new ShippedAssets));

// Records every activity posted, as the rule engine would see it.
struct ActivityRecorder : Ref {
    // Type and value of each activity, in the order posted.
    std::vector<std::pair<std::string, std::string>> seen;
    ActivityRecorder() {
        NotificationCenter::getInstance()->addObserver(this, "activity", [this](Ref* o) {
            // Unchecked cast: it relies on every "activity" notification carrying an Activity.
            auto* a = static_cast<Activity*>(o);
            seen.emplace_back(a->type, a->value);
        });
    }
    // The callback captures this, and the tests keep the recorder on their stack, so it must
    // unsubscribe when it goes.
    ~ActivityRecorder() override { NotificationCenter::getInstance()->removeAllObservers(this); }
};

class LoadingSceneTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Scene 0 stands for a player who has not been placed yet, which routes to character
        // creation; another number routes to a move.
        User::getInstance()->setCurrentScene(0);
        scene = LoadingScene::create();
        Director::getInstance()->runScene(scene);
    }
    void start() { NotificationCenter::getInstance()->postNotification("START_GAME_SCENE"); }
    // Frames of 1/60 s for that many seconds.
    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
    // True as soon as another scene is waiting or running, so it marks the moment of the decision
    // and not the end of the transition. The old scene's pointer is compared but not followed.
    bool routed() const {
        auto* d = Director::getInstance();
        return d->getRunningScene() != scene || d->getPendingSceneCount() > 0;
    }
    // A member, so it is built before SetUp() creates the scene and is there to receive the
    // scene's first request.
    TestHost host;
    LoadingScene* scene = nullptr;
};

TEST_F(LoadingSceneTest, AsksTheHostAndShowsNothingUntilTheStartNotification) {
    EXPECT_EQ(host.count("get_Email_IMEI_VENDOR"), 1);
    // Far longer than the 13.1 s timeline, so the scene is held by the missing notification and
    // not by a slow step.
    seconds(30);
    EXPECT_EQ(scene->getChildByName("loading_pic"), nullptr);
    EXPECT_EQ(scene->getChildByName("intro_pic"), nullptr);
    EXPECT_FALSE(routed());
}

TEST_F(LoadingSceneTest, DeviceDetailsWithoutTheOnlineFlagReleaseTheGame) {
    // Without "isOnline" the bridge posts the start notification itself.
    host.answerLast("get_Email_IMEI_VENDOR", ValueMap{{"emails", "a@b.vn"}, {"imei", "1"}, {"vendor", "VIETTEL"},
                                                     {"simNo", 1}, {"partner_id", "p"}, {"clientVersion", 3}});
    step(2);
    EXPECT_NE(scene->getChildByName("loading_pic"), nullptr);
}

TEST_F(LoadingSceneTest, OfflineDeviceDetailsAlsoReleaseTheGame) {
    host.answerLast("get_Email_IMEI_VENDOR", ValueMap{{"emails", ""}, {"imei", "1"}, {"vendor", "VIETTEL"},
                                                     {"simNo", 1}, {"isOnline", "0"}});
    step(3);
    EXPECT_NE(scene->getChildByName("loading_pic"), nullptr) << "offline, the game starts without a login";
}

TEST_F(LoadingSceneTest, TimelineRoutesToCreationThirteenPointOneSecondsAfterTheStart) {
    start();
    step();
    Node* loading = scene->getChildByName("loading_pic");
    ASSERT_NE(loading, nullptr);
    seconds(0.2);
    EXPECT_EQ(loading->getOpacity(), 255);
    // The checks sit one frame on each side of a limit. One frame, 12 and then 130 make 143, just
    // short of the 144 frames in 2.4 s; the two that follow make 145. In the same way 18 and 622
    // more lead to 785, one short of the 786 frames in 13.1 s, and two more reach 787.
    seconds(2.4 - 0.2 - 2.0 / 60);
    EXPECT_EQ(scene->getChildByName("intro_pic"), nullptr);
    seconds(2.0 / 60);
    EXPECT_EQ(scene->getChildByName("loading_pic"), nullptr);
    ASSERT_NE(scene->getChildByName("intro_pic"), nullptr);
    EXPECT_NE(scene->getChildByName("btn_skip"), nullptr);
    seconds(0.3);
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusic(), "intro.mp3");
    seconds(10.7 - 0.3 - 2.0 / 60);
    EXPECT_FALSE(routed()) << "not yet at 13.1 s";
    seconds(2.0 / 60);
    EXPECT_TRUE(routed());
    // Leaves time for the scene change to finish, so the new scene is the running one and nothing
    // is pending.
    seconds(1);
    EXPECT_NE(dynamic_cast<CreateCharacterScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(Director::getInstance()->getPendingSceneCount(), 0u);
}

TEST_F(LoadingSceneTest, SkipDuringTheLastStepRoutesOnceAfterTheFade) {
    start();
    // The sum is 11.7 s after the start, with 1.4 s left before the timeline would route by
    // itself.
    seconds(2.4 + 1.5 + 2.9 + 3.9 + 1.0);  // inside step 4's delay
    auto* skip = dynamic_cast<Button*>(scene->getChildByName("btn_skip"));
    ASSERT_NE(skip, nullptr);
    // Touches are given in world coordinates, so the button's centre is converted from its own
    // space.
    Vec2 centre = skip->convertToWorldSpace(Vec2(skip->getContentSize().width / 2, skip->getContentSize().height / 2));
    Director::getInstance()->injectTouch(TouchPhase::Began, centre);
    Director::getInstance()->injectTouch(TouchPhase::Ended, centre);
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // The fade lasts 0.2 s, or 12 frames: after 10 the scene has not routed, after 12 it has.
    seconds(0.2 - 2.0 / 60);
    EXPECT_FALSE(routed());
    seconds(2.0 / 60);
    EXPECT_TRUE(routed());
    // Runs past the 13.1 s mark, where a timeline that was still alive would route a second time.
    seconds(5);
    EXPECT_NE(dynamic_cast<CreateCharacterScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(Director::getInstance()->getPendingSceneCount(), 0u) << "the timeline's own routing does not follow";
}

TEST_F(LoadingSceneTest, APlayerWithASceneIsMovedThere) {
    User::getInstance()->setCurrentScene(4);
    ActivityRecorder activities;
    start();
    start();  // a second start notification changes nothing
    // Slightly more than 13.1 s, so the routing has happened. Exactly one activity is expected,
    // although the start was posted twice.
    seconds(13.2);
    ASSERT_EQ(activities.seen.size(), 1u);
    EXPECT_EQ(activities.seen[0], (std::pair<std::string, std::string>{"move", "4"}));
    // The player is shared by the whole run, so the scene number goes back to 0.
    User::getInstance()->setCurrentScene(0);
}

class CreateCharacterTest : public testing_support::StageFixture {
protected:
    // Called by each test instead of a SetUp(), because the window width must be set before the
    // scene is created and laid out.
    void open(float width = 960) {
        Director::getInstance()->setFrameSize(Size(width, 640));
        scene = CreateCharacterScene::create();
        Director::getInstance()->runScene(scene);
        step();
        root = scene->getLayoutRoot();
        ASSERT_NE(root, nullptr);
        field = dynamic_cast<TextField*>(root->getChildByName("tf_name"));
        play = dynamic_cast<Button*>(root->findChildByNameRecursive("btn_play"));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(play, nullptr);
    }
    void TearDown() override {
        // The Director is shared too, so the usual width is restored for the tests that follow a
        // narrow one.
        Director::getInstance()->setFrameSize(Size(960, 640));
        StageFixture::TearDown();
    }
    // Presses through the director's touch input at the widget's centre instead of calling a
    // handler, then steps a frame so that the effects can be checked.
    void press(const std::string& name) {
        auto* w = dynamic_cast<Widget*>(root->findChildByNameRecursive(name));
        ASSERT_NE(w, nullptr) << name;
        Vec2 c = w->convertToWorldSpace(Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2));
        Director::getInstance()->injectTouch(TouchPhase::Began, c);
        Director::getInstance()->injectTouch(TouchPhase::Ended, c);
        step();
    }
    CreateCharacterScene* scene = nullptr;
    Node* root = nullptr;
    TextField* field = nullptr;
    Button* play = nullptr;
};

TEST_F(CreateCharacterTest, PlayNeedsMoreThanOneByteAndTheButtonShowsIt) {
    open();
    ActivityRecorder activities;
    // Read and not assumed, since an earlier test may have renamed the shared player.
    std::string before = User::getInstance()->getName();
    // The limit counts bytes, not letters: "A" is one byte in UTF-8 and is refused, while "Ý" is
    // one letter but two bytes and passes. The accepted name comes last, because it changes the
    // player's name and the comparison with before would no longer hold.
    struct Case { const char* name; bool accepted; } cases[] = {{"", false}, {"A", false}, {"Ý", true}};
    for (const auto& c : cases) {
        activities.seen.clear();
        field->setString(c.name);
        step();
        EXPECT_EQ(play->getOpacity(), c.accepted ? 255 : 122) << c.name;
        press("btn_play");
        EXPECT_EQ(activities.seen.size(), c.accepted ? 1u : 0u) << c.name;
        if (c.accepted) {
            EXPECT_EQ(activities.seen[0], (std::pair<std::string, std::string>{"move", "2"}));
            EXPECT_EQ(User::getInstance()->getName(), c.name);
        } else {
            EXPECT_EQ(User::getInstance()->getName(), before);
        }
    }
}

TEST_F(CreateCharacterTest, RandomNameComesFromTheList) {
    open();
    field->setString("đã gõ");
    // Fixes the random sequence so that the pick can be repeated below.
    srand48(11);
    press("btn_dice");
    const auto& names = scene->getRandomNames();
    EXPECT_EQ(names.size(), 70u);
    EXPECT_NE(std::find(names.begin(), names.end(), field->getString()), names.end()) << field->getString();
    // The same seed starts the sequence again, so the first draw here must give the index the dice
    // button used. This holds as long as the button's pick is the first draw after seeding.
    srand48(11);
    EXPECT_EQ(names[ItemProvider::pickIndex(ItemProvider::random01(), names.size())], field->getString());
}

TEST_F(CreateCharacterTest, CharacterIsDressedInTheWornItemsAndTintedEveryFrame) {
    open();
    auto* character = dynamic_cast<SkeletonAnimation*>(root->getChildByName("character"));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->getLocalZOrder(), 100);
    EXPECT_EQ(play->getLocalZOrder(), 101);
    EXPECT_EQ(character->getCurrentAnimationName(0), "gorvin");
    // Worn items: the last worn coat shows in the top slot.
    ItemData coat;
    // No break on a match: a later coat replaces an earlier one, so the last in the list is
    // compared.
    for (int id : User::getInstance()->getUsingItemList()) {
        ItemData item = DataSystem::getInstance()->getItemData(id);
        if (item.type == "COAT") coat = item;
    }
    // The id is still -1 when no worn item was a coat, and the attachment path below would then
    // have nothing to compare with.
    ASSERT_NE(coat.id, -1);
    const Attachment* top = character->findSlot("Cloth_top")->getAttachment();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getName(), "cloth/" + coat.path + "/C_body_top");
    // The colours change after the scene has opened, and a single step has to bring them to the
    // slots. Channels are scaled from 0-255 to 0-1, so 178 becomes about 0.698 and 255 becomes 1.
    User::getInstance()->setSkinColor(Color3B(178, 127, 113));
    User::getInstance()->setHairColor(Color3B(54, 178, 255));
    step();
    EXPECT_NEAR(character->findSlot("Main_Head")->color.r, 178 / 255.0f, 1e-5);
    EXPECT_NEAR(character->findSlot("Hair_Top")->color.b, 1.0f, 1e-5);
}

TEST_F(CreateCharacterTest, NarrowWindowShiftsTheLayoutButNotBackgroundAndTitle) {
    open(960);
    EXPECT_EQ(root->getPositionX(), 0);
    float titleX = root->getChildByName("title")->getPositionX();
    // Takes the first scene off the stage before the second is opened at another width.
    Director::getInstance()->reset();
    open(800);
    // The root moves by the width minus 960, here 800 - 960 = -160. The title and the background
    // move by +160 inside it, which cancels the shift and keeps them where they were in the
    // window.
    EXPECT_EQ(root->getPositionX(), -160);
    EXPECT_EQ(root->getChildByName("title")->getPositionX(), titleX + 160);
    EXPECT_EQ(root->getChildByName("bg")->getPositionX(), 160);
}

TEST_F(CreateCharacterTest, LeavingSavesThePlayersState) {
    open();
    field->setString("Thảo Vy");
    press("btn_play");
    Director::getInstance()->reset();  // the scene leaves the stage
    sqlite3* db = nullptr;
    // Reads the file through a connection of its own, so the name must have reached the disk and
    // not just the player in memory.
    ASSERT_EQ(sqlite3_open((g_env->dir / "user_db.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM player", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // Compared before the statement is finalized, as the text belongs to it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "Thảo Vy");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

}  // namespace
