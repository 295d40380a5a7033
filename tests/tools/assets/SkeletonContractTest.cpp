// The character and effect skeletons: every slot, skin and animation the game names, the attachments
// the outfit rules build for every item (of the art list and of the content tables) on the right
// skeleton, NPC skeletons of the content, and clean loading and animating.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "AssetFiles.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

using engine::SkeletonAnimation;

namespace {

// Checks the built skeletons against the names that the game's data uses for them. The tables at
// the top give the expected slots and animations and the rules that turn an item's type and path
// into attachment names; present() applies those rules to a loaded skeleton. Rows come from the
// JSON lists in the source tree and, through SQLite, from the built databases. The fixture adds
// the asset folder to the search path, loads skeletons by stem and plays their animations while
// counting warnings. The tests then compare data and art, and two of them skip when their content
// tables give no rows.
const std::vector<std::string> kFemaleSlots = {
    // body (skin tint), hair (hair tint), then clothing, shoes, accessories, eyes
    "Main_Head",     "body-up",   "Main_body_down", "leg-R-1",       "leg-R-2",       "leg-L-1",
    "leg-L-2",       "leg-L-3-a", "leg-R-3-a",      "Hand-L-1",      "Hand-L-2",      "Hand-L-3-1",
    "Hand-r-1",      "Hand-R-2",  "Hand-R-3-1",     "Hair_Back",     "Hair_Right",    "Hair_Top",
    "Cloth_top",     "Cloth_bot", "Body_back",      "Cloth_Hand_L1", "Cloth_hand_L2", "Cloth_Hand_R1",
    "Cloth_Hand_R2", "Pant",      "Pant_Leg_L1",    "Pant_Leg_L2",   "Pant_Leg_R1",   "Pant_Leg_R2",
    "Eye",           "vong_tay",  "vong_co",        "item_head",     "Giay_L",        "Giay"};
// The male skeleton has its own slot names, so no entry can be reused from the female list.
// Spelling and letter case matter: "giay_L1" and "Giay_R1" are two separate names, each looked up
// exactly as written.
const std::vector<std::string> kMaleSlots = {
    "head",          "body_top",      "hand_L1",       "hand_L2",       "hand_L3_1",       "hand_R1",
    "hand_R2",       "hand_R3_1",     "leg_L1",        "leg_L2",        "leg_L3",          "leg_R1",
    "leg_R2",        "leg_R3",        "Hair",          "Cloth_body_up", "Cloth_body_down", "Cloth_hand_L1",
    "Cloth_hand_L2", "Cloth_hand_R1", "Cloth_hand_R2", "Body_as",       "Cloth_leg_L1",    "Cloth_leg_L2",
    "Cloth_leg_R1",  "Cloth_leg_R2",  "giay_L1",       "Giay_R1"};
// One list for both character skeletons, so an animation added here must exist in Player and in
// Male_character. The NPC test names "gorvin" on its own and does not read this list.
const std::vector<std::string> kCharacterAnimations = {"gorvin",   "PhuiQuan", "sotoc", "ChongNach",
                                                       "Chup_anh", "ball",     "nhay"};

// One lookup: an item of this type with path P should have the attachment prefix + P + suffix in
// this slot. With path "a01", the first COAT rule gives "cloth/a01/C_body_top" in slot Cloth_top,
// and the EYE rule, whose suffix is empty, gives "eye/a01".
struct Rule {
    const char* type;
    const char* slot;
    const char* prefix;
    const char* suffix;
};
// The outfit rules: slot and attachment name per item type (female, then male).
const std::vector<Rule> kFemaleRules = {
    {"COAT", "Cloth_top", "cloth/", "/C_body_top"},
    {"COAT", "Cloth_bot", "cloth/", "/C_body_bot"},
    {"COAT", "Body_back", "cloth/", "/C_body_back"},
    {"COAT", "Cloth_Hand_L1", "cloth/", "/C_hand_L1"},
    {"COAT", "Cloth_hand_L2", "cloth/", "/C_hand_L2"},
    {"COAT", "Cloth_Hand_R1", "cloth/", "/C_hand_R1"},
    {"COAT", "Cloth_Hand_R2", "cloth/", "/C_hand_R2"},
    {"DRESS", "Pant", "cloth/", "/C_body_as"},
    {"DRESS", "Pant_Leg_L1", "cloth/", "/C_leg_L1"},
    {"DRESS", "Pant_Leg_L2", "cloth/", "/C_leg_L2"},
    {"DRESS", "Pant_Leg_R1", "cloth/", "/C_leg_R1"},
    {"DRESS", "Pant_Leg_R2", "cloth/", "/C_leg_R2"},
    {"HAIR", "Hair_Back", "hair/", "/hair_back"},
    {"HAIR", "Hair_Right", "hair/", "/hair_right"},
    {"HAIR", "Hair_Top", "hair/", "/hair_top"},
    {"PANT", "Pant", "leg/", "/C_body_as"},
    {"PANT", "Pant_Leg_L1", "leg/", "/C_leg_L1"},
    {"PANT", "Pant_Leg_L2", "leg/", "/C_leg_L2"},
    {"PANT", "Pant_Leg_R1", "leg/", "/C_leg_R1"},
    {"PANT", "Pant_Leg_R2", "leg/", "/C_leg_R2"},
    {"EYE", "Eye", "eye/", ""},
    {"HEAD", "Main_Head", "body/", ""},
    {"ARMLET", "vong_tay", "item/", ""},
    {"NECKLACE", "vong_co", "item/", ""},
    {"HAT", "item_head", "item/", ""},
    {"SHOES", "Giay_L", "shoe/", ""},
    {"SHOES", "Giay", "shoe/", ""},
};
// Male names follow a different pattern: hair and shoes are single attachments without a suffix,
// and trousers use the prefix "Leg/" with a capital letter where the female table has "leg/". Both
// SHOES rules build the same attachment name and differ in the slot alone. There is no DRESS rule,
// so a male item of that type would resolve to nothing.
const std::vector<Rule> kMaleRules = {
    {"HAIR", "Hair", "hair/", ""},
    {"COAT", "Cloth_body_up", "cloth/", "/Cloth_body_up"},
    {"COAT", "Cloth_body_down", "cloth/", "/Cloth_body_down"},
    {"COAT", "Cloth_hand_L1", "cloth/", "/Cloth_hand_L1"},
    {"COAT", "Cloth_hand_L2", "cloth/", "/Cloth_hand_L2"},
    {"COAT", "Cloth_hand_R1", "cloth/", "/Cloth_hand_R1"},
    {"COAT", "Cloth_hand_R2", "cloth/", "/Cloth_hand_R2"},
    {"PANT", "Body_as", "Leg/", "/Body_as"},
    {"PANT", "Cloth_leg_L1", "Leg/", "/Leg_L1"},
    {"PANT", "Cloth_leg_L2", "Leg/", "/Leg_L2"},
    {"PANT", "Cloth_leg_R1", "Leg/", "/Leg_R1"},
    {"PANT", "Cloth_leg_R2", "Leg/", "/Leg_R2"},
    {"SHOES", "giay_L1", "giay/", ""},
    {"SHOES", "Giay_R1", "giay/", ""},
};

// The attachments an item gets by the rules that the skeleton actually has.
std::vector<std::string> present(SkeletonAnimation* s, const std::vector<Rule>& rules,
                                 const std::string& type, const std::string& path) {
    // Holds slot names, not attachment names, since the callers ask which parts of the body an
    // item covers. A rule whose attachment is absent is passed over silently; an empty result
    // means that no rule for the type found art.
    std::vector<std::string> out;
    for (const auto& r : rules) {
        // A female dress also takes the COAT rules, because it covers the upper body as well: 7
        // COAT rules plus 5 DRESS rules make 12 lookups. The table is recognised by its address,
        // so a copy of kFemaleRules passed in here would lose the COAT half.
        bool applies =
            type == r.type || (type == "DRESS" && std::string(r.type) == "COAT" && &rules == &kFemaleRules);
        if (!applies) continue;
        std::string name = std::string(r.prefix) + path + r.suffix;
        // The slot is part of the lookup, so art filed under the right name but in another slot
        // does not count.
        if (s->getAttachment(r.slot, name)) out.push_back(std::string(r.slot));
    }
    return out;
}

// An item row cut down to what present() needs, plus the id for the failure messages.
struct Row {
    int id;
    std::string type, path;
};

// Reads the items of one content table. A database that can't be opened or a query that can't be
// prepared gives an empty list instead of a failure, which lets the caller skip while the content
// is not there.
std::vector<Row> contentItems(const char* table) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    auto path = asset_test::assets() / "DB_Nova.db";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it has to be closed all the
        // same.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    // A table name can't be bound as an SQL parameter, so it is joined into the text. Pass fixed
    // names such as "item" and "item_male" here.
    std::string sql = std::string("SELECT id, type, path FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // A NULL column comes back as a null pointer, from which a std::string must not be
            // built, so it becomes an empty string. The text is copied at once because SQLite's
            // pointer lasts only until the next step.
            auto text = [&](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            rows.push_back({sqlite3_column_int(st, 0), text(1), text(2)});
        }
    }
    // The statement has to go before the database, since sqlite3_close refuses to close a handle
    // that still has open statements. When the prepare failed, st is null and finalizing it does
    // nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Runs a query on one of the built databases and returns every value as text. The columns argument
// must not exceed the number of columns the query selects, because SQLite leaves reads beyond them
// undefined. As in contentItems(), errors give an empty result.
std::vector<std::vector<std::string>> queryRows(const char* dbFile, const char* sql, int columns) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    auto path = asset_test::assets() / dbFile;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<std::string> r;
                for (int c = 0; c < columns; ++c) {
                    const unsigned char* t = sqlite3_column_text(st, c);
                    // NULL and an empty text both end up as "", so callers need a single empty()
                    // test to skip a missing value.
                    r.push_back(t ? reinterpret_cast<const char*>(t) : "");
                }
                rows.push_back(r);
            }
        }
        sqlite3_finalize(st);
    }
    // Stands outside the if so that the handle is also released when opening failed.
    sqlite3_close(db);
    return rows;
}

