// The product table and store purchases through the test host: amounts by
// key, a damaged table, the first-store-purchase doubling and its flag, the
// host's failure answers and a product key the table does not know.
#include "game/commerce/CommerceFixture.h"

using commerce_test::CommerceFixture;
using engine::ValueMap;

namespace {

// Plays the store side of the host: buy makes the handler send a buyItem message, hostAnswers
// replies to it and steps once, and the tests then read balances, saved values and popups. The
// amount credited is the one the product table holds for the key given to buy, so a purchase
// depends on the table loaded at that moment. Popups pile up in the fixture until posted is
// cleared, which matters wherever a test makes several purchases.
class StorePurchaseTest : public CommerceFixture {
protected:
    void buy(const std::string& key) { handler->buyItemIAP(ValueMap{{"id", key}}); }
    void hostAnswers(const ValueMap& answer) {
        ASSERT_TRUE(host->answerLast("buyItem", answer));
        step(1, 0);
    }
};

TEST_F(StorePurchaseTest, TheShippedProductTableGivesEveryPackItsAmount) {
    // The first ten keys are in the table; the last three are not and give 0. The upper-case key
    // shows that a lookup does not change the case of the key it is asked for, although loading
    // lower-cases the keys it stores.
    const std::vector<std::pair<std::string, int>> amounts = {{"nova.glam.sms1", 10},
                                                              {"nova.glam.sms2", 22},
                                                              {"nova.glam.sms3", 35},
                                                              {"nova.glam.sms4", 50},
                                                              {"nova.glam.sms5", 65},
                                                              {"nova.glam.pack1", 20},
                                                              {"nova.glam.pack2", 60},
                                                              {"nova.glam.pack3", 130},
                                                              {"nova.glam.pack4", 280},
                                                              {"nova.glam.pack5", 600},
                                                              {"nova.glam.pack9", 0},
                                                              {"NOVA.GLAM.PACK1", 0},
                                                              {"", 0}};
    EXPECT_EQ(handler->getItemsPurchaseTable().size(), 10u);
    for (const auto& [key, amount] : amounts) EXPECT_EQ(handler->getItemAmount(key), amount) << key;
    EXPECT_EQ(handler->getItemsPurchaseTable().at("nova.glam.pack1").Purchase_Type, "iap");
}

TEST_F(StorePurchaseTest, TheTableKeepsTheFirstOfARepeatedKeyAndSkipsMalformedRows) {
    size_t from = secret_scan::mark();
    int n = handler->loadItemsPurchaseText(R"([
        {"ProductID": "Glam.Big", "Amount": 100, "Unit": "GLAM", "Purchase_Type": "IAP"},
        {"ProductID": "glam.big", "Amount": 999, "Unit": "glam", "Purchase_Type": "iap"},
        {"ProductID": "cash.pack", "Amount": 500, "Unit": "Xu", "Purchase_Type": "sms"},
        {"ProductID": "no.amount", "Unit": "glam"},
        {"ProductID": "text.amount", "Amount": "50", "Unit": "glam"},
        {"ProductID": 7, "Amount": 5, "Unit": "glam"},
        "not an object",
        {"ProductID": "energy.pack", "Amount": 40, "Unit": "calo"}])");
    // Kept are glam.big, cash.pack and energy.pack. A repeated key, a missing or textual amount, a
    // numeric ProductID and an entry that is no object are each skipped without ending the load.
    EXPECT_EQ(n, 3);
    // Keys are lower-cased before they are compared, so "glam.big" repeats "Glam.Big" and the
    // first amount, 100, stands against the later 999.
    EXPECT_EQ(handler->getItemAmount("glam.big"), 100);
    EXPECT_EQ(handler->getItemsPurchaseTable().at("glam.big").Unit, "glam");
    EXPECT_EQ(handler->getItemsPurchaseTable().at("glam.big").Purchase_Type, "iap");
    EXPECT_EQ(handler->getItemAmount("no.amount"), 0);
    EXPECT_EQ(handler->getItemAmount("text.amount"), 0);
    EXPECT_TRUE(secret_scan::containsSince(from, "0-glam.big"));
    // The logged number is the row's index in the array with skipped rows counted: energy.pack is
    // the third row kept but has index 7.
    EXPECT_TRUE(secret_scan::containsSince(from, "7-energy.pack"));

