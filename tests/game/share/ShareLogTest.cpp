// The daily share log "glam.txt": the check across a day change, a damaged
// or missing log, the written format, and the shortage suggestion it steers.
#include "desktop/SimulatedSocialAgent.h"
#include "engine/core/Clock.h"
#include "game/commerce/CommerceFixture.h"
#include "systems/ShareFbSystem.h"

using commerce_test::CommerceFixture;

namespace {

// Checks the count of today's shares as it moves between memory and the log file, and the popup
// that a shortage opens because of it. logFor() builds the exact text that writeLog() produces, so
// it serves both to plant a log and to check a written one. The count lives in a singleton that
// outlasts a test, hence the reset in SetUp. Dates come from the fixture's clock, which the tests
// read or move forward by whole days.
class ShareLogTest : public CommerceFixture {
protected:
    void SetUp() override {
        CommerceFixture::SetUp();
        share()->reset();
    }
    ShareFbSystem* share() { return ShareFbSystem::getInstance(); }
    // Written files are compared with this text byte for byte, so the member order and the lack of
    // spaces matter.
    std::string logFor(const engine::LocalDate& d, int posted) const {
        return "{\"data\":{\"date\":" + std::to_string(d.day) + ",\"month\":" + std::to_string(d.month) +
               ",\"year\":" + std::to_string(d.year) + ",\"postedFbInDay\":" + std::to_string(posted) + "}}";
    }
    std::string openedPopup() const {
        auto all = popupsOpened();
        return all.empty() ? "<none>" : all.back();
    }
    std::vector<std::string> popupsOpened() const {
        std::vector<std::string> out;
        for (const auto& p : posted)
            if (p.name == "activity" && p.activityType == Activity::OPEN_POPUP) out.push_back(p.text);
        return out;
    }
};

TEST_F(ShareLogTest, TheDailyCheckFollowsTheLogAndTheDate) {
    engine::LocalDate today = engine::Clock::localDate();
    engine::LocalDate yesterday = engine::Clock::localDateAt(clock->seconds() - 86400);
    struct Case {
        const char* label;
        std::string content;  // "<none>" for no file
        int result;
        int countAfter;  // -1: left as it was (7)
    };
    // The result is 1 while fewer than three shares are logged for today and 0 from three on: two
    // posted gives 1, three gives 0. Valid JSON that does not carry today's date sets the count to
    // 0, even a bare array, while a missing or unparsable log leaves the count alone.
    const std::vector<Case> cases = {
        {"no log", "<none>", 1, -1},
        {"today, none posted", logFor(today, 0), 1, 0},
        {"today, two posted", logFor(today, 2), 1, 2},
        {"today, three posted", logFor(today, 3), 0, 3},
        {"today, more than three", logFor(today, 9), 0, 9},
        {"yesterday, three posted", logFor(yesterday, 3), 1, 0},
        {"not JSON", "posted three times", 1, -1},
        {"empty", "", 1, -1},
        {"an array", "[1,2,3]", 1, 0},
        {"members missing", R"({"data":{"postedFbInDay":3}})", 1, 0},
        {"members of the wrong type",
         R"({"data":{"date":")" + std::to_string(today.day) + R"(","month":1,"year":1,"postedFbInDay":"3"}})",
         1, 0},
        {"a second line is not read", logFor(today, 3) + "\n{\"data\":{}}", 0, 3},
    };
    for (const Case& c : cases) {
        // A count in memory that only a readable log may change.
        share()->reset();
        // Each writeLog() adds one, so the count stands at 7, a number that none of the logs
        // holds. A count left alone can then be told from one that was loaded or reset.
        for (int i = 0; i < 7; ++i) share()->writeLog();
        if (c.content == "<none>")
            std::filesystem::remove(path("glam.txt"));
        else
            writeFile("glam.txt", c.content);
        // The check comes before the count is read, because it is the check that loads the log
        // into memory.
        EXPECT_EQ(share()->checkPostedTimesInDay(), c.result) << c.label;
        EXPECT_EQ(share()->getPostedCount(), c.countAfter < 0 ? 7 : c.countAfter) << c.label;
    }
}

TEST_F(ShareLogTest, TheLogIsRewrittenWithTodayAndCountsAcrossADayChange) {
    engine::LocalDate today = engine::Clock::localDate();
    EXPECT_EQ(share()->checkPostedTimesInDay(), 1);
    // Counts one share and rewrites the whole file, so the log goes from 1 here to 3 after two
    // more calls and stays a single record.
    share()->writeLog();
    EXPECT_EQ(readFile("glam.txt"), logFor(today, 1));
    share()->writeLog();
    share()->writeLog();
    EXPECT_EQ(readFile("glam.txt"), logFor(today, 3));
    EXPECT_EQ(share()->checkPostedTimesInDay(), 0);

    // The next day the count starts again.
    clock->advance(86400);
    engine::LocalDate tomorrow = engine::Clock::localDate();
    // It is the check that starts the new day: the log's date no longer matches, so the count
    // drops from 3 to 0 and the next write records 1 under the new date.
    EXPECT_EQ(share()->checkPostedTimesInDay(), 1);
    EXPECT_EQ(share()->getPostedCount(), 0);
    share()->writeLog();
    EXPECT_EQ(readFile("glam.txt"), logFor(tomorrow, 1));

    // A log that cannot be written keeps the count in memory only.
    std::filesystem::remove(path("glam.txt"));
    // A directory with the log's name makes opening the file for writing fail. The count still
    // rises from 1 to 2.
    std::filesystem::create_directory(path("glam.txt"));
    share()->writeLog();
    EXPECT_EQ(share()->getPostedCount(), 2);
}

TEST_F(ShareLogTest, AShortageOffersTheShareWhileSharesRemainToday) {
    SimulatedSocialAgent agent;
    // The share is offered only with an agent installed; the last test of this class shows the
    // alerts that come without one.
    agent.install();
    for (int kind : {0, 1, 2}) {
        posted.clear();
        share()->showSuggestion(kind);
        ASSERT_EQ(popupsOpened(), std::vector<std::string>{"popup_confirm_share_fb"}) << kind;
        // The confirm popup carries the share system as its payload, while the plain alerts below
        // carry none.
        EXPECT_EQ(posted.back().payload, static_cast<engine::Ref*>(share()));
    }

    // No check is called here: showSuggestion() reads the log itself, so a full log written
    // between two calls changes the next popup.
    writeFile("glam.txt", logFor(engine::Clock::localDate(), 3));
    // Kinds outside 0 to 2, such as 7 and -1, fall back to the cash alert.
    const std::vector<std::pair<int, std::string>> alerts = {{0, "popup_lack_glam"},
                                                             {1, "popup_lack_cash"},
                                                             {2, "popup_lack_material"},
                                                             {7, "popup_lack_cash"},
                                                             {-1, "popup_lack_cash"}};
    for (const auto& [kind, key] : alerts) {
        posted.clear();
        share()->showSuggestion(kind);
        EXPECT_EQ(popupsOpened(), std::vector<std::string>{key}) << kind;
        EXPECT_EQ(posted.back().payload, nullptr);
    }

    // Yesterday's three shares do not count today.
    writeFile("glam.txt", logFor(engine::Clock::localDateAt(clock->seconds() - 86400), 3));
    posted.clear();
    share()->showSuggestion(1);
    EXPECT_EQ(openedPopup(), "popup_confirm_share_fb");
}

TEST_F(ShareLogTest, WithoutASocialAgentEveryShortageShowsItsAlert) {
    // A precondition: an agent still installed by an earlier test would turn these alerts into
    // share offers.
    ASSERT_EQ(engine::SocialAgent::getInstance(), nullptr);
    for (const auto& [kind, key] : std::vector<std::pair<int, std::string>>{
             {0, "popup_lack_glam"}, {1, "popup_lack_cash"}, {2, "popup_lack_material"}}) {
        posted.clear();
        // This test writes no log, so the day's limit is not what holds the offer back.
        share()->showSuggestion(kind);
        EXPECT_EQ(popupsOpened(), std::vector<std::string>{key});
    }
}

}  // namespace