// Shared ground for the skeleton tests: the stage from StageFixture, a search path to the built
// assets, and references that keep loaded skeletons alive until the fixture goes.
class SkeletonContract : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // With the asset folder on the search path, the tests can load by bare names such as
        // "Player.json". The slash is added because string() gives the folder without one.
        engine::FileUtils::getInstance()->addSearchPath(asset_test::assets().string() + "/", true);
    }
    // For skeletons whose JSON and atlas share one stem. On failure it returns null and stores
    // nothing, so the caller has to assert on the result before using it.
    SkeletonAnimation* load(const std::string& stem, float scale = 0.5f) {
        auto* s = SkeletonAnimation::create(stem + ".json", stem + ".atlas", scale);
        // The RefPtr holds a reference for the life of the fixture, so a test can use the raw
        // pointer freely, even with two skeletons loaded side by side.
        if (s) retained.push_back(s);
        return s;
    }
    // Plays every animation for two seconds; returns the warnings logged.
    size_t animateAll(SkeletonAnimation* s) {
        // A capture of its own, opened after loading, so that the count covers the messages logged
        // while animating and not those from before.
        testing_support::LogCapture log;
        for (const auto& a : s->getAnimationNames()) {
            s->setAnimation(0, a, true);
            // 120 steps of 1/60 second make the two seconds, at the frame length of a 60 Hz
            // display. Stepping, rather than one big update, runs the animation through its
            // intermediate poses.
            for (int i = 0; i < 120; ++i) s->update(1.0f / 60);
        }
        // Lines below Warn are ignored here, whereas the load checks in the tests demand an empty
        // log.
        size_t warnings = 0;
        for (const auto& l : log.lines())
            if (l.level >= engine::LogLevel::Warn) ++warnings;
        return warnings;
    }
    std::vector<engine::RefPtr<SkeletonAnimation>> retained;
};

}  // namespace

