// A renderer that draws nothing and keeps no pixels: it counts draw calls and
// triangles, for logic tests and headless runs that need no pictures.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    NullRenderer(int pixelWidth = 960, int pixelHeight = 640) { setProjection(1, pixelWidth, pixelHeight); }
    void clear(const Color4B&) override {}
    void drawTriangles(Texture* texture, const RenderVertex* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, BlendMode blend) override;
    Image readPixels() override { return Image(); }

protected:
    void applyClip(const Rect*) override {}
};

}  // namespace engine
