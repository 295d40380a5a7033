// Draws textured, coloured triangles into a 32-bit ARGB pixel buffer: exact
// fixed-point edges (shared edges are filled once), bilinear sampling,
// per-vertex colour and the four blend modes, inside a clip rectangle. The
// SDL backend draws with it because SDL's software paths for scaled, turned
// or tinted pictures are several times too slow for a full game frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/BlendMode.h"
#include "engine/render/Renderer.h"

namespace engine {

// A picture as the rasteriser reads it: ARGB pixels, straight alpha.
struct RasterTexture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    bool bilinear = true;
};

class SoftwareRasterizer {
public:
    // The target: `pitch` in pixels. Clip in target pixels, [x0, x1) x [y0, y1).
    void setTarget(uint32_t* pixels, int width, int height, int pitch);
    void setClip(int x0, int y0, int x1, int y1);
    void clearClip();
    void fill(uint32_t argb);

    // Vertex positions already in target pixels (y down).
    void drawTriangles(const RasterTexture* texture, const float* xy, const RenderVertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount, BlendMode blend);

private:
    void triangle(const RasterTexture* texture, const float* xy, const RenderVertex& a, const RenderVertex& b,
                  const RenderVertex& c, int ia, int ib, int ic, BlendMode blend);

    uint32_t* _pixels = nullptr;
    int _width = 0, _height = 0, _pitch = 0;
    int _cx0 = 0, _cy0 = 0, _cx1 = 0, _cy1 = 0;
};

}  // namespace engine
