// A posable instance of skeleton data: bones with their current local pose
// and world transforms, slots with their current attachment and colour, the
// draw order and the current skin.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& getDataPtr() const { return _data; }
    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }
    // Slots in drawing order (first drawn first).
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    const Slot* findSlot(const std::string& name) const;

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    // Colours, setup attachments and the setup draw order.
    void setSlotsToSetupPose();
    void resetDrawOrder();

    const Skin* getSkin() const { return _skin; }
    // Switches skin. A slot showing what the old skin (or default) gives for a
    // name shows what the new skin (or default) gives for it; with no skin
    // before, empty slots take the new skin's attachment of their setup name.
    // nullptr: no skin.
    void setSkin(const Skin* skin);
    // By name; false (and no change) when the skeleton has no such skin.
    bool setSkin(const std::string& name);

    // Current skin first, then the default skin; nullptr when neither has it.
    const Attachment* getAttachment(int slotIndex, const std::string& name) const;
    const Attachment* getAttachment(const std::string& slotName, const std::string& name) const;

    // Axis-aligned bounds of every drawn region and mesh in skeleton space
    // (world transforms must be current); an empty rect when nothing is shown.
    Rect getBounds() const;

    // Skeleton-space placement of the root bones.
    float x = 0, y = 0, scaleX = 1, scaleY = 1;

private:
    void updateActiveBones();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
    const Skin* _skin = nullptr;
};

}  // namespace engine
