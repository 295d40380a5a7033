/*
 * Generates two Spine skeletons as JSON text and writes them, with one shared atlas text and
 * picture, into a folder the caller names. writeFixtureSkeletons drives the work: the attachment
 * builders return maps from slot to attachment names, skeletonJson turns a slot list and such a
 * map into one document, and writeText saves it. The slot names in a map have to be spelled as in
 * the slot list that goes with it, upper and lower case included, because the two are joined by
 * name alone.
 */
#include "support/WardrobeFixture.h"

#include <fstream>
#include <map>

namespace wardrobe_test {

namespace {

// The uneven spelling, such as Hand-r-1 beside Hand-R-2, has to stay, since slots are found by
// exact name. Spine also takes the order of the slots as the draw order, rearmost first.
const std::vector<std::string> kFemaleSlots = {
    "Body_back", "Main_body_down", "body-up", "leg-R-1", "leg-R-2", "leg-L-1", "leg-L-2", "leg-L-3-a",
    "leg-R-3-a", "Hand-L-1", "Hand-L-2", "Hand-L-3-1", "Hand-r-1", "Hand-R-2", "Hand-R-3-1", "Main_Head",
    "Eye", "Hair_Back", "Hair_Right", "Hair_Top", "Pant", "Pant_Leg_L1", "Pant_Leg_L2", "Pant_Leg_R1",
    "Pant_Leg_R2", "Cloth_bot", "Cloth_top", "Cloth_Hand_L1", "Cloth_hand_L2", "Cloth_Hand_R1",
    "Cloth_Hand_R2", "Giay_L", "Giay", "vong_tay", "vong_co", "item_head"};
const std::vector<std::string> kMaleSlots = {
    "head", "body_top", "hand_L1", "hand_L2", "hand_L3_1", "hand_R1", "hand_R2", "hand_R3_1", "leg_L1", "leg_L2",
    "leg_L3", "leg_R1", "leg_R2", "leg_R3", "Hair", "Body_as", "Cloth_leg_L1", "Cloth_leg_L2", "Cloth_leg_R1",
    "Cloth_leg_R2", "Cloth_body_up", "Cloth_body_down", "Cloth_hand_L1", "Cloth_hand_L2", "Cloth_hand_R1",
    "Cloth_hand_R2", "giay_L1", "Giay_R1"};

using Attachments = std::map<std::string, std::vector<std::string>>;  // slot -> attachment names

// Several items can share a slot. Cloth_top ends with three names, from coat_full, coat_one and
// dress, in that order, while Pant has only those of dress and jeans.
Attachments femaleAttachments() {
    Attachments a;
    auto add = [&](const std::string& slot, const std::string& name) { a[slot].push_back(name); };
    const char* coatRows[][2] = {{"Cloth_top", "/C_body_top"},        {"Cloth_bot", "/C_body_bot"},
                                 {"Body_back", "/C_body_back"},       {"Cloth_Hand_L1", "/C_hand_L1"},
                                 {"Cloth_hand_L2", "/C_hand_L2"},     {"Cloth_Hand_R1", "/C_hand_R1"},
                                 {"Cloth_Hand_R2", "/C_hand_R2"}};
    const char* lowerRows[][2] = {{"Pant", "/C_body_as"},     {"Pant_Leg_L1", "/C_leg_L1"}, {"Pant_Leg_L2", "/C_leg_L2"},
                                  {"Pant_Leg_R1", "/C_leg_R1"}, {"Pant_Leg_R2", "/C_leg_R2"}};
    for (auto& r : coatRows) add(r[0], std::string("cloth/coat_full") + r[1]);
    for (auto& r : coatRows)  // a coat without its right sleeve
        if (std::string(r[0]).find("Hand_R") == std::string::npos) add(r[0], std::string("cloth/coat_one") + r[1]);
    for (auto& r : coatRows) add(r[0], std::string("cloth/dress") + r[1]);
    // The dress also takes the lower rows, so it covers 7 + 5 = 12 slots where coat_full covers 7.
    for (auto& r : lowerRows) add(r[0], std::string("cloth/dress") + r[1]);
    for (auto& r : lowerRows) add(r[0], std::string("leg/jeans") + r[1]);
    add("Hair_Back", "hair/bob/hair_back");
    add("Hair_Right", "hair/bob/hair_right");
    add("Hair_Top", "hair/bob/hair_top");
    add("Giay_L", "shoe/boots");
    add("Giay", "shoe/boots");
    add("Main_Head", "body/face1");
    add("Eye", "eye/blue");
    add("vong_co", "item/pearls");
    return a;
}

// Shirt names end in the full slot name, but the trouser legs drop the prefix: slot Cloth_leg_L1
// holds Leg/chinos/Leg_L1.
Attachments maleAttachments() {
    Attachments a;
    for (const char* s : {"Cloth_body_up", "Cloth_body_down", "Cloth_hand_L1", "Cloth_hand_L2", "Cloth_hand_R1",
                          "Cloth_hand_R2"})
        a[s].push_back(std::string("cloth/shirt/") + s);
    a["Body_as"].push_back("Leg/chinos/Body_as");
    for (const char* s : {"L1", "L2", "R1", "R2"})
        a[std::string("Cloth_leg_") + s].push_back(std::string("Leg/chinos/Leg_") + s);
    a["giay_L1"].push_back("giay/sneaker");
    a["Giay_R1"].push_back("giay/sneaker");
    return a;
}

// Names are pasted in without escaping, so they must not contain quotes or backslashes.
std::string skeletonJson(const std::vector<std::string>& slots, const Attachments& attachments) {
    std::string j = R"({"skeleton":{"spine":"3.8.99","width":10,"height":10},"bones":[{"name":"root"}],"slots":[)";
    for (size_t i = 0; i < slots.size(); ++i)
        j += std::string(i ? "," : "") + R"({"name":")" + slots[i] + R"(","bone":"root"})";
    j += R"(],"skins":[{"name":"default","attachments":{)";
    bool firstSlot = true;
    for (const auto& [slot, names] : attachments) {
        j += std::string(firstSlot ? "" : ",") + "\"" + slot + "\":{";
        firstSlot = false;
        // The explicit path makes all attachments draw the region "white", so the atlas needs no
        // region named after each item.
        for (size_t i = 0; i < names.size(); ++i)
            j += std::string(i ? "," : "") + "\"" + names[i] + R"(":{"path":"white","width":16,"height":16})";
        j += "}";
    }
    j += R"(}},{"name":"cloth2","attachments":{}}],"animations":{)";
    const char* anims[] = {"gorvin", "PhuiQuan", "sotoc", "ChongNach", "Chup_anh", "ball", "nhay"};
    // The bound 7 has to match the length of anims. Both keys hold angle 0, so each animation
    // lasts one second without moving the bone.
    for (size_t i = 0; i < 7; ++i)
        j += std::string(i ? "," : "") + "\"" + anims[i] +
             R"(":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":0}]}}})";
    j += "}}";
    return j;
}

void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace

// Files already in dir are overwritten, so calling this again on the same folder works.
std::filesystem::path writeFixtureSkeletons(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::filesystem::path fixtures = std::filesystem::path(NOVA_FIXTURES_DIR) / "skeleton";
    std::filesystem::copy_file(fixtures / "squares.png", dir / "squares.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream atlasIn(fixtures / "squares.atlas");
    std::string atlas((std::istreambuf_iterator<char>(atlasIn)), std::istreambuf_iterator<char>());
    writeText(dir / "Player.atlas", atlas);
    writeText(dir / "Male_character.atlas", atlas);
    writeText(dir / "Player.json", skeletonJson(kFemaleSlots, femaleAttachments()));
    writeText(dir / "Male_character.json", skeletonJson(kMaleSlots, maleAttachments()));
    return dir;
}

ItemData item(int id, const std::string& type, const std::string& path) {
    ItemData d;
    d.id = id;
    d.type = type;
    d.path = path;
    d.name = path;
    return d;
}

}  // namespace wardrobe_test
