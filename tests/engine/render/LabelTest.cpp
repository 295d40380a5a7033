// Labels: the bundled fonts, stable measuring (Vietnamese included), wrapping
// to a width, alignment inside a fixed area, and their pixels.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Label.h"
#include "support/LogCapture.h"
#include "tests/engine/render/RenderTestSupport.h"

using engine::Label;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

class LabelTest : public render_test::DrawFixture {
protected:
    // Leftmost and rightmost lit columns of the frame (world x), -1 when none.
    std::pair<int, int> litColumns(int yFrom, int yTo) const {
        int lo = -1, hi = -1;
        for (int x = 0; x < pixels.getWidth(); ++x)
            for (int y = yFrom; y < yTo; ++y)
                if (at(float(x), float(y)).r > 128) {
                    if (lo < 0) lo = x;
                    hi = x;
                    break;
                }
        return {lo, hi};
    }
};

const char* kSentence = "Xin chào, tôi là người mẫu mới của thành phố";

TEST_F(LabelTest, GameFontNamesResolveToTheBundledFonts) {
    EXPECT_NE(engine::Font::resolveFile("Arial").find("LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(engine::Font::resolveFile("arialbd.ttf").find("LiberationSans-Bold.ttf"), std::string::npos);
    ASSERT_NE(engine::Font::get("Arial", 20), nullptr);
    ASSERT_NE(engine::Font::get("arialbd.ttf", 20), nullptr);
    // Bold is wider than regular for the same text.
    EXPECT_GT(engine::Font::get("arialbd.ttf", 20)->measure("Nova Nova").width,
              engine::Font::get("Arial", 20)->measure("Nova Nova").width);
    // An unknown font falls back to the regular face with one log line.
    testing_support::LogCapture logs;
    EXPECT_NE(engine::Font::get("NoSuchFont.ttf", 20), nullptr);
    EXPECT_NE(engine::Font::get("NoSuchFont.ttf", 22), nullptr);
    EXPECT_EQ(logs.count("NoSuchFont.ttf"), 1u);
}

TEST_F(LabelTest, VietnameseSentenceMeasuresTheSameTwiceAndWiderThanItsAsciiPrefix) {
    auto* a = Label::createWithTTF(kSentence, "Arial", 20);
    auto* b = Label::createWithTTF(kSentence, "Arial", 20);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(a->getContentSize().width, b->getContentSize().width);
    EXPECT_EQ(a->getContentSize().height, b->getContentSize().height);
    auto* prefix = Label::createWithTTF("Xin ch", "Arial", 20);
    EXPECT_GT(a->getContentSize().width, prefix->getContentSize().width);
    EXPECT_EQ(a->getStringNumLines(), 1);
    // Bigger type, wider text.
    auto* big = Label::createWithTTF(kSentence, "Arial", 40);
    EXPECT_GT(big->getContentSize().width, a->getContentSize().width * 1.8f);
}

TEST_F(LabelTest, WrapsToTheWidthOnWordsAndBreaksLongWords) {
    auto* l = Label::createWithTTF(kSentence, "Arial", 20, engine::Size(150, 0));
    EXPECT_GT(l->getStringNumLines(), 2);
    EXPECT_EQ(l->getContentSize().width, 150);
    std::string joined;
    for (const std::string& line : l->getLines()) {
        EXPECT_LE(l->measureLine(line), 150) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, kSentence);  // nothing lost, breaks only at spaces
    // A word longer than the line is cut between characters, never inside one.
    auto* longWord = Label::createWithTTF("ĐườngĐườngĐườngĐườngĐường", "Arial", 20, engine::Size(60, 0));
    EXPECT_GT(longWord->getStringNumLines(), 1);
    std::string all;
    for (const std::string& line : longWord->getLines()) all += line;
    EXPECT_EQ(all, "ĐườngĐườngĐườngĐườngĐường");
    // Explicit line breaks are kept; max line width wraps like a width.
    auto* lines = Label::createWithTTF("một\nhai\nba", "Arial", 20);
    EXPECT_EQ(lines->getStringNumLines(), 3);
    auto* capped = Label::createWithTTF(kSentence, "arialbd.ttf", 14);
    capped->setMaxLineWidth(180);
    EXPECT_GT(capped->getStringNumLines(), 1);
    EXPECT_LE(capped->getContentSize().width, 180);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsArea) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool left, right, top, bottom;  // which edge the text hugs
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, true, false, true, false},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, false, true, false, true},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, false, false, false, false},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        auto* l = Label::createWithTTF("Nova", "Arial", 20, engine::Size(400, 200), c.h, c.v);
        l->setAnchorPoint(engine::Vec2());
        l->setPosition(100, 100);
        scene->addChild(l);
        frame();
        auto [lo, hi] = litColumns(100, 300);
        ASSERT_GE(lo, 0);
        if (c.left) {
            EXPECT_LT(lo, 110);
        }
        if (c.right) {
            EXPECT_GT(hi, 490);
        }
        if (!c.left && !c.right) {
            EXPECT_NEAR((lo + hi) / 2.0, 300, 6);
        }
        int rowLo = -1, rowHi = -1;
        for (int y = 100; y < 300; ++y)
            for (int x = 100; x < 500; ++x)
                if (at(float(x), float(y)).r > 128) {
                    if (rowLo < 0) rowLo = y;
                    rowHi = y;
                    break;
                }
        if (c.top) {
            EXPECT_GT(rowHi, 270);
        }
        if (c.bottom) {
            EXPECT_LT(rowLo, 130);
        }
        if (!c.top && !c.bottom) {
            EXPECT_NEAR((rowLo + rowHi) / 2.0, 200, 8);
        }
    }
}

