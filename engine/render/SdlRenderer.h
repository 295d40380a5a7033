// The SDL2 renderer backend: an offscreen ARGB surface that frames are drawn
// into (by the software rasteriser: exact edges, bilinear sampling, all four
// blend modes, clipping), read back for screenshots, and shown in a desktop
// window with present(). A window and a headless run make the same pixels.
// Rasterising uses up to 8 threads (NOVA_RENDER_THREADS overrides).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Texture;

namespace engine {

class WorkerPool;

class SdlRenderer : public Renderer {
public:
    // An offscreen target of `pixelWidth` x `pixelHeight`; null when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight);
    ~SdlRenderer() override;

    // Resizes the target (contents cleared); keeps the scale.
    bool resize(int pixelWidth, int pixelHeight);
    bool setTargetSize(int pixelWidth, int pixelHeight) override { return resize(pixelWidth, pixelHeight); }

    void endFrame() override;
    void clear(const Color4B& color) override;
    void drawTriangles(Texture* texture, const RenderVertex* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, BlendMode blend) override;
    Image readPixels() override;

    // Shows the finished frame in a window (through the window's own SDL renderer).
    void present(SDL_Window* window);
    uint32_t getBackendId() const { return _id; }

protected:
    void applyClip(const Rect* pixelRect) override;

private:
    SdlRenderer() = default;
    bool makeTarget(int w, int h);
    const RasterTexture* textureFor(Texture* texture);
    // Draws the recorded triangles: the target is cut into horizontal bands
    // drawn in parallel, each band taking every command in order, so the
    // pixels do not depend on the number of threads.
    void flush();

    uint32_t _id = 0;
    SDL_Surface* _surface = nullptr;
    SoftwareRasterizer _raster;
    RasterTexture _current;
    // Window presentation.
    SDL_Window* _presentWindow = nullptr;
    SDL_Renderer* _presentRenderer = nullptr;
    SDL_Texture* _presentTexture = nullptr;
    int _presentW = 0, _presentH = 0;
    struct Command {
        RefPtr<Texture> texture;  // kept alive until drawn
        RasterTexture raster;
        BlendMode blend;
        bool clipOn;
        int clip[4];
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        float minY, maxY;  // pixel rows touched, for skipping bands
    };
    std::vector<Command> _commands;
    std::vector<float> _xy;
    std::vector<RenderVertex> _vertices;
    std::vector<uint16_t> _indices;
    bool _clipOn = false;
    int _clip[4] = {0, 0, 0, 0};
    int _threads = 1;
    std::unique_ptr<WorkerPool> _pool;
};

}  // namespace engine
