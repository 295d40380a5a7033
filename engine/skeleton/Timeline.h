// One animated property of one bone or slot over time: keyed values with a
// curve on each key that starts a segment. Values of bone timelines are
// relative to the setup pose (added, or multiplied for scale).
#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/Curve.h"

namespace engine {

class MeshAttachment;
class Skeleton;

class Timeline {
public:
    enum class Type { Rotate, Translate, Scale, Shear, Attachment, Color, TwoColor, DrawOrder, Deform };

    Timeline(Type type, int target);

    Type getType() const { return _type; }
    // Bone index for bone timelines, slot index for the others (-1 for draw order).
    int getTarget() const { return _target; }
    // Floats per key: 1 rotate, 2 translate/scale/shear, 4 colour, 7 two-colour.
    int getStride() const { return _stride; }
    size_t frameCount() const { return _times.size(); }
    float getLastTime() const { return _times.empty() ? 0 : _times.back(); }

    // Building, keys in time order.
    void addFrame(float time, const float* values, const Curve& curve);
    // `hasName` false: the key empties the slot.
    void addAttachmentFrame(float time, bool hasName, std::string name);
    // Slot index per draw position; empty restores the setup order.
    void addDrawOrderFrame(float time, std::vector<int> order);
    void addDeformFrame(float time, std::vector<float> vertices, const Curve& curve);
    void setDeformMesh(const MeshAttachment* mesh) { _mesh = mesh; }
    const MeshAttachment* getDeformMesh() const { return _mesh; }

    // Interpolated value of one channel (0 .. stride-1) at the time; false
    // before the first key. Rotation goes the shorter way round.
    bool sample(float time, int channel, float& value) const;
    // Poses the skeleton at the time (no effect before the first key).
    void apply(Skeleton& skeleton, float time) const;

private:
    // Index of the last key at or before the time, -1 before the first.
    int frameAt(float time) const;
    // Segment start key and the curved share of the way to the next key.
    float segment(float time, int& frame) const;

    Type _type;
    int _target;
    int _stride;
    std::vector<float> _times;
    std::vector<float> _values;
    std::vector<Curve> _curves;
    std::vector<std::string> _names;
    std::vector<bool> _hasName;
    std::vector<std::vector<int>> _orders;
    std::vector<std::vector<float>> _deforms;
    const MeshAttachment* _mesh = nullptr;
};

}  // namespace engine
