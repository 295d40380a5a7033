/*
 * Decides from two rule tables which skeleton slots an item type fills and how each attachment is
 * named, and picks random items and colours. The catalogues arrive through the two setters and are
 * scanned by type. A random pick filters a catalogue, scales one draw to an index and fills the
 * copy from the rules of its type. Slots and attachments come from the same rule vector, so their
 * positions match. Names are checked against the skeletons held by GV, so results depend on what
 * those contain at the time of the call.
 */
#include "systems/ItemProvider.h"

#include <cstdlib>
#include <map>

#include "engine/skeleton/SkeletonAnimation.h"
#include "utils/GV.h"

ItemProvider* ItemProvider::m_instance = nullptr;

ItemProvider* ItemProvider::getInstance() {
    if (!m_instance) m_instance = new ItemProvider();
    return m_instance;
}

ItemProvider::ItemProvider()
    : _skinPalette{{255, 234, 228}, {255, 217, 208}, {241, 198, 187}, {216, 161, 147}, {178, 127, 113}},
      _hairPalette{{255, 71, 52}, {181, 255, 169}, {255, 87, 134}, {54, 178, 255}, {128, 70, 43},
                   {92, 88, 84},  {161, 51, 28},   {0, 255, 159},  {255, 165, 112}},
      _bodySlots{"Main_Head", "body-up",  "Main_body_down", "leg-R-1",  "leg-R-2",  "leg-L-1",    "leg-L-2",   "leg-L-3-a",
                 "leg-R-3-a", "Hand-L-1", "Hand-L-2",       "Hand-L-3-1", "Hand-r-1", "Hand-R-2", "Hand-R-3-1"},
      _hairSlots{"Hair_Back", "Hair_Right", "Hair_Top"},
      _maleBodySlots{"head",    "body_top", "hand_L1", "hand_L2", "hand_L3_1", "hand_R1", "hand_R2",
                     "hand_R3_1", "leg_L1", "leg_L2",  "leg_L3",  "leg_R1",    "leg_R2",  "leg_R3"},
      _maleHairSlots{"Hair"} {}

// The type must match a key exactly; an unknown one gives a shared empty vector. The tables are
// static, so the returned reference stays valid after the call. Slot and prefix texts go to the
// skeleton unchanged: uneven spellings such as "Cloth_Hand_L1" beside "Cloth_hand_L2" are data and
// have to be kept.
const std::vector<ItemProvider::Rule>& ItemProvider::femaleRules(const std::string& type) {
    static const std::vector<Rule> coat = {
        {"Cloth_top", "cloth/", "/C_body_top"},       {"Cloth_bot", "cloth/", "/C_body_bot"},
        {"Body_back", "cloth/", "/C_body_back"},      {"Cloth_Hand_L1", "cloth/", "/C_hand_L1"},
        {"Cloth_hand_L2", "cloth/", "/C_hand_L2"},    {"Cloth_Hand_R1", "cloth/", "/C_hand_R1"},
        {"Cloth_Hand_R2", "cloth/", "/C_hand_R2"},
    };
    // A dress is the seven coat rules followed by five leg rules, twelve in all, with the leg
    // parts under "cloth/" where PANT uses "leg/". It copies coat, which therefore has to be
    // initialized first.
    static const std::vector<Rule> dress = [] {
        std::vector<Rule> d = coat;
        d.insert(d.end(), {{"Pant", "cloth/", "/C_body_as"},
                           {"Pant_Leg_L1", "cloth/", "/C_leg_L1"},
                           {"Pant_Leg_L2", "cloth/", "/C_leg_L2"},
                           {"Pant_Leg_R1", "cloth/", "/C_leg_R1"},
                           {"Pant_Leg_R2", "cloth/", "/C_leg_R2"}});
        return d;
    }();
    static const std::map<std::string, std::vector<Rule>> table = {
        {"COAT", coat},
        {"DRESS", dress},
        {"HAIR", {{"Hair_Back", "hair/", "/hair_back"}, {"Hair_Right", "hair/", "/hair_right"}, {"Hair_Top", "hair/", "/hair_top"}}},
        {"PANT", {{"Pant", "leg/", "/C_body_as"}, {"Pant_Leg_L1", "leg/", "/C_leg_L1"}, {"Pant_Leg_L2", "leg/", "/C_leg_L2"},
                  {"Pant_Leg_R1", "leg/", "/C_leg_R1"}, {"Pant_Leg_R2", "leg/", "/C_leg_R2"}}},
        {"EYE", {{"Eye", "eye/", ""}}},
        {"HEAD", {{"Main_Head", "body/", ""}}},
        {"ARMLET", {{"vong_tay", "item/", ""}}},
        {"NECKLACE", {{"vong_co", "item/", ""}}},
        {"HAT", {{"item_head", "item/", ""}}},
        {"SHOES", {{"Giay_L", "shoe/", ""}, {"Giay", "shoe/", ""}}},
    };
    static const std::vector<Rule> none;
    auto it = table.find(type);
    // Both branches are const vectors that outlive the call, so a reference is returned and no
    // temporary is made.
    return it == table.end() ? none : it->second;
}

