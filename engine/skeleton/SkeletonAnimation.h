// The scene-graph node that shows an animated Spine skeleton: it owns a posed
// skeleton and its animation state, advances them every frame while on the
// stage, and draws the slots' regions and meshes through the renderer tinted
// by the node's opacity and colour.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class Attachment;
class SkeletonDrawer;

class SkeletonAnimation : public Node {
public:
    using CompleteListener = AnimationState::CompleteListener;

    // Loads (or takes from the cache) the skeleton file and atlas, names
    // resolved through the asset search path; atlas pictures load next to the
    // atlas. nullptr and a log line when a file is missing or bad.
    static SkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile,
                                     float scale = 1);
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    // Slots and attachments ---------------------------------------------------
    Slot* findSlot(const std::string& slotName);
    Bone* findBone(const std::string& boneName);
    // The attachment of that name for the slot in the current skin, else in
    // the default skin; nullptr when neither has it (or no such slot).
    const Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // Shows the named attachment in the slot; "" clears the slot. False (one
    // log line, slot unchanged) when the slot or the attachment is missing.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool clearAttachment(const std::string& slotName) { return setAttachment(slotName, ""); }
    // Tint multipliers 0..1 (or bytes / 255); the slot's alpha is kept.
    // False for a slot the skeleton does not have (no log: callers tint
    // every frame and skip absent slots by design).
    bool setSlotColor(const std::string& slotName, const Color3B& color);
    bool setSlotColor(const std::string& slotName, float r, float g, float b);

    // Skins ------------------------------------------------------------------
    // False (with a log line, nothing changed) for an unknown skin.
    bool setSkin(const std::string& skinName);
    std::string getSkinName() const;

    // Animations ---------------------------------------------------------------
    // Starts the animation on the track from its beginning. False (with a log
    // line, the track unchanged) for an unknown animation.
    bool setAnimation(int track, const std::string& name, bool loop);
    void clearTrack(int track = 0);
    void clearTracks();
    // Called at the end of every loop with the track and the loop count (1 at
    // the end of the first); once for a one-shot animation.
    void setCompleteListener(CompleteListener listener);
    // "" when nothing plays on the track.
    std::string getCurrentAnimationName(int track = 0) const;
    void setTimeScale(float scale);
    float getTimeScale() const;
    // Back to the setup pose (bones, slot colours and attachments, draw order).
    void setToSetupPose();

    // Listings -----------------------------------------------------------------
    std::vector<std::string> getBoneNames() const;
    std::vector<std::string> getSlotNames() const;
    std::vector<std::string> getSkinNames() const;
    std::vector<std::string> getAnimationNames() const;

    // Bounds of the drawn attachments in this node's space (current pose).
    Rect getSkeletonBounds();
    Skeleton& getSkeleton() { return *_skeleton; }
    AnimationState& getState() { return *_state; }
    const SkeletonData& getSkeletonData() const { return _skeleton->getData(); }

    // Node ---------------------------------------------------------------------
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    bool init() override;

private:
    // Recomputes the pose from the animation state when something changed
    // since the last update.
    void refreshPose();

    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    std::unique_ptr<SkeletonDrawer> _drawer;
    bool _poseDirty = true;
};

}  // namespace engine
