// A sandbox for the top-up and share flows: the shipped databases loaded into a
// temporary writable folder, a settable clock, the test host, fresh settings and
// device identity, the purchase handler on a running scene, and a recorder of
// the notifications these flows post.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/TestHost.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "game/native/SecretScan.h"
#include "native/NativeHandler.h"
#include "native/PurchaseHandler.h"
#include "support/StageFixture.h"
#include "systems/DataSystem.h"
#include "systems/GiftCodeSystem.h"
#include "systems/User.h"
#include "tools/devserver/Loopback.h"
#include "utils/Activity.h"
#include "utils/GV.h"

namespace commerce_test {

// Rebuilds the singletons and global flags that the purchase flows share, so that a test does not
// inherit state from the one before. SetUp fills a private folder and Settings first, then the
// identity, player and databases, and last the handler, which joins a running scene. An observer
// copies the chosen notifications into posted, and count(), popups() and resultMessages() answer
// from that list. Time has two controls: advance() moves the game clock, while waitAnswers() lets
// HTTP answers in without moving it. saved() and readFile() check what reached the disk.
inline const std::string kChecksumKey = "9b1c7e5a3d2f4b6a8c0e1d3f5a7b9c2e4d6f8a0b";
inline const std::string kClientId = "a1b2c3d4e5f6a7b8c9d0";
inline const int kUid = 4242;

// One recorded notification. The strings are copies made when it was posted; the two pointers hold
// no reference, so their objects may be gone by the time a test reads the record.
struct Posted {
    std::string name;
    std::string text;  // StringObject value, or the activity's value
    std::string activityType;
    engine::Ref* object = nullptr;
    engine::Ref* payload = nullptr;
    std::string message;  // the purchase handler's result message when a popup was asked for
};

// Has no content of its own; its address is the key under which the callbacks are registered and
// removed.
class Observer : public engine::Ref {};

class CommerceFixture : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // On a memory file system when there is one: the player database syncs on every save.
        dir = (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path()) /
              ("nova-commerce-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name holds the process id and the test name, so parallel runs stay apart; a
        // repeat in the same process starts empty.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        engine::FileUtils::getInstance()->setSearchPaths({std::string(NOVA_ASSETS_DIR) + "/"});
        // Must come before the databases are loaded, as they belong in this folder and not in a
        // real player's.
        engine::FileUtils::getInstance()->setWritablePath((dir / "data").string());
        // Clears first, because the values set next would otherwise be lost.
        engine::Settings::getInstance()->clear();
        engine::Settings::getInstance()->setClientId(kClientId);
        engine::Settings::getInstance()->setChecksumKey(kChecksumKey);
        // Lets the log scan look for the key.
        secret_scan::addSecret(kChecksumKey);

        GiftCodeSystem* identity = GiftCodeSystem::getInstance();
        identity->reset();
        identity->m_uid = kUid;
        // The id goes to the file as well as to memory, so both sources agree.
        writeFile("uid.txt", std::to_string(kUid));
        identity->m_simNo = 1;
        identity->m_vendor = "VT";
        // Both bonuses start as used up; a test that needs one sets its flag to 1 itself.
        GV::firstIap = 0;
        GV::firstCard = 0;
        host = std::make_unique<TestHost>();

        // Empties the player and the tables before loadDB(), so that the values come from the
        // fresh databases.
        User::getInstance()->reset();
        DataSystem::getInstance()->clear();
        DataSystem::getInstance()->loadDB();

        handler = PurchaseHandler::getInstance();
        // The handler is a singleton and may still hold a purchase from an earlier test.
        handler->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runScene(scene);
        // As part of the running scene the handler takes part in the frames that advance() and
        // waitAnswers() step.
        scene->addChild(handler);

        for (const char* name :
             {"activity", "show_loading", "hide_loading", "SHARE_LINK_FB", "SHARE_FB_SUCCESS", "SHARE_FB_ERR",
              "SHOW_FRIENDS", "ntf_update_diamond", "ntf_update_cash", "ntf_update_energy"}) {
            // The callback keeps this, so it must be removed before the fixture goes away. The
            // captured name points to a string literal, which lasts for the whole program.
            engine::NotificationCenter::getInstance()->addObserver(
                &observer, name, [this, name](engine::Ref* o) {
                    Posted p;
                    p.name = name;
                    p.object = o;
                    // The object may be a string, an activity or absent. A failed cast gives null,
                    // so in other cases just the name and pointer are recorded.
                    if (auto* s = dynamic_cast<engine::StringObject*>(o)) p.text = s->getValue();
                    if (auto* a = dynamic_cast<Activity*>(o)) {
                        p.activityType = a->getType();
                        p.text = a->getValue();
                        p.payload = a->getPayload();
                        // Read at once, because the handler's message may have changed by the time
                        // the test looks.
                        if (a->getPayload() == handler) p.message = handler->getResultMessage();
                    }
                    posted.push_back(p);
                });
        }
    }

