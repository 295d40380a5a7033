/*
 * Parses atlas text into pages and regions and checks what comes out, from a small text written
 * here up to real exports. Most cases go through Atlas::parse with the text, a folder prefix and a
 * name; Atlas::load is used where a file on disk matters. The mapping from picture points to page
 * coordinates is tested on regions filled in by hand, without parsing. A LogCapture opened before
 * a parse shows whether the parser stayed quiet or gave exactly the expected lines.
 */
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/Atlas.h"
#include "support/LogCapture.h"

using engine::Atlas;
using engine::AtlasFilter;
using engine::AtlasRegion;
using engine::AtlasRepeat;

namespace {

// A blank line separates the pages. Page keys and region names start at the margin, region keys
// are indented. The two "frame" regions stand in the order 1, 0 on purpose, so that a lookup by
// file order and a lookup by index give different answers.
const char* kTwoPages = R"(
first.png
size: 64,32
format: RGBA4444
filter: Linear,MipMapLinearLinear
repeat: xy
head
  rotate: true
  xy: 2, 4
  size: 10, 20
  orig: 12, 24
  offset: 1, 2
  index: -1
frame
  rotate: false
  xy: 30, 0
  size: 8, 8
  split: 1, 2, 3, 4
  pad: 0, 1, 0, 1
  orig: 8, 8
  offset: 0, 0
  index: 1
frame
  rotate: false
  xy: 40, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: 0

second.png
size: 16,16
format: RGBA8888
filter: Nearest,Nearest
repeat: none
last
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
)";

}  // namespace

