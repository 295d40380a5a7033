// The economy handlers: purchases, material packs, materials, hidden
// rewards, the daily gift, friends and going to the shop.
#include <gtest/gtest.h>

#include "Payloads.h"
#include "RulesFixture.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "scenes/ShopScene.h"
#include "systems/DataSystem.h"
#include "systems/User.h"
#include "utils/GiftDataObj.h"
#include "utils/ItemDataObj.h"
#include "utils/kutil.h"

namespace rules_test {
namespace {

// Gives the tests short access to the player and the item table. user() asks for the singleton on
// each call, so no pointer is kept across the reload() that many of the tests do per case.
class EconomyHandlersTest : public RulesTest {
protected:
    User* user() { return User::getInstance(); }
    ItemData item(int id) { return DataSystem::getInstance()->getItemData(id); }
    // Lists the popups in the order they were opened. Comparing the whole list also catches an
    // extra popup, which looking for one key would miss.
    std::vector<std::string> popupKeys() {
        std::vector<std::string> keys;
        for (const auto& e : recorder->of("ntf_open_popup")) keys.push_back(e.value);
        return keys;
    }
};

// Items are paid for in the currency their type_value names, and a surplus in the other doesn't
// help: 99 cash and 100 premium can't buy item 10, which costs 100 cash.
TEST_F(EconomyHandlersTest, BuyOneItem) {
    struct Case {
        int itemId;  // 10: 100 cash, 7 fans; 11: 5 premium, 3 fans; 12: currency 1
        int cash, diamond;
        bool bought;
        const char* shortage;
    };
    const Case cases[] = {
        {10, 100, 0, true, nullptr},  // exactly enough cash, left at 0
        {10, 99, 100, false, "popup_lack_cash"},
        {11, 0, 5, true, nullptr},
        {11, 100, 4, false, "popup_lack_glam"},
        {12, 100, 100, false, nullptr},  // neither cash nor premium: cannot be bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.itemId) + " with " + std::to_string(c.cash) + " cash, " +
                     std::to_string(c.diamond) + " premium");
        reload("");
        user()->setCash(c.cash, false);
        user()->setDiamond(c.diamond, false);
        ItemData it = item(c.itemId);
        // Follows the balance changes, because the first entry recorded after this point must be
        // the popup closing.
        recorder->clear();

        post("buy_cloth", "", ItemPopup::create(it));

        EXPECT_EQ(user()->isBoughtItem(c.itemId), c.bought);
        // A type_value of 2 means cash. Item 12 has 1 and so counts as not cash here, which does
        // no harm: it isn't bought, and both expected balances stay as they were.
        bool cash = it.type_value == 2;
        EXPECT_EQ(user()->getCash(), c.bought && cash ? c.cash - it.value : c.cash);
        EXPECT_EQ(user()->getDiamond(), c.bought && !cash ? c.diamond - it.value : c.diamond);
        // Fans come with the purchase alone: item 10 brings 7 when bought and none when the cash
        // is one short.
        EXPECT_EQ(user()->getNoFan(), c.bought ? it.fan : 0);
        EXPECT_EQ(effects(),
                  c.bought ? std::vector<std::string>{"payment success.mp3"} : std::vector<std::string>{});
        // An item that can't be bought posts nothing at all, unlike a shortage, which closes the
        // confirmation and then opens its own popup. The checks below need at least one entry, so
        // this case stops here.
        if (c.itemId == 12) {
            EXPECT_TRUE(recorder->entries().empty()) << "the confirmation stays open";
            continue;
        }
        ASSERT_FALSE(recorder->entries().empty());
        EXPECT_EQ(recorder->entries()[0].name, "ntf_close_popup") << "the confirmation closes first";
        EXPECT_EQ(popupKeys(),
                  c.shortage ? std::vector<std::string>{c.shortage} : std::vector<std::string>{});
        if (c.bought) {
            ASSERT_EQ(recorder->count("ntf_buy_item"), 1);
            EXPECT_EQ(recorder->of("ntf_buy_item")[0].value, std::to_string(c.itemId));
        }
    }
}

// The handler takes the item from an ItemDataObj as well as from an ItemPopup. Item 13 costs 50,
// which leaves 50 of the starting 100.
TEST_F(EconomyHandlersTest, TheShopsItemRecordIsAcceptedToo) {
    post("buy_cloth", "", ItemDataObj::create(item(13)));
    EXPECT_TRUE(user()->isBoughtItem(13));
    EXPECT_EQ(user()->getCash(), 50);
}

// A bulk purchase is all or nothing. With 50 cash and 4 premium the cash item could be paid for,
// yet neither item is bought and both balances stay. When both currencies fall short, only the
// cash popup is shown, so cash is checked first.
TEST_F(EconomyHandlersTest, BuyEverythingTriedOn) {
    struct Case {
        int cash, diamond;
        bool bought;
        const char* shortage;
    };
    // Item 13 costs 50 cash (4 fans), item 11 costs 5 premium (3 fans).
    const Case cases[] = {{50, 5, true, nullptr},
                          {49, 5, false, "popup_lack_cash"},
                          {50, 4, false, "popup_lack_glam"},
                          {49, 4, false, "popup_lack_cash"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + " cash, " + std::to_string(c.diamond) + " premium");
        reload("");
        runBaseScene();
        // The purchase ends in a move back to the player's current scene, so one has to be set.
        user()->setCurrentScene(2);
        user()->setCash(c.cash, false);
        user()->setDiamond(c.diamond, false);
        recorder->clear();

        post("buy_bunch_item", "", ItemListPopup::create({item(13), item(11)}));

        EXPECT_EQ(user()->isBoughtItem(13), c.bought);
        EXPECT_EQ(user()->isBoughtItem(11), c.bought);
        EXPECT_EQ(user()->getCash(), c.bought ? 0 : c.cash);
        EXPECT_EQ(user()->getDiamond(), c.bought ? 0 : c.diamond);
        // Bought one at a time, the two items would bring 4 and 3 fans, 7 together.
        EXPECT_EQ(user()->getNoFan(), 0) << "a bulk purchase adds no fans";
        EXPECT_TRUE(effects().empty());
        // The popup closes whether or not the purchase goes through.
        EXPECT_EQ(recorder->count("ntf_close_popup"), 1);
        EXPECT_EQ(popupKeys(),
                  c.shortage ? std::vector<std::string>{c.shortage} : std::vector<std::string>{});
        // Bought: the player leaves the shop for the scene she came from.
        EXPECT_EQ(recorder->count("ntf_on_switching_scene"), c.bought ? 1 : 0);
        // A purchase leaves a scene switch running; it's brought to rest and the Director reset
        // before the next case builds its base scene.
        settleScenes();
        engine::Director::getInstance()->reset();
    }
}

// Packs are paid for in premium whatever they contain. The first case takes 3 from 100 premium,
// leaving 97, and adds 100 to the 100 cash. A pack with the "diamond" currency is charged its 2
// but adds nothing, leaving 98.
TEST_F(EconomyHandlersTest, BuyAMaterialPack) {
    struct Case {
        const char* currency;
        int price, amount, diamond;
        int cash, energy, diamondAfter;
    };
    const Case cases[] = {
        {"cash", 3, 100, 100, 200, 100, 97},   {"energy", 2, 10, 100, 100, 110, 98},
        {"diamond", 2, 10, 100, 100, 100, 98},  // any other name adds nothing
        {"cash", 5, 100, 5, 200, 100, 0},       // equal balance is enough
        {"cash", 6, 100, 5, 100, 100, 5},       // short: shortage only, never a negative balance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " pack for " + std::to_string(c.price));
        reload("");
        user()->setDiamond(c.diamond, false);
        post("buy_material", "", MaterialPack::create(c.currency, c.price, c.amount));
        EXPECT_EQ(user()->getCash(), c.cash);
        EXPECT_EQ(user()->getEnergy(), c.energy);
        EXPECT_EQ(user()->getDiamond(), c.diamondAfter);
        // The comparison is strict, so a price equal to the balance opens no popup.
        EXPECT_EQ(popupKeys(), c.price > c.diamond ? std::vector<std::string>{"popup_lack_glam"}
                                                   : std::vector<std::string>{});
    }
}

// Each known type adds exactly one: "4" experience, "1" energy, "2" cash and "3" a star for the
// project named by the node. An unknown or empty type adds nothing but is still announced as
// collected.
TEST_F(EconomyHandlersTest, CollectMaterials) {
    struct Case {
        const char* type;
        int exp, energy, cash, stars;
    };
    const Case cases[] = {{"4", 1, 100, 100, 0}, {"1", 0, 101, 100, 0}, {"2", 0, 100, 101, 0},
                          {"3", 0, 100, 100, 1}, {"9", 0, 100, 100, 0}, {"", 0, 100, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("material type '") + c.type + "'");
        reload("");
        // Two stars are needed, so the single star from type "3" is counted without ending the
        // project.
        user()->addProject(8, -1);  // needs 2 stars
        recorder->clear();
        post("collect_material", c.type, MaterialNode::create(8));
        EXPECT_EQ(user()->getExp(), c.exp);
        EXPECT_EQ(user()->getEnergy(), c.energy);
        EXPECT_EQ(user()->getCash(), c.cash);
        EXPECT_EQ(user()->getDoingProject(8).current_star, c.stars);
        ASSERT_EQ(recorder->count("ntf_collect_material"), 1);
        // The notice comes after those for the changed balances, so its listeners find the player
        // already updated.
        EXPECT_EQ(recorder->names().back(), "ntf_collect_material");
    }
}

// Project 8 needs 2 stars. The first leaves the scene alone, the second meets the requirement and
// queues one scene, and the third is ignored, so the count stays at 2.
TEST_F(EconomyHandlersTest, StarsEndTheProjectAtTheRequirementAndStopThere) {
    runBaseScene();
    user()->setCurrentScene(4);
    user()->setCurrentSceneMode("scene_mode_play");
    user()->addProject(8, -1);  // 2 stars
    post("collect_material", "3", MaterialNode::create(8));
    EXPECT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 0u);
    post("collect_material", "3", MaterialNode::create(8));
    EXPECT_EQ(user()->getDoingProject(8).current_star, 2);
    EXPECT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 1u) << "the scene is rebuilt";
    // Drops the notices of the first two stars, so the list below shows what the surplus one
    // causes: the collect notice and no second ending.
    recorder->clear();
    post("collect_material", "3", MaterialNode::create(8));
    EXPECT_EQ(user()->getDoingProject(8).current_star, 2);
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"ntf_collect_material"});
    // A star for a project the player is not doing changes nothing.
    post("collect_material", "3", MaterialNode::create(7));
    EXPECT_FALSE(user()->isDoingProject(7));
}

