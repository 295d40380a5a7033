// FBConnect over the simulated agent: the login sequence, the profile reply
// of every shape, and the friend list replies that replace GV::FBfriends.
#include "desktop/SimulatedSocialAgent.h"
#include "game/commerce/CommerceFixture.h"
#include "native/FBConnect.h"
#include "native/UserInfoList.h"

using commerce_test::CommerceFixture;

namespace {

class FBConnectTest : public CommerceFixture {
protected:
    void SetUp() override {
        CommerceFixture::SetUp();
        agent.install();
    }
    void TearDown() override {
        UserInfoList::setCurrent(nullptr);
        CommerceFixture::TearDown();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Activity posts are left out, so the exact comparisons below see the named notifications
        // alone, in the order they were posted.
        for (const auto& p : posted)
            if (p.name != "activity") out.push_back(p.name);
        return out;
    }
    SimulatedSocialAgent agent;
};

TEST_F(FBConnectTest, LoginLogsOutFirstOnlyWhenLoggedIn) {
    ASSERT_TRUE(agent.configure(R"({"profile": {"id": "7"}})"));
    FBConnect::login();
    // The agent starts logged out, so the single recorded call is the login, with no logout before
    // it.
    ASSERT_EQ(agent.getCalls().size(), 1u);
    EXPECT_EQ(agent.getCalls()[0].what, "logIn");
    // One frame brings the login's answer, which leads to the "/me" request, and the next brings
    // the profile. With a single step nothing would be posted yet.
    step(1, 0);
    step(1, 0);
    EXPECT_EQ(agent.getCalls().back().argument, "/me");
    EXPECT_EQ(names(), std::vector<std::string>{"SHARE_LINK_FB"});

    FBConnect::login();
    // The counts run over the whole test: the first login left the agent logged in, so the second
    // adds one logout and one more login.
    EXPECT_EQ(agent.count("logOut"), 1);
    EXPECT_EQ(agent.count("logIn"), 2);
}

TEST_F(FBConnectTest, OnlyAProfileWithAnIdLetsTheShareGoOn) {
    // An id may be a non-empty string or a number. An array at the root, or an id that is missing,
    // null, empty or an object, counts as a failed login.
    const std::vector<std::pair<std::string, bool>> replies = {
        {R"({"id":"100001","name":"Lan"})", true},
        {R"({"id":100001})", true},
        {"", false},
        {"not json", false},
        {R"([{"id":"1"}])", false},
        {"{}", false},
        {R"({"id":null})", false},
        {R"({"id":""})", false},
        {R"({"id":{"value":"1"}})", false},
        {R"({"error":{"message":"expired"}})", false},
    };
    for (const auto& [reply, ok] : replies) {
        posted.clear();
        FBConnect::onInfoReply(reply);
        // The whole list is compared, so a refused reply must lift the loading cover first and
        // report the error second, and must not let the share go on.
        if (ok)
            EXPECT_EQ(names(), std::vector<std::string>{"SHARE_LINK_FB"}) << reply;
        else
            EXPECT_EQ(names(), (std::vector<std::string>{"hide_loading", "SHARE_FB_ERR"})) << reply;
    }
}

TEST_F(FBConnectTest, FriendRepliesReplaceTheListOnlyWhenReadable) {
    ASSERT_TRUE(agent.configure(R"({"loggedIn": true,
        "friends": [{"id": "2", "name": "Mai"}, {"id": "3", "name": "Hoa"}, "junk", {"id": 4}]})"));
    FBConnect::getFriends();
    step(1, 0);
    EXPECT_EQ(agent.getCalls().back().argument, "/me/friends");
    UserInfoList* list = UserInfoList::current();
    ASSERT_NE(list, nullptr);
    // Four entries give three users: "junk" is not an object and is skipped, the numeric id 4
    // becomes the text "4", and its missing name becomes an empty string.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->getUsers()[0].id, "2");
    EXPECT_EQ(list->getUsers()[0].name, "Mai");
    EXPECT_EQ(list->getUsers()[1].name, "Hoa");
    EXPECT_EQ(list->getUsers()[2].id, "4");
    EXPECT_EQ(list->getUsers()[2].name, "");
    ASSERT_EQ(count("SHOW_FRIENDS"), 1);
    // The list itself travels with the notification, so a receiver gets the same object that
    // current() returns.
    EXPECT_EQ(posted.back().object, static_cast<engine::Ref*>(list));

    // An empty list is a list.
    posted.clear();
    FBConnect::onFriendsReply(R"({"data":[]})");
    ASSERT_NE(UserInfoList::current(), nullptr);
    EXPECT_EQ(UserInfoList::current()->size(), 0u);
    EXPECT_EQ(count("SHOW_FRIENDS"), 1);

    // Unreadable replies change nothing and post nothing.
    UserInfoList* kept = UserInfoList::current();
    // The last three replies are valid JSON of the wrong shape: an array at the root, an error
    // with no data, and data that is not an array. Comparing pointers shows that the old list was
    // kept, not rebuilt.
    for (const char* reply :
         {"", "not json", "[]", R"({"error":{"message":"x"}})", R"({"data":{"id":"1"}})"}) {
        posted.clear();
        FBConnect::onFriendsReply(reply);
        EXPECT_EQ(UserInfoList::current(), kept) << reply;
        EXPECT_EQ(count("SHOW_FRIENDS"), 0) << reply;
    }
    // The list outlives the frame that made it.
    step(3, 0);
    EXPECT_EQ(UserInfoList::current()->size(), 0u);
}

TEST_F(FBConnectTest, TheAgentAnswersFromItsConfiguration) {
    EXPECT_FALSE(agent.configure("not json"));
    EXPECT_FALSE(agent.configure("[1]"));
    ASSERT_TRUE(agent.configure(R"({"loggedIn": true, "profile": {"id": "1"}, "failures": ["/me"],
                                    "replies": {"/me/friends": "raw reply"}})"));
    std::vector<std::pair<int, std::string>> answers;
    // Holds answers by reference, so the vector has to live until the frame that delivers them.
    auto record = [&](int result, const std::string& reply) { answers.emplace_back(result, reply); };
    agent.graphRequest("/me", "GET", {}, record);
    agent.graphRequest("/me/friends", "GET", {}, record);
    agent.graphRequest("/me", "POST", {}, record);
    EXPECT_TRUE(answers.empty()) << "answers come at the next frame";
    step(1, 0);
    ASSERT_EQ(answers.size(), 3u);
    // Answers keep the order of the requests. A path listed in failures gives a non-zero result
    // and an error body, even though a profile is configured for it.
    EXPECT_NE(answers[0].first, 0);
    EXPECT_NE(answers[0].second.find("error"), std::string::npos);
    // A configured reply is passed on as it stands, without having to be JSON, which lets tests
    // feed broken text through the whole path.
    EXPECT_EQ(answers[1], (std::pair<int, std::string>{0, "raw reply"}));
    EXPECT_NE(answers[2].first, 0);
    agent.logOut();
    EXPECT_FALSE(agent.isLoggedIn());
}

}  // namespace