TEST_F(SkeletonContract, CharactersHaveEverySlotAnimationAndSkin) {
    struct Case {
        const char* stem;
        const std::vector<std::string>* slots;
    };
    for (const Case& c : {Case{"Player", &kFemaleSlots}, Case{"Male_character", &kMaleSlots}}) {
        // Opened before load() so that messages from parsing the skeleton and its atlas are
        // caught. A new capture is made for each character.
        testing_support::LogCapture log;
        SkeletonAnimation* s = load(c.stem);
        ASSERT_TRUE(s) << c.stem;
        // Reading lines()[0] is fine here because gtest evaluates the streamed message only when
        // the check fails, and then there is at least one line.
        EXPECT_TRUE(log.lines().empty()) << c.stem << " loads with: " << log.lines()[0].text;
        auto slots = s->getSlotNames();
        std::set<std::string> have(slots.begin(), slots.end());
        // The check goes one way: each listed slot must exist, while extra slots on the skeleton
        // are accepted.
        for (const auto& name : *c.slots) {
            EXPECT_TRUE(have.count(name)) << c.stem << " lacks slot " << name;
        }
        auto anims = s->getAnimationNames();
        for (const auto& a : kCharacterAnimations)
            EXPECT_NE(std::find(anims.begin(), anims.end(), a), anims.end())
                << c.stem << " lacks animation " << a;
        // The skin is set before animateAll(), so the animations are played with the "cloth2"
        // attachments in place.
        EXPECT_TRUE(s->setSkin("cloth2")) << c.stem;
        EXPECT_EQ(animateAll(s), 0u) << c.stem << " warns while animating";
    }
}

