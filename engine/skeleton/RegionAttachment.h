// A textured rectangle placed in bone space: the common attachment of
// exported characters. Its corners and page coordinates are computed once at
// load; posing it is four matrix multiplies.
#pragma once

#include <string>

#include "engine/skeleton/Attachment.h"

namespace engine {

class Bone;
struct AtlasRegion;

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

    std::string path;  // atlas region name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    const AtlasRegion* region = nullptr;
    int page = 0;

    // Corner order of `offsets`, `uvs` and world vertices.
    enum Corner { BottomLeft, TopLeft, TopRight, BottomRight };
    float offsets[8] = {};  // corners in bone space
    float uvs[8] = {};      // page texture coordinates (v down)

    // Computes offsets and uvs from the placement and the region (its page
    // size given); without a region the quad still has its size, uvs 0.
    void update(const AtlasRegion* atlasRegion, int pageWidth, int pageHeight);
    // Writes the four corners (x, y pairs) in skeleton space, `stride` floats apart.
    void computeWorldVertices(const Bone& bone, float* out, int stride = 2) const;
};

}  // namespace engine
