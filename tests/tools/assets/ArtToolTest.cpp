// The picture tool run as the build runs it: recipes become pictures of the right sizes, sliced frames
// become nine pieces, the listing matches what is written, and bad recipes fail the step naming the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "AssetFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(NOVA_BINARY_DIR) / "tools/art/nova_art";
const fs::path kRecipes = fs::path(NOVA_SOURCE_DIR) / "tests/tools/assets/recipes";

struct ToolRun {
    // Holds what pclose returns, which is a wait status and not the plain exit code: on Linux an
    // exit code of 1 arrives as 256. Compare it with zero only.
    int status;
    std::string output;
};

ToolRun run(const std::string& args) {
    // Error output is folded into standard output so that the tests can search the messages. Leak
    // detection is turned off so that a sanitizer build does not fail the run over memory still
    // held at exit.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 \"" + kTool.string() + "\" " + args + " 2>&1";
    // The -1 remains if the process cannot be started, so that case does not look like success.
    ToolRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    r.status = pclose(p);
    return r;
}

class ArtTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_SKIP() << "nova_art not built at " << kTool;
        // The output folder sits one level down, so a name escaping it would land in `base`.
        base = fs::temp_directory_path() / ("nova_art_test_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left. The out folder is not
        // created here, so the tool has to make it.
        fs::remove_all(base);
        out = base / "out";
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base;
    fs::path out;
};

}  // namespace

TEST_F(ArtTool, PaintsPicturesAndSlicesAtTheirSizes) {
    ToolRun r = run("--out \"" + out.string() + "\" \"" + (kRecipes / "good.json").string() + "\"");
    ASSERT_EQ(r.status, 0) << r.output;
    // This name has both a folder and a space in it, so it also shows that subfolders are created.
    auto badge = asset_test::pictureSize(out / "sub dir/badge.png");
    EXPECT_TRUE(badge.ok);
    EXPECT_EQ(badge.width, 40);
    EXPECT_EQ(badge.height, 30);
    auto photo = asset_test::pictureSize(out / "photo.jpg");
    EXPECT_TRUE(photo.ok) << "JPEG written";
    EXPECT_EQ(photo.width, 32);
    // Insets 5/4/7/6 of a 30 × 20 drawing: corners, edges and the centre piece named "c".
    struct Piece {
        const char* part;
        int w, h;
    };
    // The middle sizes are what the insets leave: 30 - 5 - 7 = 18 wide and 20 - 4 - 6 = 10 high.
    for (const Piece& p : {Piece{"tl", 5, 4},
                           {"tm", 18, 4},
                           {"tr", 7, 4},
                           {"ml", 5, 10},
                           {"c", 18, 10},
                           {"mr", 7, 10},
                           {"bl", 5, 6},
                           {"bm", 18, 6},
                           {"br", 7, 6}}) {
        auto s = asset_test::pictureSize(out / (std::string("frame_") + p.part + ".png"));
        EXPECT_TRUE(s.ok) << p.part;
        EXPECT_EQ(s.width, p.w) << p.part;
        EXPECT_EQ(s.height, p.h) << p.part;
    }
    EXPECT_FALSE(fs::exists(out / "frame_mm.png"));
}

TEST_F(ArtTool, ListingNamesExactlyTheWrittenFiles) {
    ToolRun list = run("--list \"" + (kRecipes / "good.json").string() + "\"");
    ASSERT_EQ(list.status, 0) << list.output;
    ASSERT_EQ(run("--out \"" + out.string() + "\" \"" + (kRecipes / "good.json").string() + "\"").status, 0);
    std::set<std::string> listed, written;
    size_t start = 0;
    // Splits the output into lines. A last line without a newline ends at the end of the text, and
    // blank lines are skipped.
    while (start < list.output.size()) {
        size_t nl = list.output.find('\n', start);
        if (nl == std::string::npos) nl = list.output.size();
        if (nl > start) listed.insert(list.output.substr(start, nl - start));
        start = nl + 1;
    }
    // Paths are taken relative to out, the form the listing uses, and folders are left out because
    // only files are listed.
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) written.insert(fs::relative(e.path(), out).string());
    EXPECT_EQ(listed, written);
}

TEST_F(ArtTool, BadRecipesFailNamingTheProblem) {
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c :
         {Case{"unknown_op.json", "unknown operation \"sparkle_storm\""},
          Case{"unknown_icon.json", "unknown icon \"unicorn\""}, Case{"broken.json", "invalid JSON"},
          Case{"outside.json", "output names must be relative paths inside the assets folder"},
          Case{"missing.json", "cannot read"}}) {
        ToolRun r = run("--out \"" + out.string() + "\" \"" + (kRecipes / c.file).string() + "\"");
        EXPECT_NE(r.status, 0) << c.file;
        // The message has to name the recipe as well as the problem, so that a failed build step
        // points to its file.
        EXPECT_NE(r.output.find(c.file), std::string::npos) << c.file << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.file << ": " << r.output;
    }
    // A picture written one level above out would have landed in base.
    EXPECT_FALSE(fs::exists(base / "outside.png"));
    ToolRun usage = run("");
    EXPECT_NE(usage.status, 0);
}
