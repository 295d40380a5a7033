// A polygon in bone space used by games for hit tests; never drawn. Kept so
// that exports holding one load complete.
#pragma once

#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

class BoundingBoxAttachment : public Attachment {
public:
    explicit BoundingBoxAttachment(std::string name)
        : Attachment(AttachmentType::BoundingBox, std::move(name)) {}
    int vertexCount = 0;
    // Unweighted: x,y per vertex. Weighted: as MeshAttachment (bones + vertices).
    std::vector<int> bones;
    std::vector<float> vertices;
};

}  // namespace engine