TEST_F(LabelTest, TextColourAndOpacityReachThePixels) {
    auto* l = Label::createWithTTF("█████", "Arial", 40);
    l->setTextColor(engine::Color4B(0, 255, 0, 255));
    l->setPosition(300, 300);
    scene->addChild(l);
    frame();
    bool green = false;
    for (int x = 250; x < 350 && !green; ++x) green = render_test::near(at(float(x), 300), engine::Color4B(0, 255, 0, 255), 30);
    EXPECT_TRUE(green);
    l->setOpacity(0);
    frame();
    EXPECT_EQ(litColumns(280, 320).first, -1);
}

TEST_F(LabelTest, TextOnAHalfPixelIsNeitherDoubledNorThinned) {
    // Drawn pixel for pixel, a label at x.5 / y.5 shows the same glyph pixels as at a whole position.
    auto countLit = [&](float x, float y) {
        scene->removeAllChildren();
        auto* l = Label::createWithTTF("Chạm xúc xắc để chọn tên ngẫu nhiên", "Arial", 16);
        l->setAnchorPoint(engine::Vec2());
        l->setPosition(x, y);
        scene->addChild(l);
        frame();
        long sum = 0;
        for (int py = 0; py < 640; ++py)
            for (int px = 0; px < 960; ++px) sum += pixels.getPixel(px, py).r;
        return sum;
    };
    long whole = countLit(100, 100);
    long half = countLit(100.5f, 100.5f);
    EXPECT_GT(whole, 0);
    EXPECT_NEAR(double(half), double(whole), double(whole) * 0.01);
}

TEST_F(LabelTest, LargeWindowDrawsTextAtItsOwnResolution) {
    // In a 1920 x 1280 frame (two pixels per design unit) the text is drawn
    // again at twice the size, not stretched: its soft edge stays about one
    // pixel wide, so the share of half-lit pixels drops (stretching keeps it).
    auto* l = Label::createWithTTF("Nova Nova Nova", "Arial", 20);
    l->setAnchorPoint(engine::Vec2());
    l->setPosition(100, 100);
    scene->addChild(l);
    frame();
    auto softShare = [](const engine::Image& img) {
        long lit = 0, soft = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x) {
                int r = img.getPixel(x, y).r;
                lit += r > 128;
                soft += r > 40 && r < 215;
            }
        return lit ? double(soft) / double(lit) : 1.0;
    };
    double small = softShare(pixels);
    engine::Size designSize = l->getContentSize();
    auto big = engine::SdlRenderer::createOffscreen(1920, 1280);
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1920, 1280));
    director->setRenderer(big.get());
    director->drawScene();
    double large = softShare(big->readPixels());
    director->setRenderer(renderer.get());
    director->setFrameSize(engine::Size(960, 640));
    EXPECT_EQ(l->getContentSize().width, designSize.width);
    EXPECT_LT(large, small * 0.75) << small << " vs " << large;
}

}  // namespace
