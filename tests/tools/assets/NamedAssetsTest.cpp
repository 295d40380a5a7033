// Every picture, skeleton, atlas, layout and sound the game names exists in the built assets, and the
// pictures whose size the game relies on have that size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "AssetFiles.h"

using asset_test::assets;

namespace {

// The asset paths the game loads by name (pictures, skeleton pairs, intro pictures).
const std::vector<std::string> kNamedFiles = {
    "piece_black.png",
    "theblack_overlay.png",
    "loadingicon.png",
    "quest_bg.png",
    "quest_ico2.png",
    "hoanthanh.png",
    "chuahoanthanh.png",
    "thumb/thumb.png",
    "bg-popup-big-1.png",
    "bg_dialog_tl.png",
    "bg_dialog_tm.png",
    "bg_dialog_tr.png",
    "bg_dialog_ml.png",
    "bg_dialog_mm.png",
    "bg_dialog_mr.png",
    "bg_dialog_bl.png",
    "bg_dialog_bm.png",
    "bg_dialog_br.png",
    "bg_quest_tl.png",
    "bg_quest_tm.png",
    "bg_quest_tr.png",
    "bg_quest_ml.png",
    "bg_quest_c.png",
    "bg_quest_mr.png",
    "bg_quest_bl.png",
    "bg_quest_bm.png",
    "bg_quest_br.png",
    "Ui/name_btn.png",
    "Ui/answer_btn.png",
    "Ui/bg_color_top.png",
    "Ui/bg_color_mid.png",
    "Ui/bg_color_bot.png",
    "Ui/bg_ico.png",
    "Ui/color_none.png",
    "Ui/ico_Glimmer.png",
    "Ui/ico_mat.png",
    "Ui/ico_toc.png",
    "Ui/ico_ao.png",
    "Ui/ico_quan.png",
    "Ui/ico_giay.png",
    "Ui/ico_vong_co.png",
    "Ui/list_bg.png",
    "Ui/lv.png",
    "Ui/quest3.png",
    "Ui/quest4.png",
    "Ui/star2.png",
    "Ui/rank_1.png",
    "Ui/rank_2.png",
    "Ui/rank_3.png",
    "Ui/rank_4.png",
    "Ui/rank_5.png",
    "Ui/rank_6.png",
    "ico_mat.png",
    "ico_toc.png",
    "ico_ao.png",
    "ico_quan.png",
    "ico_giay.png",
    "ico_vong_co.png",
    "new ui/Shop_tab1.png",
    "new ui/Shop_tab2.png",
    "new ui/bg_Shop_item.png",
    "new ui/money.png",
    "cut nova/new_energy.png",
    "cut nova/new_star.png",
    "nap tien glam/calo1.png",
    "nap tien glam/glam_ico.png",
    "nap tien glam/xu_ico.png",
    "popup/daily_gift/bg_item_blue.png",
    "popup/daily_gift/gift_icon1.png",
    "friend/bgas.png",
    "loading.jpg",
    "yara_1.jpg",
    "yara_3.jpg",
    "yara_4.jpg",
    "3.png",
    "Player.json",
    "Player.atlas",
    "Male_character.json",
    "Male_character.atlas",
    "car.json",
    "car.atlas",
    "mui ten.json",
    "mui ten.atlas",
    "ngon tay.json",
    "ngon tay.atlas",
    "hidden_reward.json",
    "hidden_reward.atlas",
    "explosive.json",
    "explosive.atlas",
    "call.json",
    "call.atlas",
};

// Kept apart from kNamedFiles because the build may leave the sounds out, in which case only their
// own test is skipped.
const std::vector<std::string> kSounds = {
    "intro.mp3",          "level up.mp3", "payment success.mp3", "receive.mp3", "GLAM.mp3",
    "Hidden rewards.mp3", "resource.mp3", "PhoneCall.mp3",       "action.mp3",  "goal.mp3",
    "project.mp3",        "Work 1.mp3",   "Work 2.mp3",          "Work 3.mp3",  "Work 4.mp3",
    "Work 5.mp3",         "bg_home.mp3",  "bg_street.mp3",       "bg_cafe.mp3", "bg_studio.mp3",
    "bg_mall.mp3",        "bg_park.mp3",  "bg_party.mp3",
};

// The shell returns 0 only if both programs are found, so one missing tool is enough to skip the
// sounds. The redirections keep the probe out of the test output.
bool haveSoundTools() {
    return std::system("command -v sox >/dev/null 2>&1 && command -v lame >/dev/null 2>&1") == 0;
}

}  // namespace

