// The shipped play scripts, run by the real program headless, as CI and a
// player without a display would: each ends without error and leaves its
// screenshots in the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unistd.h>

#include "engine/render/Image.h"

namespace {

struct NovaRun {
    int code;
    std::string output;
};

NovaRun runNova(const std::string& args, const std::string& cwd = NOVA_BINARY_DIR, const std::string& prefix = "",
               bool headless = true) {
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("nova_play_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
    std::filesystem::remove_all(data);
    std::string log = (data.string() + ".log");
    std::string env = headless ? "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " : "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ";
    std::string cmd = "cd '" + cwd + "' && " + env + prefix + "'" NOVA_BINARY_DIR "/nova' " +
                      (headless ? "--headless " : "") + "--data-dir '" + data.string() + "' " + args + " > '" + log +
                      "' 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove_all(data);
    std::filesystem::remove(log);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

bool nonEmpty(const std::string& relative) {
    std::filesystem::path p = std::filesystem::path(NOVA_BINARY_DIR) / relative;
    return std::filesystem::exists(p) && std::filesystem::file_size(p) > 1000;
}

// Removes one script's earlier screenshots, so only this run can produce them. Only its own:
// the other scripts write into the same folder while ctest runs them side by side.
void removeShots(std::initializer_list<const char*> shots) {
    std::error_code ec;
    for (const char* shot : shots) std::filesystem::remove(std::filesystem::path(NOVA_BINARY_DIR) / shot, ec);
}

TEST(PlayScripts, OpeningCreatesACharacterAndEntersTheGame) {
    const auto shots = {"play/opening-01-loading.png", "play/opening-02-intro-1.png", "play/opening-05-intro-4.png",
                        "play/opening-06-create.png", "play/opening-07-named.png"};
    removeShots(shots);
    NovaRun r = runNova("--script '" NOVA_SOURCE_DIR "/scripts/play/opening.nova'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("nova: script finished"), std::string::npos);
    EXPECT_NE(r.output.find("\"name\":\"Ngọc Lan\""), std::string::npos) << "the dump shows the typed name";
    EXPECT_NE(r.output.find("\"scene\":2"), std::string::npos);
    for (const char* shot : shots) EXPECT_TRUE(nonEmpty(shot)) << shot;
}

TEST(PlayScripts, SkippingTheIntroRoutesOnce) {
    removeShots({"play/skip-01-create.png"});
    NovaRun r = runNova("--script '" NOVA_SOURCE_DIR "/scripts/play/skip-intro.nova'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(nonEmpty("play/skip-01-create.png"));
    EXPECT_NE(r.output.find("\"scene\":2"), std::string::npos) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
}

// In a real window (under Xvfb) the same script shows the same screen.
TEST(PlayScripts, AWindowShowsWhatHeadlessShows) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path base = std::filesystem::path(NOVA_BINARY_DIR) / "test-output" / "play-window";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "headless");
    std::filesystem::create_directories(base / "window");
    std::string script = "--script '" NOVA_SOURCE_DIR "/scripts/play/skip-intro.nova'";
    NovaRun headless = runNova(script, (base / "headless").string());
    ASSERT_EQ(headless.code, 0) << headless.output;
    // In sanitizer builds the windowed run skips the leak check only: the X11 libraries SDL unloads
    // before exit take the roots of their own state with them, which then reads as leaked.
    NovaRun window = runNova(script, (base / "window").string(),
                             "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(4300 + ::getpid() % 4000) +
                                 " -s '-screen 0 1280x800x24' ",
                             false);
    ASSERT_EQ(window.code, 0) << window.output;
    EXPECT_EQ(window.output.find("running headless"), std::string::npos) << "a window was opened";
    engine::Image a, b;
    ASSERT_TRUE(a.loadFile((base / "headless" / "play" / "skip-01-create.png").string()));
    ASSERT_TRUE(b.loadFile((base / "window" / "play" / "skip-01-create.png").string()));
    ASSERT_EQ(a.getWidth(), b.getWidth());
    ASSERT_EQ(a.getHeight(), b.getHeight());
    long off = 0, total = 0;
    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2, ++total) {
            auto p = a.getPixel(x, y), q = b.getPixel(x, y);
            off += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8;
        }
    EXPECT_LT(off, total / 100) << "more than 1% of the pixels differ";
}

TEST(PlayScripts, AFailingLineStopsTheScriptWithItsNumber) {
    std::filesystem::path script = std::filesystem::temp_directory_path() / ("nova_bad_" + std::to_string(::getpid()) + ".nova");
    std::ofstream(script) << "wait 0.1\nexpect no_such_node\n";
    NovaRun r = runNova("--script '" + script.string() + "'");
    std::filesystem::remove(script);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find(":2: expected 'no_such_node' on the stage"), std::string::npos) << r.output;
}

}  // namespace
