// The skeleton generator run on NPC recipes as the build runs it: a recipe becomes a skeleton the
// engine loads, whose named skin swaps the outfit, and bad recipes fail naming the recipe and the fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "AssetFiles.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the built nova_skelgen program on recipe files and judges it by its exit status, its output
// and the files it writes. The fixture gives each test an empty folder under the system's
// temporary folder and removes it afterwards. runNpc() builds the command and collects status and
// text, and the tests then load the result in the engine or search the text for the expected
// fault.
const fs::path kTool = fs::path(NOVA_BINARY_DIR) / "tools/skelgen/nova_skelgen";
const fs::path kRecipes = fs::path(NOVA_SOURCE_DIR) / "tests/tools/assets/recipes";
const fs::path kItems = fs::path(NOVA_SOURCE_DIR) / "assets/skeletons/items.json";

// The status is kept as pclose() gives it, not decoded: 0 means a normal exit with code 0, and
// anything else counts as failure.
struct ToolRun {
    int status;
    std::string output;
};

// Paths are quoted so that spaces survive the shell, and 2>&1 merges the error text into the
// captured output. Leak detection is switched off because, in a build with AddressSanitizer, a
// leak report at exit would turn a successful run into a failed one.
ToolRun runNpc(const fs::path& out, const std::string& recipe) {
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 \"" + kTool.string() + "\" --out \"" + out.string() +
                      "\" --items \"" + kItems.string() + "\" --npc \"" + (kRecipes / recipe).string() +
                      "\" 2>&1";
    // Starts at -1 with empty text, so a command that could not be started passes neither as a
    // good run nor as a bad recipe, whose message must be found.
    ToolRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    // Called after reading to the end of the output, so the tool is not cut off while still
    // writing.
    r.status = pclose(p);
    return r;
}

class SkelgenTool : public testing_support::StageFixture {
protected:
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_SKIP() << "nova_skelgen not built at " << kTool;
        StageFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        // Leftovers under the same name are removed first.
        base = fs::temp_directory_path() / ("nova_skelgen_test_" + std::to_string(::getpid()));
        fs::remove_all(base);
        // The output folder sits one level below base, which leaves room to notice a file written
        // beside it.
        out = base / "out";
        fs::create_directories(out);
    }
    void TearDown() override {
        StageFixture::TearDown();
        fs::remove_all(base);
    }
    fs::path base, out;
};

}  // namespace

TEST_F(SkelgenTool, NpcRecipeBecomesALoadableSkeletonWithItsSkins) {
    ToolRun r = runNpc(out, "npc_good.json");
    ASSERT_EQ(r.status, 0) << r.output;
    // Asserted before loading, so a missing file is reported by name and not as a failed load.
    for (const char* f : {"npc_fixture.json", "npc_fixture.atlas", "npc_fixture.png"})
        ASSERT_TRUE(fs::exists(out / f)) << f;
    testing_support::LogCapture log;
    // Full paths are used because this fixture adds no search path for its output folder.
    auto* s = engine::SkeletonAnimation::create((out / "npc_fixture.json").string(),
                                                (out / "npc_fixture.atlas").string(), 0.5f);
    ASSERT_TRUE(s);
    engine::RefPtr<engine::SkeletonAnimation> keep(s);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    // The female slots are all there; pieces are keyed by their slot, so a skin swaps them.
    for (const char* slot :
         {"Main_Head", "Hand-r-1", "Hair_Top", "Cloth_top", "Cloth_bot", "Pant", "item_head"})
        EXPECT_TRUE(s->findSlot(slot)) << slot;
    // Here the attachment has the same name as its slot, unlike the player's item art, whose names
    // contain the item path.
    ASSERT_TRUE(s->getAttachment("Cloth_top", "Cloth_top"));
    EXPECT_FALSE(s->getAttachment("item_head", "item_head")) << "no hat outside the party skin";
    // The order matters: the hat has to be absent before "party" is set and present after it,
    // which shows that the skin brings it.
    EXPECT_TRUE(s->setSkin("party"));
    EXPECT_TRUE(s->getAttachment("item_head", "item_head")) << "the party skin adds the tiara";
    EXPECT_TRUE(s->setSkin("cloth2"));
    for (const char* a : {"gorvin", "PhuiQuan", "sotoc", "ChongNach", "Chup_anh", "ball", "nhay"})
        EXPECT_TRUE(s->setAnimation(0, a, true)) << a;
}

TEST_F(SkelgenTool, BadRecipesFailNamingTheRecipeAndTheFault) {
    struct Case {
        const char* recipe;
        const char* says;
    };
    for (const Case& c :
         {Case{"npc_unknown_art.json", "unknown female item art \"coat_made_of_clouds\""},
          Case{"npc_bad_base.json", "\"base\" must be female, male or pet"},
          Case{"npc_bad_file.json", "bad \"file\" name"}, Case{"npc_missing.json", "not a JSON object"}}) {
        ToolRun r = runNpc(out, c.recipe);
        EXPECT_NE(r.status, 0) << c.recipe;
        // The message must name the recipe file as well as the fault, so that a failed build
        // points to the file to correct.
        EXPECT_NE(r.output.find(c.recipe), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.recipe << ": " << r.output;
    }
    // Looks beside the output folder, in base, to confirm that none of these runs left a file
    // there under that name.
    EXPECT_FALSE(fs::exists(base / "escape.json"));
}
