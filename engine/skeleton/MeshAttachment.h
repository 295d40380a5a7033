// A textured triangle mesh in bone space, either bound to its slot's bone
// (unweighted) or weighted over several bones. Linked meshes share the
// geometry of a parent mesh and show their own region.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

class Bone;
struct AtlasRegion;

class MeshAttachment : public Attachment {
public:
    explicit MeshAttachment(std::string name) : Attachment(AttachmentType::Mesh, std::move(name)) {}

    std::string path;
    const AtlasRegion* region = nullptr;
    int page = 0;
    // Per vertex 0..1 over the original picture (v down), as exported.
    std::vector<float> regionUVs;
    // The same in page coordinates, computed by updateUVs.
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    // Unweighted: x, y per vertex. Weighted: `bones` holds per vertex a count
    // then that many bone indices; `vertices` holds bindX, bindY, weight per
    // (vertex, bone) pair.
    std::vector<int> bones;
    std::vector<float> vertices;
    int hullLength = 0;
    float width = 0, height = 0;
    // The mesh whose geometry and deform keys this one uses (itself unless linked).
    const MeshAttachment* deformSource = this;

    bool isWeighted() const { return !bones.empty(); }
    int vertexCount() const { return static_cast<int>(regionUVs.size() / 2); }
    // Length of the deform array for this mesh (one float per vertex
    // coordinate, or per bound coordinate when weighted).
    size_t deformLength() const { return isWeighted() ? vertices.size() / 3 * 2 : vertices.size(); }

    void updateUVs(const AtlasRegion* atlasRegion, int pageWidth, int pageHeight);
    // Shares the parent's geometry (a linked mesh).
    void linkTo(const MeshAttachment& parent, bool inheritDeform);
    // Skeleton-space positions (x, y pairs, `stride` floats apart). `deform`
    // replaces the setup vertices when it has deformLength() values.
    void computeWorldVertices(const Bone* skeletonBones, const Bone& slotBone,
                              const std::vector<float>& deform, float* out, int stride = 2) const;
};

}  // namespace engine
