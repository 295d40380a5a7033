// The node's game-facing operations: loading and its failures, the data
// cache, slots and attachments, skins, slot colours, scale and the tolerance
// for keys and kinds this runtime does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "SkeletonTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

using engine::SkeletonAnimation;

namespace {

// Each test starts with an empty data cache and with the skeleton fixture folder on the search
// path, so bare names such as "squares.json" resolve. Files a test writes itself go to a temporary
// folder that lives until its TearDown.
class SkeletonAnimationTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The cache is a singleton that outlives a test. Without this, data loaded by an earlier
        // test in the same process would be handed out again, and a test that counts log lines or
        // compares data pointers would depend on the order of tests.
        engine::SkeletonDataCache::getInstance().clear();
        engine::FileUtils::getInstance()->addSearchPath(std::string(NOVA_FIXTURES_DIR) + "/skeleton/", true);
    }
    void TearDown() override {
        // dir is empty unless writeTemp ran, so tests that write nothing delete nothing.
        if (!dir.empty()) std::filesystem::remove_all(dir);
        StageFixture::TearDown();
    }
    // Set by writeTemp and removed with all its contents by TearDown; nothing else may be kept in
    // it.
    std::filesystem::path dir;
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed load is
    // recorded here and null still goes back, so a test that must stop there asserts on the result
    // itself.
    SkeletonAnimation* squares(float scale = 1) {
        auto* node = SkeletonAnimation::create("squares.json", "squares.atlas", scale);
        EXPECT_TRUE(node);
        return node;
    }
    // Returns the full path, which can be passed to create next to bare fixture names. Repeated
    // calls share the folder, since the process id does not change, and a repeated name overwrites
    // the earlier file.
    std::string writeTemp(const std::string& name, const std::string& text) {
        // One folder per process: ctest runs tests (and other build folders' tests) side by side.
        dir = std::filesystem::temp_directory_path() / ("nova-skeleton-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller can open the path.
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace

TEST_F(SkeletonAnimationTest, LoadsThroughTheSearchPathAndListsItsParts) {
    auto* node = squares();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getBoneNames(), (std::vector<std::string>{"root", "left", "right", "mid", "far", "up"}));
    EXPECT_EQ(node->getSlotNames(), (std::vector<std::string>{"a", "b", "c", "d", "e", "m"}));
    EXPECT_EQ(node->getSkinNames(), (std::vector<std::string>{"default", "blue", "cloth2"}));
    auto anims = node->getAnimationNames();
    // Sorted first so that the check does not depend on the order in which animations are listed.
    // Bones, slots and skins are compared in the order given, so that order is part of what is
    // tested.
    std::sort(anims.begin(), anims.end());
    EXPECT_EQ(anims, (std::vector<std::string>{"loop1", "once", "order", "tint", "wobble"}));
    const auto& data = node->getSkeletonData();
    EXPECT_EQ(data.version, "3.8.55");
    EXPECT_EQ(data.events, (std::vector<std::string>{"beat"}));
    EXPECT_EQ(data.findAnimation("loop1")->getEventCount(), 1);
    EXPECT_FLOAT_EQ(data.findAnimation("loop1")->getDuration(), 1);
    EXPECT_EQ(data.findSkin("default")->attachmentCount(), 9u);
    // Index 4 is slot "e" in the list above. Its half-transparent setup alpha, 128/255, is used
    // again by SlotColourKeepsAlpha.
    EXPECT_EQ(data.slots[4].blendMode, engine::BlendMode::Additive);
    EXPECT_NEAR(data.slots[4].color.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(node->findSlot("a"));
    EXPECT_FALSE(node->findSlot("A"));
    // Nothing has been played yet, which gives an empty name and not an error.
    EXPECT_EQ(node->getCurrentAnimationName(0), "");
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesGiveNullAndOneLine) {
    // The file names are std::string and not const char* because writeTemp returns temporaries;
    // the case has to own the text until the loop uses it.
    struct Case {
        const char* what;
        std::string json, atlas;
    };
    // The temporary files are written while this array is built, before any load. Each case breaks
    // one input and keeps the other good, so the failure can be pinned on one cause: in "unknown
    // parent", for instance, bone "a" names "zz", which is not among the bones.
    const Case cases[] = {
        {"missing skeleton", "nothing.json", "squares.atlas"},
        {"missing atlas", "squares.json", "nothing.atlas"},
        {"not JSON", writeTemp("broken.json", "{ \"bones\": [ { \"name\": "), "squares.atlas"},
        {"no bones", writeTemp("empty.json", "{ \"skeleton\": {} }"), "squares.atlas"},
        {"unknown parent",
         writeTemp("orphan.json", R"({"bones":[{"name":"root"},{"name":"a","parent":"zz"}]})"),
         "squares.atlas"},
        {"slot on unknown bone",
         writeTemp("slotless.json", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"x"}]})"),
         "squares.atlas"},
        {"not an atlas", "squares.json", writeTemp("blank.atlas", "\n\n\n")},
    };
    for (const auto& c : cases) {
        // A new capture per case, so the count of one line holds for that load alone.
        testing_support::LogCapture log;
        EXPECT_EQ(SkeletonAnimation::create(c.json, c.atlas, 1), nullptr) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
    }
}

