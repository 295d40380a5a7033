// Pixels drawn by sprites through the SDL2 offscreen renderer: placement,
// opacity, rotation, atlas regions, blend modes, clipping and the fade.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Panel.h"
#include "tests/engine/render/RenderTestSupport.h"

using engine::Color4B;
using render_test::near;
using render_test::solidTexture;

namespace {

const Color4B kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

// World units equal pixels on this 960 x 640 stage, with y going up. at() reads the pixels kept by
// the last frame(), so a change to a node shows only after another frame().
class SpriteDraw : public render_test::DrawFixture {};

TEST_F(SpriteDraw, RedSpriteLandsWhereItIsPlacedAndNowhereElse) {
    auto* s = engine::Sprite::createWithTexture(solidTexture(10, 10, kRed));
    s->setPosition(100, 100);
    scene->addChild(s);
    frame();
    EXPECT_TRUE(near(at(100, 100), kRed));
    // One unit inside the lower left corner, as the square starts at 95.
    EXPECT_TRUE(near(at(96, 96), kRed));
    EXPECT_TRUE(near(at(103, 103), kRed));
    EXPECT_TRUE(near(at(200, 200), kBlack));
    EXPECT_TRUE(near(at(108, 100), kBlack));  // 10 wide, centred: 95..105
    EXPECT_TRUE(near(at(100, 92), kBlack));
}

TEST_F(SpriteDraw, OpacityZeroOrInvisibleDrawsNothing) {
    auto* faded = engine::Sprite::createWithTexture(solidTexture(10, 10, kRed));
    faded->setPosition(100, 100);
    faded->setOpacity(0);
    scene->addChild(faded);
    auto* parent = engine::Node::create();
    // The sprite itself stays visible; hiding the parent must be enough to hide it.
    parent->setVisible(false);
    auto* hidden = engine::Sprite::createWithTexture(solidTexture(10, 10, kRed));
    hidden->setPosition(300, 300);
    parent->addChild(hidden);
    scene->addChild(parent);
    frame();
    EXPECT_TRUE(near(at(100, 100), kBlack));
    EXPECT_TRUE(near(at(300, 300), kBlack));
    // Black pixels alone could also come from drawing something transparent. The count shows that
    // nothing was submitted at all.
    EXPECT_EQ(renderer->getStats().drawCalls, 0u);
}

TEST_F(SpriteDraw, HalfOpacityAndColourTint) {
    auto* s = engine::Sprite::createWithTexture(solidTexture(20, 20, Color4B(255, 255, 255, 255)));
    s->setPosition(100, 100);
    s->setOpacity(128);
    s->setColor(engine::Color3B(255, 0, 0));
    scene->addChild(s);
    frame();
    // White tinted red gives 255, 0, 0; at opacity 128 over black the red becomes 255 * 128 / 255
    // = 128.
    EXPECT_TRUE(near(at(100, 100), Color4B(128, 0, 0, 255), 10));
}

TEST_F(SpriteDraw, RotatedAndScaledSpriteCoversTheTurnedArea) {
    // A 100 x 10 bar turned 90° stands upright around its centre.
    auto* bar = engine::Sprite::createWithTexture(solidTexture(100, 10, kRed));
    bar->setPosition(400, 300);
    bar->setRotation(90);
    scene->addChild(bar);
    // A 10 x 10 square scaled 3x covers 30 x 30.
    auto* sq = engine::Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    sq->setPosition(700, 300);
    sq->setScale(3);
    scene->addChild(sq);
    frame();
    // Turned, the bar covers x 395..405 and y 250..350. The two points at x 440 and 360 would be
    // red if it still lay flat over 350..450.
    EXPECT_TRUE(near(at(400, 340), kRed));
    EXPECT_TRUE(near(at(400, 260), kRed));
    EXPECT_TRUE(near(at(440, 300), kBlack));
    EXPECT_TRUE(near(at(360, 300), kBlack));
    // The scaled square covers 685..715 by 285..315, so 712 is inside and 720 outside.
    EXPECT_TRUE(near(at(712, 312), kGreen));
    EXPECT_TRUE(near(at(720, 300), kBlack));
    // 45°: the corner direction is empty, the diagonal is covered.
    bar->setRotation(45);
    frame();
    // 30 across and 30 down is about 42 along the bar, within its half length of 50.
    EXPECT_TRUE(near(at(400 + 30, 300 - 30), kRed));  // clockwise on screen: right end goes down
    EXPECT_TRUE(near(at(400 + 30, 300 + 30), kBlack));
}

TEST_F(SpriteDraw, RotatedAtlasRegionIsTurnedBack) {
    // Stored 10 wide x 20 tall: top half red, bottom half blue. Shown turned
    // back it is 20 wide x 10 tall with the red half on the left.
    engine::Image img(10, 20, kBlue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) img.setPixel(x, y, kRed);
    auto* tex = engine::Texture::create(img, "atlas");
    // The rectangle gives the size as stored, 10 x 20. The last argument says the region is stored
    // turned, so the content size comes out swapped.
    auto* s = engine::Sprite::createWithTexture(tex, engine::Rect(0, 0, 10, 20), true);
    EXPECT_EQ(s->getContentSize().width, 20);
    EXPECT_EQ(s->getContentSize().height, 10);
    // With the anchor at the corner, the scaled sprite covers x 100..180 and y 100..140, and the
    // colours meet at x 140.
    s->setAnchorPoint(engine::Vec2());
    s->setPosition(100, 100);
    s->setScale(4);  // 80 x 40 on screen
    scene->addChild(s);
    frame();
    EXPECT_TRUE(near(at(110, 120), kRed));
    EXPECT_TRUE(near(at(170, 120), kBlue));
    // Just above the top edge at 140. A region drawn without turning it back would be 80 high and
    // cover this point.
    EXPECT_TRUE(near(at(110, 145), kBlack));
    // Mirrored, the halves swap.
    s->setFlippedX(true);
    frame();
    EXPECT_TRUE(near(at(110, 120), kBlue));
    EXPECT_TRUE(near(at(170, 120), kRed));
}

TEST_F(SpriteDraw, BlendModesCombineWithWhatIsBelow) {
    struct Case {
        engine::BlendMode mode;
        Color4B below, above, expect;
    };
    // Normal replaces the green, and Additive sums the channels to yellow. Multiply scales them:
    // 200 * 255 / 255 = 200, 200 * 128 / 255 is about 100, and 200 * 0 = 0.
    const Case cases[] = {
        {engine::BlendMode::Normal, kGreen, Color4B(255, 0, 0, 255), kRed},
        {engine::BlendMode::Additive, kGreen, kRed, Color4B(255, 255, 0, 255)},
        {engine::BlendMode::Multiply, Color4B(200, 200, 200, 255), Color4B(255, 128, 0, 255), Color4B(200, 100, 0, 255)},
    };
    float x = 100;
    for (const Case& c : cases) {
        auto* below = engine::Sprite::createWithTexture(solidTexture(20, 20, c.below));
        below->setPosition(x, 100);
        auto* above = engine::Sprite::createWithTexture(solidTexture(20, 20, c.above));
        above->setPosition(x, 100);
        above->setBlendMode(c.mode);
        // Added first, so it is drawn first and the blend mode of the second sprite has something
        // to combine with.
        scene->addChild(below);
        scene->addChild(above);
        x += 100;
    }
    frame();
    // Goes back to the first pair; both loops must move by the same 100 to keep cases and pixels
    // matched.
    x = 100;
    for (const Case& c : cases) {
        Color4B got = at(x, 100);
        EXPECT_TRUE(near(got, c.expect, 10)) << int(c.mode) << ": " << int(got.r) << "," << int(got.g) << ","
                                             << int(got.b);
        x += 100;
    }
}

TEST_F(SpriteDraw, ClippingPanelCutsItsChildrenAtItsEdges) {
    auto* panel = engine::Panel::create();
    panel->setContentSize(engine::Size(100, 100));
    panel->setPosition(200, 200);
    panel->setClippingEnabled(true);
    auto* big = engine::Sprite::createWithTexture(solidTexture(300, 300, kRed));
    // Relative to the panel, so the sprite is centred on 250, 250 and reaches from 100 to 400.
    // Without clipping, the points at x 190 and y 310 would be red.
    big->setPosition(50, 50);
    panel->addChild(big);
    scene->addChild(panel);
    // Outside the panel, a sibling still draws.
    auto* other = engine::Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    other->setPosition(500, 500);
    scene->addChild(other);
    frame();
    EXPECT_TRUE(near(at(250, 250), kRed));
    EXPECT_TRUE(near(at(205, 295), kRed));
    EXPECT_TRUE(near(at(190, 250), kBlack));
    EXPECT_TRUE(near(at(250, 310), kBlack));
    EXPECT_TRUE(near(at(500, 500), kGreen));
    // A clip left in place after the frame would also cut whatever is drawn next.
    EXPECT_EQ(renderer->getClipDepth(), 0u);
}

TEST_F(SpriteDraw, NineSliceKeepsCornersAndStretchesTheCentre) {
    engine::Image img(30, 30, kBlue);
    // Only the four 10 x 10 corners are red; the edges and the centre stay blue, so a stretched
    // corner is easy to spot.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x < 10 || x >= 20) && (y < 10 || y >= 20)) img.setPixel(x, y, kRed);
    auto* s = engine::Scale9Sprite::createWithTexture(engine::Texture::create(img, "frame"),
                                                      engine::Insets{10, 10, 10, 10});
    // The corners keep their 10 units, and the middle grows from 10 x 10 to 180 x 80.
    s->setContentSize(engine::Size(200, 100));
    s->setAnchorPoint(engine::Vec2());
    s->setPosition(100, 100);
    scene->addChild(s);
    frame();
    EXPECT_TRUE(near(at(104, 104), kRed));    // bottom-left corner
    EXPECT_TRUE(near(at(295, 195), kRed));    // top-right corner
    EXPECT_TRUE(near(at(200, 150), kBlue));   // centre
    // Stretching the whole image evenly would make the red corner about 67 wide and reach this
    // point.
    EXPECT_TRUE(near(at(130, 104), kBlue));   // bottom edge stretched, no corner colour
    EXPECT_TRUE(near(at(310, 150), kBlack));  // outside
}

TEST_F(SpriteDraw, FadeGoesThroughBlackBetweenScenes) {
    // Both scenes are filled edge to edge, so the centre pixel shows the brightness of the fade
    // alone.
    auto* a = engine::Sprite::createWithTexture(solidTexture(960, 640, Color4B(200, 200, 200, 255)));
    a->setAnchorPoint(engine::Vec2());
    scene->addChild(a);
    auto* next = engine::Scene::create();
    auto* b = engine::Sprite::createWithTexture(solidTexture(960, 640, Color4B(0, 200, 0, 255)));
    b->setAnchorPoint(engine::Vec2());
    next->addChild(b);
    auto* director = engine::Director::getInstance();
    director->replaceScene(next, 1.0f);
    step(1, 0.25f);  // starts the fade, a quarter through
    frame();
    Color4B q = at(480, 320);
    // The first half of the fade darkens the old scene. A quarter of the way in, that is half
    // done: 200 becomes 100.
    EXPECT_TRUE(near(q, Color4B(100, 100, 100, 255), 12)) << int(q.r);
    step(1, 0.5f);  // three quarters: the new scene half back from black
    frame();
    q = at(480, 320);
    EXPECT_TRUE(near(q, Color4B(0, 100, 0, 255), 12)) << int(q.g);
    // Brings the total to 1.25 seconds, past the one-second fade, so the new scene must now show
    // at full strength.
    step(1, 0.5f);
    frame();
    EXPECT_TRUE(near(at(480, 320), Color4B(0, 200, 0, 255)));
}

TEST_F(SpriteDraw, ScreenshotWritesTheFrameAsPng) {
    auto* s = engine::Sprite::createWithTexture(solidTexture(10, 10, kRed));
    s->setPosition(100, 100);
    scene->addChild(s);
    std::string path = std::string(NOVA_BINARY_DIR) + "/test-output/render/shot.png";
    // Read back from disk below, so the written file is checked and not just the image in memory.
    ASSERT_TRUE(engine::Director::getInstance()->screenshot(path));
    engine::Image back;
    ASSERT_TRUE(back.loadFile(path));
    EXPECT_EQ(back.getWidth(), 960);
    EXPECT_EQ(back.getHeight(), 640);
    // Image rows count from the top, so world y 100 is row 640 - 1 - 100 = 539.
    EXPECT_TRUE(near(back.getPixel(100, 539), kRed));
    EXPECT_TRUE(near(back.getPixel(200, 439), kBlack));
}

TEST_F(SpriteDraw, ScreenshotWithoutRendererDrawsOffscreen) {
    // Only detaches the renderer; the fixture still owns it. frame() is not used here, as the
    // screenshot has to do the drawing itself.
    engine::Director::getInstance()->setRenderer(nullptr);
    auto* s = engine::Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    s->setPosition(50, 50);
    scene->addChild(s);
    std::string path = std::string(NOVA_BINARY_DIR) + "/test-output/render/headless.png";
    ASSERT_TRUE(engine::Director::getInstance()->screenshot(path));
    engine::Image back;
    ASSERT_TRUE(back.loadFile(path));
    // World y 50 is row 640 - 1 - 50 = 589.
    EXPECT_TRUE(near(back.getPixel(50, 589), kGreen));
}

TEST_F(SpriteDraw, PixelsDoNotDependOnTheNumberOfDrawingThreads) {
    for (int i = 0; i < 60; ++i) {
        // Sizes and colours vary, and alpha 180 lets overlapping sprites show through one another,
        // so a different drawing order could change the result. The red value peaks at 59 * 4 =
        // 236 and fits a byte.
        auto* s = engine::Sprite::createWithTexture(solidTexture(40 + i, 30, Color4B(uint8_t(i * 4), 120, 200, 180)));
        // Spreads the sprites over the stage: x runs from 0 to 885, and the remainder keeps y
        // below 600.
        s->setPosition(float(i * 15), float((i * 37) % 600));
        s->setRotation(float(i * 7));
        s->setBlendMode(i % 3 == 0 ? engine::BlendMode::Additive : engine::BlendMode::Normal);
        scene->addChild(s);
    }
    auto drawWith = [&](const char* threads) {
        // Set before the renderer is created and removed right after, so the thread count applies
        // to this renderer and does not leak into later tests.
        setenv("NOVA_RENDER_THREADS", threads, 1);
        auto r = engine::SdlRenderer::createOffscreen(960, 640);
        unsetenv("NOVA_RENDER_THREADS");
        engine::Director::getInstance()->setRenderer(r.get());
        engine::Director::getInstance()->drawScene();
        engine::Image img = r->readPixels();
        // The local renderer is destroyed when the lambda returns, so the director must be pointed
        // back at the fixture's own one first.
        engine::Director::getInstance()->setRenderer(renderer.get());
        return img;
    };
    // Nothing moves between the two calls, so the thread setting is the only difference between
    // the images.
    engine::Image one = drawWith("1"), many = drawWith("7");
    // Compares the data exactly, without the tolerance near() allows, so one differing value fails
    // the test.
    EXPECT_TRUE(one.getData() == many.getData());
}

}  // namespace
