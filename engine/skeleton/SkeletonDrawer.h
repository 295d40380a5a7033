// Turns a posed skeleton into textured, coloured triangles grouped into runs
// that share an atlas page and a blend mode, and hands them to the renderer.
// Page pictures are loaded once, on first draw, relative to the atlas file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Atlas;
class Renderer;
class Skeleton;

struct SkeletonVertex {
    float x, y;  // skeleton space until draw() maps them to the screen
    float u, v;
    Color4B color;
};

struct SkeletonBatch {
    int page;
    BlendMode blend;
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
    void draw(Renderer& renderer, const Skeleton& skeleton, const AffineTransform& world, const Color4F& tint);

    const std::vector<SkeletonVertex>& vertices() const { return _vertices; }
    const std::vector<uint16_t>& indices() const { return _indices; }
    const std::vector<SkeletonBatch>& batches() const { return _batches; }

private:
    void addTriangles(int page, BlendMode blend, uint32_t vertexBase, const uint16_t* tris, size_t count);

    std::vector<SkeletonVertex> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<SkeletonBatch> _batches;
    std::vector<float> _scratch;
};

}  // namespace engine