TEST_F(SkeletonAnimationTest, DataIsSharedPerFilesAndScale) {
    auto* a = squares(1);
    auto* b = squares(1);
    auto* c = squares(0.5f);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(&a->getSkeletonData(), &b->getSkeletonData());
    EXPECT_NE(&a->getSkeletonData(), &c->getSkeletonData());
    // Scaled lengths need separate skeleton data, but the atlas does not depend on the scale and
    // is the same object for both.
    EXPECT_EQ(a->getSkeletonData().atlas, c->getSkeletonData().atlas);
    // Each node poses its own copy.
    a->setAttachment("a", "");
    // Node a has just emptied its slot while sharing its data with b. If the change reached the
    // shared data, b would lose its attachment too.
    EXPECT_TRUE(b->findSlot("a")->getAttachment());

    // The scale multiplies lengths: bone positions, attachment sizes, bounds.
    EXPECT_FLOAT_EQ(c->findBone("left")->x, -20);
    // At scale 0.5 the values are half those in the file: a width of 136 becomes 68, the bone at
    // -40 moves to -20, and the region 16 wide becomes 8.
    EXPECT_FLOAT_EQ(c->getSkeletonData().width, 68);
    // The cast is unchecked and relies on "white" being a region in the fixture; turning it into a
    // mesh there would make this line invalid.
    auto* region = static_cast<const engine::RegionAttachment*>(c->getAttachment("a", "white"));
    EXPECT_FLOAT_EQ(region->width, 8);
    // The full-size bounds come from b, not a, because a no longer shows slot "a" and its bounds
    // could differ for that reason.
    engine::Rect full = b->getSkeletonBounds(), half = c->getSkeletonBounds();
    EXPECT_NEAR(half.size.width, full.size.width / 2, 1e-3);
    EXPECT_NEAR(half.origin.y, full.origin.y / 2, 1e-3);
}

TEST_F(SkeletonAnimationTest, MissingAttachmentLeavesTheSlotAndSaysSo) {
    auto* node = squares();
    const auto* before = node->findSlot("b")->getAttachment();
    ASSERT_TRUE(before);
    struct Case {
        const char* slot;
        const char* attachment;
        const char* logged;
    };
    // Slot "b" has no "white", although slot "a" does, so names are looked up per slot. In the
    // last case the slot itself is unknown, and the line names the slot instead of the attachment.
    const Case cases[] = {
        {"b", "white", "\"white\""}, {"b", "cloth/none/C_body_top", "cloth/none"}, {"zz", "red", "\"zz\""}};
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        EXPECT_FALSE(node->setAttachment(c.slot, c.attachment)) << c.slot << " " << c.attachment;
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        // Compares pointers, so even replacing the attachment with an equal one would fail. It
        // also holds for the "zz" case, which must not touch another slot.
        EXPECT_EQ(node->findSlot("b")->getAttachment(), before);
    }
    // Found attachments are set; "" and clearAttachment empty the slot.
    EXPECT_TRUE(node->setAttachment("e", "glow"));
    EXPECT_EQ(node->findSlot("e")->getAttachment()->getName(), "glow");
    // An empty name is a request to empty the slot and succeeds, unlike a name that is not found.
    EXPECT_TRUE(node->setAttachment("e", ""));
    EXPECT_EQ(node->findSlot("e")->getAttachment(), nullptr);
    EXPECT_TRUE(node->clearAttachment("b"));
    EXPECT_EQ(node->findSlot("b")->getAttachment(), nullptr);
    EXPECT_FALSE(node->clearAttachment("zz"));
}

