// Setup-pose description of one bone of a skeleton, as read from the JSON
// export (lengths already multiplied by the load scale).
#pragma once

#include <string>

namespace engine {

// How much of the parent's world transform a bone inherits.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of the parent bone; -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
    bool skinRequired = false;  // only active while the current skin lists it
};

}  // namespace engine
