/*
 * Joins a posed skeleton, its animation state and a drawer into one scene node. Playback calls
 * change the animation state and raise _poseDirty; refreshPose() later rebuilds the pose from that
 * state, so several changes in a row cost one rebuild. update() advances time and poses at once,
 * while draw() and getSkeletonBounds() refresh first in case something changed since. Slot calls
 * write straight to the skeleton and raise no flag, because a rebuild leaves slots alone unless a
 * timeline keys them.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonDrawer.h"

namespace engine {

SkeletonAnimation* SkeletonAnimation::create(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale) {
    // Nodes made from the same files at the same scale share one data object; only the pose and
    // the playback state are per node.
    auto data = SkeletonDataCache::getInstance().get(jsonFile, atlasFile, scale);
    if (!data) return nullptr;
    return createWithData(std::move(data));
}

// Builds in two steps because init() can fail and a constructor here cannot report it. Until
// autorelease() is called nothing else owns the node, so the failure path deletes it by hand.
SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return nullptr;
    auto* node = new SkeletonAnimation(std::move(data));
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The data pointer is copied into both the skeleton and the animation state. Moving it into the
// first would hand the second an empty pointer.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : _skeleton(std::make_unique<Skeleton>(data)),
      _state(std::make_unique<AnimationState>(data)),
      _drawer(std::make_unique<SkeletonDrawer>()) {}

// Defined here because the header only forward-declares SkeletonDrawer, and unique_ptr needs the
// complete type to delete it.
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::init() {
    if (!Node::init()) return false;
    // Gives the node a valid pose before any animation is set. World transforms are computed from
    // the local pose, so they come second; the flag, which starts out true, can then be lowered.
    _skeleton->setToSetupPose();
    _skeleton->updateWorldTransform();
    _poseDirty = false;
    // Advances while on the stage; paused until then.
    scheduleUpdate();
    return true;
}

// Slots and attachments ---------------------------------------------------------

Slot* SkeletonAnimation::findSlot(const std::string& slotName) {
    return _skeleton->findSlot(slotName);
}
Bone* SkeletonAnimation::findBone(const std::string& boneName) {
    return _skeleton->findBone(boneName);
}

const Attachment* SkeletonAnimation::getAttachment(const std::string& slotName,
                                                   const std::string& attachmentName) const {
    return _skeleton->getAttachment(slotName, attachmentName);
}

// The slot is looked up before the name is tested for "", so clearing an unknown slot still fails
// and logs. The lookup by slot index then tries the current skin and the default skin; a miss
// returns before the slot is touched.
bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = _skeleton->findSlot(slotName);
    if (!slot) {
        logWarn("skeleton: %s: no slot \"%s\"", _skeleton->getData().source.c_str(), slotName.c_str());
        return false;
    }
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    const Attachment* attachment = _skeleton->getAttachment(slot->getData().index, attachmentName);
    if (!attachment) {
        logWarn("skeleton: %s: slot \"%s\" has no attachment \"%s\"", _skeleton->getData().source.c_str(),
                slotName.c_str(), attachmentName.c_str());
        return false;
    }
    slot->setAttachment(attachment);
    return true;
}

bool SkeletonAnimation::setSlotColor(const std::string& slotName, const Color3B& color) {
    Slot* slot = _skeleton->findSlot(slotName);
    if (!slot) return false;
    slot->setColor(color);
    return true;
}

bool SkeletonAnimation::setSlotColor(const std::string& slotName, float r, float g, float b) {
    Slot* slot = _skeleton->findSlot(slotName);
    if (!slot) return false;
    slot->setColor(r, g, b);
    return true;
}

// Skins ---------------------------------------------------------------------------

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!_skeleton->setSkin(skinName)) {
        logWarn("skeleton: %s: no skin \"%s\"", _skeleton->getData().source.c_str(), skinName.c_str());
        return false;
    }
    return true;
}

// An empty result means that no skin is set. Attachments may still be showing then, since lookups
// fall back to the default skin.
std::string SkeletonAnimation::getSkinName() const {
    const Skin* skin = _skeleton->getSkin();
    return skin ? skin->getName() : std::string();
}

// Animations --------------------------------------------------------------------------

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // The pose is marked only on success, so a failed call costs no rebuild. The new animation is
    // not applied here: it shows from the next update, draw or bounds query.
    if (!_state->setAnimation(track, name, loop)) return false;
    _poseDirty = true;
    return true;
}

// Bones the track was moving go back to the setup pose at the next refresh, unless another track
// moves them. Slot colours and attachments it had keyed stay as they were last set.
void SkeletonAnimation::clearTrack(int track) {
    _state->clearTrack(track);
    _poseDirty = true;
}

void SkeletonAnimation::clearTracks() {
    _state->clearTracks();
    _poseDirty = true;
}

void SkeletonAnimation::setCompleteListener(CompleteListener listener) {
    _state->setCompleteListener(std::move(listener));
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    return _state->getCurrentAnimationName(track);
}

void SkeletonAnimation::setTimeScale(float scale) {
    _state->setTimeScale(scale);
}
float SkeletonAnimation::getTimeScale() const {
    return _state->getTimeScale();
}

// Tracks keep playing, so the next refresh puts their animations back on top of the setup pose. To
// stay in the setup pose, clear the tracks as well. Raising the flag also gets the world
// transforms recomputed before they are next read.
void SkeletonAnimation::setToSetupPose() {
    _skeleton->setToSetupPose();
    _poseDirty = true;
}

// Listings ------------------------------------------------------------------------------

std::vector<std::string> SkeletonAnimation::getBoneNames() const {
    // Names come in data order, so a position in this list is also the bone's index. The same
    // holds for the slot names below.
    std::vector<std::string> out;
    for (const auto& b : _skeleton->getData().bones) out.push_back(b.name);
    return out;
}

std::vector<std::string> SkeletonAnimation::getSlotNames() const {
    std::vector<std::string> out;
    for (const auto& s : _skeleton->getData().slots) out.push_back(s.name);
    return out;
}

std::vector<std::string> SkeletonAnimation::getSkinNames() const {
    std::vector<std::string> out;
    for (const auto& s : _skeleton->getData().skins) out.push_back(s->getName());
    return out;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> out;
    for (const auto& a : _skeleton->getData().animations) out.push_back(a->getName());
    return out;
}

// Refreshes first because the bounds are taken from world transforms, which are stale after a
// playback call. This is why the method is not const.
Rect SkeletonAnimation::getSkeletonBounds() {
    refreshPose();
    return _skeleton->getBounds();
}

// Node ------------------------------------------------------------------------------------

void SkeletonAnimation::refreshPose() {
    if (!_poseDirty) return;
    _poseDirty = false;
    // Bones and the draw order follow the animation alone; slot colours and
    // attachments keep what the game set unless a timeline keys them.
    _skeleton->setBonesToSetupPose();
    // The resets come before apply() so that bones and draw order no longer driven by any track do
    // not keep their last animated values. World transforms come last because they are derived
    // from the finished local pose.
    _skeleton->resetDrawOrder();
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    // A completion listener may remove this node from the stage; keep it
    // alive until the update is done.
    RefPtr<SkeletonAnimation> keepAlive(this);
    // Completion listeners can run in here and start another animation; the refresh below then
    // already shows it.
    _state->update(dt);
    // Raised on every update, even with no track playing. Local bone values written through
    // findBone() are therefore overwritten at the next update, while slot changes survive.
    _poseDirty = true;
    refreshPose();
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
                             Color3B color) {
    // Does nothing right after update(). It matters when a playback call came between update and
    // draw, or when the node is paused.
    refreshPose();
    // Bytes become multipliers from 0 to 1; an opacity of 128, for example, gives an alpha of
    // about 0.5.
    const Color4F tint(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity / 255.0f);
    _drawer->draw(renderer, *_skeleton, world, tint);
}

}  // namespace engine
