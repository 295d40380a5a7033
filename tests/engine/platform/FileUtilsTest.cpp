/*
 * Runs FileUtils against real files in a scratch directory: reads of missing files, binary round
 * trips, search order and copying. FileUtils is a shared instance, so the fixture saves its search
 * paths and writable path, points both into the scratch directory, and puts them back afterwards.
 * Tests then write files, look them up by relative name or full path, and compare what comes back.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/LogCapture.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give a test its own directory, even when several test
        // programs run at once.
        dir = std::filesystem::temp_directory_path() /
              ("nova_files_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "assets" / "sub");
        // Must be read before the setters below replace them, or TearDown would restore the
        // scratch paths.
        saved = files->getSearchPaths();
        savedWritable = files->getWritablePath();
        files->setSearchPaths({(dir / "assets").string()});
        // Neither "data" nor "nested" is created here, so a test can see that FileUtils makes
        // them.
        files->setWritablePath((dir / "data" / "nested").string());
    }
    void TearDown() override {
        files->setSearchPaths(saved);
        files->setWritablePath(savedWritable);
        std::filesystem::remove_all(dir);
    }
    FileUtils* files = FileUtils::getInstance();
    std::filesystem::path dir;
    std::vector<std::string> saved;
    std::string savedWritable;
};

TEST_F(FileUtilsTest, MissingFilesReadEmptyWithALogLine) {
    // Must exist before the reads, since it is their log lines that are checked.
    testing_support::LogCapture logs;
    EXPECT_EQ(files->getStringFromFile("nope.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("/definitely/not/here.bin").empty());
    EXPECT_TRUE(logs.contains("nope.txt"));
    EXPECT_TRUE(logs.contains("/definitely/not/here.bin"));
    EXPECT_FALSE(files->isFileExist(""));
    EXPECT_EQ(files->fullPathForFilename("nope.txt"), "");
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedAndRoundTripsBinaryData) {
    std::string w = files->getWritablePath();
    EXPECT_EQ(w.back(), '/');
    EXPECT_TRUE(files->isDirectoryExist(w));
    // Zero bytes at the start and in the middle show up any code that treats the data as a C
    // string.
    std::vector<unsigned char> bytes = {0, 1, 2, 255, 0, 'x'};
    ASSERT_TRUE(files->writeDataToFile(bytes, w + "blob.bin"));
    EXPECT_EQ(files->getDataFromFile(w + "blob.bin"), bytes);
    ASSERT_TRUE(files->writeStringToFile("second", w + "blob.bin"));
    EXPECT_EQ(files->getStringFromFile(w + "blob.bin"), "second");
    for (auto& e : std::filesystem::directory_iterator(w))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary left";
}

TEST_F(FileUtilsTest, SearchPathsResolveInOrderAndCopyWorks) {
    files->writeStringToFile("first", (dir / "assets" / "sub" / "a.txt").string());
    std::filesystem::create_directories(dir / "override" / "sub");
    files->writeStringToFile("override", (dir / "override" / "sub" / "a.txt").string());
    EXPECT_EQ(files->getStringFromFile("sub/a.txt"), "first");
    // With true the new path goes ahead of "assets". The name was already resolved once above, so
    // the earlier answer must not be reused.
    files->addSearchPath((dir / "override").string(), true);
    EXPECT_EQ(files->getStringFromFile("sub/a.txt"), "override");
    std::string to = files->getWritablePath() + "copy.txt";
    EXPECT_TRUE(files->copyFile(files->fullPathForFilename("sub/a.txt"), to));
    EXPECT_EQ(files->getStringFromFile(to), "override");
    // The target already holds "override" here, so a copy that emptied it before finding the
    // source missing would be caught below.
    EXPECT_FALSE(files->copyFile((dir / "missing").string(), to));
    EXPECT_EQ(files->getStringFromFile(to), "override") << "a failed copy leaves the target alone";
}

}  // namespace
