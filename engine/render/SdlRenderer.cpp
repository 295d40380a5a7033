#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::atomic<uint32_t> g_nextId{1};

// The SDL texture made for one engine texture; dies with the texture, or
// with the renderer (SDL frees a renderer's textures itself).
struct SdlTextureData : Texture::BackendData {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    std::weak_ptr<bool> rendererAlive;
    ~SdlTextureData() override {
        if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
};

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Screen: return SDL_BLENDMODE_ADD;
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_id = g_nextId++;
    r->_alive = std::make_shared<bool>(true);
    if (!r->makeTarget(pixelWidth, pixelHeight)) return nullptr;
    r->setProjection(1, pixelWidth, pixelHeight);
    return r;
}

bool SdlRenderer::makeTarget(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logError("SdlRenderer: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logError("SdlRenderer: cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    if (_renderer) {
        // Textures made for the old renderer go with it.
        _alive = std::make_shared<bool>(true);
        _id = g_nextId++;
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    _renderer = renderer;
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    return true;
}

SdlRenderer::~SdlRenderer() {
    if (_presentTexture) SDL_DestroyTexture(_presentTexture);
    if (_presentRenderer) SDL_DestroyRenderer(_presentRenderer);
    _alive.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

bool SdlRenderer::resize(int pixelWidth, int pixelHeight) {
    if (_surface && _surface->w == pixelWidth && _surface->h == pixelHeight) return true;
    if (!makeTarget(pixelWidth, pixelHeight)) return false;
    setProjection(_scale, pixelWidth, pixelHeight);
    return true;
}

void SdlRenderer::clear(const Color4B& color) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
    // Clearing fills the whole target; drawing keeps the clip.
    if (_clipOn) {
        SDL_Rect r{_clip[0], _clip[1], _clip[2], _clip[3]};
        SDL_RenderSetClipRect(_renderer, &r);
    }
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    if (!texture || texture->getImage().isEmpty()) return nullptr;
    auto* data = static_cast<SdlTextureData*>(texture->getBackendData(_id));
    if (data && data->version == texture->getVersion()) return data->texture;
    const Image& image = texture->getImage();
    int w = image.getWidth(), h = image.getHeight();
    SDL_Texture* sdl = data && data->texture ? data->texture : nullptr;
    if (sdl) {
        int tw = 0, th = 0;
        SDL_QueryTexture(sdl, nullptr, nullptr, &tw, &th);
        if (tw != w || th != h) {
            SDL_DestroyTexture(sdl);
            sdl = nullptr;
            data->texture = nullptr;
        }
    }
    if (!sdl) sdl = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdl) {
        logError("SdlRenderer: cannot make a %dx%d texture for \"%s\": %s", w, h, texture->getPath().c_str(),
                 SDL_GetError());
        return nullptr;
    }
    _rgba.resize(size_t(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.getData().data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                      _rgba.data(), w * 4);
    SDL_UpdateTexture(sdl, nullptr, _rgba.data(), w * 4);
    SDL_SetTextureScaleMode(sdl, texture->isAntiAlias() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (!data) {
        auto fresh = std::make_unique<SdlTextureData>();
        data = fresh.get();
        texture->setBackendData(_id, std::move(fresh));
    }
    data->texture = sdl;
    data->version = texture->getVersion();
    data->rendererAlive = _alive;
    return sdl;
}

void SdlRenderer::drawTriangles(Texture* texture, const RenderVertex* vertices, size_t vertexCount,
                                const uint16_t* indices, size_t indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    indexCount -= indexCount % 3;
    SDL_Texture* sdl = nullptr;
    if (texture) {
        sdl = textureFor(texture);
        if (!sdl) return;  // an empty or broken picture draws nothing
        SDL_SetTextureBlendMode(sdl, toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, toSdl(blend));
    }
    _xy.resize(vertexCount * 2);
    const float h = float(_pixelHeight);
    for (size_t i = 0; i < vertexCount; ++i) {
        _xy[i * 2] = vertices[i].x * _scale;
        _xy[i * 2 + 1] = h - vertices[i].y * _scale;
    }
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return;  // a bad index would read past the vertices
    static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colour layout");
    int rc = SDL_RenderGeometryRaw(_renderer, sdl, _xy.data(), 2 * sizeof(float),
                                   reinterpret_cast<const SDL_Color*>(&vertices[0].color), sizeof(RenderVertex),
                                   &vertices[0].u, sizeof(RenderVertex), int(vertexCount), indices, int(indexCount),
                                   2);
    if (rc != 0) {
        static bool logged = false;
        if (!logged) logError("SdlRenderer: drawing failed: %s", SDL_GetError());
        logged = true;
        return;
    }
    countDraw(indexCount);
}

void SdlRenderer::applyClip(const Rect* pixelRect) {
    if (!_renderer) return;
    _clipOn = pixelRect != nullptr;
    if (!pixelRect) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect r{int(pixelRect->origin.x), int(pixelRect->origin.y), int(pixelRect->size.width),
               int(pixelRect->size.height)};
    if (r.w <= 0 || r.h <= 0) {
        // SDL treats an empty rectangle as "no clip"; clip to one pixel off the target instead.
        r = SDL_Rect{-2, -2, 1, 1};
    }
    _clip[0] = r.x;
    _clip[1] = r.y;
    _clip[2] = r.w;
    _clip[3] = r.h;
    SDL_RenderSetClipRect(_renderer, &r);
}

Image SdlRenderer::readPixels() {
    if (!_surface) return Image();
    SDL_RenderFlush(_renderer);
    Image out(_surface->w, _surface->h);
    SDL_LockSurface(_surface);
    SDL_ConvertPixels(_surface->w, _surface->h, SDL_PIXELFORMAT_ARGB8888, _surface->pixels, _surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.getData().data(), _surface->w * 4);
    SDL_UnlockSurface(_surface);
    return out;
}

void SdlRenderer::present(SDL_Window* window) {
    if (!window || !_surface) return;
    SDL_RenderFlush(_renderer);
    if (window != _presentWindow) {
        if (_presentTexture) SDL_DestroyTexture(_presentTexture);
        if (_presentRenderer) SDL_DestroyRenderer(_presentRenderer);
        _presentTexture = nullptr;
        _presentRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!_presentRenderer) _presentRenderer = SDL_CreateRenderer(window, -1, 0);
        _presentWindow = _presentRenderer ? window : nullptr;
        if (!_presentRenderer) {
            logError("SdlRenderer: cannot show frames in the window: %s", SDL_GetError());
            return;
        }
    }
    if (!_presentTexture || _presentW != _surface->w || _presentH != _surface->h) {
        if (_presentTexture) SDL_DestroyTexture(_presentTexture);
        _presentTexture = SDL_CreateTexture(_presentRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            _surface->w, _surface->h);
        _presentW = _surface->w;
        _presentH = _surface->h;
        if (!_presentTexture) return;
    }
    SDL_LockSurface(_surface);
    SDL_UpdateTexture(_presentTexture, nullptr, _surface->pixels, _surface->pitch);
    SDL_UnlockSurface(_surface);
    SDL_RenderClear(_presentRenderer);
    SDL_RenderCopy(_presentRenderer, _presentTexture, nullptr, nullptr);
    SDL_RenderPresent(_presentRenderer);
}

}  // namespace engine
