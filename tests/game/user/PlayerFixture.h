// A launch in a sandbox: temporary asset and writable folders, small content,
// player and roster databases built from the shipped schemas plus a few rows
// the player tests rely on, a settable clock, and helpers to read and change
// the player database on disk.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HostBridge.h"
#include "support/StageFixture.h"

struct sqlite3;

namespace user_test {

// Records every post of the names it observes: the name and its object as
// text ("" for none, the text of a StringObject, the number of an IntObject,
// "type:value" of an Activity).
class NotificationRecorder : public engine::Ref {
public:
    struct Post {
        std::string name;
        std::string object;
    };
    explicit NotificationRecorder(const std::vector<std::string>& names);
    ~NotificationRecorder() override;
    std::vector<Post> posts;
    size_t count(const std::string& name) const;
    std::vector<std::string> names() const;
};

// The host application's side of the bridge: keeps every message it receives.
class RecordingHost : public engine::HostApplication {
public:
    struct Message {
        std::string name;
        engine::ValueMap params;
    };
    void onMessage(const std::string& name, const engine::ValueMap& params) override {
        messages.push_back({name, params});
    }
    // "type/period" of every "setNotification", in order.
    std::vector<std::string> notifications() const;
    size_t count(const std::string& name) const;
    std::vector<Message> messages;
};

// The level requirements of the fixture's level table (levels 1..15); the
// loader appends 16..20.
inline constexpr int kLevelReq[] = {100, 120, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400};

class PlayerFixture : public testing_support::StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Forgets everything in memory and runs the launch load again.
    void launch();
    // Only the player database, as a second launch reads it (no content reload).
    void reloadPlayer();

    std::string userDbPath() const { return (data / "user_db.db").string(); }
    std::string assetUserDbPath() const { return (assets / "user_db.db").string(); }

    // SQL run on a database file; failures fail the test.
    static void exec(const std::string& dbPath, const std::string& sql);
    // First column of the first row as text ("<null>" for NULL, "<none>" without a row).
    static std::string query(const std::string& dbPath, const std::string& sql);
    static std::vector<std::vector<std::string>> rows(const std::string& dbPath, const std::string& sql);

    std::filesystem::path root, assets, data;
    RecordingHost host;
};

// Builds a database file from a schema file of the source tree plus extra SQL.
void buildDatabase(const std::string& path, const std::string& schemaFile, const std::string& extraSql);
std::string readSchema(const std::string& relativePath);
// The rows the fixture adds to the shipped player and content schemas.
std::string playerRows();
std::string contentRows();

}  // namespace user_test
