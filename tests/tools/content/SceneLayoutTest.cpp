// The scene layouts of the shipped content, built by the engine's own layout loader: each is a valid
// document, its background is wider than the screen so the scene scrolls, its play layer holds the
// placeholders, and every scene object is a button that stays touchable even before its picture is
// drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Lists the scene_map_ files of the source tree, hands each one's text to the layout loader while
// the log is captured, and checks the node tree that comes back by looking children up by name.
// One test does this in a single loop, so a failed ASSERT on one layout ends the run for the rest,
// while a failed EXPECT lets the loop go on.
std::vector<fs::path> sceneLayouts() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(std::string(NOVA_SOURCE_DIR) + "/assets/layouts"))
        if (entry.path().filename().string().rfind("scene_map_", 0) == 0) files.push_back(entry.path());
    // Directory iteration has no defined order, so sorting keeps the test order the same on each
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SceneLayout, EveryLayoutBuildsWithItsLayersAndTouchableObjects) {
    const std::vector<fs::path> files = sceneLayouts();
    ASSERT_GE(files.size(), 8u) << "one layout per scene at least";
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(NOVA_ASSETS_DIR) + "/"});  // fonts, pictures
    int parallax = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        testing_support::LogCapture log;
        engine::Node* root = engine::LayoutLoader::loadFromString(readFile(file), file.filename().string());
        ASSERT_NE(root, nullptr);
        for (const auto& line : log.lines()) {
            if (line.level >= engine::LogLevel::Warn) {
                EXPECT_NE(line.text.find(".png"), std::string::npos)
                    << "only missing pictures may be reported: " << line.text;
            }
        }

        engine::Node* bg = root->getChildByName("bg");
        ASSERT_NE(bg, nullptr);
        // The content size is unscaled, so it is multiplied by the node's scale: 640 at scale 2
        // gives 1280 and passes, while 960 at scale 1 fails.
        EXPECT_GT(bg->getContentSize().width * bg->getScaleX(), 960.0f)
            << "the background is wider than the screen";
        engine::Node* main = root->getChildByName("layer_main");
        ASSERT_NE(main, nullptr);
        EXPECT_NE(main->getChildByName("char_0"), nullptr) << "the player's placeholder";

        // The scene_map_ prefix has no "_p" itself, so a match can only come from what follows, as
        // in scene_map_p1.
        bool project = file.filename().string().find("_p") != std::string::npos;
        int objects = 0;
        for (engine::Node* child : main->getChildren()) {
            const std::string& name = child->getName();
            if (name.rfind("ui_", 0) != 0) continue;
            ++objects;
            auto* button = dynamic_cast<engine::Button*>(child);
            ASSERT_NE(button, nullptr) << name << " is a button";
            EXPECT_GT(button->getContentSize().width, 0.0f) << name;
            EXPECT_GT(button->getContentSize().height, 0.0f) << name;
        }
        if (!project) {
            EXPECT_GT(objects, 0) << "an ordinary scene has scene objects";
        }
        if (root->getChildByName("layer_over")) {
            ++parallax;
            EXPECT_NE(root->getChildByName("layer_2"), nullptr) << "a parallax scene has its far layer too";
        }
    }
    EXPECT_GE(parallax, 3) << "the outdoor scenes scroll with parallax layers";
    // No frames run in this test, so the pool is emptied by hand once the last tree has been
    // checked.
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
