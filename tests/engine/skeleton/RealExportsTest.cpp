// The published example exports (3.7 and 3.8 layouts) load completely, their
// setup pose reproduces the exported bounding box, and every animation plays
// through without a warning.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

using engine::SkeletonAnimation;

namespace {

// What one export must contain. The same numbers are expected from its 3.7 and 3.8 layouts.
struct Export {
    const char* folder;
    const char* name;
    size_t bones, slots;
    std::vector<std::pair<std::string, size_t>> skins;  // name, attachment count
    // Kept in alphabetical order, because the loaded names are sorted before they are compared.
    std::vector<std::string> animations;
};

// Built on the first call and shared afterwards. Two tests below pick their export by position,
// spineboy at 0 and goblins at 1, so a new entry belongs at the end.
const std::vector<Export>& exportsList() {
    static const std::vector<Export> list = {
        {"spineboy",
         "spineboy",
         18,
         20,
         {{"default", 27}},
         {"death", "hit", "idle", "jump", "run", "shoot", "walk"}},
        {"goblins", "goblins", 18, 22, {{"default", 4}, {"goblin", 19}, {"goblingirl", 19}}, {"walk"}},
        {"powerup", "powerup", 17, 13, {{"default", 13}}, {"bounce"}},
    };
    return list;
}

// For spineboy in 3.8 this gives the examples folder followed by /3.8/spineboy/spineboy-ess.json;
// the atlas beside it has no -ess in its name.
std::string jsonOf(const char* version, const Export& e) {
    return skeleton_test::examples() + "/" + version + "/" + e.folder + "/" + e.name + "-ess.json";
}
std::string atlasOf(const char* version, const Export& e) {
    return skeleton_test::examples() + "/" + version + "/" + e.folder + "/" + e.name + ".atlas";
}

// Needs the example exports on disk and skips its tests where they are absent.
class RealExports : public testing_support::StageFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the stage is built, and the test body is then not
        // run.
        if (!skeleton_test::haveExamples())
            GTEST_SKIP() << "no example exports in " << skeleton_test::examples();
        StageFixture::SetUp();
    }
};

}  // namespace

TEST_F(RealExports, LoadCompletelyInBothLayouts) {
    for (const char* version : {"3.7", "3.8"}) {
        for (const auto& e : exportsList()) {
            // A capture for each export, so a warning is reported under the file that caused it.
            testing_support::LogCapture log;
            auto* node = SkeletonAnimation::create(jsonOf(version, e), atlasOf(version, e), 1);
            ASSERT_TRUE(node) << version << " " << e.name;
            // The message after the check is evaluated only on failure, when there is at least one
            // line, so taking the first is in range.
            EXPECT_TRUE(log.lines().empty()) << version << " " << e.name << ": " << log.lines()[0].text;
            const auto& data = node->getSkeletonData();
            EXPECT_EQ(data.bones.size(), e.bones) << e.name;
            EXPECT_EQ(data.slots.size(), e.slots) << e.name;
            ASSERT_EQ(data.skins.size(), e.skins.size()) << e.name;
            for (const auto& [skin, count] : e.skins) {
                // Stops the test when the skin is missing, since the next line reads through the
                // pointer.
                ASSERT_TRUE(data.findSkin(skin)) << e.name << " " << skin;
                EXPECT_EQ(data.findSkin(skin)->attachmentCount(), count) << e.name << " " << skin;
            }
            auto names = node->getAnimationNames();
            // The comparison is about which animations exist, not their order in the file.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, e.animations) << e.name;
            for (const auto& a : data.animations)
                EXPECT_GT(a->getDuration(), 0) << e.name << " " << a->getName();
        }
    }
}

TEST_F(RealExports, SetupPoseMatchesTheExportedBounds) {
    for (const auto& e : exportsList()) {
        // Loaded at scale 1, so the measured box can be compared directly with the bounds written
        // in the export. No animation is set and no frame is run, which leaves the setup pose.
        auto* node = SkeletonAnimation::create(jsonOf("3.8", e), atlasOf("3.8", e), 1);
        ASSERT_TRUE(node);
        // goblins export their bounds with the goblin skin on.
        if (std::string(e.name) == "goblins") {
            ASSERT_TRUE(node->setSkin("goblin"));
        }
        engine::Rect box = node->getSkeletonBounds();
        const auto& d = node->getSkeletonData();
        EXPECT_NEAR(box.origin.x, d.x, 0.5) << e.name;
        EXPECT_NEAR(box.origin.y, d.y, 0.5) << e.name;
        EXPECT_NEAR(box.size.width, d.width, 0.5) << e.name;
        EXPECT_NEAR(box.size.height, d.height, 0.5) << e.name;
    }
}

