/*
 * Turns quads and clip rectangles given in world space into the triangle lists and pixel
 * rectangles that a backend consumes. The quad helpers end in the virtual drawTriangles, while
 * clip changes end in the virtual applyClip. The clip stack stays in world space, each entry
 * already cut by those below it, so the top entry alone is the current clip. Counters build up
 * between beginFrame and endFrame and are published at the end.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

void Renderer::setProjection(float scale, int pixelWidth, int pixelHeight) {
    _scale = scale > 0 ? scale : 1;
    _pixelWidth = std::max(1, pixelWidth);
    _pixelHeight = std::max(1, pixelHeight);
    // The pixel form of the clip depends on the scale and the target height, so it is worked out
    // again here.
    reapplyClip();
}

Vec2 Renderer::pixelToWorld(const Vec2& p) const { return {p.x / _scale, (float(_pixelHeight) - p.y) / _scale}; }

void Renderer::beginFrame() {
    _stats = RenderStats();
    _clipStack.clear();
    applyClip(nullptr);
}

void Renderer::endFrame() {
    // Clips still pushed at the end of the frame are dropped, so they cannot cut the next one.
    if (!_clipStack.empty()) {
        _clipStack.clear();
        applyClip(nullptr);
    }
    _lastStats = _stats;
}

void Renderer::drawTexturedQuad(Texture* texture, const AffineTransform& world, const Rect& local,
                                const Rect& texRect, bool rotated, Color4B color, BlendMode blend, bool flipX,
                                bool flipY) {
    // Under Normal blending a zero alpha changes no pixel; other modes still go to the backend.
    if (color.a == 0 && blend == BlendMode::Normal) return;
    float tw = texture ? float(texture->getPixelsWide()) : 1.f;
    float th = texture ? float(texture->getPixelsHigh()) : 1.f;
    if (tw <= 0 || th <= 0) return;
    // Texture coordinates of the region's corners as shown: top-left, top-right,
    // bottom-right, bottom-left (picture orientation).
    float u0 = texRect.getMinX() / tw, v0 = texRect.getMinY() / th;
    float u1 = texRect.getMaxX() / tw, v1 = texRect.getMaxY() / th;
    Vec2 tl, tr, br, bl;
    if (!rotated) {
        tl = {u0, v0}; tr = {u1, v0}; br = {u1, v1}; bl = {u0, v1};
    } else {
        // Stored turned 90° clockwise: the shown top edge runs down the stored right edge.
        tl = {u1, v0}; tr = {u1, v1}; br = {u0, v1}; bl = {u0, v0};
    }
    // Flips swap corners after the turn is undone, so they act on the picture as shown, for
    // rotated regions too.
    if (flipX) { std::swap(tl, tr); std::swap(bl, br); }
    if (flipY) { std::swap(tl, bl); std::swap(tr, br); }
    Vec2 corners[4] = {world.apply({local.getMinX(), local.getMaxY()}), world.apply({local.getMaxX(), local.getMaxY()}),
                       world.apply({local.getMaxX(), local.getMinY()}), world.apply({local.getMinX(), local.getMinY()})};
    Vec2 uvs[4] = {tl, tr, br, bl};
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].u = uvs[i].x;
        v[i].v = uvs[i].y;
        v[i].color = color;
    }
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, 4, idx, 6, blend);
}

void Renderer::fillRect(const AffineTransform& world, const Rect& local, Color4B color, BlendMode blend) {
    if (color.a == 0 && blend == BlendMode::Normal) return;
    Vec2 corners[4] = {world.apply({local.getMinX(), local.getMaxY()}), world.apply({local.getMaxX(), local.getMaxY()}),
                       world.apply({local.getMaxX(), local.getMinY()}), world.apply({local.getMinX(), local.getMinY()})};
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].color = color;
    }
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, v, 4, idx, 6, blend);
}

Rect Renderer::getClipRect() const {
    if (!_clipStack.empty()) return _clipStack.back();
    return Rect(0, 0, float(_pixelWidth) / _scale, float(_pixelHeight) / _scale);
}

void Renderer::pushClipRect(const Rect& worldRect) {
    ++_stats.clipPushes;
    Rect r = worldRect;
    if (!_clipStack.empty()) {
        const Rect& c = _clipStack.back();
        float x0 = std::max(r.getMinX(), c.getMinX()), y0 = std::max(r.getMinY(), c.getMinY());
        float x1 = std::min(r.getMaxX(), c.getMaxX()), y1 = std::min(r.getMaxY(), c.getMaxY());
        // Rectangles that do not meet give an empty clip, not a negative one: x 0..100 with
        // 150..200 gives width max(0, -50) = 0. It is still pushed, so the matching pop stays
        // balanced.
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    _clipStack.push_back(r);
    reapplyClip();
}

void Renderer::popClipRect() {
    if (_clipStack.empty()) return;
    _clipStack.pop_back();
    reapplyClip();
}

void Renderer::reapplyClip() {
    if (_clipStack.empty()) {
        applyClip(nullptr);
        return;
    }
    const Rect& r = _clipStack.back();
    // Edges are rounded rather than sizes, so clips that share a world edge share a pixel edge.
    // With scale 2 and height 640, world y 10..20 becomes pixel rows 600..620.
    float x0 = std::round(r.getMinX() * _scale);
    float x1 = std::round(r.getMaxX() * _scale);
    float yTop = std::round(float(_pixelHeight) - r.getMaxY() * _scale);
    float yBottom = std::round(float(_pixelHeight) - r.getMinY() * _scale);
    Rect px(x0, yTop, std::max(0.f, x1 - x0), std::max(0.f, yBottom - yTop));
    applyClip(&px);
}

}  // namespace engine
