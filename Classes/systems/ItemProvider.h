// The outfit rules: which slots an item of a type occupies and which
// attachment goes into each, for the female and the male skeleton; the two
// item catalogues; the skin and hair palettes and the tinted slot lists; and
// the random picks used to dress generated NPCs.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "systems/DataTypes.h"

class ItemProvider {
public:
    static ItemProvider* m_instance;
    static ItemProvider* getInstance();

    void setListItemData(std::vector<ItemData> list);
    void setMaleListItemData(std::vector<ItemData> list);
    std::vector<ItemData> getAllItemData() const { return _female; }
    std::vector<int> getIdList(std::string type) const;
    std::vector<ItemData> getItemListByType(std::string type) const;
    std::vector<ItemData> getMaleItemListByType(std::string type) const;

    // One attachment name per slot, in slot order; "0" empties the slot.
    std::vector<std::string> getRequiredSlots(std::string type) const;
    std::vector<std::string> getRequiredAttachments(std::string type, std::string path) const;
    std::vector<std::string> getRequiredMaleSlots(std::string type) const;
    std::vector<std::string> getRequiredMaleAttachments(std::string type, std::string path) const;

    // Random picks on lrand48 scaled by 2^-31; the item comes with its slots
    // and attachments filled. Callers ask only for types the catalogue holds;
    // an empty type gives an empty record (id -1).
    ItemData getRandomItem(std::string type) const;
    ItemData getRandomMaleItem(std::string type) const;
    engine::Color3B getRandomSkinColor() const;
    engine::Color3B getRandomHairColor() const;

    const std::vector<engine::Color3B>& getSkinPalette() const { return _skinPalette; }
    const std::vector<engine::Color3B>& getHairPalette() const { return _hairPalette; }
    std::vector<std::string> getBodySlotList() const { return _bodySlots; }
    std::vector<std::string> getHairSlotList() const { return _hairSlots; }
    std::vector<std::string> getMaleBodySlotList() const { return _maleBodySlots; }
    std::vector<std::string> getMaleHairSlotList() const { return _maleHairSlots; }

    // r = lrand48() / 2^31 in single precision: 0 <= r < 1.
    static float random01();
    // The integer part of r × n, never more than n - 1.
    static size_t pickIndex(float r, size_t n);

private:
    ItemProvider();
    struct Rule {
        const char* slot;
        const char* prefix;
        const char* suffix;
    };
    static const std::vector<Rule>& femaleRules(const std::string& type);
    static const std::vector<Rule>& maleRules(const std::string& type);

    std::vector<ItemData> _female, _male;
    std::vector<engine::Color3B> _skinPalette, _hairPalette;
    std::vector<std::string> _bodySlots, _hairSlots, _maleBodySlots, _maleHairSlots;
};
