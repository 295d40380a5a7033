// The content checker run as the build runs it: it passes on the shipped content, and on copies of
// the shipped databases, layouts and product table, each broken in one way, it fails naming the row.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built contentcheck program as a separate process and compares its exit status and
// printed lines with what each case expects. The fixture makes a fresh copy of the databases,
// layouts and product table for every test, so a test can damage its copy and leave the shipped
// content alone. Damage is done with SQL through exec() or by rewriting a file, and check() then
// runs the program over the copy. A table of single breakages drives one parameterised test; the
// remaining tests cover layouts, products, skeleton files and the command-line options.
const std::string kAssets = NOVA_ASSETS_DIR;
const std::string kSource = NOVA_SOURCE_DIR;
const std::string kChecker = std::string(NOVA_BINARY_DIR) + "/tools/contentcheck/contentcheck";

// The status holds the program's decoded exit code. It stays -1 when the program could not be
// started or did not exit normally, and no test accepts that value.
struct CheckRun {
    int status = -1;
    std::string output;
};

// The arguments go to the shell unquoted, so the paths placed in them must not contain spaces or
// characters the shell treats specially. Error output is merged into the same text, so the tests
// search one string.
CheckRun runChecker(const std::string& args) {
    CheckRun run;
    FILE* pipe = popen((kChecker + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    // Output is read in blocks and appended with the exact count, so neither long lines nor the
    // block size affects the text.
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose() returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256.
    // Decoding it lets the tests ask for exactly 1, and a checker killed by a signal gives -1
    // instead of passing for one that found errors.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that can't be opened reads as an empty string. The callers notice this because their
// search for the text to replace then finds nothing and the ASSERT stops the test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The stream is closed on return, so the text has been written out before
// the checker starts.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A working copy of the built content: databases, layouts and products, in a folder of its own.
class ContentCheck : public ::testing::Test {
protected:
    // Prefers /dev/shm, which on Linux is kept in memory, because the whole content is copied
    // again for every test and every breakage. Where that folder doesn't exist, /tmp is used.
    void SetUp() override {
        std::string templ =
            (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/nova-check-XXXXXX");
        // mkdtemp() creates the folder and overwrites the XXXXXX in place with a unique ending, so
        // it needs the string's writable buffer, and templ holds the final name afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        // Set only once the folder exists. If mkdtemp() failed, root is still empty and the
        // cleanup removes nothing.
        root = templ;
        fs::create_directories(root + "/db");
        // Left empty on purpose: the checker is pointed here for skeletons, and a test that wants
        // them checked puts files in first.
        fs::create_directories(root + "/assets");
        for (const char* db : {"DB_Nova.db", "user_db.db", "npc_friend.db"})
            fs::copy_file(kAssets + "/" + db, root + "/db/" + db);
        // Without the recursive option this copies the files directly inside the layouts folder
        // and leaves out its subfolders.
        fs::copy(kSource + "/assets/layouts", root + "/layouts");
        fs::copy_file(kSource + "/assets/content/ItemProductGlam.json", root + "/products.json");
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code doesn't throw, so trouble while cleaning up can't change
        // the outcome of the test.
        fs::remove_all(root, ec);
    }

    // Runs one or more SQL statements, separated by semicolons, on a database of the working copy.
    // An ASSERT in here ends this function only; the test that called it goes on, already marked
    // as failed. An UPDATE or DELETE that matches no row still succeeds, and then the checker's
    // missing complaint is what reveals it.
    void exec(const std::string& db, const std::string& sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open((root + "/db/" + db).c_str(), &h), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before sqlite3_free() releases it, and the database is closed
        // before the result is asserted, so a failing statement leaves neither memory nor an open
        // handle behind.
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(h);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
    }

    // The checker over the working copy; the skeleton checks use `assets` (skipped when it holds
    // no Player.json unless required).
    CheckRun check(const std::string& extra = "") {
        // Every path points into the working copy, so nothing is read from the shipped folders by
        // these options. Extra options are added at the end.
        return runChecker("--db " + root + "/db --layouts " + root + "/layouts --assets " + root +
                          "/assets --products " + root + "/products.json " + extra);
    }

    std::string root;
};

TEST_F(ContentCheck, ShippedContentPasses) {
    // Runs on the built databases and the source layouts themselves, not on the working copy, and
    // with the real asset folder, so skeletons that have been built are part of the check.
    CheckRun run = runChecker("--db " + kAssets + " --layouts " + kSource + "/assets/layouts --assets " +
                              kAssets + " --products " + kSource + "/assets/content/ItemProductGlam.json");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("0 error(s)"), std::string::npos) << run.output;
}

TEST_F(ContentCheck, WorkingCopyPassesBeforeAnyBreakage) {
    // The baseline for the tests that break something: the untouched copy gives status 0, so a
    // status of 1 later on comes from the damage done by that test.
    CheckRun run = check();
    EXPECT_EQ(run.status, 0) << run.output;
}

// One case of the parameterised test. The name becomes part of the gtest name, so it has to be
// unique in the table and made of letters, digits and underscores. The SQL may hold several
// statements, as in DialogChainRunsOut, which deletes the last dialogue and then removes the
// answers from the one before it.
struct Breakage {
    const char* name;
    const char* db;  // database the SQL runs on
    const char* sql;
    const char* expected;  // part of the error line naming the row
};

// gtest finds this function by the type of its argument, so it must stay in the same namespace as
// Breakage. Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Breakage& b, std::ostream* os) {
    *os << b.name;
}

// Each row breaks one reference of the shipped content.
const Breakage kBreakages[] = {
    {"QuestNextDangling", "DB_Nova.db", "UPDATE quest_nova SET next = 'nova_999' WHERE id = 3",
     "error: quest_nova nova_3: next names \"nova_999\", which is no quest"},
    {"QuestNextMisspelt", "DB_Nova.db", "UPDATE quest_nova SET next = 'nova_04' WHERE id = 3",
     "error: quest_nova nova_3: next names \"nova_04\" must be written exactly as nova_4"},
    {"RequireQuestDangling", "DB_Nova.db", "UPDATE quest_brisa SET require_quest = 'nova_77' WHERE id = 1",
     "error: quest_brisa brisa_1: require_quest names \"nova_77\", which is no quest"},
    {"RequireConversationDangling", "DB_Nova.db",
     "UPDATE quest_elsin SET require_conversation = '9999' WHERE id = 1",
     "error: quest_elsin elsin_1: require_conversation names dialogue \"9999\", which does not exist"},
    {"TaskQuestKeyDangling", "DB_Nova.db", "UPDATE quest_task SET quest_id = 'nova_07' WHERE id = 12",
     "error: quest_task 12: quest_id \"nova_07\" is no quest key"},
    {"TalkTargetDangling", "DB_Nova.db", "UPDATE quest_task SET target_activity = '99999a' WHERE id = 2",
     "error: quest_task 2: talk target \"99999a\" names no answer of an existing dialogue"},
    {"DialogNextDangling", "DB_Nova.db",
     "UPDATE conversation SET nextAnswer1 = 9999 WHERE id = (SELECT min(id) FROM conversation WHERE "
     "textAnswer1 IS NOT NULL)",
     "answer 1: next names dialogue 9999, which does not exist"},
    {"DialogChainRunsOut", "DB_Nova.db",
     "DELETE FROM conversation WHERE id = (SELECT max(id) FROM conversation); "
     "UPDATE conversation SET textAnswer1 = NULL, textAnswer2 = NULL, textAnswer3 = NULL "
     "WHERE id = (SELECT max(id) FROM conversation)",
     "a line without answers continues with dialogue"},
    {"TaskTargetConditionDangling", "DB_Nova.db",
     "UPDATE conversation SET target_condition = '999' WHERE condition = 'do_quest_task' AND "
     "target_condition = '2'",
     "target_condition \"999\" names no quest task"},
    {"QuestTargetConditionDangling", "DB_Nova.db",
     "UPDATE conversation SET target_condition = 'elsin_9' WHERE condition = 'get_quest' AND "
     "target_condition = 'elsin_1'",
     "target_condition names \"elsin_9\", which is no quest"},
    {"StoryTargetConditionDangling", "DB_Nova.db",
     "UPDATE conversation SET target_condition = '9999' WHERE id = (SELECT max(id) FROM conversation WHERE "
     "condition = 'continue_story' AND target_condition != '')",
     "target_condition \"9999\" names no dialogue"},
    {"AnswerQuestDangling", "DB_Nova.db",
     "UPDATE conversation SET target1 = 'dovra_42' WHERE activity1 = 'get_quest' AND target1 = 'dovra_1'",
     "answer 1: get_quest names \"dovra_42\", which is no quest"},
    {"AnswerProjectDangling", "DB_Nova.db",
     "UPDATE conversation SET target1 = '77' WHERE activity1 = 'get_project' AND target1 = '3'",
     "answer 1: get_project names project 77, which does not exist"},
    {"PhoneLineWithoutAnswer", "DB_Nova.db",
     "UPDATE conversation SET textAnswer1 = NULL, textAnswer2 = NULL WHERE condition = 'get_quest' AND "
     "target_condition = 'nova_6'",
     "the call can never end"},
    {"SceneLayoutMissing", "DB_Nova.db", "UPDATE scene SET uiFileName = 'scene_map_99.csb' WHERE id = 3",
     "error: scene 3: layout file"},
    {"UiPlaceholderWithoutRow", "DB_Nova.db", "DELETE FROM ui WHERE id = 21",
     "\"ui_21\" names no row of the ui table"},
    {"CharPlaceholderWithoutRow", "DB_Nova.db", "DELETE FROM npc WHERE id = 9",
     "\"char_9_1\" names no row of the npc table"},
    {"UiMoveToMissingScene", "DB_Nova.db", "UPDATE ui SET target_activity = '42' WHERE id = 2",
     "error: ui 2: move names scene \"42\", which does not exist"},
    {"UiEnabledByMissingTask", "DB_Nova.db", "UPDATE ui SET enable_by_done = '4444' WHERE id = 15",
     "error: ui 15: names task 4444, which does not exist"},
    {"ItemTypeUnknown", "DB_Nova.db", "UPDATE item SET type = 'SOCK' WHERE id = 2",
     "error: item 2: type \"SOCK\" is no item type of this catalogue"},
    {"Item71Missing", "DB_Nova.db", "DELETE FROM item WHERE id = 71",
     "item 71 must exist and cover the lower body"},
    {"ProjectWithoutTasks", "DB_Nova.db", "DELETE FROM project_task WHERE id_project = 3",
     "error: project 3: the project has no task that is not special"},
    {"ProjectTaskMarkerDangling", "DB_Nova.db", "DELETE FROM project_task WHERE id = 160",
     "marker \"task_160\" names no project task"},
    {"ProjectTaskOfMissingProject", "DB_Nova.db", "UPDATE project_task SET id_project = 99 WHERE id = 139",
     "error: project_task 139: id_project 99 is no project"},
    {"TutorialTaskMissing", "DB_Nova.db", "DELETE FROM quest_task WHERE id = 9",
     "task 9 is named by the tutorial and missing"},
    {"QuestUnreachable", "DB_Nova.db", "UPDATE quest_nova SET next = '' WHERE id = 3",
     "error: quest_nova nova_4: the quest can never be taken"},
    {"TaskNeverCompletable", "DB_Nova.db", "UPDATE quest_task SET target_activity = 'thu_am_x' WHERE id = 24",
     "error: quest_task 24 (nova_12): the task can never be completed"},
    {"ProjectOfferedForAnotherTask", "DB_Nova.db",
     "UPDATE quest_task SET target_activity = '23' WHERE id = 3",
     "error: quest_task 3 (nova_2): the task can never be completed"},
    {"BubbleNpcNotInScene", "DB_Nova.db",
     "UPDATE conversation SET scene_id = 7 WHERE condition = 'do_quest_task' AND target_condition = '2'",
     "NPC 2 has no placeholder in scene 7, so this dialogue never shows"},
    {"PlayerDoingQuestDangling", "user_db.db", "UPDATE player SET doing_quest = 'nova_404'",
     "error: user_db player: doing_quest names \"nova_404\", which is no quest"},
    {"PlayerWornItemNotOwned", "user_db.db", "UPDATE player SET item = '71'", "is worn but not owned"},
    {"PlayerTwoRows", "user_db.db", "INSERT INTO player SELECT * FROM player",
     "the table must hold exactly one row, it holds 2"},
    {"LevelMissing", "user_db.db", "DELETE FROM level WHERE level = 7",
     "error: user_db level: no row for level 7"},
    {"HiddenRewardPlaceholderWithoutRow", "user_db.db", "DELETE FROM hidden_reward WHERE id = 2",
     "\"hidden_2\" names no hidden reward of scene 3"},
    {"TooFewFemaleNames", "npc_friend.db", "DELETE FROM female_name WHERE rowid > 50",
     "error: npc_friend female_name: needs at least 70 names"},
};

// Joins the working copy with the parameter, so every breakage starts from its own fresh copy and
// can't be affected by the one before it.
class ContentCheckBreakage : public ContentCheck, public ::testing::WithParamInterface<Breakage> {};

TEST_P(ContentCheckBreakage, FailsNamingTheRow) {
    const Breakage& b = GetParam();
    // The row named in the error is not always the one changed. QuestNextDangling edits row 3 of
    // quest_nova and expects nova_3 in the message, while QuestUnreachable clears "next" in that
    // same row and expects nova_4, the quest that can no longer be reached.
    exec(b.db, b.sql);
    CheckRun run = check();
    // Asks for exactly 1, so a checker that crashed (-1) or that the shell could not find (127)
    // does not pass for one that found the fault.
    EXPECT_EQ(run.status, 1) << run.output;
    // The expected text is only a part of the output, since one change can break several rules at
    // once and further error lines are allowed.
    EXPECT_NE(run.output.find(b.expected), std::string::npos) << "expected: " << b.expected << "\n"
                                                              << run.output;
}

INSTANTIATE_TEST_SUITE_P(EachKind, ContentCheckBreakage, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& info) {
                             // Shows the case by its name in the test list instead of by its
                             // index, which makes a single breakage easy to pick with a test
                             // filter.
                             return std::string(info.param.name);
                         });

TEST_F(ContentCheck, LayoutWithoutMainLayerFailsForSceneAndTutorial) {
    std::string doc = readFile(root + "/layouts/scene_map_4.json");
    // The quotes belong to the search text, so a longer name that merely contains layer_main is
    // not matched.
    const size_t at = doc.find("\"layer_main\"");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of "layer_main" with its two quotes (10 + 2). Only the first occurrence is
    // replaced, which is enough to leave the layout without that layer. Change the number together
    // with the search text.
    doc.replace(at, 12, "\"layer_play\"");
    writeFile(root + "/layouts/scene_map_4.json", doc);
    CheckRun run = check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("error: scene 4 (scene_map_4.csb): the layout has no \"layer_main\""),
              std::string::npos)
        << run.output;
    // The same edit must also be reported for the tutorial, because an element it points at, ui_5,
    // is affected as well. Both messages have to appear in one run.
    EXPECT_NE(run.output.find("the tutorial points at \"ui_5\""), std::string::npos) << run.output;
}

