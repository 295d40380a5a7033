// The desktop program's options and the mouse-to-design mapping of its window.
#include <gtest/gtest.h>

#include "desktop/CommandLine.h"
#include "desktop/DesktopWindow.h"

namespace {

// Passes all the options in one command line, so one that swallowed its neighbour's value would
// show up. With --assets given twice, the first folder lands in assetsDir and the later one in
// moreAssetsDirs.
TEST(CommandLine, ReadsEveryOption) {
    CommandLine cl = CommandLine::parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/a", "--assets", "/b",
                                         "--frames", "12", "--window", "1280x720", "--preview-layout",
                                         "scene_start.csb", "--screenshot", "out.png", "--settings", "s.conf",
                                         "--script", "play.txt"});
    ASSERT_EQ(cl.error, "");
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    EXPECT_EQ(cl.assetsDir, "/a");
    ASSERT_EQ(cl.moreAssetsDirs.size(), 1u);
    EXPECT_EQ(cl.moreAssetsDirs[0], "/b");
    EXPECT_EQ(cl.frames, 12);
    EXPECT_EQ(cl.windowWidth, 1280);
    EXPECT_EQ(cl.windowHeight, 720);
    EXPECT_EQ(cl.previewLayout, "scene_start.csb");
    EXPECT_EQ(cl.screenshot, "out.png");
    EXPECT_EQ(cl.settingsFile, "s.conf");
    EXPECT_EQ(cl.scriptFile, "play.txt");
    // With no arguments the window size falls back to 960 x 640.
    CommandLine plain = CommandLine::parse({});
    EXPECT_EQ(plain.windowWidth, 960);
    EXPECT_EQ(plain.windowHeight, 640);
    EXPECT_FALSE(plain.headless);
}

// Each entry is a complete command line with one mistake: a malformed, zero, negative or oversized
// value, a missing value, or an unknown option. Just the presence of an error is checked, not its
// wording.
TEST(CommandLine, RefusesBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "960"}, {"--window", "0x640"}, {"--window", "960x-1"}, {"--window", "axb"},
        {"--window", "99999x10"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--screenshot"},
        {"--preview-layout"}, {"--bogus"},
    };
    for (const auto& args : bad) EXPECT_NE(CommandLine::parse(args).error, "") << args[0];
}

// Pixel rows count down from the top, design units up from the bottom. Row 1180 of 1280 is 100
// pixels above the bottom, which at scale 2 is 50 units; column 200 becomes 100.
TEST(DesktopWindow, PixelsMapToDesignUnitsWithYFlipped) {
    // A 1920 x 1280 frame shows the 640-high design at scale 2.
    engine::Vec2 p = DesktopWindow::pixelsToDesign(200, 1280 - 100, 1280, 2);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 50);
    // Row 0 maps to the full height, 640, not 639.
    engine::Vec2 top = DesktopWindow::pixelsToDesign(0, 0, 640, 1);
    EXPECT_FLOAT_EQ(top.y, 640);
}

}  // namespace
