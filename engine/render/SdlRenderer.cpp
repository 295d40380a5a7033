#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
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


// SDL's software renderer draws two triangles that form an axis-aligned
// rectangle as a plain rectangle copy, which loses a turned or mirrored
// texture mapping. Such pairs are redrawn as four triangles around their centre.
bool pairNeedsFan(const RenderVertex* v, const uint16_t* idx) {
    uint16_t u[4];
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        bool seen = false;
        for (int k = 0; k < n; ++k) seen = seen || u[k] == idx[i];
        if (!seen) {
            if (n == 4) return false;
            u[n++] = idx[i];
        }
    }
    if (n != 4) return false;
    float x0 = v[u[0]].x, x1 = x0, y0 = v[u[0]].y, y1 = y0, u0 = v[u[0]].u, u1 = u0, v0 = v[u[0]].v, v1 = v0;
    for (int k = 1; k < 4; ++k) {
        const RenderVertex& q = v[u[k]];
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        u0 = std::min(u0, q.u); u1 = std::max(u1, q.u);
        v0 = std::min(v0, q.v); v1 = std::max(v1, q.v);
    }
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    bool upright = true;
    for (int k = 0; k < 4; ++k) {
        const RenderVertex& q = v[u[k]];
        bool left = same(q.x, x0), right = same(q.x, x1), bottom = same(q.y, y0), top = same(q.y, y1);
        if (!(left || right) || !(bottom || top)) return false;  // not an axis-aligned rectangle
        // World y is up, pictures are y down: the top edge samples the smallest v.
        if (!same(q.u, left ? u0 : u1) || !same(q.v, top ? v0 : v1)) upright = false;
    }
    return !upright;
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
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return;  // a bad index would read past the vertices
    if (sdl) {
        bool fan = false;
        for (size_t i = 0; i + 6 <= indexCount && !fan; i += 6) fan = pairNeedsFan(vertices, indices + i);
        if (fan) {
            std::vector<RenderVertex> vs(vertices, vertices + vertexCount);
            std::vector<uint16_t> is;
            is.reserve(indexCount * 2);
            size_t i = 0;
            for (; i + 6 <= indexCount; i += 6) {
                if (!pairNeedsFan(vertices, indices + i) || vs.size() > 65000) {
                    is.insert(is.end(), indices + i, indices + i + 6);
                    continue;
                }
                // Corners in order around the rectangle: the vertex only the first
                // triangle has, a shared one, the vertex only the second has, the other shared one.
                const uint16_t* t = indices + i;
                auto inSecond = [&](uint16_t x) { return x == t[3] || x == t[4] || x == t[5]; };
                auto inFirst = [&](uint16_t x) { return x == t[0] || x == t[1] || x == t[2]; };
                uint16_t onlyFirst = t[0], onlySecond = t[3], shared[2] = {t[0], t[1]};
                int ns = 0;
                for (int k = 0; k < 3; ++k) {
                    if (inSecond(t[k])) { if (ns < 2) shared[ns++] = t[k]; }
                    else onlyFirst = t[k];
                }
                for (int k = 3; k < 6; ++k)
                    if (!inFirst(t[k])) onlySecond = t[k];
                uint16_t ring[4] = {onlyFirst, shared[0], onlySecond, shared[1]};
                RenderVertex m;
                m.x = (vertices[ring[0]].x + vertices[ring[2]].x) / 2;
                m.y = (vertices[ring[0]].y + vertices[ring[2]].y) / 2;
                m.u = (vertices[ring[0]].u + vertices[ring[2]].u) / 2;
                m.v = (vertices[ring[0]].v + vertices[ring[2]].v) / 2;
                m.color = vertices[ring[0]].color;
                uint16_t mi = uint16_t(vs.size());
                vs.push_back(m);
                for (int k = 0; k < 4; ++k) {
                    is.push_back(mi);
                    is.push_back(ring[k]);
                    is.push_back(ring[(k + 1) % 4]);
                }
            }
            is.insert(is.end(), indices + i, indices + indexCount);
            drawTrianglesDirect(sdl, vs.data(), vs.size(), is.data(), is.size());
            return;
        }
    }
    drawTrianglesDirect(sdl, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::drawTrianglesDirect(SDL_Texture* sdl, const RenderVertex* vertices, size_t vertexCount,
                                      const uint16_t* indices, size_t indexCount) {
    _xy.resize(vertexCount * 2);
    const float h = float(_pixelHeight);
    for (size_t i = 0; i < vertexCount; ++i) {
        _xy[i * 2] = vertices[i].x * _scale;
        _xy[i * 2 + 1] = h - vertices[i].y * _scale;
    }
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