TEST(Atlas, ReadsPagesAndRegions) {
    testing_support::LogCapture log;
    auto atlas = Atlas::parse(kTwoPages, "/pics/", "two.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(atlas->pages().size(), 2u);
    const auto& p0 = atlas->pages()[0];
    EXPECT_EQ(p0.name, "first.png");
    EXPECT_EQ(p0.path, "/pics/first.png");
    EXPECT_EQ(p0.width, 64);
    EXPECT_EQ(p0.height, 32);
    EXPECT_EQ(p0.format, "RGBA4444");
    // The filter line gives the minifying filter first and the magnifying one second; the two
    // differ here so that a swap would show.
    EXPECT_EQ(p0.minFilter, AtlasFilter::Linear);
    EXPECT_EQ(p0.magFilter, AtlasFilter::MipMapLinearLinear);
    EXPECT_EQ(p0.repeat, AtlasRepeat::XY);
    EXPECT_EQ(atlas->pages()[1].repeat, AtlasRepeat::None);
    EXPECT_EQ(atlas->pages()[1].minFilter, AtlasFilter::Nearest);

    // Both "frame" entries are kept as regions of their own, in file order, which makes four over
    // the two pages.
    ASSERT_EQ(atlas->regions().size(), 4u);
    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->rotate);
    EXPECT_EQ(head->page, 0);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->y, 4);
    EXPECT_EQ(head->width, 10);
    EXPECT_EQ(head->height, 20);
    EXPECT_EQ(head->originalWidth, 12);
    EXPECT_EQ(head->originalHeight, 24);
    EXPECT_EQ(head->offsetX, 1);
    EXPECT_EQ(head->offsetY, 2);
    // A sequence is found by its lowest index.
    const AtlasRegion* frame = atlas->findRegion("frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->index, 0);
    EXPECT_EQ(frame->x, 40);
    // Position 1 holds the frame with index 1, the first of the two in the file and the one that
    // carries split and pad.
    EXPECT_EQ(atlas->regions()[1].splits, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(atlas->regions()[1].pads, (std::vector<int>{0, 1, 0, 1}));
    ASSERT_TRUE(atlas->findRegion("last"));
    EXPECT_EQ(atlas->findRegion("last")->page, 1);
    EXPECT_FALSE(atlas->findRegion("nope"));
}

TEST(Atlas, PageCoordinatesOfPlainRotatedAndStrippedRegions) {
    // One point of a picture and the place on the page where it must be found.
    struct Case {
        const char* what;
        AtlasRegion region;
        float px, py;  // point in the original picture, from its top-left
        float u, v;    // expected, page 100 x 50
    };
    AtlasRegion plain;
    // On the 100 x 50 page a plain region gives u = (10 + px) / 100 and v = (20 + py) / 50, so the
    // corner (8, 4) lands on 0.18, 0.48.
    plain.x = 10, plain.y = 20, plain.width = 8, plain.height = 4, plain.originalWidth = 8,
    plain.originalHeight = 4;
    AtlasRegion turned = plain;
    // Width and height stay those of the upright picture; only the stored area has them exchanged.
    // Then u = (10 + py) / 100 and v = (20 + 8 - px) / 50, so the picture's top-left lands on
    // 0.10, 0.56.
    turned.rotate = true;  // stored 4 wide, 8 tall
    AtlasRegion stripped = plain;
    // offsetY counts up from the bottom of the original picture while the tested points count down
    // from its top, so the packed height and the offset are both taken from 16.
    stripped.originalWidth = 16, stripped.originalHeight = 16, stripped.offsetX = 6, stripped.offsetY = 2;
    const Case cases[] = {
        {"plain top-left", plain, 0, 0, 0.10f, 0.40f},
        {"plain bottom-right", plain, 8, 4, 0.18f, 0.48f},
        // Turned counter-clockwise: the picture's top-right corner is the
        // stored top-left, its top-left the stored bottom-left.
        {"turned top-right", turned, 8, 0, 0.10f, 0.40f},
        {"turned top-left", turned, 0, 0, 0.10f, 0.56f},
        {"turned bottom-left", turned, 0, 4, 0.14f, 0.56f},
        // Packed part starts 6 in from the left and (16 - 2 - 4) = 10 down.
        {"stripped packed top-left", stripped, 6, 10, 0.10f, 0.40f},
        {"stripped packed bottom-right", stripped, 14, 14, 0.18f, 0.48f},
    };
    for (const auto& c : cases) {
        float u, v;
        c.region.pageUV(c.px, c.py, 100, 50, u, v);
        EXPECT_NEAR(u, c.u, 1e-6) << c.what;
        EXPECT_NEAR(v, c.v, 1e-6) << c.what;
    }
}

TEST(Atlas, SkipsUnknownKeysWithOneLine) {
    testing_support::LogCapture log;
    // "bounds" stands in both regions but may be logged once, so a file full of an unknown key
    // does not flood the log. The known keys after it must still be read.
    auto atlas = Atlas::parse(
        "\np.png\nsize: 4,4\npma: true\na\n  bounds: 0,0,1,1\n  xy: 0, 0\n  size: 1, 1\n"
        "b\n  bounds: 1,1,1,1\n  xy: 1, 1\n  size: 1, 1\n",
        "", "odd.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->regions().size(), 2u);
    // The key is searched with its quotes, so the count is of lines naming it as a key.
    EXPECT_EQ(log.count("\"bounds\""), 1u);
    EXPECT_EQ(log.count("\"pma\""), 1u);
    // Without orig the region is its own original size.
    EXPECT_EQ(atlas->findRegion("b")->originalWidth, 1);
}

TEST(Atlas, MissingOrEmptyFileGivesNullAndOneLine) {
    {
        testing_support::LogCapture log;
        EXPECT_FALSE(Atlas::load(skeleton_test::fixture("no-such.atlas")));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    {
        testing_support::LogCapture log;
        // Text of nothing but blank lines holds no page, and is refused like a missing file.
        EXPECT_FALSE(Atlas::parse("\n\n", "", "empty.atlas"));
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(Atlas, RealExportsReadCompletely) {
    // The skip returns from the test, so the paths below are not opened when the examples are
    // absent.
    if (!skeleton_test::haveExamples()) GTEST_SKIP() << "no example exports";
    struct Case {
        const char* file;
        size_t regions, rotated;
    };
    const Case cases[] = {{"3.8/spineboy/spineboy.atlas", 40, 10},
                          {"3.8/goblins/goblins.atlas", 41, 16},
                          {"3.8/powerup/powerup.atlas", 3, 0},
                          {"3.7/spineboy/spineboy.atlas", 40, 10}};
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        auto atlas = Atlas::load(skeleton_test::examples() + "/" + c.file);
        ASSERT_TRUE(atlas) << c.file;
        // An empty log means that every key in these files is known to the parser, since an
        // unknown one leaves a line.
        EXPECT_TRUE(log.lines().empty()) << c.file;
        ASSERT_EQ(atlas->pages().size(), 1u);
        EXPECT_GT(atlas->pages()[0].width, 0);
        EXPECT_EQ(atlas->regions().size(), c.regions) << c.file;
        size_t rotated = 0;
        // The flag adds 0 or 1, which makes the sum the number of turned regions.
        for (const auto& r : atlas->regions()) rotated += r.rotate;
        EXPECT_EQ(rotated, c.rotated) << c.file;
    }
}