TEST_F(SkeletonContract, EveryItemOfTheArtListResolvesByTheOutfitRules) {
    rapidjson::Document doc;
    ASSERT_TRUE(
        asset_test::parseJson(std::filesystem::path(NOVA_SOURCE_DIR) / "assets/skeletons/items.json", doc));
    SkeletonAnimation* female = load("Player");
    SkeletonAnimation* male = load("Male_character");
    ASSERT_TRUE(female && male);
    // Counts the female items per type, so that a type missing from the art list shows up after
    // the loop, where checks on single items could not reveal it.
    std::map<std::string, int> perType;
    for (const auto& it : doc["female"].GetArray()) {
        std::string art = it["art"].GetString(), type = it["type"].GetString();
        ++perType[type];
        auto got = present(female, kFemaleRules, type, art);
        EXPECT_FALSE(got.empty()) << art << " has no attachment at all";
        // A set makes the slot questions below simple lookups and counts each slot once.
        std::set<std::string> slots(got.begin(), got.end());
        if (type == "COAT" || type == "DRESS") {
            EXPECT_TRUE(slots.count("Cloth_top")) << art;
        }
        if (type == "PANT" || type == "DRESS") {
            EXPECT_TRUE(slots.count("Pant")) << art;
        }
        if (type == "HAIR") {
            EXPECT_TRUE(slots.count("Hair_Top")) << art;
        }
        if (type == "SHOES") {
            // The two SHOES rules share one attachment name, so a size of 2 means that the art is
            // present in both Giay_L and Giay.
            EXPECT_EQ(slots.size(), 2u) << art << ": both feet";
        }
        // The "sleeves" member is optional. Without it the string stays empty and none of the
        // three sleeve checks applies.
        std::string sleeves = it.HasMember("sleeves") ? it["sleeves"].GetString() : "";
        if (sleeves == "left") {
            // A top without a right sleeve: wearing it empties the right sleeve slots.
            EXPECT_TRUE(slots.count("Cloth_Hand_L1")) << art;
            EXPECT_FALSE(slots.count("Cloth_Hand_R1")) << art;
            EXPECT_FALSE(slots.count("Cloth_Hand_R2")) << art;
        }
        // A long sleeve needs the second arm piece on both sides, so Cloth_hand_L2 and
        // Cloth_Hand_R2 must both be filled. These names differ in the case of "hand", just as the
        // slot table has them.
        if (sleeves == "long") {
            EXPECT_TRUE(slots.count("Cloth_hand_L2") && slots.count("Cloth_Hand_R2")) << art;
        }
        if (sleeves == "short") {
            EXPECT_FALSE(slots.count("Cloth_hand_L2")) << art;
        }
    }
    // Indexing the map adds a zero for a type that never occurred, so a missing type fails the
    // check with its name. Those zeros don't disturb the total summed up next.
    for (const char* type :
         {"COAT", "DRESS", "HAIR", "PANT", "EYE", "HEAD", "ARMLET", "NECKLACE", "HAT", "SHOES"})
        EXPECT_GT(perType[type], 0) << "no female " << type;
    int female_total = 0;
    for (const auto& [t, n] : perType) female_total += n;
    // Lower bounds, not exact counts: the list may grow without touching the test, but it can't
    // shrink below 60 female and 20 male items unnoticed.
    EXPECT_GE(female_total, 60);
    EXPECT_GE(doc["male"].Size(), 20u);
    for (const auto& it : doc["male"].GetArray()) {
        std::string art = it["art"].GetString(), type = it["type"].GetString();
        // Runs with the male table, where the widening of DRESS to the COAT rules in present()
        // does not apply.
        EXPECT_FALSE(present(male, kMaleRules, type, art).empty()) << "male " << art;
        // The female skeleton does not draw male art.
        EXPECT_TRUE(present(female, kFemaleRules, type, art).empty())
            << "male " << art << " on the female skeleton";
    }
}

