// The shared quest bar is filled from the player's doing quests, in order and
// collapsed, when it is first created, and never again.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "nodes/QuestBar.h"
#include "systems/User.h"
#include "utils/GV.h"

namespace {

// Stands in for the real bar through GV's factory hook, so the test can see the calls made while
// the bar is being filled.
class RecordingQuestBar : public QuestBar {
public:
    static RecordingQuestBar* create() {
        auto* bar = new RecordingQuestBar();
        bar->autorelease();
        return bar;
    }
    // Logs the call first and then forwards it, so the base bar still holds the quests and
    // getQuests() can be checked beside the log.
    void addQuest(const QuestData& quest, bool expand) override {
        calls.push_back(quest.key + (expand ? " expanded" : " collapsed"));
        QuestBar::addQuest(quest, expand);
    }
    std::vector<std::string> calls;
};

class GVQuestBarTest : public user_test::PlayerFixture {};

TEST_F(GVQuestBarTest, FilledFromTheDoingQuestsOnFirstCreationOnly) {
    RecordingQuestBar* created = nullptr;
    GV::setQuestBarFactory([&created] { return created = RecordingQuestBar::create(); });
    // The keys are added in neither alphabetical nor numeric order, so a sorted fill would fail
    // the check below.
    User::getInstance()->addDoingQuest("nova_2");
    User::getInstance()->addDoingQuest("nova_158");
    User::getInstance()->addDoingQuest("nova_1");

    QuestBar* bar = GV::getInstance()->getQuestBar();
    ASSERT_EQ(bar, created);
    EXPECT_EQ(created->calls, (std::vector<std::string>{"nova_2 collapsed", "nova_158 collapsed", "nova_1 collapsed"}));
    ASSERT_EQ(bar->getQuests().size(), 3u);
    EXPECT_EQ(bar->getQuests()[2].tasks.size(), 3u) << "the looked-up quest carries its tasks";

    User::getInstance()->addDoingQuest("brisa_4");
    // Cleared so that a second run of the factory would show up as a non-null pointer.
    created = nullptr;
    EXPECT_EQ(GV::getInstance()->getQuestBar(), bar);
    EXPECT_EQ(created, nullptr) << "no second bar";
    EXPECT_EQ(static_cast<RecordingQuestBar*>(bar)->calls.size(), 3u);
    // The factory writes to a local by reference, so it must not outlive this test body.
    GV::setQuestBarFactory(nullptr);
}

}  // namespace