// Only four types have rules here; others, such as "DRESS" or "HAT", give no slots on the male
// skeleton. The trouser prefix is "Leg/" with a capital, unlike the female "leg/".
const std::vector<ItemProvider::Rule>& ItemProvider::maleRules(const std::string& type) {
    static const std::map<std::string, std::vector<Rule>> table = {
        {"HAIR", {{"Hair", "hair/", ""}}},
        {"COAT", {{"Cloth_body_up", "cloth/", "/Cloth_body_up"}, {"Cloth_body_down", "cloth/", "/Cloth_body_down"},
                  {"Cloth_hand_L1", "cloth/", "/Cloth_hand_L1"}, {"Cloth_hand_L2", "cloth/", "/Cloth_hand_L2"},
                  {"Cloth_hand_R1", "cloth/", "/Cloth_hand_R1"}, {"Cloth_hand_R2", "cloth/", "/Cloth_hand_R2"}}},
        {"PANT", {{"Body_as", "Leg/", "/Body_as"}, {"Cloth_leg_L1", "Leg/", "/Leg_L1"}, {"Cloth_leg_L2", "Leg/", "/Leg_L2"},
                  {"Cloth_leg_R1", "Leg/", "/Leg_R1"}, {"Cloth_leg_R2", "Leg/", "/Leg_R2"}}},
        {"SHOES", {{"giay_L1", "giay/", ""}, {"Giay_R1", "giay/", ""}}},
    };
    static const std::vector<Rule> none;
    auto it = table.find(type);
    return it == table.end() ? none : it->second;
}

// Replaces the whole catalogue; the list is taken by value and moved into place, so a temporary is
// not copied.
void ItemProvider::setListItemData(std::vector<ItemData> list) { _female = std::move(list); }
void ItemProvider::setMaleListItemData(std::vector<ItemData> list) { _male = std::move(list); }

// Searches the female catalogue only and keeps its order; no match gives an empty list.
std::vector<int> ItemProvider::getIdList(std::string type) const {
    std::vector<int> ids;
    for (const auto& item : _female)
        if (item.type == type) ids.push_back(item.id);
    return ids;
}

std::vector<ItemData> ItemProvider::getItemListByType(std::string type) const {
    std::vector<ItemData> items;
    for (const auto& item : _female)
        if (item.type == type) items.push_back(item);
    return items;
}

std::vector<ItemData> ItemProvider::getMaleItemListByType(std::string type) const {
    std::vector<ItemData> items;
    for (const auto& item : _male)
        if (item.type == type) items.push_back(item);
    return items;
}

