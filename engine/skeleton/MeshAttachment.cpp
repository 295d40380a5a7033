/*
 * Prepares mesh geometry and poses it. linkTo copies a parent's geometry, including the regionUVs
 * that updateUVs turns into page coordinates, so a linked mesh is linked first and has its UVs
 * updated afterwards. computeWorldVertices then places the vertices with the slot's bone alone or
 * with a weighted blend of several bones.
 */
#include "engine/skeleton/MeshAttachment.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Bone.h"

namespace engine {

void MeshAttachment::updateUVs(const AtlasRegion* atlasRegion, int pageWidth, int pageHeight) {
    region = atlasRegion;
    uvs.assign(regionUVs.size(), 0);
    if (!region) return;
    float ow = static_cast<float>(region->originalWidth), oh = static_cast<float>(region->originalHeight);
    // With an original picture of 200 x 100, the UV pair (0.5, 0.25) becomes pixel (100, 25)
    // before it is mapped to the page.
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2)
        region->pageUV(regionUVs[i] * ow, regionUVs[i + 1] * oh, pageWidth, pageHeight, uvs[i], uvs[i + 1]);
}

void MeshAttachment::linkTo(const MeshAttachment& parent, bool inheritDeform) {
    regionUVs = parent.regionUVs;
    triangles = parent.triangles;
    bones = parent.bones;
    vertices = parent.vertices;
    hullLength = parent.hullLength;
    if (width == 0) width = parent.width;
    if (height == 0) height = parent.height;
    // Taking the parent's own source flattens chains: a link to a link points at the first mesh,
    // provided the parent was linked before. That mesh has to outlive this one.
    deformSource = inheritDeform ? parent.deformSource : this;
}

void MeshAttachment::computeWorldVertices(const Bone* skeletonBones, const Bone& slotBone,
                                          const std::vector<float>& deform, float* out, int stride) const {
    const bool useDeform = !deform.empty() && deform.size() == deformLength();
    if (!isWeighted()) {
        // For an unweighted mesh the deform values are complete positions, not offsets.
        const float* v = useDeform ? deform.data() : vertices.data();
        const size_t n = vertices.size() / 2;
        const Bone& b = slotBone;
        for (size_t i = 0; i < n; ++i) {
            float vx = v[i * 2], vy = v[i * 2 + 1];
            out[i * stride] = b.a * vx + b.b * vy + b.worldX;
            out[i * stride + 1] = b.c * vx + b.d * vy + b.worldY;
        }
        return;
    }
    // For bones = [2, 0, 3] one vertex blends bones 0 and 3, using six floats of vertices and four
    // of deform. The cursors advance together, once per binding.
    size_t bi = 0, vi = 0, di = 0, o = 0;
    const size_t nb = bones.size();
    while (bi < nb) {
        int count = bones[bi++];
        float wx = 0, wy = 0;
        for (int k = 0; k < count && bi < nb; ++k, ++bi, vi += 3, di += 2) {
            const Bone& b = skeletonBones[bones[bi]];
            float vx = vertices[vi], vy = vertices[vi + 1], w = vertices[vi + 2];
            if (useDeform) {
                // Weighted deform values are offsets added to the bind position before the bone
                // transform. The sum is not normalised, so a vertex's weights should add up to 1.
                vx += deform[di];
                vy += deform[di + 1];
            }
            wx += (b.a * vx + b.b * vy + b.worldX) * w;
            wy += (b.c * vx + b.d * vy + b.worldY) * w;
        }
        out[o] = wx;
        out[o + 1] = wy;
        o += stride;
    }
}

}  // namespace engine
