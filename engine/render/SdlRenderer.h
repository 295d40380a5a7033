// The SDL2 renderer backend: draws with SDL_RenderGeometry into an offscreen
// RGBA surface through SDL's software renderer, so a window and a headless
// run make the same pixels. The desktop window shows the surface with present().
// Supports all four blend modes (screen is approximated by additive in SDL's
// software rasteriser, which has no custom blend equations).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // An offscreen target of `pixelWidth` x `pixelHeight`; null when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight);
    ~SdlRenderer() override;

    // Resizes the target (contents cleared); keeps the scale.
    bool resize(int pixelWidth, int pixelHeight);
    bool setTargetSize(int pixelWidth, int pixelHeight) override { return resize(pixelWidth, pixelHeight); }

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
    SDL_Texture* textureFor(Texture* texture);
    void drawTrianglesDirect(SDL_Texture* sdl, const RenderVertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount);

    uint32_t _id = 0;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::shared_ptr<bool> _alive;
    // Window presentation.
    SDL_Window* _presentWindow = nullptr;
    SDL_Renderer* _presentRenderer = nullptr;
    SDL_Texture* _presentTexture = nullptr;
    int _presentW = 0, _presentH = 0;
    std::vector<float> _xy, _uv;
    std::vector<uint8_t> _rgba;
    bool _clipOn = false;
    int _clip[4] = {0, 0, 0, 0};
};

}  // namespace engine