TEST_F(SkeletonContract, ContentItemsResolveOnTheirSkeleton) {
    SkeletonAnimation* female = load("Player");
    SkeletonAnimation* male = load("Male_character");
    ASSERT_TRUE(female && male);
    auto femaleRows = contentItems("item");
    auto maleRows = contentItems("item_male");
    // Skips only when both tables came back empty. With rows in just one of them the test goes on,
    // and an empty female table then fails at the checks for items 71 and 5.
    if (femaleRows.empty() && maleRows.empty()) GTEST_SKIP() << "no item rows in DB_Nova.db yet";
    // Items 71 and 5 must exist by id, so their presence is recorded during the loop and checked
    // after it.
    bool have71 = false, have5 = false;
    for (const auto& r : femaleRows) {
        EXPECT_FALSE(present(female, kFemaleRules, r.type, r.path).empty())
            << "item " << r.id << " (" << r.type << " \"" << r.path << "\") has no art on Player";
        if (r.id == 71) {
            have71 = true;
            auto slots = present(female, kFemaleRules, r.type, r.path);
            EXPECT_EQ(r.type, "PANT");
            // The female table has exactly five PANT rules, the trunk and two pieces per leg, so
            // at least 5 means that every one of them found its art.
            EXPECT_GE(slots.size(), 5u) << "item 71 must cover the whole lower body";
        }
        if (r.id == 5) have5 = true;
    }
    EXPECT_TRUE(have71);
    EXPECT_TRUE(have5);
    for (const auto& r : maleRows)
        EXPECT_FALSE(present(male, kMaleRules, r.type, r.path).empty())
            << "male item " << r.id << " (" << r.type << " \"" << r.path
            << "\") has no art on Male_character";
}

