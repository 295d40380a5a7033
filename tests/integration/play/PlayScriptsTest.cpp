// The shipped play scripts, run by the real program headless, as CI and a
// player without a display would: each ends without error and leaves its
// screenshots in the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct NovaRun {
    int code;
    std::string output;
};

NovaRun runNova(const std::string& args) {
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("nova_play_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
    std::filesystem::remove_all(data);
    std::string log = (data.string() + ".log");
    std::string cmd = "cd '" NOVA_BINARY_DIR "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" NOVA_BINARY_DIR
                      "/nova' --headless --data-dir '" + data.string() + "' " + args + " > '" + log + "' 2>&1";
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

TEST(PlayScripts, OpeningCreatesACharacterAndEntersTheGame) {
    std::filesystem::remove_all(std::filesystem::path(NOVA_BINARY_DIR) / "play");
    NovaRun r = runNova("--script '" NOVA_SOURCE_DIR "/scripts/play/opening.nova'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("nova: script finished"), std::string::npos);
    EXPECT_NE(r.output.find("\"name\":\"Ngọc Lan\""), std::string::npos) << "the dump shows the typed name";
    EXPECT_NE(r.output.find("\"scene\":2"), std::string::npos);
    for (const char* shot : {"play/opening-01-loading.png", "play/opening-02-intro-1.png",
                             "play/opening-05-intro-4.png", "play/opening-06-create.png", "play/opening-07-named.png"})
        EXPECT_TRUE(nonEmpty(shot)) << shot;
}

TEST(PlayScripts, SkippingTheIntroRoutesOnce) {
    NovaRun r = runNova("--script '" NOVA_SOURCE_DIR "/scripts/play/skip-intro.nova'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(nonEmpty("play/skip-01-create.png"));
    EXPECT_NE(r.output.find("\"scene\":2"), std::string::npos) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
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