TEST_F(ContentCheck, PlaceholderTwiceInOneLayoutFails) {
    std::string doc = readFile(root + "/layouts/scene_map_3.json");
    // Matches the exact spacing of the layout file. If the files were written in another format,
    // the ASSERT below would stop the test before it could run on an unchanged layout.
    const std::string from = "\"name\": \"ui_22\"";
    const size_t at = doc.find(from);
    ASSERT_NE(at, std::string::npos);
    // Renaming ui_22 to ui_21 leaves two elements with the name ui_21 in this layout, since the
    // original ui_21 stays where it is.
    doc.replace(at, from.size(), "\"name\": \"ui_21\"");
    writeFile(root + "/layouts/scene_map_3.json", doc);
    CheckRun run = check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("placeholder \"ui_21\" appears twice"), std::string::npos) << run.output;
}

TEST_F(ContentCheck, BrokenProductTableFails) {
    // Two faults in one table. The product ids differ in letter case alone, and "gems" is not an
    // accepted unit.
    writeFile(
        root + "/products.json",
        "[{\"ProductID\": \"Nova.Glam.A\", \"Amount\": 10, \"Unit\": \"glam\", \"Purchase_Type\": \"sms\"},"
        " {\"ProductID\": \"nova.glam.a\", \"Amount\": 5, \"Unit\": \"gems\", \"Purchase_Type\": \"iap\"}]");
    CheckRun run = check();
    EXPECT_EQ(run.status, 1);
    // The index in brackets counts from zero, so [1] is the second entry, the one that repeats the
    // key. The key is reported in lower case, which shows that "Nova.Glam.A" and "nova.glam.a" are
    // treated as the same product.
    EXPECT_NE(run.output.find("ItemProductGlam.json [1]: product key nova.glam.a is used twice"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Unit \"gems\" is none of glam, xu, calo"), std::string::npos) << run.output;
}

