// A named set of attachments keyed by (slot, attachment name). Skeletons look
// an attachment up in their current skin first and then in "default".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    // Replaces any attachment stored under the same slot and key.
    void setAttachment(int slotIndex, const std::string& key, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, const std::string& key) const;
    // Attachments of one slot by key (empty map for a slot without any).
    const std::unordered_map<std::string, std::unique_ptr<Attachment>>& getAttachments(int slotIndex) const;
    int slotCapacity() const { return static_cast<int>(_slots.size()); }
    size_t attachmentCount() const;

    // Bones that only this skin brings in (bones marked skin-required).
    std::vector<int> bones;

private:
    std::string _name;
    std::vector<std::unordered_map<std::string, std::unique_ptr<Attachment>>> _slots;
};

}  // namespace engine
