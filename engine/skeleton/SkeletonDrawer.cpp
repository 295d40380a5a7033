#include "engine/skeleton/SkeletonDrawer.h"

#include <algorithm>

#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

SkeletonDrawer::SkeletonDrawer() = default;
SkeletonDrawer::~SkeletonDrawer() = default;

void SkeletonDrawer::addTriangles(int page, BlendMode blend, uint32_t vertexBase, const uint16_t* tris,
                                  size_t count) {
    if (_batches.empty() || _batches.back().page != page || _batches.back().blend != blend)
        _batches.push_back({page, blend, static_cast<uint32_t>(_indices.size()), 0});
    for (size_t i = 0; i < count; ++i) _indices.push_back(static_cast<uint16_t>(vertexBase + tris[i]));
    _batches.back().indexCount += static_cast<uint32_t>(count);
}

void SkeletonDrawer::build(const Skeleton& skeleton, const Color4F& tint) {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    const auto& bones = skeleton.getBones();
    for (const Slot* slot : skeleton.getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment || !slot->getBone().active) continue;
        const Color4F c = tint * slot->color * attachment->color;
        if (c.a <= 0) continue;
        const Color4B color(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
        const BlendMode blend = slot->getData().blendMode;

        // Indices are 16-bit: start a fresh vertex run when this one is full.
        const size_t needed = attachment->getType() == AttachmentType::Mesh
                                  ? static_cast<const MeshAttachment*>(attachment)->vertexCount()
                                  : 4;
        if (_vertices.size() + needed > 65535) break;
        const uint32_t base = static_cast<uint32_t>(_vertices.size());

        if (attachment->getType() == AttachmentType::Region) {
            auto* region = static_cast<const RegionAttachment*>(attachment);
            if (!region->region) continue;
            float pos[8];
            region->computeWorldVertices(slot->getBone(), pos);
            for (int i = 0; i < 4; ++i)
                _vertices.push_back({pos[i * 2], pos[i * 2 + 1], region->uvs[i * 2], region->uvs[i * 2 + 1], color});
            addTriangles(region->page, blend, base, kQuad, 6);
        } else if (attachment->getType() == AttachmentType::Mesh) {
            auto* mesh = static_cast<const MeshAttachment*>(attachment);
            if (!mesh->region || mesh->triangles.empty()) continue;
            const size_t n = static_cast<size_t>(mesh->vertexCount());
            _scratch.resize(n * 2);
            mesh->computeWorldVertices(bones.data(), slot->getBone(), slot->deform, _scratch.data());
            for (size_t i = 0; i < n; ++i)
                _vertices.push_back({_scratch[i * 2], _scratch[i * 2 + 1], mesh->uvs[i * 2], mesh->uvs[i * 2 + 1], color});
            addTriangles(mesh->page, blend, base, mesh->triangles.data(), mesh->triangles.size());
        }
    }
}

void SkeletonDrawer::draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& world,
                          const Color4F& tint) {
    (void)renderer;
    (void)world;
    build(skeleton, tint);
}

}  // namespace engine
