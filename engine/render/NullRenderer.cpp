/*
 * Draws nothing: a call with both arrays, some vertices and at least one whole triangle only
 * raises the counters.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::drawTriangles(Texture*, const RenderVertex* vertices, size_t vertexCount, const uint16_t* indices,
                                 size_t indexCount, BlendMode) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    countDraw(indexCount);
}

}  // namespace engine