TEST_F(RealExports, EveryAnimationPlaysThroughQuietly) {
    for (const char* version : {"3.7", "3.8"}) {
        for (const auto& e : exportsList()) {
            auto* node = SkeletonAnimation::create(jsonOf(version, e), atlasOf(version, e), 0.5f);
            ASSERT_TRUE(node);
            // The node is never given a parent and is updated by hand, so this reference is what
            // holds it until the release after its last animation.
            node->retain();
            for (const auto& name : node->getAnimationNames()) {
                testing_support::LogCapture log;
                int completions = 0;
                // The listener refers to the counter of this pass of the loop. It is replaced
                // before the next pass updates the node, so it is not called after its counter has
                // gone.
                node->setCompleteListener([&](int, int) { ++completions; });
                ASSERT_TRUE(node->setAnimation(0, name, false));
                float duration = node->getSkeletonData().findAnimation(name)->getDuration();
                // The cast drops part of a frame and the 2 makes up for it: 1.33 s gives 79 + 2 =
                // 81 frames, or 1.35 s, enough to pass the end. The animation does not loop, so
                // the extra frame cannot bring a second completion.
                int frames = static_cast<int>(duration * 60) + 2;
                for (int i = 0; i < frames; ++i) {
                    node->update(1.0f / 60);
                    engine::Rect r = node->getSkeletonBounds();
                    // Checked after each frame, so a division by zero or a bad key shows up at the
                    // frame where it first spoils the bounds.
                    ASSERT_TRUE(std::isfinite(r.size.width) && std::isfinite(r.size.height)) << name;
                }
                EXPECT_EQ(completions, 1) << version << " " << e.name << " " << name;
                EXPECT_TRUE(log.lines().empty()) << version << " " << e.name << " " << name;
            }
            node->release();
        }
    }
}

TEST_F(RealExports, SpineboyScreenshots) {
    // Written for a person to look at (setup pose and mid-walk); checked here
    // only for being drawn where the skeleton stands.
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runScene(scene);
    Export boy = exportsList()[0];
    auto* node = SkeletonAnimation::create(jsonOf("3.8", boy), atlasOf("3.8", boy), 0.75f);
    ASSERT_TRUE(node);
    node->setPosition(480, 40);
    scene->addChild(node);
    // No animation is set yet, so the first picture shows the setup pose.
    step();
    const std::string dir = std::string(NOVA_BINARY_DIR) + "/skeleton-shots/";
    // Counts the pixels whose three channels add up to more than 60, leaving out black and nearly
    // black ones: (20, 20, 20) is not counted, (21, 20, 20) is.
    auto litPixels = [](const engine::Image& image) {
        size_t lit = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                auto p = image.getPixel(x, y);
                lit += p.r + p.g + p.b > 60;
            }
        return lit;
    };
    ASSERT_TRUE(engine::Director::getInstance()->screenshot(dir + "spineboy-setup.png"));
    engine::Image setup;
    ASSERT_TRUE(setup.loadFile(dir + "spineboy-setup.png"));
    // Roughly a third of its 353 x 549 bounding box is covered.
    EXPECT_GT(litPixels(setup), 40000u);
    // The upper limit is about a third of the 960 x 640 frame, so a picture flooded by a stray
    // triangle fails as well as an empty one.
    EXPECT_LT(litPixels(setup), 200000u);

    ASSERT_TRUE(node->setAnimation(0, "walk", true));
    step(24);  // 0.4 s: mid-stride
    ASSERT_TRUE(engine::Director::getInstance()->screenshot(dir + "spineboy-walk.png"));
    engine::Image walk;
    ASSERT_TRUE(walk.loadFile(dir + "spineboy-walk.png"));
    EXPECT_GT(litPixels(walk), 40000u);
    // Enough lit pixels would also be found if the pose had not moved; comparing the raw data
    // shows that walking changed the picture.
    EXPECT_NE(walk.getData(), setup.getData());
}

TEST_F(RealExports, GoblinSkinsLookDifferent) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runScene(scene);
    Export goblins = exportsList()[1];
    auto* node = SkeletonAnimation::create(jsonOf("3.7", goblins), atlasOf("3.7", goblins), 1.2f);
    ASSERT_TRUE(node);
    node->setPosition(480, 60);
    scene->addChild(node);
    const std::string dir = std::string(NOVA_BINARY_DIR) + "/skeleton-shots/";
    engine::Image shots[2];
    const char* skins[2] = {"goblin", "goblingirl"};
    // Both skins get the same animation, set anew, and the same 10 frames, so that the pictures
    // differ by the skin and not by the moment in the walk.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(node->setSkin(skins[i]));
        ASSERT_TRUE(node->setAnimation(0, "walk", true));
        step(10);
        std::string path = dir + "goblins-" + skins[i] + ".png";
        ASSERT_TRUE(engine::Director::getInstance()->screenshot(path));
        ASSERT_TRUE(shots[i].loadFile(path));
    }
    // Counts the positions where the two shots disagree. Both come from the same stage, so the
    // size of the first serves for both. The limit asks for a plainly visible difference, not a
    // few pixels along an edge.
    size_t differing = 0;
    for (int y = 0; y < shots[0].getHeight(); ++y)
        for (int x = 0; x < shots[0].getWidth(); ++x)
            differing += !(shots[0].getPixel(x, y) == shots[1].getPixel(x, y));
    EXPECT_GT(differing, 5000u);
}
