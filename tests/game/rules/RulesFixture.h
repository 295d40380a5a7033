// The rule-engine test stage: a temporary writable directory, fixture content
// and player databases built from the shipped schemas, the launch load, the
// rule engine and signal tracker subscribed, a running base scene, the
// settable clock and a recording observer. Tests act only by posting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/base/RefPtr.h"
#include "support/StageFixture.h"

namespace engine {
class RecordingAudioBackend;
}

namespace rules_test {

class RulesTest : public testing_support::StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the databases with extra SQL after the fixture rows and loads
    // them again, the player starting fresh.
    void reload(const std::string& extraContentSql, const std::string& extraPlayerSql = "");

    // Posts "activity" as the game does.
    static void post(const std::string& type, const std::string& value = "", engine::Ref* payload = nullptr);
    static void notify(const std::string& name, engine::Ref* object = nullptr);

    // Runs a plain scene (in place of any other) so handlers that act on the
    // running scene have one.
    void runBaseScene();
    // Steps frames until the scene replacements asked for have happened.
    void settleScenes(int maxFrames = 120);

    // Reads one column of the saved player row back from the database file.
    std::string savedPlayer(const std::string& column) const;
    // Number of rows of a player-database table.
    int savedCount(const std::string& table) const;

    std::string writableDir() const { return _root + "/data/"; }
    // Sound effects played since the last load, by file name.
    std::vector<std::string> effects() const;

    engine::RefPtr<Recorder> recorder;
    engine::RecordingAudioBackend* audio = nullptr;

private:
    void buildDatabases(const std::string& extraContentSql, const std::string& extraPlayerSql);
    void load();
    std::string _root;
};

// Names the rule engine, the player model and the signal tracker post.
const std::vector<std::string>& ruleNotifications();

}  // namespace rules_test