TEST_F(SkeletonAnimationTest, AttachmentsComeFromTheCurrentSkinThenDefault) {
    auto* node = squares();
    const auto* defaultWhite = node->getAttachment("a", "white");
    ASSERT_TRUE(defaultWhite);
    // "extra" belongs to the skin "blue", so it cannot be found until that skin is set.
    EXPECT_FALSE(node->getAttachment("a", "extra"));
    EXPECT_FALSE(node->getAttachment("zz", "white"));
    // With no skin set the name is empty, not "default", even though lookups already use the
    // default skin.
    EXPECT_EQ(node->getSkinName(), "");

    ASSERT_TRUE(node->setSkin("blue"));
    EXPECT_EQ(node->getSkinName(), "blue");
    const auto* blueWhite = node->getAttachment("a", "white");
    ASSERT_TRUE(blueWhite);
    // Both skins have a "white" for slot "a"; the different pointer shows that the current skin is
    // asked before the default one.
    EXPECT_NE(blueWhite, defaultWhite);
    // The key stays "white"; the picture is the attachment's name "red".
    EXPECT_EQ(static_cast<const engine::RegionAttachment*>(blueWhite)->path, "red");
    EXPECT_TRUE(node->getAttachment("a", "extra"));
    EXPECT_TRUE(node->getAttachment("b", "red"));  // only in default
    // With no skin before, slots take the new skin's attachment of their setup name.
    EXPECT_EQ(node->findSlot("a")->getAttachment(), blueWhite);
    EXPECT_TRUE(node->setAttachment("a", "extra"));

    // Switching skins looks each shown attachment up again by its name: the
    // new skin's one replaces it, and one the new skin lacks stays.
    const auto* extra = node->findSlot("a")->getAttachment();
    ASSERT_TRUE(node->setSkin("cloth2"));
    EXPECT_EQ(node->findSlot("a")->getAttachment(), extra);
    const auto* red = node->findSlot("b")->getAttachment();
    ASSERT_TRUE(red);
    // Slot "b" must show what a lookup under the new skin gives. The path on the next line then
    // shows that this "red" draws the picture "white".
    EXPECT_EQ(red, node->getAttachment("b", "red"));
    EXPECT_EQ(static_cast<const engine::RegionAttachment*>(red)->path, "white");
    testing_support::LogCapture log;
    // An unknown skin is refused with one line and "cloth2" stays current. The capture starts only
    // here, so the earlier skin changes cannot add to the count.
    EXPECT_FALSE(node->setSkin("purple"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(node->getSkinName(), "cloth2");
}

TEST_F(SkeletonAnimationTest, SlotColourKeepsAlpha) {
    auto* node = squares();
    // Color3B carries no alpha, so the slot must keep its own. Bytes become fractions of 255: 51 /
    // 255 = 0.2.
    ASSERT_TRUE(node->setSlotColor("e", engine::Color3B(255, 51, 0)));
    const auto& c = node->findSlot("e")->color;
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    // This overload takes fractions from 0 to 1 directly, and leaves alpha alone as well.
    ASSERT_TRUE(node->setSlotColor("e", 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(node->findSlot("e")->color.g, 0.25f);
    EXPECT_NEAR(node->findSlot("e")->color.a, 128 / 255.0f, 1e-6);
    testing_support::LogCapture log;
    EXPECT_FALSE(node->setSlotColor("zz", engine::Color3B()));
    // An unknown slot gives false without a log line here, whereas setAttachment logs one.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SkeletonAnimationTest, UnknownKeysAndKindsAreSkippedWithOneLineEach) {
    // Puts something unsupported at every level: header, bones, slots, constraints, attachments,
    // skin slots and timelines. "wobble" and the clipping kind occur twice on purpose, to show
    // that repeats are reported once.
    const char* odd = R"({
      "skeleton": { "spine": "3.6.53", "newthing": 1 },
      "bones": [ { "name": "root", "wobble": 2 }, { "name": "b", "parent": "root", "wobble": 3 } ],
      "slots": [ { "name": "s", "bone": "b", "attachment": "r" }, { "name": "t", "bone": "b", "blend": "darken" } ],
      "ik": [ { "name": "reach", "bones": [ "b" ], "target": "root" } ],
      "skins": { "default": {
        "s": { "r": { "path": "white", "width": 4, "height": 4 },
               "clip": { "type": "clipping", "end": "s", "vertexCount": 3, "vertices": [ 0, 0, 1, 0, 0, 1 ] },
               "clip2": { "type": "clipping", "vertexCount": 3, "vertices": [ 0, 0, 1, 0, 0, 1 ] },
               "rail": { "type": "path", "vertexCount": 2, "vertices": [ 0, 0, 1, 1 ] },
               "pt": { "type": "point", "x": 1, "y": 2 } },
        "ghost": { "r": { "width": 1, "height": 1 } } } },
      "animations": { "go": {
        "bones": { "b": { "rotate": [ { "time": 0, "angle": 5 }, { "time": 1, "angle": 15 } ],
                          "flip": [ { "time": 0 } ] } },
        "slots": { "s": { "blink": [ { "time": 0 } ] } },
        "ik": { "reach": [ { "time": 0, "mix": 1 } ] },
        "sounds": []
      } }
    })";
    // Opened before the atlas is borrowed from squares.json, so that load is captured too and must
    // log nothing for the total below to hold.
    testing_support::LogCapture log;
    auto data =
        engine::SkeletonJson::readText(odd, skeleton_test::load("squares.json")->atlas, 1, "odd.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones.size(), 2u);
    EXPECT_EQ(data->slots.size(), 2u);
    // Slot "s" lists five attachments. The two clippings and the path are skipped, and the region
    // under "ghost" goes because no such slot exists, which leaves "r" and "pt".
    EXPECT_EQ(data->findSkin("default")->attachmentCount(), 2u);  // region and point
    ASSERT_TRUE(data->findAnimation("go"));
    // The duration comes from the last rotate key, at time 1; the skipped timelines do not prevent
    // the known one from loading.
    EXPECT_FLOAT_EQ(data->findAnimation("go")->getDuration(), 1);
    const char* once[] = {"\"newthing\"", "\"wobble\"",   "darken",    "ik constraints",
                          "\"clipping\"", "\"path\"",     "\"ghost\"", "\"flip\"",
                          "\"blink\"",    "ik timelines", "\"sounds\""};
    for (const char* piece : once) EXPECT_EQ(log.count(piece), 1u) << piece;
    // Each of the eleven pieces was found once, so an equal total means that no other line was
    // logged.
    EXPECT_EQ(log.lines().size(), std::size(once));
}

// Unlike a missing atlas file, a region missing from the atlas is not fatal. One line names "box",
// the node is still created, and slot "tip" keeps its attachment.
TEST_F(SkeletonAnimationTest, MissingRegionStillLoads) {
    testing_support::LogCapture log;
    auto* node = SkeletonAnimation::create("chain.json", "squares.atlas", 1);
    ASSERT_TRUE(node);
    EXPECT_EQ(log.count("\"box\""), 1u);
    EXPECT_TRUE(node->findSlot("tip")->getAttachment());
}
