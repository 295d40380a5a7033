// Deployment settings from the environment and a settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Settings.h"
#include "game/native/SecretScan.h"

using engine::Settings;

namespace {

// The checksum key that the file-based tests write and expect to read back. SetUp also registers
// it with secret_scan.
const char* kKey = "5e7f9a1b3c5d7e9f1a3b5c7d9e1f3a5b7c9d1e3f";

// Settings is one shared instance and environment variables belong to the whole process, so both
// are cleared before and after a test. Otherwise a value set in one test would show up in the
// next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::getInstance()->clear();
        unsetenv("NOVA_API_BASE");
        unsetenv("NOVA_CLIENT_ID");
        unsetenv("NOVA_CHECKSUM_KEY");
        secret_scan::addSecret(kKey);
        // The process id keeps test programs running side by side from sharing a file. Tests
        // within one process reuse the path, which is why TearDown removes it.
        file = (std::filesystem::temp_directory_path() / ("nova-settings-" + std::to_string(::getpid())))
                   .string();
    }
    void TearDown() override {
        Settings::getInstance()->clear();
        unsetenv("NOVA_API_BASE");
        unsetenv("NOVA_CLIENT_ID");
        unsetenv("NOVA_CHECKSUM_KEY");
        std::filesystem::remove(file);
    }
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // closed before a test loads it.
    void write(const std::string& text) { std::ofstream(file) << text; }
    std::string file;
};

TEST_F(SettingsTest, NothingIsSetByDefault) {
    // Taken before configure(), so the search below covers only what that call logs.
    size_t from = secret_scan::mark();
    EXPECT_TRUE(Settings::configure());
    EXPECT_EQ(Settings::getInstance()->getApiBase(), "");
    EXPECT_FALSE(Settings::getInstance()->hasChecksumKey());
    EXPECT_TRUE(secret_scan::containsSince(from, "no checksum key set; card top-ups are disabled"));
}

TEST_F(SettingsTest, EnvironmentThenFileWhichWins) {
    setenv("NOVA_API_BASE", "http://127.0.0.1:8080", 1);
    setenv("NOVA_CLIENT_ID", "env-client", 1);
    setenv("NOVA_CHECKSUM_KEY", "env-key-value", 1);
    // Covers spaces around "=", an "export" prefix, a quoted value, a comment and a blank line.
    // The API base is left out, so its environment value must survive the load.
    write(
        "# deployment\n"
        "NOVA_CLIENT_ID = 0123456789abcdef0123\n"
        "export NOVA_CHECKSUM_KEY=\"" +
        std::string(kKey) +
        "\"\n"
        "\n");
    size_t from = secret_scan::mark();
    EXPECT_TRUE(Settings::configure(file));
    Settings* s = Settings::getInstance();
    EXPECT_EQ(s->getApiBase(), "http://127.0.0.1:8080/");  // a trailing "/" is added
    EXPECT_EQ(s->getClientId(), "0123456789abcdef0123");
    EXPECT_EQ(s->getChecksumKey(), kKey);
    EXPECT_FALSE(secret_scan::containsSince(from, "Settings: no"));
}

TEST_F(SettingsTest, BadLinesAreSkippedByLineNumber) {
    write("api_base=https://game.example.vn/api/\nthis line is wrong\nfavourite_colour=blue\nchecksum_key=" +
          std::string(kKey) + "\n");
    size_t from = secret_scan::mark();
    EXPECT_TRUE(Settings::getInstance()->loadFile(file));
    EXPECT_EQ(Settings::getInstance()->getApiBase(), "https://game.example.vn/api/");
    EXPECT_EQ(Settings::getInstance()->getChecksumKey(), kKey);
    EXPECT_TRUE(secret_scan::containsSince(from, "line 2 has no '='"));
    EXPECT_TRUE(secret_scan::containsSince(from, "line 3: unknown key favourite_colour"));
}

TEST_F(SettingsTest, MissingFileKeepsTheEnvironment) {
    setenv("NOVA_CLIENT_ID", "env-client", 1);
    // The result reports the missing file, yet the environment values are applied all the same.
    EXPECT_FALSE(Settings::configure("/nonexistent/nova.settings"));
    EXPECT_EQ(Settings::getInstance()->getClientId(), "env-client");
}

}  // namespace
