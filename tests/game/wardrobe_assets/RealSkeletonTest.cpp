// The outfit rules against the shipped skeletons and catalogues, and pictures
// of the dressed, tinted player for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "nodes/Wardrobe.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/GV.h"

using Names = std::vector<std::string>;

namespace {

// gtest owns the one registered object and runs SetUp before the first test and TearDown after the
// last, so the tests here share one loaded database and the same singletons.
class ShippedContent : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder; a
        // leftover folder under the same id is removed first.
        dir = std::filesystem::temp_directory_path() / ("nova_real_wardrobe_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // Both paths are set before loadDB, so that loading already runs against the shipped
        // assets and the temporary writable folder.
        engine::FileUtils::getInstance()->setSearchPaths({NOVA_ASSETS_DIR});
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        DataSystem::getInstance()->loadDB();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ShippedContent);

ItemProvider* rules() { return ItemProvider::getInstance(); }

// Gathers the slot names the rules can hand out and looks each one up in the skeleton it is meant
// for. A name that several lists share is just looked up again. The null checks are fatal because
// findSlot is called through both pointers.
TEST(ShippedOutfitRules, EverySkeletonHasTheSlotsTheRulesName) {
    engine::SkeletonAnimation* female = GV::getInstance()->getPlayerSkeleton();
    engine::SkeletonAnimation* male = GV::getInstance()->getMaleSkeleton();
    ASSERT_NE(female, nullptr);
    ASSERT_NE(male, nullptr);
    Names femaleSlots = rules()->getBodySlotList();
    for (const auto& s : rules()->getHairSlotList()) femaleSlots.push_back(s);
    for (const char* type : {"COAT", "DRESS", "HAIR", "PANT", "EYE", "HEAD", "ARMLET", "NECKLACE", "HAT", "SHOES"})
        for (const auto& s : rules()->getRequiredSlots(type)) femaleSlots.push_back(s);
    for (const auto& s : femaleSlots) EXPECT_NE(female->findSlot(s), nullptr) << "Player: " << s;
    Names maleSlots = rules()->getMaleBodySlotList();
    for (const auto& s : rules()->getMaleHairSlotList()) maleSlots.push_back(s);
    for (const char* type : {"COAT", "HAIR", "PANT", "SHOES"})
        for (const auto& s : rules()->getRequiredMaleSlots(type)) maleSlots.push_back(s);
    for (const auto& s : maleSlots) EXPECT_NE(male->findSlot(s), nullptr) << "Male_character: " << s;
}

// Slots and attachments are parallel lists: entry i of one belongs to entry i of the other, and
// "0" marks a slot left empty. An item whose entries are all "0" would be invisible, hence the
// count must stay below the list's size.
TEST(ShippedOutfitRules, EveryCatalogueItemResolvesRowByRow) {
    // Without a lower bound, an empty catalogue would skip the loop and pass.
    ASSERT_GE(rules()->getAllItemData().size(), 60u);
    for (const ItemData& item : rules()->getAllItemData()) {
        Names slots = rules()->getRequiredSlots(item.type);
        Names attachments = rules()->getRequiredAttachments(item.type, item.path);
        ASSERT_FALSE(slots.empty()) << item.id << " " << item.type;
        ASSERT_EQ(slots.size(), attachments.size());
        // Short sleeves and cropped tops leave slots empty on purpose; every
        // item draws something, and the one-shoulder coat has no right sleeve.
        EXPECT_LT(std::count(attachments.begin(), attachments.end(), "0"), static_cast<long>(attachments.size()))
            << item.path << " draws nothing";
        // The indices are positions in the coat's slot list, so reordering that list in the rules
        // means changing them here too.
        if (item.path == "coat_oneshoulder_red") {
            EXPECT_EQ(attachments[5], "0");
            EXPECT_EQ(attachments[6], "0");
            EXPECT_EQ(attachments[3], "cloth/coat_oneshoulder_red/C_hand_L1");
        }
        if (item.type == "DRESS") {
            EXPECT_EQ(slots.size(), 12u);
            EXPECT_EQ(attachments[7], "cloth/" + item.path + "/C_body_as") << "the lower half is the dress's own";
        }
    }
    for (const char* type : {"HAIR", "COAT", "PANT"}) {
        std::vector<ItemData> items = DataSystem::getInstance()->getListMaleItemData();
        for (const ItemData& item : items) {
            if (item.type != type) continue;
            Names attachments = rules()->getRequiredMaleAttachments(item.type, item.path);
            EXPECT_LT(std::count(attachments.begin(), attachments.end(), "0"), static_cast<long>(attachments.size()))
                << item.path << " draws nothing";
            // Hair fills a single slot, so the whole list is compared: a path "x" must give
            // exactly one entry, "hair/x".
            if (item.type == std::string("HAIR")) {
                EXPECT_EQ(attachments, Names{"hair/" + item.path});
            }
        }
    }
    // A path outside the catalogue still gets its one entry built from the path, not an empty list
    // or "0".
    EXPECT_EQ(rules()->getRequiredMaleAttachments("HAIR", "no_such_hair"), Names{"hair/no_such_hair"});
}

// Each outfit goes through the same steps: dress, set the colours, tint, draw a frame, save it,
// read it back. The saved files stay in the build folder for viewing, while the loaded copies are
// compared at the end.
TEST(ShippedOutfitRules, DressedAndTintedPlayerPictures) {
    engine::SkeletonAnimation* player = GV::getInstance()->getPlayerSkeleton();
    ASSERT_NE(player, nullptr);
    auto* director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    director->runScene(scene);
    // The skeleton is shared through GV and may still hang under another parent, so it is detached
    // before it joins this scene.
    player->removeFromParentAndCleanup(false);
    player->setPosition(480, 40);
    scene->addChild(player);
    // The palette colours are read while this array is built; the highest index used is 4, so both
    // palettes need at least five entries.
    struct Outfit {
        const char* file;
        std::vector<int> items;
        engine::Color3B skin, hair;
    } outfits[] = {
        {"player_tee_jeans", {48, 42, 34, 1, 71, 64}, rules()->getSkinPalette()[0], rules()->getHairPalette()[4]},
        {"player_floral_dress", {49, 43, 37, 5, 65}, rules()->getSkinPalette()[4], rules()->getHairPalette()[3]},
        {"player_blazer_skirt", {50, 46, 38, 7, 25, 66}, rules()->getSkinPalette()[2], rules()->getHairPalette()[0]},
    };
    std::filesystem::path out = std::filesystem::path(NOVA_BINARY_DIR) / "test-artifacts";
    std::vector<engine::Image> shots;
    for (const auto& o : outfits) {
        Wardrobe::dressWithItemIds(player, o.items);
        // tintPlayer is given only the node, so the colours have to be in User before it is
        // called.
        User::getInstance()->setSkinColor(o.skin);
        User::getInstance()->setHairColor(o.hair);
        Wardrobe::tintPlayer(player);
        // The new outfit has to be drawn once before the screenshot, or the picture could still
        // show the previous one.
        director->stepFrame(1.0f / 60);
        std::string path = (out / (std::string(o.file) + ".png")).string();
        ASSERT_TRUE(director->screenshot(path)) << path;
        engine::Image shot;
        ASSERT_TRUE(shot.loadFile(path));
        shots.push_back(shot);
    }
    // Different outfits and tints give different pictures.
    auto differ = [](const engine::Image& a, const engine::Image& b) {
        // Samples every fourth pixel both ways: a 960 x 640 picture gives 240 x 160 = 38400
        // samples, of which 200 are about half a percent. The bounds come from the first picture,
        // so both must have the same size.
        int n = 0;
        for (int y = 0; y < a.getHeight(); y += 4)
            for (int x = 0; x < a.getWidth(); x += 4) {
                auto p = a.getPixel(x, y), q = b.getPixel(x, y);
                // The comparison adds 0 or 1, so a pixel counts once however many of its channels
                // differ.
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    };
    EXPECT_GT(differ(shots[0], shots[1]), 200);
    EXPECT_GT(differ(shots[1], shots[2]), 200);
    // Takes the shared skeleton out of the scene before the director is reset, so it is not torn
    // down as one of the scene's children.
    player->removeFromParentAndCleanup(false);
    director->reset();
}

}  // namespace
