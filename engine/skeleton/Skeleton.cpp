/*
 * Holds one posable instance of shared skeleton data. The constructor builds bones and slots in
 * data order, and the draw order is a list of pointers into the slots. Attachment names are looked
 * up in the current skin first and then in the default skin. After a change to the pose or to the
 * skeleton's position or scale, updateWorldTransform has to run before getBounds gives current
 * results.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cfloat>

#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Bones keep pointers to their parents: reserve so the vector never moves.
    _bones.reserve(_data->bones.size());
    // Parents have to come earlier in the data than their children. A parent index that is
    // negative or not built yet makes the bone a root.
    for (const auto& bd : _data->bones) {
        Bone* parent =
            bd.parent >= 0 && bd.parent < static_cast<int>(_bones.size()) ? &_bones[bd.parent] : nullptr;
        _bones.emplace_back(bd, parent);
    }
    _slots.reserve(_data->slots.size());
    for (const auto& sd : _data->slots) _slots.emplace_back(sd, _bones[sd.bone]);
    _drawOrder.reserve(_slots.size());
    // These pointers stay valid only while _slots is not reallocated, hence the reserve before it
    // is filled.
    for (auto& s : _slots) _drawOrder.push_back(&s);
    updateActiveBones();
    setSlotsToSetupPose();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = _data->findBone(name);
    return i < 0 ? nullptr : &_bones[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = _data->findSlot(name);
    return i < 0 ? nullptr : &_slots[i];
}

const Slot* Skeleton::findSlot(const std::string& name) const {
    int i = _data->findSlot(name);
    return i < 0 ? nullptr : &_slots[i];
}

// Vector order puts each parent before its children, so one pass is enough. Inactive bones are
// computed too.
void Skeleton::updateWorldTransform() {
    for (auto& bone : _bones) bone.updateWorldTransform(x, y, scaleX, scaleY);
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& bone : _bones) bone.setToSetupPose();
}

// Names resolve through the current skin, so calling this after setSkin shows the new skin's setup
// attachments. Bones are left alone.
void Skeleton::setSlotsToSetupPose() {
    resetDrawOrder();
    for (auto& slot : _slots) {
        const SlotData& sd = slot.getData();
        slot.color = sd.color;
        slot.dark = sd.dark;
        slot.setAttachment(sd.attachmentName.empty() ? nullptr : getAttachment(sd.index, sd.attachmentName));
    }
}

// Overwrites in place, relying on _drawOrder having as many entries as _slots.
void Skeleton::resetDrawOrder() {
    for (size_t i = 0; i < _slots.size(); ++i) _drawOrder[i] = &_slots[i];
}

// Changes the skin while keeping what the slots show where possible. Passing nullptr leaves only
// the default skin for look-ups.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == _skin) return;
    const Skin* def = _data->getDefaultSkin();
    auto lookup = [def](const Skin* s, int slot, const std::string& key) -> const Attachment* {
        if (s)
            if (const Attachment* a = s->getAttachment(slot, key)) return a;
        return def ? def->getAttachment(slot, key) : nullptr;
    };
    for (auto& slot : _slots) {
        const int si = slot.getData().index;
        if (const Attachment* current = slot.getAttachment()) {
            // A slot showing what the old look-up gave for a name shows what
            // the new look-up gives for it; anything else stays.
            if (lookup(_skin, si, current->getName()) != current) continue;
            // If a slot shows the old skin's "head", it switches to the new skin's "head", or to
            // the default skin's. When neither has one, the old attachment stays.
            if (const Attachment* next = lookup(skin, si, current->getName())) slot.setAttachment(next);
        } else if (!_skin && skin && !slot.getData().attachmentName.empty()) {
            // First skin: empty slots take the skin's attachment of their setup name.
            if (const Attachment* a = skin->getAttachment(si, slot.getData().attachmentName))
                slot.setAttachment(a);
        }
    }
    // Assigned only after the loop, which compares against the old skin; the active bones depend
    // on the new one and so come last.
    _skin = skin;
    updateActiveBones();
}

// An unknown name returns false and leaves the current skin in place.
bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = _data->findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

// The current skin overrides the default skin name by name; nullptr means that neither has the
// attachment.
const Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (_skin) {
        if (const Attachment* a = _skin->getAttachment(slotIndex, name)) return a;
    }
    if (const Skin* def = _data->getDefaultSkin()) return def->getAttachment(slotIndex, name);
    return nullptr;
}

const Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& name) const {
    int i = _data->findSlot(slotName);
    return i < 0 ? nullptr : getAttachment(i, name);
}

void Skeleton::updateActiveBones() {
    // A skin-required bone (and so its children) is active only while the
    // current skin lists it.
    for (auto& bone : _bones) {
        const BoneData& bd = bone.getData();
        bool active = !bd.skinRequired;
        if (!active && _skin)
            active = std::find(_skin->bones.begin(), _skin->bones.end(), bd.index) != _skin->bones.end();
        // The parent's flag is already fresh because parents come first. If bone 0 is
        // skin-required and not listed, its child bone 1 is inactive as well, even without the
        // requirement itself.
        if (active && bone.getParent()) active = bone.getParent()->active;
        bone.active = active;
    }
}

// Box around the region and mesh vertices in skeleton space, taken from the last computed world
// transforms. Slot colour is not considered, so a fully transparent attachment still counts.
Rect Skeleton::getBounds() const {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    std::vector<float> buffer;
    for (const Slot* slot : _drawOrder) {
        const Attachment* a = slot->getAttachment();
        // Slots that are empty or sit on an inactive bone add nothing.
        if (!a || !slot->getBone().active) continue;
        size_t n = 0;
        if (a->getType() == AttachmentType::Region) {
            buffer.resize(8);
            static_cast<const RegionAttachment*>(a)->computeWorldVertices(slot->getBone(), buffer.data());
            n = 8;
        } else if (a->getType() == AttachmentType::Mesh) {
            auto* mesh = static_cast<const MeshAttachment*>(a);
            // Other attachment types leave n at 0, so boxes and points do not widen the bounds.
            n = static_cast<size_t>(mesh->vertexCount()) * 2;
            buffer.resize(n);
            mesh->computeWorldVertices(_bones.data(), slot->getBone(), slot->deform, buffer.data());
        }
        for (size_t i = 0; i + 1 < n; i += 2) {
            minX = std::min(minX, buffer[i]);
            maxX = std::max(maxX, buffer[i]);
            minY = std::min(minY, buffer[i + 1]);
            maxY = std::max(maxY, buffer[i + 1]);
        }
    }
    // The limits start inverted, so they are still crossed when no vertex was seen, and a default
    // Rect is returned.
    if (minX > maxX) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