    void TearDown() override {
        // Comes first, so that nothing posted by the steps below is recorded.
        engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
        // Stops the client before the handler is taken down, so that no late answer reaches it.
        engine::HttpClient::getInstance()->shutdown();
        // The handler outlives the scene, so it must not stay attached to one that is ending; a
        // test may have detached it already.
        if (handler->getParent()) handler->removeFromParent();
        handler->reset();
        host.reset();
        StageFixture::TearDown();
        engine::Settings::getInstance()->clear();
        std::error_code ec;
        // With the error code a folder that cannot be deleted does not throw out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }

    void useServer(const std::string& base) { engine::Settings::getInstance()->setApiBase(base); }

    // Steps frames of 0.1 s for that much game time.
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.25 s gives 3 frames and 1 s gives 10.
        int frames = static_cast<int>(seconds * 10 + 0.5f);
        step(frames, 0.1f);
    }
    // Delivers every HTTP answer sent so far, with frames that let no game time pass.
    void waitAnswers() {
        // The limit is 10 s of real time, since the game clock stands still here.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::getInstance()->getPendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "an answer did not arrive";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Answers are handed over inside a frame. One may start another request, which then
            // keeps the loop going.
            engine::Director::getInstance()->stepFrame(0);
        }
        // Runs even if nothing was pending, and gives work left by the last answer one more frame.
        engine::Director::getInstance()->stepFrame(0);
    }
    // The messages of the result popups, in order.
    std::vector<std::string> resultMessages() const {
        std::vector<std::string> out;
        // Copies the texts, so the result stays valid after posted changes.
        for (const Posted* p : popups("popup_purchase_result")) out.push_back(p->message);
        return out;
    }

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& p : posted) n += p.name == name;
        return n;
    }
    // The result popups opened so far: each one's message is the handler's at that time.
    std::vector<const Posted*> popups(const std::string& key) const {
        // The pointers lead into posted, so the result must be used before another notification is
        // added or the list is cleared.
        std::vector<const Posted*> out;
        for (const auto& p : posted)
            if (p.name == "activity" && p.activityType == Activity::OPEN_POPUP && p.text == key)
                out.push_back(&p);
        return out;
    }
    int resultPopups() const { return static_cast<int>(popups("popup_purchase_result").size()); }

    std::string path(const std::string& file) const { return (dir / "data" / file).string(); }
    std::string readFile(const std::string& file) const {
        // A missing file reads as an empty string and is not reported.
        std::ifstream in(path(file), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& file, const std::string& content) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on return.
        std::ofstream(path(file), std::ios::binary) << content;
    }
    // A column of the saved player row, read back from the database file.
    std::string saved(const std::string& column) const {
        sqlite3* db = nullptr;
        // Stays so if the file does not open, the query cannot be prepared or there is no row; a
        // NULL in the column gives <null> instead.
        std::string value = "<none>";
        // Read-only, so looking for a missing database does not create one.
        if (sqlite3_open_v2(path("user_db.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            std::string sql = "SELECT \"" + column + "\" FROM player LIMIT 1";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(
                    sqlite3_column_text(st, 0) ? sqlite3_column_text(st, 0) : (const unsigned char*)"<null>");
            // SQLite's text pointer ends with the statement, so the value was copied before this.
            // A null statement is allowed here.
            sqlite3_finalize(st);
        }
        // Needed after a failed open too, since SQLite may still have given out a handle.
        sqlite3_close(db);
        return value;
    }
    // The balance in memory; saved("diamond") gives the one on disk.
    int diamond() const { return User::getInstance()->getDiamond(); }

    std::filesystem::path dir;
    std::unique_ptr<TestHost> host;
    // Borrowed from the singleton, not owned by the fixture.
    PurchaseHandler* handler = nullptr;
    engine::Scene* scene = nullptr;
    Observer observer;
    // Grows in posting order over the whole test; tests clear it to look at one step alone.
    std::vector<Posted> posted;
};

}  // namespace commerce_test
