// The share offer's flow with the simulated social agent and the test host:
// texts, a share that credits 5/30/5, saves and counts, failures that credit
// nothing, OK after a success, a late answer, and a login made elsewhere.
#include "desktop/SimulatedSocialAgent.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "game/commerce/CommerceFixture.h"
#include "native/FBConnect.h"
#include "systems/ShareFbSystem.h"
#include "systems/ShareOffer.h"

using commerce_test::CommerceFixture;

namespace {

// Plays a share offer from the OK button to its reward or its error text. OK starts a login; once
// the profile has arrived, SHARE_LINK_FB leads to a shareLink call on the host, and the host's
// answer decides whether anything is credited, saved and counted. The agent's answers arrive as
// frames pass, but the host answers only when a test calls answerLast(), and the result is looked
// at one step() later. The tests follow the state through the balances, the posted notifications,
// isShared() and the content text.
const char* const kProfile = R"({"loggedIn": true, "profile": {"id": "100001", "name": "Lan"}})";

// Each test starts with a logged-in agent, a share count of zero and an offer of 5 premium, 30
// cash and 5 energy. The popup observer's address identifies this offer when it asks to be closed.
class ShareOfferTest : public CommerceFixture {
protected:
    void SetUp() override {
        CommerceFixture::SetUp();
        ShareFbSystem::getInstance()->reset();
        ASSERT_TRUE(agent.configure(kProfile));
        agent.install();
        offer = ShareOffer::create(5, 30, 5);
        offer->setPopup(&popup);
    }
    void TearDown() override {
        // Lets go of the offer while the base fixture is still up; as a member it would otherwise
        // live on until after TearDown.
        offer = nullptr;
        CommerceFixture::TearDown();
    }
    // Lets the agent's answers arrive (login, then the profile).
    void settle() {
        // Login and profile need a frame each, so four leave room to spare for the work that
        // follows them.
        for (int i = 0; i < 4; ++i) step(1, 0);
    }
    std::vector<std::string> closes() const {
        std::vector<std::string> out;
        for (const auto& p : posted)
            if (p.name == "activity" && p.activityType == Activity::CLOSE_POPUP)
                out.push_back(p.payload == &popup ? "offer" : "other");
        return out;
    }
    SimulatedSocialAgent agent;
    engine::RefPtr<ShareOffer> offer;
    commerce_test::Observer popup;
};

TEST_F(ShareOfferTest, RewardTexts) {
    // Parts come in the order premium, cash, energy, and a part that is zero or negative is
    // dropped together with its comma: -5, 30, 0 gives just "30 Xu".
    const std::vector<std::tuple<int, int, int, std::string>> lists = {{5, 30, 5, "5 Glam, 30 Xu, 5 Calo"},
                                                                       {0, 30, 0, "30 Xu"},
                                                                       {5, 0, 5, "5 Glam, 5 Calo"},
                                                                       {0, 0, 5, "5 Calo"},
                                                                       {0, 30, 5, "30 Xu, 5 Calo"},
                                                                       {5, 30, 0, "5 Glam, 30 Xu"},
                                                                       {0, 0, 0, ""},
                                                                       {-5, 30, 0, "30 Xu"}};
    for (const auto& [premium, cash, energy, text] : lists)
        EXPECT_EQ(ShareOffer::rewardList(premium, cash, energy), text);
    // Entering fills the content with the offer text, which getOfferText() can also give without
    // entering.
    offer->onEnter();
    EXPECT_EQ(offer->getContent(),
              "Bạn sẽ nhận được 5 Glam, 30 Xu, 5 Calo. Hãy share bài này lên tường nhà bạn!");
    EXPECT_EQ(ShareOffer::create(0, 30, 0)->getOfferText(),
              "Bạn sẽ nhận được 30 Xu. Hãy share bài này lên tường nhà bạn!");
    EXPECT_EQ(offer->getSuccessText(), "Chúc mừng bạn đã được cộng 5 Glam, 30 Xu, 5 Calo");
}

TEST_F(ShareOfferTest, ASuccessfulShareCreditsSavesAndCounts) {
    User* user = User::getInstance();
    // The balances before the share; the checks below look at the differences, so they do not
    // depend on the fixture's starting values.
    int energy = user->getEnergy(), cash = user->getCash(), premium = user->getDiamond();
    std::vector<std::string> shown;
    offer->setContentListener([&](const std::string& text) { shown.push_back(text); });
    offer->onEnter();

    offer->onTouchBtnOK();
    EXPECT_EQ(count("show_loading"), 1);
    ASSERT_EQ(agent.getCalls().size(), 2u) << "logged in already: out, then in again";
    EXPECT_EQ(agent.getCalls()[0].what, "logOut");
    EXPECT_EQ(agent.getCalls()[1].what, "logIn");
    EXPECT_EQ(agent.getCalls()[1].argument, "publish_actions,read_stream,user_friends");
    settle();
    EXPECT_EQ(agent.getCalls().back().argument, "/me");
    EXPECT_EQ(count("SHARE_LINK_FB"), 1);
    ASSERT_EQ(host->count("shareLink"), 1);
    // The request names the callback that the host's answer is to reach, so this name has to match
    // on both sides.
    EXPECT_EQ(host->last("shareLink")->params.at("to_be_called").asString(), "responseShareLinkFb");
    EXPECT_EQ(user->getCash(), cash) << "nothing before the host's answer";
    EXPECT_EQ(count("hide_loading"), 0) << "the cover stays until the answer";

    // The answer is followed by a step before the balances are read, as the reward is looked for
    // on the next frame.
    ASSERT_TRUE(host->answerLast("shareLink", {{"result", "1"}}));
    step(1, 0);
    EXPECT_EQ(user->getEnergy(), energy + 5);
    EXPECT_EQ(user->getCash(), cash + 30);
    EXPECT_EQ(user->getDiamond(), premium + 5);
    // Each balance announces its change exactly once; a second notification would hint at a double
    // credit.
    EXPECT_EQ(count("ntf_update_energy"), 1);
    EXPECT_EQ(count("ntf_update_cash"), 1);
    EXPECT_EQ(count("ntf_update_diamond"), 1);
    // The new balances must be in the saved data as well as in memory, or the reward would be lost
    // at a restart.
    EXPECT_EQ(saved("cash"), std::to_string(cash + 30));
    EXPECT_EQ(saved("energy"), std::to_string(energy + 5));
    EXPECT_EQ(saved("diamond"), std::to_string(premium + 5));
    EXPECT_EQ(count("hide_loading"), 1);
    EXPECT_TRUE(offer->isShared());
    EXPECT_EQ(offer->getContent(), "Chúc mừng bạn đã được cộng 5 Glam, 30 Xu, 5 Calo");
    // The listener was given the same text that getContent() returns, so what is displayed keeps
    // up with the offer's state.
    EXPECT_EQ(shown.back(), offer->getContent());
    engine::LocalDate today = engine::Clock::localDate();
    EXPECT_EQ(readFile("glam.txt"), "{\"data\":{\"date\":" + std::to_string(today.day) +
                                        ",\"month\":" + std::to_string(today.month) +
                                        ",\"year\":" + std::to_string(today.year) + ",\"postedFbInDay\":1}}");

    // OK now only closes the offer.
    size_t calls = agent.getCalls().size();
    offer->onTouchBtnOK();
    EXPECT_EQ(closes(), std::vector<std::string>{"offer"});
    EXPECT_EQ(agent.getCalls().size(), calls);

    // The next showing offers again.
    offer->onEnter();
    // Entering clears the shared state and restores the offer text; without that, OK would go on
    // closing the popup instead of sharing.
    EXPECT_FALSE(offer->isShared());
    EXPECT_EQ(offer->getContent(), offer->getOfferText());
    offer->onTouchBtnCancel();
    // Earlier posts are not cleared, so the close from OK and the one from Cancel are both listed.
    EXPECT_EQ(closes(), (std::vector<std::string>{"offer", "offer"}));
}

TEST_F(ShareOfferTest, FailedSharesCreditNothingAndOkTriesAgain) {
    User* user = User::getInstance();
    int cash = user->getCash();
    offer->onEnter();

    // A cancelled login: the profile request fails.
    ASSERT_TRUE(agent.configure(R"({"loggedIn": false, "profile": {"id": "1"}, "failures": ["login"]})"));
    offer->onTouchBtnOK();
    settle();
    // The flow stops before the host: without a profile no link is handed over, and the error text
    // takes the place of the offer.
    EXPECT_EQ(host->count("shareLink"), 0);
    EXPECT_EQ(count("SHARE_FB_ERR"), 1);
    // Only a minimum is asked for here: what matters is that the loading cover is lifted, not how
    // many times.
    EXPECT_GE(count("hide_loading"), 1);
    EXPECT_EQ(offer->getContent(), "Đăng tin facebook không thành công.");
    EXPECT_FALSE(offer->isShared());

    // The host could not post the link.
    ASSERT_TRUE(agent.configure(kProfile));
    offer->onTouchBtnOK();
    settle();
    ASSERT_TRUE(host->answerLast("shareLink", {{"result", "0"}}));
    step(1, 0);
    EXPECT_EQ(offer->getContent(), "Đăng tin facebook không thành công.");
    EXPECT_FALSE(offer->isShared());
    EXPECT_EQ(user->getCash(), cash);
    // A failed share must not use up one of the day's shares, neither in the file nor in memory.
    EXPECT_FALSE(std::filesystem::exists(path("glam.txt"))) << "nothing counted";
    EXPECT_EQ(ShareFbSystem::getInstance()->getPostedCount(), 0);

    // OK tries again, and this time it works.
    offer->onTouchBtnOK();
    settle();
    ASSERT_TRUE(host->answerLast("shareLink", {{"result", "1"}}));
    step(1, 0);
    // Cash was read before the first attempt, so a gain of exactly 30 shows that the two failures
    // added nothing and the third try paid once.
    EXPECT_EQ(user->getCash(), cash + 30);
    EXPECT_TRUE(offer->isShared());
}

TEST_F(ShareOfferTest, AnAnswerAfterTheOfferClosedStillCreditsAndCounts) {
    int cash = User::getInstance()->getCash();
    offer->onEnter();
    offer->onTouchBtnOK();
    settle();
    offer->onTouchBtnCancel();  // the player closed the offer while the host posted
    ASSERT_TRUE(host->answerLast("shareLink", {{"result", "1"}}));
    step(1, 0);
    // The reward hangs on the share that was started, not on the popup being open, so closing the
    // offer early does not cost the player the credit.
    EXPECT_EQ(User::getInstance()->getCash(), cash + 30);
    EXPECT_EQ(ShareFbSystem::getInstance()->getPostedCount(), 1);
    // A second answer to the same share credits nothing more.
    ASSERT_TRUE(host->answerLast("shareLink", {{"result", "1"}}));
    step(1, 0);
    EXPECT_EQ(User::getInstance()->getCash(), cash + 30);
}

TEST_F(ShareOfferTest, ALoginMadeForTheFriendListPostsNothing) {
    int cash = User::getInstance()->getCash();
    offer->onEnter();
    // The login is made directly and not through OK, so the offer has no share pending.
    FBConnect::login();
    settle();
    // A login posts this notification whoever asked for it. It must therefore not be taken as a
    // request to share unless OK was pressed before it.
    EXPECT_EQ(count("SHARE_LINK_FB"), 1);
    EXPECT_EQ(host->count("shareLink"), 0) << "nothing goes on the wall unasked";
    // Even a success notification pays nothing while no share is pending: cash, the shared state
    // and the text all stay as they were.
    engine::NotificationCenter::getInstance()->postNotification("SHARE_FB_SUCCESS");
    EXPECT_EQ(User::getInstance()->getCash(), cash);
    EXPECT_FALSE(offer->isShared());
    EXPECT_EQ(offer->getContent(), offer->getOfferText());
}

TEST_F(ShareOfferTest, WithoutAnAgentTheShareFailsOnTheNextFrame) {
    // Undoes the install made in SetUp, so OK finds no agent to log in with.
    engine::SocialAgent::install(nullptr);
    offer->onEnter();
    offer->onTouchBtnOK();
    // The error is held back until the next frame, as a real answer would be, so it does not
    // arrive inside the OK call itself.
    EXPECT_EQ(count("SHARE_FB_ERR"), 0);
    step(1, 0);
    EXPECT_EQ(count("SHARE_FB_ERR"), 1);
    EXPECT_EQ(offer->getContent(), "Đăng tin facebook không thành công.");
}

}  // namespace
