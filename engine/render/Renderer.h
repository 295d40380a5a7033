// The drawing interface the scene graph talks to: frames, clearing, textured
// coloured triangles in world space (design units, y up), clip rectangles and
// pixel readback. Backends: SDL2 (window or offscreen) and null (counts only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Image.h"

namespace engine {

class Texture;

// One corner of a triangle: position in world space (design units, y up),
// texture coordinates (0,0 = top-left of the picture, 1,1 = bottom-right)
// and a colour that multiplies the texel (straight alpha).
struct RenderVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// Counters of the last finished frame, for tests and benchmarks.
struct RenderStats {
    size_t drawCalls = 0;
    size_t triangles = 0;
    size_t clipPushes = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Where world space lands: `scale` pixels per design unit, design origin at
    // the bottom-left pixel corner of a target `pixelWidth` x `pixelHeight`.
    void setProjection(float scale, int pixelWidth, int pixelHeight);
    float getScale() const { return _scale; }
    int getPixelWidth() const { return _pixelWidth; }
    int getPixelHeight() const { return _pixelHeight; }
    // World point → target pixel (y down) and back.
    Vec2 worldToPixel(const Vec2& p) const { return {p.x * _scale, float(_pixelHeight) - p.y * _scale}; }
    Vec2 pixelToWorld(const Vec2& p) const;
    // Gives the target a new size in pixels (backends with their own surface resize it).
    virtual bool setTargetSize(int pixelWidth, int pixelHeight) {
        setProjection(_scale, pixelWidth, pixelHeight);
        return true;
    }

    virtual void beginFrame();
    virtual void endFrame();
    virtual void clear(const Color4B& color) = 0;

    // Indexed triangles (3 indices each). `texture` null draws the vertex colours alone.
    virtual void drawTriangles(Texture* texture, const RenderVertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, BlendMode blend) = 0;
    void drawTriangles(Texture* texture, const std::vector<RenderVertex>& vertices,
                       const std::vector<uint16_t>& indices, BlendMode blend) {
        drawTriangles(texture, vertices.data(), vertices.size(), indices.data(), indices.size(), blend);
    }

    // A textured quad: `local` rectangle (y up) under `world`, sampling the
    // texture's pixel rectangle `texRect` (y down, as in the picture). With
    // `rotated`, the region is stored turned 90° clockwise in the texture (as
    // atlas packers do) and is turned back when drawn.
    void drawTexturedQuad(Texture* texture, const AffineTransform& world, const Rect& local,
                          const Rect& texRect, bool rotated, Color4B color, BlendMode blend = BlendMode::Normal,
                          bool flipX = false, bool flipY = false);
    // A solid rectangle: `local` under `world`, or an axis-aligned world rectangle.
    void fillRect(const AffineTransform& world, const Rect& local, Color4B color,
                  BlendMode blend = BlendMode::Normal);
    void fillRect(const Rect& worldRect, Color4B color, BlendMode blend = BlendMode::Normal) {
        fillRect(AffineTransform::identity(), worldRect, color, blend);
    }

    // Clipping: each push intersects the current clip with a world rectangle
    // (axis aligned); pop restores the previous one. Unbalanced pops are ignored.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    bool hasClip() const { return !_clipStack.empty(); }
    // The current clip in world space (the whole target when none).
    Rect getClipRect() const;
    size_t getClipDepth() const { return _clipStack.size(); }

    // The finished frame's pixels (RGBA, rows from the top); empty when the
    // backend keeps no pixels.
    virtual Image readPixels() = 0;

    const RenderStats& getStats() const { return _lastStats; }
    const RenderStats& getCurrentStats() const { return _stats; }

protected:
    // Called whenever the clip changes; `pixelRect` is in target pixels (y down),
    // null when clipping is off.
    virtual void applyClip(const Rect* pixelRect) = 0;
    void countDraw(size_t indexCount) {
        ++_stats.drawCalls;
        _stats.triangles += indexCount / 3;
    }

    float _scale = 1;
    int _pixelWidth = 960, _pixelHeight = 640;
    RenderStats _stats, _lastStats;

private:
    void reapplyClip();
    std::vector<Rect> _clipStack;  // world space, already intersected
};

}  // namespace engine
