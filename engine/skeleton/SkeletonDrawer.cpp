/*
 * Converts the pose into vertex, index and batch lists, then submits one draw call per batch.
 * build() walks the slots in draw order; for each visible attachment it calls beginAttachment(),
 * appends the vertices and calls addTriangles(), and that order matters because the batch offsets
 * are taken from the current list sizes. draw() moves the vertices into world space, drops batches
 * outside the clip rectangle and fetches page textures on demand. The lists are members that are
 * cleared, not freed, so their storage is reused from frame to frame.
 */
#include "engine/skeleton/SkeletonDrawer.h"

#include <algorithm>
#include <cfloat>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Clamps first, since a product of tints can leave 0..1 and would not fit a byte, then rounds to
// nearest: 0.5 becomes 128 and 1.5 becomes 255.
inline uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Corners BL, TL, TR, BR split along BL-TR. (Split along TL-BR, SDL's
// software renderer takes an axis-aligned pair for a plain rectangle copy and
// loses the turn of regions stored rotated.)
const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
constexpr size_t kMaxRunVertices = 65535;  // indices are 16-bit

}  // namespace

SkeletonDrawer::SkeletonDrawer() = default;
SkeletonDrawer::~SkeletonDrawer() = default;

// Only the last run can be extended; joining an earlier one would change what is drawn on top of
// what. With a run that already holds one quad, a second quad gets base 4 and its indices become
// 4, 5, 6, 6, 7, 4.
uint32_t SkeletonDrawer::beginAttachment(int page, BlendMode blend, size_t vertexCount) {
    if (_batches.empty() || _batches.back().page != page || _batches.back().blend != blend ||
        _batches.back().vertexCount + vertexCount > kMaxRunVertices) {
        // The run starts at the present ends of both lists, so this has to happen before the
        // caller appends its vertices.
        _batches.push_back({page, blend, static_cast<uint32_t>(_vertices.size()), 0,
                            static_cast<uint32_t>(_indices.size()), 0});
    }
    SkeletonBatch& run = _batches.back();
    uint32_t base = run.vertexCount;
    // Counted in advance: the caller must append exactly this many vertices, or later bases point
    // at the wrong ones.
    run.vertexCount += static_cast<uint32_t>(vertexCount);
    return base;
}

void SkeletonDrawer::addTriangles(uint32_t base, const uint16_t* tris, size_t count) {
    // The sum fits 16 bits because a run holds at most kMaxRunVertices vertices and each triangle
    // index is below its own attachment's vertex count.
    for (size_t i = 0; i < count; ++i) _indices.push_back(static_cast<uint16_t>(base + tris[i]));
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
        // Fully transparent attachments are dropped before a run is opened, so they do not split
        // the batch around them.
        if (c.a <= 0) continue;
        const Color4B color(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
        const BlendMode blend = slot->getData().blendMode;

        if (attachment->getType() == AttachmentType::Region) {
            auto* region = static_cast<const RegionAttachment*>(attachment);
            // The reader keeps attachments whose picture is not in the atlas, so that they can
            // still be found by name. They have nothing to show here.
            if (!region->region) continue;
            float pos[8];
            region->computeWorldVertices(slot->getBone(), pos);
            uint32_t base = beginAttachment(region->page, blend, 4);
            for (int i = 0; i < 4; ++i)
                _vertices.push_back(
                    {pos[i * 2], pos[i * 2 + 1], region->uvs[i * 2], region->uvs[i * 2 + 1], color});
            addTriangles(base, kQuad, 6);
        } else if (attachment->getType() == AttachmentType::Mesh) {
            auto* mesh = static_cast<const MeshAttachment*>(attachment);
            const size_t n = static_cast<size_t>(mesh->vertexCount());
            // Tested before beginAttachment(), since a mesh above the limit would not fit even an
            // empty run. A linked mesh that never found its parent also ends here, having no
            // triangles. Other attachment types match neither branch and draw nothing.
            if (!mesh->region || mesh->triangles.empty() || n == 0 || n > kMaxRunVertices) continue;
            _scratch.resize(n * 2);
            // Takes the whole bone array as well as the slot's own bone, because a weighted mesh
            // refers to several bones by index.
            mesh->computeWorldVertices(bones.data(), slot->getBone(), slot->deform, _scratch.data());
            uint32_t base = beginAttachment(mesh->page, blend, n);
            for (size_t i = 0; i < n; ++i)
                _vertices.push_back(
                    {_scratch[i * 2], _scratch[i * 2 + 1], mesh->uvs[i * 2], mesh->uvs[i * 2 + 1], color});
            addTriangles(base, mesh->triangles.data(), mesh->triangles.size());
        }
    }
}

// Keeps one texture entry per page of the atlas last drawn. Drawing a skeleton with another atlas
// resets the entries, and each page is looked up again.
Texture* SkeletonDrawer::pageTexture(const Atlas& atlas, int page) {
    if (&atlas != _atlas) {
        _atlas = &atlas;
        _pages.assign(atlas.pages().size(), nullptr);
        _pageTried.assign(atlas.pages().size(), false);
    }
    if (page < 0 || static_cast<size_t>(page) >= _pages.size()) return nullptr;
    if (!_pageTried[page]) {
        // Loaded once; the texture cache logs a missing picture once.
        _pageTried[page] = true;
        // A failed load is remembered too: the entry stays null and the page is not tried again
        // while the atlas stays the same.
        const AtlasPage& p = atlas.pages()[page];
        Texture* texture = TextureCache::getInstance()->addImage(p.path);
        if (texture) {
            bool smooth = p.magFilter != AtlasFilter::Nearest;
            if (texture->isAntiAlias() != smooth) texture->setAntiAlias(smooth);
        }
        _pages[page] = texture;
    }
    return _pages[page].get();
}

void SkeletonDrawer::draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& world,
                          const Color4F& tint) {
    build(skeleton, tint);
    if (_batches.empty() || !skeleton.getData().atlas) return;
    for (auto& v : _vertices) {
        // Both coordinates are copied first because v.x is overwritten before v.y is computed from
        // the old x.
        const float x = v.x, y = v.y;
        v.x = world.a * x + world.c * y + world.tx;
        v.y = world.b * x + world.d * y + world.ty;
    }
    const Atlas& atlas = *skeleton.getData().atlas;
    // Runs wholly outside the target (or its clip) are not sent: scenes
    // scroll characters off screen.
    const Rect visible = renderer.getClipRect();
    for (const auto& run : _batches) {
        // The extents start inside out, so the first vertex sets all four. The comparison below is
        // strict, so a run that just touches the clip edge is still drawn.
        float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
        for (uint32_t i = run.firstVertex; i < run.firstVertex + run.vertexCount; ++i) {
            minX = std::min(minX, _vertices[i].x);
            maxX = std::max(maxX, _vertices[i].x);
            minY = std::min(minY, _vertices[i].y);
            maxY = std::max(maxY, _vertices[i].y);
        }
        if (maxX < visible.getMinX() || minX > visible.getMaxX() || maxY < visible.getMinY() ||
            minY > visible.getMaxY())
            continue;
        // Fetched after the visibility test, so a page's picture is not loaded until something on
        // it comes into view.
        Texture* texture = pageTexture(atlas, run.page);
        if (!texture) continue;  // a missing page draws nothing rather than blank shapes
        // The vertex pointer is moved to the run's start because its indices count from there, not
        // from the start of the list.
        renderer.drawTriangles(texture, _vertices.data() + run.firstVertex, run.vertexCount,
                               _indices.data() + run.firstIndex, run.indexCount, run.blend);
    }
}

}  // namespace engine