TEST_F(ContentCheck, WarnOnlyReportsWithoutFailing) {
    // The same change as in the QuestNextDangling case, which ends with status 1 there. Here the
    // option alone makes the difference: the error is still printed, but the status is 0.
    exec("DB_Nova.db", "UPDATE quest_nova SET next = 'nova_999' WHERE id = 3");
    CheckRun run = check("--warn-only");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("next names \"nova_999\""), std::string::npos) << run.output;
}

// Checks against the built assets, with the small skeletons of the fixture folder: one coat whose
// art is drawn and one whose art is not, scene characters with a known skin, an unknown skin and
// missing files, and a hidden reward whose skin is drawn next to ones that are not.
TEST_F(ContentCheck, ItemArtAndCharacterFilesAreCheckedOnTheSkeletons) {
    const std::string fixtures = kSource + "/tests/tools/content/fixtures";
    // Copying Player.json into the otherwise empty asset folder is what turns the skeleton checks
    // on. All files have to be in place before check() runs.
    fs::copy_file(fixtures + "/Player.json", root + "/assets/Player.json");
    fs::copy_file(fixtures + "/Male_character.json", root + "/assets/Male_character.json");
    fs::copy_file(fixtures + "/npc_test.json", root + "/assets/npc_test.json");
    fs::copy_file(fixtures + "/npc_test.atlas", root + "/assets/npc_test.atlas");
    fs::copy_file(fixtures + "/hidden_reward.json", root + "/assets/hidden_reward.json");
    fs::create_directories(root + "/assets/hidden_reward");
    fs::copy_file(fixtures + "/hidden_reward/gift_box.png", root + "/assets/hidden_reward/gift_box.png");
    // The pieces of text join into one string of six statements, which exec() runs in order. Each
    // good row has a bad neighbour: items 1 and 2 differ in whether their art is drawn, npc 1 and
    // 2 in the skin, and npc 3 names files that were not copied.
    exec("DB_Nova.db",
         "UPDATE item SET path = 'coat_drawn' WHERE id = 1; UPDATE item SET path = 'coat_undrawn' WHERE id = "
         "2;"
         "UPDATE item_male SET path = 'm_hair_drawn' WHERE id = 1;"
         "UPDATE npc SET file = 'npc_test', atlas = 'npc_test', skin = 'stage' WHERE id = 1;"
         "UPDATE npc SET file = 'npc_test', atlas = 'npc_test', skin = 'party' WHERE id = 2;"
         "UPDATE npc SET file = 'npc_gone', atlas = 'npc_gone' WHERE id = 3");
    CheckRun run = check();
    EXPECT_EQ(run.status, 1);
    const std::string& out = run.output;
    // Silence about a good row means something because its bad neighbour is reported in the same
    // run. The colon after the id keeps "item 1" from matching item 10 or 12.
    EXPECT_EQ(out.find("error: item 1:"), std::string::npos) << out;
    EXPECT_NE(out.find("error: item 2: art \"coat_undrawn\" resolves to no attachment on Player.json"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("error: item_male 1:"), std::string::npos) << out;
    EXPECT_EQ(out.find("error: npc 1:"), std::string::npos) << out;
    EXPECT_NE(out.find("error: npc 2: skin \"party\" is not in npc_test.json"), std::string::npos) << out;
    EXPECT_NE(out.find("error: npc 3: skeleton npc_gone.json is missing or unreadable"), std::string::npos)
        << out;
    // Both files of npc 3 must be reported, so the checker may not stop at the first one it
    // misses.
    EXPECT_NE(out.find("error: npc 3: atlas npc_gone.atlas is missing"), std::string::npos) << out;
    EXPECT_EQ(out.find("error: user_db hidden_reward 1:"), std::string::npos) << out;  // gift_box is drawn
    // The reward rows are not changed by this test: "gift_box" and "perfume" come from the copied
    // user_db.db. Changing these two rows in the shipped content means changing the fixtures and
    // these lines too. For reward 2, the missing skin and the missing picture are two separate
    // errors.
    EXPECT_NE(out.find("error: user_db hidden_reward 2: skin \"perfume\" is not in hidden_reward.json"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("error: user_db hidden_reward 2: picture hidden_reward/perfume.png is missing"),
              std::string::npos)
        << out;
}

TEST_F(ContentCheck, MissingSkeletonsAreRequiredOnRequest) {
    // Both runs use the same untouched copy with an empty asset folder. The first has to pass with
    // a note, which allows the content to be checked before the skeletons are built; the second
    // shows that the option turns the same state into an error.
    CheckRun relaxed = check();
    EXPECT_EQ(relaxed.status, 0) << relaxed.output;
    EXPECT_NE(relaxed.output.find("note: skeletons are not built yet"), std::string::npos) << relaxed.output;
    CheckRun strict = check("--require-skeletons");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.output.find("error: Player.json: the female skeleton is missing"), std::string::npos)
        << strict.output;
}

}  // namespace