TEST(NamedAssets, EveryNamedFileExistsAndPicturesDecode) {
    for (const auto& name : kNamedFiles) {
        auto p = assets() / name;
        // The first missing file ends the test, while a picture that cannot be read only adds a
        // failure and the loop goes on.
        ASSERT_TRUE(std::filesystem::exists(p)) << name;
        auto ext = p.extension().string();
        // Skeletons and atlases are checked for existence alone. For pictures pictureSize reads
        // the header, so a positive size is shown but the pixel data is not decoded.
        if (ext == ".png" || ext == ".jpg") {
            auto size = asset_test::pictureSize(p);
            EXPECT_TRUE(size.ok && size.width > 0 && size.height > 0)
                << name << " is not a PNG or JPEG picture";
        }
    }
}

TEST(NamedAssets, PictureSizesTheGameRelliesOn) {
    // The loading overlay is scaled by a quarter of the window: it must be 4 × 4.
    auto overlay = asset_test::pictureSize(assets() / "theblack_overlay.png");
    // With a window 960 wide the scale is 960 / 4 = 240, and 4 × 240 covers the 960 exactly;
    // another picture size would leave a gap or overshoot.
    EXPECT_EQ(overlay.width, 4);
    EXPECT_EQ(overlay.height, 4);
    // The speech box corners are 35 units; edges and centre butt against them.
    for (const char* corner : {"tl", "tr", "bl", "br"}) {
        auto s = asset_test::pictureSize(assets() / (std::string("bg_dialog_") + corner + ".png"));
        EXPECT_EQ(s.width, 35) << corner;
        EXPECT_EQ(s.height, 35) << corner;
    }
    auto tm = asset_test::pictureSize(assets() / "bg_dialog_tm.png");
    auto ml = asset_test::pictureSize(assets() / "bg_dialog_ml.png");
    // Only the side that meets a corner is fixed: the height of the top edge and the width of the
    // left one.
    EXPECT_EQ(tm.height, 35);
    EXPECT_EQ(ml.width, 35);
    // Quest card: corners of one size, the card 230 wide so the expanded frame fills 10 + 210 + 10.
    auto qtl = asset_test::pictureSize(assets() / "bg_quest_tl.png");
    auto qtm = asset_test::pictureSize(assets() / "bg_quest_tm.png");
    auto qtr = asset_test::pictureSize(assets() / "bg_quest_tr.png");
    EXPECT_EQ(qtl.width, 10);
    // With both corners 10 wide, the middle piece has to be 230 - 10 - 10 = 210.
    EXPECT_EQ(qtl.width + qtm.width + qtr.width, 230);
    // The intro and loading pictures fill the 960 × 640 design screen.
    for (const char* name : {"loading.jpg", "yara_1.jpg", "yara_3.jpg", "yara_4.jpg", "3.png"}) {
        // These pictures must match in both directions, since a smaller one would leave part of
        // the screen bare at its natural size.
        auto s = asset_test::pictureSize(assets() / name);
        EXPECT_EQ(s.width, 960) << name;
        EXPECT_EQ(s.height, 640) << name;
    }
}

TEST(NamedAssets, SoundsAreRealMp3Files) {
    if (!haveSoundTools()) GTEST_SKIP() << "sox or lame missing: the build leaves the sounds out";
    for (const auto& name : kSounds) {
        auto p = assets() / name;
        ASSERT_TRUE(std::filesystem::exists(p)) << name;
        std::string d = asset_test::readFile(p);
        // Rejects empty or stub files and also ensures that the bytes read below exist, which is
        // why it has to stop the test.
        ASSERT_GT(d.size(), 1000u) << name;
        // An MP3 may begin with an ID3 tag or directly with an audio frame, so either start is
        // accepted.
        bool id3 = d.compare(0, 3, "ID3") == 0;
        // A frame starts with eleven set bits: all of the first byte and the top three of the
        // second. For FF FB, 0xFB & 0xE0 gives 0xE0 and passes. The casts matter because a signed
        // char holding 0xFF would compare as -1.
        bool frame = uint8_t(d[0]) == 0xFF && (uint8_t(d[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frame) << name << " does not start like an MP3 file";
    }
}
