// The layout preview of the desktop program: headless and in a window (under
// xvfb-run, where installed) it writes the same picture; bad input is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

const char* kLayout = R"({
  "name": "preview_sample",
  "children": [
    {"type": "Panel", "name": "frame", "position": [100, 80], "size": [760, 480], "background": [240, 200, 220],
     "children": [
       {"type": "Text", "name": "title", "text": "Xem trước bố cục", "fontSize": 40, "textColor": [120, 20, 60],
        "position": [380, 420]},
       {"type": "Button", "name": "btn_ok", "position": [380, 100], "size": [240, 70], "title": "Đồng ý",
        "titleFont": "arialbd.ttf", "titleSize": 30, "normal": "pic/button.png"},
       {"type": "Sprite", "name": "star", "image": "pic/star.png", "position": [120, 240], "rotation": 30},
       {"type": "ListView", "name": "list", "position": [520, 180], "size": [200, 200], "itemMargin": 6,
        "children": [
          {"type": "Panel", "size": [200, 60], "background": [90, 140, 220]},
          {"type": "Panel", "size": [200, 60], "background": [90, 200, 140]},
          {"type": "Panel", "size": [200, 60], "background": [220, 160, 60]},
          {"type": "Panel", "size": [200, 60], "background": [160, 90, 220]}
        ]}
     ]}
  ]
})";

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        nova = fs::path(NOVA_BINARY_DIR) / "nova";
        if (!fs::exists(nova)) GTEST_SKIP() << "the nova program is not built";
        // One folder per test: CTest runs them side by side.
        dir = fs::path(NOVA_BINARY_DIR) / "test-output" / "preview" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "layouts");
        fs::create_directories(dir / "pic");
        std::ofstream(dir / "layouts" / "preview_sample.json") << kLayout;
        engine::Image button(240, 70, engine::Color4B(200, 40, 90, 255));
        ASSERT_TRUE(button.savePng((dir / "pic" / "button.png").string()));
        engine::Image star(60, 60, engine::Color4B(250, 210, 40, 255));
        ASSERT_TRUE(star.savePng((dir / "pic" / "star.png").string()));
    }
    int run(const std::string& prefix, const std::string& options) {
        std::string cmd = prefix + "'" + nova.string() + "' --assets '" + dir.string() + "' --assets '" +
                          NOVA_ASSETS_DIR + "' --data-dir '" + (dir / "data").string() + "' " + options + " > '" +
                          (dir / "out.txt").string() + "' 2>&1";
        return std::system(cmd.c_str());
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path nova, dir;
};

TEST_F(Preview, HeadlessPreviewDrawsTheLayout) {
    std::string shot = (dir / "headless.png").string();
    ASSERT_EQ(run("", "--headless --preview-layout preview_sample.csb --screenshot '" + shot + "'"), 0) << output();
    engine::Image img;
    ASSERT_TRUE(img.loadFile(shot));
    ASSERT_EQ(img.getWidth(), 960);
    ASSERT_EQ(img.getHeight(), 640);
    // The panel's fill, the button's picture and black outside the panel.
    engine::Color4B panel = img.getPixel(150, 640 - 1 - 150);
    EXPECT_NEAR(panel.r, 240, 3);
    EXPECT_NEAR(panel.g, 200, 3);
    engine::Color4B btn = img.getPixel(100 + 380 - 100, 640 - 1 - (80 + 100));
    EXPECT_NEAR(btn.r, 200, 3);
    EXPECT_NEAR(btn.b, 90, 3);
    EXPECT_EQ(img.getPixel(50, 50).r, 0);
}

TEST_F(Preview, WindowAndHeadlessWriteTheSamePicture) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string a = (dir / "headless.png").string(), b = (dir / "window.png").string();
    ASSERT_EQ(run("", "--headless --preview-layout preview_sample.csb --frames 3 --screenshot '" + a + "'"), 0)
        << output();
    // The window run must really have had a window, not fallen back to headless.
    // (Leak checks are off for it: the X11 and D-Bus client libraries keep
    // allocations to process exit; the headless runs keep the checks.)
    // A display number of this process's own: "-a" alone can race with another
    // test starting its own X server at the same moment.
    std::string display = std::to_string(200 + ::getpid() % 4000);
    ASSERT_EQ(run("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + display +
                      " -s '-screen 0 1280x800x24' ",
                  "--preview-layout preview_sample.csb --frames 3 --screenshot '" + b + "'"),
              0)
        << output();
    EXPECT_EQ(output().find("running headless"), std::string::npos) << output();
    engine::Image ia, ib;
    ASSERT_TRUE(ia.loadFile(a));
    ASSERT_TRUE(ib.loadFile(b));
    ASSERT_EQ(ia.getWidth(), ib.getWidth());
    ASSERT_EQ(ia.getHeight(), ib.getHeight());
    size_t differing = 0;
    for (int y = 0; y < ia.getHeight(); ++y)
        for (int x = 0; x < ia.getWidth(); ++x) {
            engine::Color4B p = ia.getPixel(x, y), q = ib.getPixel(x, y);
            if (std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8) ++differing;
        }
    EXPECT_LT(differing, size_t(ia.getWidth()) * ia.getHeight() / 1000);  // under 0.1 %
}

TEST_F(Preview, MissingOrBadLayoutFailsWithAMessage) {
    EXPECT_NE(run("", "--headless --preview-layout no_such.csb"), 0);
    EXPECT_NE(output().find("layouts/no_such.json"), std::string::npos) << output();
    std::ofstream(dir / "layouts" / "broken.json") << "{ \"type\": ";
    EXPECT_NE(run("", "--headless --preview-layout broken.csb"), 0);
    EXPECT_NE(output().find("invalid JSON"), std::string::npos) << output();
    EXPECT_NE(run("", "--window 12by3"), 0);
    EXPECT_NE(output().find("--window"), std::string::npos);
}

}  // namespace
