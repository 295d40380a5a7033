// The wearable item art list (assets/skeletons/items.json): what the generator draws per item.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace skel {

struct ItemArt {
    std::string art, type, name, cut, sleeves, length, icon, sex;
    art::Rgba main, accent;
};

class ItemCatalog {
public:
    bool load(const std::string& path);
    const std::vector<ItemArt>& female() const { return female_; }
    const std::vector<ItemArt>& male() const { return male_; }
    // Finds an item of the given sex by art name; null when there is none.
    const ItemArt* find(const std::string& art, bool male) const;

private:
    std::vector<ItemArt> female_, male_;
};

}  // namespace skel
