/*
 * Stores keys in parallel arrays and writes the pose they give at a time straight into a
 * skeleton's bones, slots or draw order. Bone, colour and deform keys blend towards the next key
 * through the curve of the key that starts the segment, while attachment and draw order keys hold
 * until the next one. Each kind fills just the arrays it needs, so the add method used must match
 * the type. Deform depends on the attachment a slot shows at that moment, so attachment timelines
 * have to be applied before deform timelines.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Zero for kinds that keep no floats in the value array, which also makes sample() refuse them.
int strideOf(Timeline::Type type) {
    switch (type) {
        case Timeline::Type::Rotate:
            return 1;
        case Timeline::Type::Translate:
        case Timeline::Type::Scale:
        case Timeline::Type::Shear:
            return 2;
        case Timeline::Type::Color:
            return 4;
        case Timeline::Type::TwoColor:
            return 7;
        default:
            return 0;
    }
}

// Angle difference wrapped into [-180, 180).
inline float wrapDegrees(float d) {
    // For example, 350 gives 350 - 360 * floor(530 / 360) = -10, and 180 itself becomes -180.
    return d - 360.0f * std::floor((d + 180.0f) / 360.0f);
}

}  // namespace

Timeline::Timeline(Type type, int target) : _type(type), _target(target), _stride(strideOf(type)) {}

void Timeline::addFrame(float time, const float* values, const Curve& curve) {
    _times.push_back(time);
    // Values lie flat, so channel c of key k is at k * stride + c; the caller must pass at least
    // stride floats.
    _values.insert(_values.end(), values, values + _stride);
    _curves.push_back(curve);
}

void Timeline::addAttachmentFrame(float time, bool hasName, std::string name) {
    _times.push_back(time);
    _hasName.push_back(hasName);
    _names.push_back(std::move(name));
}

void Timeline::addDrawOrderFrame(float time, std::vector<int> order) {
    _times.push_back(time);
    _orders.push_back(std::move(order));
}

void Timeline::addDeformFrame(float time, std::vector<float> vertices, const Curve& curve) {
    _times.push_back(time);
    _deforms.push_back(std::move(vertices));
    _curves.push_back(curve);
}

int Timeline::frameAt(float time) const {
    if (_times.empty() || time < _times.front()) return -1;
    // The first key later than the time, less one. With keys at 0, 1, 1 and 2, time 1 gives index
    // 2: of keys sharing a time, the last wins.
    auto it = std::upper_bound(_times.begin(), _times.end(), time);
    return static_cast<int>(it - _times.begin()) - 1;
}

float Timeline::segment(float time, int& frame) const {
    frame = frameAt(time);
    // The last key has no segment after it, so callers hold its values.
    if (frame < 0 || frame + 1 >= static_cast<int>(_times.size())) return 0;
    float t0 = _times[frame], t1 = _times[frame + 1];
    // The test on the times prevents a division by zero. With keys at 2 and 4, time 2.5 gives a
    // share of 0.25 before the curve.
    float share = t1 > t0 ? (time - t0) / (t1 - t0) : 1;
    return _curves[frame].apply(std::clamp(share, 0.0f, 1.0f));
}

bool Timeline::sample(float time, int channel, float& value) const {
    if (channel < 0 || channel >= _stride) return false;
    int frame;
    float p = segment(time, frame);
    if (frame < 0) return false;
    float v0 = _values[frame * _stride + channel];
    if (frame + 1 >= static_cast<int>(_times.size()) || p == 0) {
        value = v0;
        return true;
    }
    float v1 = _values[(frame + 1) * _stride + channel];
    float diff = v1 - v0;
    // From 170 to -170 the difference -340 wraps to 20, so halfway gives 180 instead of 0. The
    // result itself isn't wrapped.
    if (_type == Type::Rotate) diff = wrapDegrees(diff);
    value = v0 + diff * p;
    return true;
}

void Timeline::apply(Skeleton& skeleton, float time) const {
    switch (_type) {
        case Type::Rotate:
        case Type::Translate:
        case Type::Scale:
        case Type::Shear: {
            if (_target < 0 || _target >= static_cast<int>(skeleton.getBones().size())) return;
            Bone& bone = skeleton.getBones()[_target];
            const BoneData& setup = bone.getData();
            float v0, v1 = 0;
            if (!sample(time, 0, v0)) return;
            // Rotation has a single channel and leaves v1 at 0.
            if (_stride > 1) sample(time, 1, v1);
            if (_type == Type::Rotate) {
                // Computed from the setup pose, not the current one, so applying the same time
                // twice doesn't accumulate.
                bone.rotation = setup.rotation + v0;
            } else if (_type == Type::Translate) {
                bone.x = setup.x + v0;
                bone.y = setup.y + v1;
            } else if (_type == Type::Scale) {
                bone.scaleX = setup.scaleX * v0;
                bone.scaleY = setup.scaleY * v1;
            } else {
                bone.shearX = setup.shearX + v0;
                bone.shearY = setup.shearY + v1;
            }
            return;
        }
        case Type::Color:
        case Type::TwoColor: {
            if (_target < 0 || _target >= static_cast<int>(skeleton.getSlots().size())) return;
            Slot& slot = skeleton.getSlots()[_target];
            // Sized for the largest stride. The slot is written after all channels are read, so a
            // time before the first key leaves its colour alone.
            float v[7];
            for (int i = 0; i < _stride; ++i)
                if (!sample(time, i, v[i])) return;
            slot.color = Color4F(v[0], v[1], v[2], v[3]);
            if (_type == Type::TwoColor) slot.dark = Color4F(v[4], v[5], v[6], 1);
            return;
        }
        case Type::Attachment: {
            if (_target < 0 || _target >= static_cast<int>(skeleton.getSlots().size())) return;
            int frame = frameAt(time);
            if (frame < 0) return;
            Slot& slot = skeleton.getSlots()[_target];
            // A name that must be looked up goes through the skeleton, so the same key can show
            // different attachments under different skins.
            slot.setAttachment(_hasName[frame] ? skeleton.getAttachment(_target, _names[frame]) : nullptr);
            return;
        }
        case Type::DrawOrder: {
            int frame = frameAt(time);
            if (frame < 0) return;
            auto& drawOrder = skeleton.getDrawOrder();
            auto& slots = skeleton.getSlots();
            const auto& order = _orders[frame];
            // An empty order, meaning setup order, lands here too, as its size differs from that
            // of a filled draw order.
            if (order.size() != drawOrder.size()) {
                skeleton.resetDrawOrder();
                return;
            }
            for (size_t i = 0; i < order.size(); ++i) drawOrder[i] = &slots[order[i]];
            return;
        }
        case Type::Deform: {
            if (_target < 0 || _target >= static_cast<int>(skeleton.getSlots().size()) || !_mesh) return;
            Slot& slot = skeleton.getSlots()[_target];
            const Attachment* a = slot.getAttachment();
            // Matching on deformSource lets meshes that share a source share its deform keys;
            // other attachments have their deform left untouched.
            if (!a || a->getType() != AttachmentType::Mesh ||
                static_cast<const MeshAttachment*>(a)->deformSource != _mesh)
                return;
            int frame;
            float p = segment(time, frame);
            if (frame < 0) return;
            const auto& v0 = _deforms[frame];
            // Sized to the key, since changing the attachment empties this array.
            slot.deform.resize(v0.size());
            if (frame + 1 >= static_cast<int>(_times.size()) || p == 0) {
                std::copy(v0.begin(), v0.end(), slot.deform.begin());
                return;
            }
            const auto& v1 = _deforms[frame + 1];
            for (size_t i = 0; i < v0.size(); ++i) slot.deform[i] = v0[i] + (v1[i] - v0[i]) * p;
            return;
        }
    }
}

}  // namespace engine
