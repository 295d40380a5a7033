// Base of everything a slot can show: regions, meshes and the non-drawn kinds
// (bounding boxes, points). Attachments belong to a skin and are shared, read
// only, by every skeleton made from the same data.
#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

enum class AttachmentType { Region, Mesh, BoundingBox, Point };

class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentType getType() const { return _type; }
    // The key the skin stores it under (what slots and timelines name).
    const std::string& getName() const { return _name; }
    Color4F color;

protected:
    Attachment(AttachmentType type, std::string name) : _type(type), _name(std::move(name)) {}

private:
    AttachmentType _type;
    std::string _name;
};

}  // namespace engine
