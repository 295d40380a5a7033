// What the skeleton node puts on screen, read back from screenshots: regions
// (plain, stored turned, whitespace-stripped), meshes, cleared slots, slot and
// node tints, node opacity and additive blending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SkeletonTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/StageFixture.h"

using engine::Color4B;
using engine::SkeletonAnimation;

namespace {

// Places the squares skeleton at (200, 200), so a part at (-40, 0) in the skeleton is looked for
// at (160, 200) on the stage. Black is what a test reads where nothing was drawn.
class DrawingTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runScene(scene);
        node = SkeletonAnimation::create(skeleton_test::fixture("squares.json"),
                                         skeleton_test::fixture("squares.atlas"), 1);
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests can
        // use node without checking it.
        ASSERT_TRUE(node);
        node->setPosition(200, 200);
        scene->addChild(node);
        step();
    }
    // Screenshot of the frame; pixel rows from the top of the 960 x 640 frame.
    engine::Image shot(const std::string& name) {
        // The name becomes the file name, so each shot needs its own or it replaces an earlier
        // picture.
        std::string path = std::string(NOVA_BINARY_DIR) + "/skeleton-shots/" + name + ".png";
        // The tests change the node and call this with no step between; the screenshot must
        // therefore show the node's present state.
        EXPECT_TRUE(engine::Director::getInstance()->screenshot(path));
        engine::Image image;
        EXPECT_TRUE(image.loadFile(path));
        return image;
    }
    // The pixel at a design point (y up).
    static Color4B at(const engine::Image& image, int x, int y) { return image.getPixel(x, 640 - 1 - y); }
    // Alpha is not compared. The tolerance takes up rounding in tinting and blending.
    static void expectColour(Color4B got, Color4B want, const char* what, int tolerance = 3) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }
    engine::Scene* scene = nullptr;
    SkeletonAnimation* node = nullptr;
};

const Color4B kWhite(255, 255, 255, 255), kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255), kGreen(0, 255, 0, 255),
    kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);

}  // namespace

TEST_F(DrawingTest, SetupPoseDrawsEveryKindOfRegion) {
    auto image = shot("squares-setup");
    ASSERT_FALSE(image.isEmpty());
    expectColour(at(image, 160, 200), kWhite, "white region on bone left");
    expectColour(at(image, 200, 200), kRed, "red region at the origin");
    expectColour(at(image, 180, 200), kBlack, "nothing between them");
    // The picture stored turned in the page comes out upright: green on top.
    expectColour(at(image, 240, 205), kGreen, "top of the turned region");
    // The two points lie 5 above and 5 below the region's centre at (240, 200), so an upside-down
    // picture would swap the colours. The region reaches from x 236 to 244, and 245 is just past
    // its edge.
    expectColour(at(image, 240, 195), kBlue, "bottom of the turned region");
    expectColour(at(image, 245, 200), kBlack, "turned region is 8 wide");
    // Only the packed quarter of a stripped picture is drawn, in its place.
    expectColour(at(image, 284, 196), kYellow, "stripped region's packed part");
    // This point and the yellow one mirror each other about (280, 200). A region drawn centred
    // there, or stretched over the whole picture, would fail one of the two checks.
    expectColour(at(image, 276, 204), kBlack, "stripped margin");
    expectColour(at(image, 200, 240), kWhite, "mesh on bone up");
}

TEST_F(DrawingTest, ClearedSlotDrawsNothing) {
    ASSERT_TRUE(node->clearAttachment("b"));
    auto image = shot("squares-cleared");
    expectColour(at(image, 200, 200), kBlack, "cleared slot");
    expectColour(at(image, 160, 200), kWhite, "other slots still drawn");
    // The slot is named first, then the attachment to show in it.
    ASSERT_TRUE(node->setAttachment("b", "red"));
    expectColour(at(shot("squares-restored"), 200, 200), kRed, "set again");
}

TEST_F(DrawingTest, SlotAndNodeColoursTint) {
    ASSERT_TRUE(node->setSlotColor("a", engine::Color3B(255, 128, 0)));
    auto image = shot("squares-tinted");
    expectColour(at(image, 160, 200), Color4B(255, 128, 0, 255), "tinted slot");
    expectColour(at(image, 200, 240), kWhite, "untinted slot");

    // The tint on slot "a" is still set, so the colours multiply channel by channel: (255, 128, 0)
    // with (0, 255, 255) gives (0, 128, 0). The mesh has no slot tint and shows the node colour
    // alone.
    node->setColor(engine::Color3B(0, 255, 255));
    image = shot("squares-node-colour");
    expectColour(at(image, 160, 200), Color4B(0, 128, 0, 255), "node colour times slot colour");
    expectColour(at(image, 200, 240), Color4B(0, 255, 255, 255), "node colour");

    // Back to white, so that the next two checks measure opacity alone: white at 128 of 255 over
    // black reads as 128.
    node->setColor(engine::Color3B::white());
    node->setOpacity(128);
    image = shot("squares-half");
    expectColour(at(image, 200, 240), Color4B(128, 128, 128, 255), "half opacity over black");
    node->setOpacity(0);
    expectColour(at(shot("squares-hidden"), 200, 240), kBlack, "zero opacity");
}

TEST_F(DrawingTest, AdditiveSlotAddsItsColour) {
    ASSERT_TRUE(node->setAttachment("e", "glow"));  // white at half alpha over the red region
    auto image = shot("squares-additive");
    // Half of white adds about 128 to each channel of the red below: red stays at its limit of
    // 255, green and blue rise from 0 to 128. Ordinary blending would have lowered red's share and
    // not shown this.
    expectColour(at(image, 200, 200), Color4B(255, 128, 128, 255), "additive over red", 4);
    expectColour(at(image, 200, 188), kBlack, "outside");
}

TEST_F(DrawingTest, RunsOffTheTargetAreNotSent) {
    // Nothing is read back here; the renderer is wanted for its count of draw calls, and the node
    // is visited directly instead of through the scene.
    engine::NullRenderer renderer(960, 640);
    // Draws the node alone in one frame at the given place and returns the draw calls it cost. The
    // count is taken before endFrame, while the frame is still the current one.
    auto drawCalls = [&](float x, float y, bool clip = false) {
        node->setPosition(x, y);
        renderer.beginFrame();
        if (clip) renderer.pushClipRect(engine::Rect(0, 0, 100, 100));
        node->visit(renderer, engine::AffineTransform::identity(), 255, engine::Color3B::white());
        size_t calls = renderer.getCurrentStats().drawCalls;
        renderer.endFrame();
        return calls;
    };
    EXPECT_GT(drawCalls(200, 200), 0u);
    // The target is 960 x 640, so these two positions put the whole skeleton past the left edge
    // and above the top.
    EXPECT_EQ(drawCalls(-500, 200), 0u);
    EXPECT_EQ(drawCalls(200, 900), 0u);
    EXPECT_GT(drawCalls(-40, 200), 0u);  // partly on screen
    // With the clip at 0 to 100, the leftmost part, around x 160, is already outside although it
    // is well within the target. At (100, 100) that part moves to x 60 and must be drawn again.
    EXPECT_EQ(drawCalls(200, 200, true), 0u);
    EXPECT_GT(drawCalls(100, 100, true), 0u);
}
