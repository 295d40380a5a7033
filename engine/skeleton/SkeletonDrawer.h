// Turns a posed skeleton into textured, coloured triangles grouped into runs
// that share an atlas page and a blend mode, and hands them to the renderer.
// Page pictures are loaded once, on first draw, relative to the atlas file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Atlas;
class Skeleton;

// A run of triangles drawn in one call: its vertices are contiguous and its
// indices count from the run's first vertex.
struct SkeletonBatch {
    int page;
    BlendMode blend;
    uint32_t firstVertex, vertexCount;
    uint32_t firstIndex, indexCount;
};

class SkeletonDrawer {
public:
    SkeletonDrawer();
    ~SkeletonDrawer();
    SkeletonDrawer(const SkeletonDrawer&) = delete;
    SkeletonDrawer& operator=(const SkeletonDrawer&) = delete;

    // Triangles of every visible slot in draw order, in skeleton space,
    // coloured by tint x slot colour x attachment colour.
    void build(const Skeleton& skeleton, const Color4F& tint);
    // Builds and submits the skeleton through the renderer under `world`.
    void draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& world,
              const Color4F& tint);

    // Vertex positions are in skeleton space after build(), in world space after draw().
    const std::vector<RenderVertex>& vertices() const { return _vertices; }
    const std::vector<uint16_t>& indices() const { return _indices; }
    const std::vector<SkeletonBatch>& batches() const { return _batches; }

private:
    // Opens a new run unless the current one has the same page and blend and
    // room for `vertexCount` more vertices; returns the index base to use.
    uint32_t beginAttachment(int page, BlendMode blend, size_t vertexCount);
    void addTriangles(uint32_t base, const uint16_t* tris, size_t count);
    Texture* pageTexture(const Atlas& atlas, int page);

    std::vector<RenderVertex> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<SkeletonBatch> _batches;
    std::vector<float> _scratch;
    const Atlas* _atlas = nullptr;
    std::vector<RefPtr<Texture>> _pages;
    std::vector<bool> _pageTried;
};

}  // namespace engine
