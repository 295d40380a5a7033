// One bone of a posed skeleton: its local pose (setup plus animation) and the
// world transform computed from its parent's.
#pragma once

#include "engine/skeleton/BoneData.h"

namespace engine {

class Bone {
public:
    explicit Bone(const BoneData& data, Bone* parent) : _data(&data), _parent(parent) { setToSetupPose(); }

    const BoneData& getData() const { return *_data; }
    Bone* getParent() const { return _parent; }
    void setToSetupPose();

    // Computes a, b, c, d, worldX, worldY from the local pose and the parent
    // (already updated). A root is placed by the skeleton's position and scale.
    void updateWorldTransform(float skeletonX, float skeletonY, float skeletonScaleX, float skeletonScaleY);

    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World transform: a point (px, py) in bone space is at
    // (a*px + b*py + worldX, c*px + d*py + worldY) in skeleton space.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    bool active = true;

    float getWorldRotationX() const;  // degrees
    float getWorldScaleX() const;
    float getWorldScaleY() const;

private:
    const BoneData* _data;
    Bone* _parent;
};

}  // namespace engine