std::vector<std::string> ItemProvider::getRequiredSlots(std::string type) const {
    std::vector<std::string> slots;
    for (const auto& rule : femaleRules(type)) slots.emplace_back(rule.slot);
    return slots;
}

std::vector<std::string> ItemProvider::getRequiredAttachments(std::string type, std::string path) const {
    std::vector<std::string> names;
    engine::SkeletonAnimation* skeleton = GV::getInstance()->getPlayerSkeleton();
    for (const auto& rule : femaleRules(type)) {
        // For type "COAT" and path "12" the first name is "cloth/12/C_body_top"; rules with an
        // empty suffix, such as "HEAD", give "body/12".
        std::string name = rule.prefix + path + rule.suffix;
        bool has = skeleton && skeleton->getAttachment(rule.slot, name) != nullptr;
        // A missing skeleton or attachment yields "0" rather than a shorter list, which keeps each
        // name at the position of its slot in getRequiredSlots.
        names.push_back(has ? name : "0");
    }
    return names;
}

std::vector<std::string> ItemProvider::getRequiredMaleSlots(std::string type) const {
    std::vector<std::string> slots;
    for (const auto& rule : maleRules(type)) slots.emplace_back(rule.slot);
    return slots;
}

std::vector<std::string> ItemProvider::getRequiredMaleAttachments(std::string type, std::string path) const {
    std::vector<std::string> names;
    const auto& rules = maleRules(type);
    // A type without rules returns before the skeleton is asked for.
    if (rules.empty()) return names;
    engine::SkeletonAnimation* skeleton = GV::getInstance()->getMaleSkeleton();
    for (const auto& rule : rules) {
        std::string name = rule.prefix + path + rule.suffix;
        // Male hair is never looked up: the name is returned as built.
        bool has = type == "HAIR" || (skeleton && skeleton->getAttachment(rule.slot, name) != nullptr);
        names.push_back(has ? name : "0");
    }
    return names;
}

float ItemProvider::random01() { return static_cast<float>(lrand48()) / 2147483648.0f; }

size_t ItemProvider::pickIndex(float r, size_t n) {
    // Keeps n - 1 below from wrapping around for n = 0. The returned 0 is no valid index then, so
    // callers test for an empty list first.
    if (n == 0) return 0;
    size_t index = static_cast<size_t>(r * static_cast<float>(n));
    // Needed because float rounding lifts the largest draws, such as 2147483647, to 2147483648,
    // which makes r exactly 1. With n = 5 the product is then 5 and the clamp gives 4; r = 0.5
    // gives 2.5 and index 2.
    return index >= n ? n - 1 : index;
}

ItemData ItemProvider::getRandomItem(std::string type) const {
    std::vector<ItemData> items = getItemListByType(type);
    if (items.empty()) return ItemData();
    // The pick is a copy, so filling its slots and attachments leaves the catalogue unchanged.
    ItemData item = items[pickIndex(random01(), items.size())];
    item.attachments = getRequiredAttachments(item.type, item.path);
    item.slots = getRequiredSlots(item.type);
    return item;
}

ItemData ItemProvider::getRandomMaleItem(std::string type) const {
    std::vector<ItemData> items = getMaleItemListByType(type);
    if (items.empty()) return ItemData();
    ItemData item = items[pickIndex(random01(), items.size())];
    // Names and slots both come from the male rules here; mixing in the female ones would break
    // the pairing by position.
    item.attachments = getRequiredMaleAttachments(item.type, item.path);
    item.slots = getRequiredMaleSlots(item.type);
    return item;
}

engine::Color3B ItemProvider::getRandomSkinColor() const {
    return _skinPalette[pickIndex(random01(), _skinPalette.size())];
}

engine::Color3B ItemProvider::getRandomHairColor() const {
    // The constructor fills the palette with nine colours, so the index is valid: r = 0.5 gives
    // 4.5, index 4, the colour {128, 70, 43}.
    return _hairPalette[pickIndex(random01(), _hairPalette.size())];
}
