/*
 * Checks how a clothing item turns into skeleton slots and attachments, how they are put on and
 * coloured, and which idle animation comes next. ItemProvider maps an item's type and path to two
 * lists matched by index, and Wardrobe writes those pairs onto a skeleton. A global environment
 * creates the skeleton files and sets the search path before the first test, because attachments
 * are checked against them. ItemProvider and the player skeleton are shared, so changes made to
 * them last beyond the test that made them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/WardrobeFixture.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "nodes/Character.h"
#include "nodes/Wardrobe.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "utils/GV.h"

using Names = std::vector<std::string>;

namespace {

// Every test of this program sees the fixture skeletons: the player's shared
// skeleton is created once per process.
class WardrobeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders;
        // the removal that follows clears leftovers from an earlier process with the same id.
        dir = std::filesystem::temp_directory_path() / ("nova_wardrobe_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        wardrobe_test::writeFixtureSkeletons(dir / "assets");
        engine::FileUtils::getInstance()->setSearchPaths({(dir / "assets").string()});
        engine::FileUtils::getInstance()->setWritablePath((dir / "data").string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
// Registered while globals are initialised, so it is in place before the tests are started.
// GoogleTest takes ownership of the environment and deletes it, so nothing here may do so.
WardrobeEnvironment* const g_env =
    static_cast<WardrobeEnvironment*>(::testing::AddGlobalTestEnvironment(new WardrobeEnvironment));

ItemProvider* rules() { return ItemProvider::getInstance(); }

// Gives three distinct answers: "<no slot>" when the skeleton lacks the slot, "" when the slot is
// empty, otherwise the attachment's name. A misspelt slot therefore cannot pass as an emptied one.
std::string attachmentOf(engine::SkeletonAnimation* s, const std::string& slot) {
    engine::Slot* found = s->findSlot(slot);
    if (!found) return "<no slot>";
    return found->getAttachment() ? found->getAttachment()->getName() : "";
}

// Slots and attachments pair up by index. "0" takes the place of art that the skeleton lacks and
// empties its slot, so something worn earlier does not show through.
TEST(OutfitRules, FemaleSlotsAndAttachmentsFollowTheSkeleton) {
    Names coatSlots = {"Cloth_top", "Cloth_bot", "Body_back", "Cloth_Hand_L1", "Cloth_hand_L2", "Cloth_Hand_R1",
                       "Cloth_Hand_R2"};
    // Text is compared exactly, so the small h in "Cloth_hand_L2" is part of the expected name and
    // must not be evened out.
    EXPECT_EQ(rules()->getRequiredSlots("COAT"), coatSlots);
    EXPECT_EQ(rules()->getRequiredAttachments("COAT", "coat_one"),
              (Names{"cloth/coat_one/C_body_top", "cloth/coat_one/C_body_bot", "cloth/coat_one/C_body_back",
                     "cloth/coat_one/C_hand_L1", "cloth/coat_one/C_hand_L2", "0", "0"}))
        << "a coat without a right sleeve empties both right-sleeve slots";
    // A dress takes the seven coat slots followed by the five trouser slots, which is how it
    // replaces both garments at once.
    Names dressSlots = rules()->getRequiredSlots("DRESS");
    ASSERT_EQ(dressSlots.size(), 12u);
    EXPECT_EQ(Names(dressSlots.begin(), dressSlots.begin() + 7), coatSlots);
    EXPECT_EQ(Names(dressSlots.begin() + 7, dressSlots.end()),
              (Names{"Pant", "Pant_Leg_L1", "Pant_Leg_L2", "Pant_Leg_R1", "Pant_Leg_R2"}));
    Names dress = rules()->getRequiredAttachments("DRESS", "dress");
    // Index 7 is the first of the trouser slots. Trousers take their art from leg/, a dress from
    // its own folder under cloth/.
    EXPECT_EQ(dress[7], "cloth/dress/C_body_as") << "the lower half comes from the dress's own art";
    EXPECT_EQ(rules()->getRequiredAttachments("PANT", "jeans")[0], "leg/jeans/C_body_as");
    EXPECT_EQ(rules()->getRequiredAttachments("SHOES", "boots"), (Names{"shoe/boots", "shoe/boots"}));
    EXPECT_EQ(rules()->getRequiredAttachments("HAIR", "bob"),
              (Names{"hair/bob/hair_back", "hair/bob/hair_right", "hair/bob/hair_top"}));
    EXPECT_EQ(rules()->getRequiredAttachments("NECKLACE", "pearls"), (Names{"item/pearls"}));
    EXPECT_EQ(rules()->getRequiredAttachments("HAT", "crown"), (Names{"0"})) << "art the skeleton lacks";
    EXPECT_TRUE(rules()->getRequiredSlots("coat").empty()) << "types are case-sensitive";
    // An unknown type gives an empty list, which touches no slot; a known type with unknown art
    // gives "0" entries, which clear them.
    EXPECT_TRUE(rules()->getRequiredAttachments("SCARF", "x").empty());
}

// The male skeleton has its own slot names and folders, so the female lists cannot be reused for
// it. Types outside its four yield empty lists instead of "0" entries.
TEST(OutfitRules, MaleRulesKnowFourTypesAndNeverLookHairUp) {
    EXPECT_EQ(rules()->getRequiredMaleAttachments("HAIR", "spiky"), (Names{"hair/spiky"}));
    EXPECT_EQ(rules()->getRequiredMaleSlots("PANT"),
              (Names{"Body_as", "Cloth_leg_L1", "Cloth_leg_L2", "Cloth_leg_R1", "Cloth_leg_R2"}));
    EXPECT_EQ(rules()->getRequiredMaleAttachments("PANT", "chinos")[0], "Leg/chinos/Body_as");
    // Six entries against seven for the female coat, each "0" because none of the hoodie's art is
    // found.
    EXPECT_EQ(rules()->getRequiredMaleAttachments("COAT", "hoodie"), Names(6, "0"));
    EXPECT_EQ(rules()->getRequiredMaleAttachments("SHOES", "sneaker"), (Names{"giay/sneaker", "giay/sneaker"}));
    for (const char* type : {"DRESS", "HEAD", "EYE", "HAT", "ARMLET", "NECKLACE"}) {
        EXPECT_TRUE(rules()->getRequiredMaleSlots(type).empty()) << type;
        EXPECT_TRUE(rules()->getRequiredMaleAttachments(type, "x").empty()) << type;
    }
}

TEST(OutfitRules, PalettesSlotListsAndRandomPicks) {
    EXPECT_EQ(rules()->getSkinPalette().size(), 5u);
    EXPECT_EQ(rules()->getSkinPalette()[2], engine::Color3B(241, 198, 187));
    EXPECT_EQ(rules()->getHairPalette().size(), 9u);
    EXPECT_EQ(rules()->getHairPalette()[7], engine::Color3B(0, 255, 159));
    EXPECT_EQ(rules()->getBodySlotList().size(), 15u);
    EXPECT_EQ(rules()->getBodySlotList()[12], "Hand-r-1");
    EXPECT_EQ(rules()->getMaleBodySlotList().size(), 14u);
    EXPECT_EQ(rules()->getMaleHairSlotList(), Names{"Hair"});
    // The index rule on a catalogue of three.
    EXPECT_EQ(ItemProvider::pickIndex(0.0f, 3), 0u);
    EXPECT_EQ(ItemProvider::pickIndex(0.999f, 3), 2u);
    // The largest float below 1 must still give the last index, 2; rounding up to 3 would point
    // past the end of the list.
    EXPECT_EQ(ItemProvider::pickIndex(0.99999994f, 3), 2u);
    // Replaces the catalogue in the shared ItemProvider. Item 2 is of another type, so the ids for
    // COAT have a gap.
    rules()->setListItemData({wardrobe_test::item(1, "COAT", "coat_full"), wardrobe_test::item(2, "PANT", "jeans"),
                              wardrobe_test::item(3, "COAT", "coat_one"), wardrobe_test::item(4, "COAT", "coat_full")});
    EXPECT_EQ(rules()->getIdList("COAT"), (std::vector<int>{1, 3, 4}));
    srand48(7);
    std::vector<int> firstRun;
    for (int i = 0; i < 20; ++i) firstRun.push_back(rules()->getRandomItem("COAT").id);
    // The same seed restarts the random sequence, so the second run must pick the same items as
    // the first.
    srand48(7);
    for (int i = 0; i < 20; ++i) {
        ItemData picked = rules()->getRandomItem("COAT");
        EXPECT_EQ(picked.id, firstRun[i]) << "the picks follow lrand48";
        EXPECT_EQ(picked.slots.size(), 7u);
        EXPECT_EQ(picked.attachments, rules()->getRequiredAttachments("COAT", picked.path));
    }
    // With no item to choose from there is no valid index, so callers have to check for id -1
    // before dressing with the result.
    EXPECT_EQ(rules()->getRandomItem("DRESS").id, -1) << "no item of the type: an empty record";
}

TEST(CharacterSkeletons, PlayerSkeletonIsMadeOnceNamedAndDressedInWornOrder) {
    DataSystem* data = DataSystem::getInstance();
    (void)data;
    User::getInstance()->reset();
    // The player skeleton dresses from DataSystem's item lookups; without content
    // records every id is unknown and dressing leaves the setup pose.
    engine::SkeletonAnimation* a = GV::getInstance()->getPlayerSkeleton();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "main_char");
    EXPECT_EQ(a->getCurrentAnimationName(0), "gorvin");
    // Further calls return the same object, so whatever one caller puts on it is seen by the
    // others.
    EXPECT_EQ(GV::getInstance()->getPlayerSkeleton(), a);
    EXPECT_GE(a->getReferenceCount(), 1u);
    // A coat then a dress: the dress wins where both sit; a coat worn after
    // the dress takes the top back and empties its missing sleeve.
    Wardrobe::dressWithItem(a, wardrobe_test::item(1, "COAT", "coat_full"));
    Wardrobe::dressWithItem(a, wardrobe_test::item(2, "DRESS", "dress"));
    EXPECT_EQ(attachmentOf(a, "Cloth_top"), "cloth/dress/C_body_top");
    EXPECT_EQ(attachmentOf(a, "Pant"), "cloth/dress/C_body_as");
    // Dressing changes only the slots the item lists: the coat's seven take over from the dress,
    // while Pant keeps the dress's lower half.
    Wardrobe::dressWithItem(a, wardrobe_test::item(3, "COAT", "coat_one"));
    EXPECT_EQ(attachmentOf(a, "Cloth_top"), "cloth/coat_one/C_body_top");
    EXPECT_EQ(attachmentOf(a, "Cloth_Hand_R1"), "");
    EXPECT_EQ(attachmentOf(a, "Pant"), "cloth/dress/C_body_as");
    // Every lookup failing empties every slot of the item.
    Wardrobe::dressWithItem(a, wardrobe_test::item(4, "PANT", "no_such_art"));
    for (const char* slot : {"Pant", "Pant_Leg_L1", "Pant_Leg_R2"}) EXPECT_EQ(attachmentOf(a, slot), "");
}

TEST(CharacterSkeletons, TintingColoursListedSlotsAndKeepsAlpha) {
    engine::SkeletonAnimation* s = Character::create(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSkinName(), "cloth2");
    EXPECT_EQ(s->getCurrentAnimationName(0), "gorvin");
    s->findSlot("Main_Head")->color.a = 0.5f;
    // Colour bytes are divided by 255, so 51 becomes 0.2. A name the skeleton lacks is passed
    // over, which lets one list serve different skeletons.
    Wardrobe::tint(s, engine::Color3B(255, 51, 0), {"Main_Head", "not_a_slot"});
    const auto& c = s->findSlot("Main_Head")->color;
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // An unknown character id gives null, so callers must check before using the skeleton.
    EXPECT_EQ(Character::create(9999), nullptr);
}

// An NPC is dressed from the slot and attachment lists stored in its record, matched by index, and
// not from the item rules. Sex value 1 selects the male files, whose names these lists must use.
TEST(CharacterSkeletons, NpcSkeletonsUseTheFilesOfTheirSexAndStoredLists) {
    NPCFriendData man;
    man.id = 3;
    man.sex = 1;
    man.slot = {"Body_as", "Giay_R1"};
    man.attachment = {"Leg/chinos/Body_as", "giay/sneaker"};
    man.skin_color = engine::Color3B(178, 127, 113);
    engine::SkeletonAnimation* m = Wardrobe::createNpcSkeleton(man, 1.0f);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->findSlot("Cloth_body_up"), nullptr) << "male file pair";
    EXPECT_EQ(attachmentOf(m, "Body_as"), "Leg/chinos/Body_as");
    Wardrobe::tintNpc(m, man);
    // leg_R3 is not in the stored slot list, so the skin colour is applied by a separate list of
    // body slots: 178 / 255 is about 0.698.
    EXPECT_NEAR(m->findSlot("leg_R3")->color.r, 178 / 255.0f, 1e-6);
    NPCFriendData woman;
    woman.slot = {"Eye"};
    woman.attachment = {"eye/blue"};
    engine::SkeletonAnimation* w = Wardrobe::createNpcSkeleton(woman, 0.45f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(attachmentOf(w, "Eye"), "eye/blue");
}

// The first draw decides whether to leave the idle animation, and the rows fit a chance of 0.2 per
// loop: after two loops 0.39 switches and 0.41 does not. From six loops on no such draw is used.
// The second draw chooses the variant, which depends on the character. After a variant the result
// is "gorvin" again, without any draw.
TEST(CharacterSkeletons, IdleVariantRule) {
    struct Case {
        const char* name;
        const char* current;
        int loops;
        std::vector<float> draws;
        // "" leaves the running animation alone, while "gorvin" asks for it to be set, as in the
        // last fennel row.
        const char* next;  // "" keeps idling
    } cases[] = {
        {"brisa", "PhuiQuan", 1, {}, "gorvin"},
        {"brisa", "gorvin", 9, {}, "gorvin"},
        {"npc", "sotoc", 1, {}, "gorvin"},
        {"npc", "", 1, {}, "gorvin"},
        {"npc", "gorvin", 1, {0.25f}, ""},
        {"npc", "gorvin", 1, {0.15f, 0.9f}, "PhuiQuan"},
        {"npc", "gorvin", 2, {0.39f, 0.5f}, "sotoc"},
        {"npc", "gorvin", 2, {0.41f}, ""},
        {"main_char", "gorvin", 5, {0.99f, 0.1f}, "ChongNach"},
        {"npc", "gorvin", 6, {0.34f}, "sotoc"},
        {"pet", "gorvin", 6, {0.6f}, "ball"},
        {"pet", "gorvin", 6, {0.5f}, "nhay"},
        {"fennel", "gorvin", 6, {0.51f}, "Chup_anh"},
        {"fennel", "gorvin", 6, {0.2f}, "gorvin"},
    };
    for (const auto& c : cases) {
        size_t used = 0;
        // Hands out the row's numbers in order in place of real randomness, so each decision can
        // be traced to one value.
        auto draw = [&] { return used < c.draws.size() ? c.draws[used++] : 0.0f; };
        EXPECT_EQ(Wardrobe::nextIdleAnimation(c.name, c.current, c.loops, draw), c.next)
            << c.name << " " << c.current << " loops " << c.loops;
        // A leftover number would mean that the rule skipped a decision the row expects.
        EXPECT_EQ(used, c.draws.size()) << "draws consumed for " << c.name;
    }
}

TEST(CharacterSkeletons, IdleListenerSwitchesAfterLoops) {
    engine::SkeletonAnimation* s = Character::create(0);
    ASSERT_NE(s, nullptr);
    // With this name the rule goes back to "gorvin" without a draw, so the result does not depend
    // on chance.
    s->setName("brisa");
    Wardrobe::attachIdleVariantListener(s);
    s->setAnimation(0, "sotoc", true);
    // Steps just past the end of a loop, which is when the listener makes its choice.
    s->getState().update(1.01f);
    s->getState().apply(s->getSkeleton());
    EXPECT_EQ(s->getCurrentAnimationName(0), "gorvin");
}

}  // namespace
