/*
 * Keeps one map of owned attachments per slot index; storing grows the slot list as needed, while
 * lookups beyond it find nothing.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

void Skin::setAttachment(int slotIndex, const std::string& key, std::unique_ptr<Attachment> attachment) {
    if (slotIndex < 0) return;
    if (static_cast<size_t>(slotIndex) >= _slots.size()) _slots.resize(slotIndex + 1);
    // Replacing an entry destroys the old attachment, so raw pointers handed out for it earlier
    // dangle.
    _slots[slotIndex][key] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& key) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slots.size()) return nullptr;
    const auto& map = _slots[slotIndex];
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

const std::unordered_map<std::string, std::unique_ptr<Attachment>>& Skin::getAttachments(
    int slotIndex) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::unordered_map<std::string, std::unique_ptr<Attachment>> empty;
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slots.size()) return empty;
    return _slots[slotIndex];
}

size_t Skin::attachmentCount() const {
    size_t n = 0;
    for (const auto& m : _slots) n += m.size();
    return n;
}

}  // namespace engine
