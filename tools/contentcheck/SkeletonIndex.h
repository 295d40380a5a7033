// Reads Spine JSON skeletons (3.x: skins as an object or as an array) and answers the questions the
// outfit rules ask: does the skeleton have this slot, this attachment in this slot, this skin.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

namespace contentcheck {

struct SkeletonInfo {
    std::set<std::string> slots;
    std::set<std::string> skins;
    std::map<std::string, std::set<std::string>> attachments;  // slot -> names, over every skin

    bool hasAttachment(const std::string& slot, const std::string& name) const {
        auto it = attachments.find(slot);
        return it != attachments.end() && it->second.count(name) > 0;
    }
};

class SkeletonIndex {
public:
    explicit SkeletonIndex(std::string assetsDir);

    bool exists(const std::string& file) const;
    // The skeleton in `file` (relative to the assets folder); nullopt when missing or unreadable.
    const SkeletonInfo* find(const std::string& file);

private:
    std::string _dir;
    std::map<std::string, std::optional<SkeletonInfo>> _cache;
};

}  // namespace contentcheck