    // Cash and energy products credit their own quantity.
    User* user = User::getInstance();
    int cash = user->getCash(), energy = user->getEnergy();
    buy("cash.pack");
    hostAnswers({{"success", "1"}, {"itemId", "cash.pack"}});
    buy("energy.pack");
    // Without an itemId in the answer the handler credits the product it remembers from buy.
    hostAnswers({{"success", "1"}});
    EXPECT_EQ(user->getCash(), cash + 500);
    EXPECT_EQ(user->getEnergy(), energy + 40);
    EXPECT_EQ(saved("cash"), std::to_string(cash + 500));

    // A load that finds no usable row leaves the table empty instead of keeping the rows loaded
    // before it. An object in place of the array counts as damaged too, as does an array of plain
    // numbers.
    for (const char* damaged : {"", "not json", R"({"ProductID":"a"})", "[1, 2]"}) {
        handler->loadItemsPurchaseText(damaged);
        EXPECT_TRUE(handler->getItemsPurchaseTable().empty()) << damaged;
    }
    EXPECT_EQ(handler->getItemsPurchase("no-such-table.json"), 0);
    // Even a shipped key gives 0 now, so a purchase added after this point would need the table
    // loaded again.
    EXPECT_EQ(handler->getItemAmount("nova.glam.sms1"), 0);
}

TEST_F(StorePurchaseTest, TheFirstStorePurchaseIsDoubledOnce) {
    // The flag is set by hand. pack2 is worth 60, so the first purchase gives 120 and the second,
    // with the flag down, 60 more: 180 in all.
    GV::firstIap = 1;
    int before = diamond();
    buy("nova.glam.pack2");
    const TestHost::Message* message = host->last("buyItem");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->params.at("id").asString(), "nova.glam.pack2");
    EXPECT_EQ(message->params.at("to_be_called").asString(), "response_IAP");
    EXPECT_EQ(handler->getCurrentProduct(), "nova.glam.pack2");

    hostAnswers({{"success", "1"}, {"itemId", "nova.glam.pack2"}});
    EXPECT_EQ(diamond(), before + 120);
    EXPECT_EQ(GV::firstIap, 0);
    // Compared as exact text, so the order of the keys and the spacing in the saved file matter.
    EXPECT_EQ(readFile("chkpmnt.txt"), R"({"firstIap":0,"firstCard":0})");
    EXPECT_EQ(saved("diamond"), std::to_string(before + 120));
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS});
    EXPECT_GE(count("hide_loading"), 1);

    buy("nova.glam.pack2");
    hostAnswers({{"success", "1"}});
    EXPECT_EQ(diamond(), before + 180);
    // Nothing was cleared between the two purchases, so both success popups are counted.
    EXPECT_EQ(resultPopups(), 2);
}

TEST_F(StorePurchaseTest, FailedStorePurchasesCreditNothingAndSaySo) {
    int before = diamond();
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"0", PurchaseHandler::MSG_FAILURE},
        {"2", "Mã số thẻ sai hoặc giao dịch này đã bị huỷ bỏ."},
        {"3", "Mua vật phẩm không thành công."}};
    for (const auto& [success, message] : answers) {
        // Otherwise the list would still hold the popups of earlier rounds, and the comparison
        // with a single message would fail from the second round on.
        posted.clear();
        buy("nova.glam.pack1");
        hostAnswers({{"success", success}});
        EXPECT_EQ(resultMessages(), std::vector<std::string>{message}) << success;
    }
    // One check after the loop is enough, since a credit in an earlier round would still be in the
    // balance.
    EXPECT_EQ(diamond(), before);
}

TEST_F(StorePurchaseTest, AProductMissingFromTheTableCreditsNothingAndReportsFailure) {
    int before = diamond();
    std::string savedBefore = saved("diamond");
    buy("nova.glam.pack9");
    // The host reports success, but an unknown key has the amount 0, and the handler reports that
    // as a failure instead of a success that credits nothing.
    hostAnswers({{"success", "1"}});
    EXPECT_EQ(diamond(), before);
    EXPECT_EQ(saved("diamond"), savedBefore);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
    EXPECT_GE(count("hide_loading"), 1);

    // A dictionary without "id" is the same unknown product.
    buy("");
    handler->buyItemIAP(ValueMap{{"price", "1"}});
    // Replies to the latest message, the one from the call without "id". The earlier popups are
    // still listed, so only the balance is checked.
    hostAnswers({{"success", "1"}});
    EXPECT_EQ(diamond(), before);
}

}  // namespace
