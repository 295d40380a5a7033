// Shared set-up of the host-bridge and device-identity tests: a clean stage, a
// test host, a temporary writable directory, fresh settings and identity, and
// a recorder of the notifications the game posts.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/TestHost.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "game/native/SecretScan.h"
#include "native/NativeHandler.h"
#include "native/ValueMapObject.h"
#include "systems/GiftCodeSystem.h"
#include "utils/Activity.h"
#include "utils/GV.h"

namespace native_test {

// The key the identity tests sign with; it must never reach a log line.
inline const std::string kChecksumKey = "3f2a9c7d1e5b4a6f8c0d2e4f6a8b0c1d3e5f7a9b";
// Shows up in the login log line the tests expect, so unlike the key it is not registered as a
// secret.
inline const std::string kClientId = "0123456789abcdef0123";

// Keeps what a notification carried as plain values, copied while the observer runs. Fields that
// do not match the object's type stay empty.
struct Posted {
    std::string name;
    std::string text;      // StringObject value
    engine::ValueMap map;  // ValueMapObject value
    std::string activityType, activityValue;
    // Borrowed and not retained here, so tests compare the address and do not look inside.
    engine::Ref* payload = nullptr;
    // Tells a notification without an object from one whose type is not unpacked here.
    bool hasObject = false;
};

// Gives the notification center a target to register under, as the fixture itself is not a Ref.
class Observer : public engine::Ref {
public:
    Observer() = default;
};

class NativeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Process id and test name keep parallel runs out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("nova-native-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        // Clearing also drops any server address, so a test that wants a login to succeed must set
        // one.
        engine::Settings::getInstance()->clear();
        engine::Settings::getInstance()->setClientId(kClientId);
        engine::Settings::getInstance()->setChecksumKey(kChecksumKey);
        secret_scan::addSecret(kChecksumKey);
        GiftCodeSystem::getInstance()->reset();
        GV::firstIap = 0;
        GV::firstCard = 0;
        host = std::make_unique<TestHost>();
        // Called for its effect: the first call in the program creates the handler and registers
        // its standing selector, later ones just return it.
        NativeHandler::getInstance();
        // Names missing from this list are not recorded, so an empty "posted" says nothing about
        // them. Add a new notification here before testing for it.
        for (const char* name :
             {"internet_cheking", "vendor", "backup_done", "check_backup_db_done", "hide_loading",
              "START_GAME_SCENE", "SHARE_FB_SUCCESS", "SHARE_FB_ERR", "activity"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                &observer, name, [this, name](engine::Ref* o) {
                    Posted p;
                    p.name = name;
                    p.hasObject = o != nullptr;
                    // A dynamic_cast of null gives null, so a notification without an object
                    // passes through all three checks.
                    if (auto* s = dynamic_cast<engine::StringObject*>(o)) p.text = s->getValue();
                    if (auto* m = dynamic_cast<ValueMapObject*>(o)) p.map = m->getValue();
                    if (auto* a = dynamic_cast<Activity*>(o)) {
                        p.activityType = a->getType();
                        p.activityValue = a->getValue();
                        p.payload = a->getPayload();
                    }
                    posted.push_back(p);
                });
        }
    }
    void TearDown() override {
        // Comes first because the callbacks hold a pointer to this fixture; nothing posted during
        // the rest of the clean-up may reach them.
        engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
        engine::HttpClient::getInstance()->shutdown();
        // The client is shared by all tests, so shortened timeouts would otherwise stay in force.
        engine::HttpClient::getInstance()->setTimeouts(engine::HttpClient::kDefaultConnectTimeout,
                                                       engine::HttpClient::kDefaultTotalTimeout);
        host.reset();
        engine::Director::getInstance()->reset();
        engine::Settings::getInstance()->clear();
        std::filesystem::remove_all(dir);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(1.0f / 60);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& p : posted) n += p.name == name;
        return n;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : posted) out.push_back(p.name);
        return out;
    }
    std::string path(const std::string& file) const { return (dir / file).string(); }
    // A missing file reads as an empty text, so use exists() where the difference matters.
    std::string readFile(const std::string& file) const {
        std::ifstream in(path(file), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& file, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the code under test opens it.
        std::ofstream(path(file), std::ios::binary) << content;
    }
    // A directory in the file's place counts as not existing.
    bool exists(const std::string& file) const { return std::filesystem::is_regular_file(path(file)); }

    std::filesystem::path dir;
    std::unique_ptr<TestHost> host;
    Observer observer;
    std::vector<Posted> posted;
};

}  // namespace native_test
