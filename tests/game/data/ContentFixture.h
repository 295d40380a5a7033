// Test fixture for the content loader: a temporary asset folder holding the
// three databases built from the real schemas plus small fixture rows, and a
// temporary writable folder, both installed in FileUtils for the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "support/LogCapture.h"

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds <assets>/<db>.db from assets/content/<db>/00_schema.sql, the fixture
    // rows tests/fixtures/content/<db>.sql and then `extraSql`.
    void buildAsset(const std::string& db, const std::string& extraSql = "");
    void buildAllAssets();
    // Runs SQL on a database file; fails the test on an SQL error.
    static void exec(const std::string& path, const std::string& sql);
    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, const std::string& data);

    // One launch: a fresh player model, then the whole load.
    void launch();

    std::string assetPath(const std::string& name) const { return _assets + name; }
    std::string dataPath(const std::string& name) const { return _data + name; }

    std::unique_ptr<testing_support::LogCapture> logs;
    std::shared_ptr<engine::ManualClock> clock;

private:
    std::string _root, _assets, _data;
    std::vector<std::string> _previousSearchPaths;
};

// True when the log holds the assertion-style failure with this message,
// raised in the named DataSystem function.
::testing::AssertionResult hasFailureLog(const testing_support::LogCapture& logs, const std::string& message,
                                         const std::string& function);