TEST_F(SkeletonContract, EffectSkeletonsHaveTheirSkinsAndAnimations) {
    struct Case {
        const char* stem;
        std::vector<std::string> skins, animations;
    };
    // Reward skins come from two places, the database rows and the skeleton's own source list, so
    // that a skin named in either one must be in the built skeleton. A name found in both is
    // tested twice, which does no harm.
    std::vector<std::string> rewardSkins;
    // queryRows() turns NULL into "", so rows without a skin are dropped here and never reach
    // setSkin().
    for (const auto& r : queryRows("user_db.db", "SELECT DISTINCT skin FROM hidden_reward", 1))
        if (!r[0].empty()) rewardSkins.push_back(r[0]);
    rapidjson::Document rewards;
    ASSERT_TRUE(asset_test::parseJson(
        std::filesystem::path(NOVA_SOURCE_DIR) / "assets/skeletons/hidden_reward.json", rewards));
    for (const auto& s : rewards["skins"].GetArray()) rewardSkins.push_back(s["name"].GetString());
    // Each entry gives a file stem, the skins to try and the animations to start. An empty skin
    // list means that no skin is asked for by name. Some stems contain a space, and the same text
    // serves as their animation name.
    const std::vector<Case> cases = {
        {"car", {"red"}, {"anim_car"}},   {"mui ten", {}, {"mui ten"}},
        {"ngon tay", {}, {"ngon tay"}},   {"hidden_reward", rewardSkins, {"animation"}},
        {"explosive", {}, {"explosive"}}, {"call", {}, {"calling"}},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        SkeletonAnimation* s = load(c.stem, 1.0f);
        ASSERT_TRUE(s) << c.stem;
        // Comes before the skins and animations are touched, so it judges the messages from
        // loading alone.
        EXPECT_TRUE(log.lines().empty()) << c.stem << ": " << log.lines()[0].text;
        for (const auto& skin : c.skins) {
            EXPECT_TRUE(s->setSkin(skin)) << c.stem << " lacks skin " << skin;
            // The picture is required for hidden_reward only. For the other skeletons, such as car
            // with its skin "red", the second half of the condition is true and the missing file
            // doesn't matter.
            EXPECT_TRUE(std::filesystem::exists(asset_test::assets() / "hidden_reward" / (skin + ".png")) ||
                        std::string(c.stem) != "hidden_reward")
                << "no picture hidden_reward/" << skin << ".png";
        }
        for (const auto& a : c.animations)
            EXPECT_TRUE(s->setAnimation(0, a, true)) << c.stem << " lacks " << a;
        // Plays every animation of the skeleton, not just the ones listed in the case, with the
        // last skin that was set.
        EXPECT_EQ(animateAll(s), 0u) << c.stem;
    }
}

TEST_F(SkeletonContract, NpcSkeletonsOfTheContentLoadWithTheirSkins) {
    // The order of the columns fixes the indexes used below: r[0] is the id, r[1] the skeleton
    // file, r[2] the atlas and r[3] the skin.
    auto rows = queryRows("DB_Nova.db", "SELECT id, file, atlas, skin FROM npc", 4);
    if (rows.empty()) GTEST_SKIP() << "no npc rows in DB_Nova.db yet";
    for (const auto& r : rows) {
        // A row that names no skeleton file has nothing to load and is passed over.
        if (r[1].empty()) continue;
        testing_support::LogCapture log;
        // Calls create() directly because the content names skeleton and atlas separately, while
        // load() assumes one stem for both.
        auto* s = SkeletonAnimation::create(r[1] + ".json", r[2] + ".atlas", 0.5f);
        ASSERT_TRUE(s) << "npc " << r[0] << ": " << r[1];
        // Holds the skeleton for this round of the loop only, so the NPCs don't all stay in memory
        // until the fixture ends, as they would through load().
        engine::RefPtr<SkeletonAnimation> keep(s);
        if (!r[3].empty()) {
            EXPECT_TRUE(s->setSkin(r[3])) << "npc " << r[0] << " skin " << r[3];
        }
        EXPECT_TRUE(s->setAnimation(0, "gorvin", true)) << "npc " << r[0];
        // Checked after the skin and the animation are set, so these two calls have to be as quiet
        // as the loading itself.
        EXPECT_TRUE(log.lines().empty()) << "npc " << r[0] << ": " << log.lines()[0].text;
        EXPECT_EQ(animateAll(s), 0u) << "npc " << r[0];
    }
}