// The reward's id travels as an IntObject on the button. Collecting stores the current clock time
// under that id, which is why the clock is moved on first: the stored value can then be told from
// the starting time.
TEST_F(EconomyHandlersTest, CollectHiddenReward) {
    engine::Node* button = engine::Node::create();
    button->setUserObject(engine::IntObject::create(3));
    clock->advance(77);
    post("collect_hidden_reward", "", button);
    EXPECT_EQ(user()->getHiddenRewardData(3).time_get, static_cast<int>(clock->seconds()));
    ASSERT_EQ(recorder->count("ntf_collect_hidden_reward"), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"Hidden rewards.mp3"});

    // Without an id there is nothing to store the time under, so no notice goes out either.
    recorder->clear();
    post("collect_hidden_reward", "", engine::Node::create());  // no id on the button
    EXPECT_TRUE(recorder->entries().empty());
}

// A gift adds its value to one balance: 150 money turns 100 cash into 250. The cloth gift changes
// none of the three, but it still uses up the day's gift.
TEST_F(EconomyHandlersTest, DailyGift) {
    struct Case {
        const char* type;
        int value;
        int energy, cash, diamond;
    };
    const Case cases[] = {{GiftDataObj::TYPE_ENERGY, 5, 105, 100, 100},
                          {GiftDataObj::TYPE_MONEY, 150, 100, 250, 100},
                          {GiftDataObj::TYPE_GLAM, 1, 100, 100, 101},
                          {GiftDataObj::TYPE_CLOTH, 9, 100, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        reload("");
        // Three days in seconds, which moves the day number on before it is stored as the last
        // gift day.
        clock->advance(86400 * 3);
        recorder->clear();
        post("get_daily_gift", "", GiftPopup::create(GiftDataObj::create(c.type, c.value)));
        EXPECT_EQ(user()->getEnergy(), c.energy);
        EXPECT_EQ(user()->getCash(), c.cash);
        EXPECT_EQ(user()->getDiamond(), c.diamond);
        // The filtered list has to match exactly, so the popup closes before the gift box hides
        // and each notice goes out once.
        EXPECT_EQ(recorder->names({"ntf_close_popup", "ntf_hide_gift_box"}),
                  (std::vector<std::string>{"ntf_close_popup", "ntf_hide_gift_box"}));
        int today = static_cast<int>(kutil::getCurrenDay());
        EXPECT_EQ(user()->getLastDayGetDailyGift(), today);
        // The player's saved values are read back with no explicit save in the test, so the
        // handler itself has to store both the day and the new balance.
        EXPECT_EQ(savedPlayer("last_daily_gift"), std::to_string(today)) << "saved at once";
        EXPECT_EQ(savedPlayer("cash"), std::to_string(c.cash));
    }
}

// With no gift chosen the last gift day stays at 0, so the player can still claim today's.
TEST_F(EconomyHandlersTest, DailyGiftWithoutAChoiceKeepsTodaysGift) {
    post("get_daily_gift", "", GiftPopup::create(nullptr));
    EXPECT_EQ(user()->getLastDayGetDailyGift(), 0);
    EXPECT_TRUE(recorder->entries().empty()) << "the popup stays for a real choice";
}

TEST_F(EconomyHandlersTest, PayloadsOfTheWrongKindAreIgnored) {
    // Each handler that reads its payload gets something else (or nothing):
    // a log line, no change, no notice.
    engine::Node* plain = engine::Node::create();
    struct Case {
        const char* type;
        const char* value;
        engine::Ref* payload;
    };
    const Case cases[] = {
        {"buy_cloth", "", plain},
        {"buy_cloth", "", nullptr},
        {"buy_bunch_item", "", plain},
        {"buy_material", "", plain},
        {"progress_task_project", "", plain},
        {"collect_hidden_reward", "", nullptr},
        {"get_daily_gift", "", plain},
        {"collect_material", "3", plain},
    };
    // One player serves all the cases, as none may change anything; a balance altered by one case
    // would show up in those after it as well.
    user()->addProject(8, -1);
    for (const Case& c : cases) {
        recorder->clear();
        post(c.type, c.value, c.payload);
        EXPECT_EQ(user()->getCash(), 100) << c.type;
        EXPECT_EQ(user()->getDiamond(), 100) << c.type;
        EXPECT_EQ(user()->getEnergy(), 100) << c.type;
        EXPECT_EQ(user()->getDoingProject(8).current_star, 0) << c.type;
        std::vector<std::string> expected;
        // "collect_material" is the exception: its notice goes out whatever the payload. Without a
        // project node the star has nowhere to go, so project 8 stays at 0.
        if (std::string(c.type) == "collect_material") expected.push_back("ntf_collect_material");
        EXPECT_EQ(recorder->names(), expected) << c.type;
    }
}

// Both types add to the same list. Inviting 12 after making friends with 12 adds neither an entry
// nor a notice, so three posts give two of each, and the second notice is for 30.
TEST_F(EconomyHandlersTest, Friends) {
    post("make_friends", "12");
    post("invite_friend", "12");
    post("invite_friend", "30");
    EXPECT_EQ(user()->getNPCfriends(), (std::vector<int>{12, 30}));
    ASSERT_EQ(recorder->count("ntf_add_friend"), 2);
    EXPECT_EQ(recorder->of("ntf_add_friend")[1].value, "30");
}

TEST_F(EconomyHandlersTest, GoShoppingReplacesTheSceneWithTheShop) {
    runBaseScene();
    recorder->clear();
    post("go_shoping");
    EXPECT_EQ(user()->getCurrentSceneMode(), "scene_mode_shoping");
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 0) << "no switching-scene mode for the shop";
    // The shop is only queued at this point; the Director takes it up on the next step.
    ASSERT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 1u);
    step();
    EXPECT_TRUE(engine::Director::getInstance()->isTransitioning());
    // With the step before and the one after, that makes 30 steps, which fits a fade of half a
    // second at 60 steps a second. The transition must still be running at the 29th.
    step(28);
    EXPECT_TRUE(engine::Director::getInstance()->isTransitioning()) << "a 0.5 s fade";
    step();
    // Only once the fade is over is the shop itself the running scene. The cast gives null for any
    // other scene, a leftover transition included.
    EXPECT_NE(dynamic_cast<ShopScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
}  // namespace rules_test
