// One slot of a posed skeleton: the attachment it shows now, its colour and
// the deformed vertices of a mesh attachment.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Attachment;
class Bone;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : color(data.color), dark(data.dark), _data(&data), _bone(&bone) {}

    const SlotData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone& getBone() const { return *_bone; }

    const Attachment* getAttachment() const { return _attachment; }
    // A different attachment drops the mesh deform of the previous one.
    void setAttachment(const Attachment* attachment) {
        if (attachment == _attachment) return;
        _attachment = attachment;
        deform.clear();
    }
    // Tint multipliers 0..1; alpha kept.
    void setColor(float r, float g, float b) {
        color.r = r;
        color.g = g;
        color.b = b;
    }
    void setColor(const Color3B& c) { setColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f); }

    Color4F color;
    Color4F dark;
    std::vector<float> deform;

private:
    const SlotData* _data;
    Bone* _bone;
    const Attachment* _attachment = nullptr;
};

}  // namespace engine
