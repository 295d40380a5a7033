/*
 * Records triangles as commands and rasterises them later, in one batch, into an ARGB surface in
 * memory. drawTriangles converts vertices to pixels and copies the clip and texture state into
 * each command, so later changes to these do not affect it. flush then replays the commands in
 * order over horizontal bands shared among threads. Whatever reads, wipes or replaces the surface
 * flushes first, so drawing order is kept. Converted texture pixels are cached on the texture,
 * keyed by this renderer's id.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/WorkerPool.h"

namespace engine {

namespace {

// Each renderer takes its own id, under which textures hold the pixels converted for it.
std::atomic<uint32_t> g_nextId{1};

// A texture's pixels as the rasteriser reads them (ARGB), made once per version.
struct RasterTextureData : Texture::BackendData {
    std::vector<uint32_t> argb;
    uint32_t version = 0;
};

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_id = g_nextId++;
    if (!r->makeTarget(pixelWidth, pixelHeight)) return nullptr;
    r->setProjection(1, pixelWidth, pixelHeight);
    unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; that counts as one thread.
    r->_threads = int(std::clamp(hw == 0 ? 1u : hw, 1u, 8u));
    // Text that is not a number reads as 0 and is clamped to 1 thread.
    if (const char* env = std::getenv("NOVA_RENDER_THREADS")) r->_threads = std::clamp(std::atoi(env), 1, 16);
    return r;
}

bool SdlRenderer::makeTarget(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // The new surface is made before the old one is freed, so a failure leaves the old target in
    // use.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logError("SdlRenderer: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
        return false;
    }
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    // SDL's pitch is in bytes; the rasteriser takes the row length in 4-byte pixels.
    _raster.setTarget(static_cast<uint32_t*>(_surface->pixels), w, h, _surface->pitch / 4);
    _raster.fill(0xFF000000u);
    return true;
}

SdlRenderer::~SdlRenderer() {
    // Destroying an SDL renderer also frees its textures, so the texture has to go first.
    if (_presentTexture) SDL_DestroyTexture(_presentTexture);
    if (_presentRenderer) SDL_DestroyRenderer(_presentRenderer);
    if (_surface) SDL_FreeSurface(_surface);
}

bool SdlRenderer::resize(int pixelWidth, int pixelHeight) {
    if (_surface && _surface->w == pixelWidth && _surface->h == pixelHeight) return true;
    // Recorded commands hold pixel positions for the old target, so they are drawn before it is
    // replaced.
    flush();
    if (!makeTarget(pixelWidth, pixelHeight)) return false;
    setProjection(_scale, pixelWidth, pixelHeight);
    return true;
}

void SdlRenderer::endFrame() {
    flush();
    Renderer::endFrame();
}

void SdlRenderer::clear(const Color4B& color) {
    // Without this, triangles recorded before the clear would be drawn on top of it later.
    flush();
    // Only the rasteriser's own clip is lifted, so the whole target is filled; the clip for later
    // draws stays as it was.
    _raster.clearClip();
    _raster.fill((uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b);
}

// Returns the shared _current, which the next call overwrites, so callers copy it. Pixels are
// converted again only when the texture's version has changed. Null means there is nothing to
// draw.
const RasterTexture* SdlRenderer::textureFor(Texture* texture) {
    if (!texture || texture->getImage().isEmpty()) return nullptr;
    auto* data = static_cast<RasterTextureData*>(texture->getBackendData(_id));
    if (!data || data->version != texture->getVersion()) {
        if (data) flush();  // recorded commands still read the old pixels
        if (!data) {
            auto fresh = std::make_unique<RasterTextureData>();
            data = fresh.get();
            texture->setBackendData(_id, std::move(fresh));
        }
        const Image& image = texture->getImage();
        const std::vector<uint8_t>& src = image.getData();
        data->argb.resize(size_t(image.getWidth()) * image.getHeight());
        for (size_t i = 0; i < data->argb.size(); ++i) {
            const uint8_t* p = &src[i * 4];
            // RGBA bytes become one ARGB word: 11 22 33 FF in hex gives 0xFF112233.
            data->argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
        data->version = texture->getVersion();
    }
    _current.pixels = data->argb.data();
    _current.width = texture->getPixelsWide();
    _current.height = texture->getPixelsHigh();
    _current.bilinear = texture->isAntiAlias();
    return &_current;
}

void SdlRenderer::drawTriangles(Texture* texture, const RenderVertex* vertices, size_t vertexCount,
                                const uint16_t* indices, size_t indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3 || !_surface) return;
    const RasterTexture* raster = nullptr;
    if (texture) {
        raster = textureFor(texture);
        if (!raster) return;  // an empty or broken picture draws nothing
    }
    Command c;
    c.texture = texture;
    c.raster = raster ? *raster : RasterTexture();
    c.blend = blend;
    c.clipOn = _clipOn;
    std::copy(_clip, _clip + 4, c.clip);
    // Indices stay relative to the command's own vertices; this offset finds them in the shared
    // array at replay.
    c.firstVertex = _vertices.size();
    c.vertexCount = vertexCount;
    c.firstIndex = _indices.size();
    // Left-over indices that make no whole triangle are dropped: 8 become 6.
    c.indexCount = indexCount - indexCount % 3;
    const float h = float(_pixelHeight);
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    _xy.reserve(_xy.size() + vertexCount * 2);
    c.minY = 1e30f;
    c.maxY = -1e30f;
    for (size_t i = 0; i < vertexCount; ++i) {
        // World y points up and pixel rows run down. The scale is applied now, so a later
        // projection change does not move what is already recorded.
        float py = h - vertices[i].y * _scale;
        _xy.push_back(vertices[i].x * _scale);
        _xy.push_back(py);
        c.minY = std::min(c.minY, py);
        c.maxY = std::max(c.maxY, py);
    }
    _indices.insert(_indices.end(), indices, indices + c.indexCount);
    _commands.push_back(std::move(c));
    countDraw(indexCount - indexCount % 3);
}

// Replays and then empties the recorded commands. Each band has its own rasteriser and is clipped
// to its own rows, so threads never write the same pixel and need no locks.
void SdlRenderer::flush() {
    if (_commands.empty() || !_surface) {
        _commands.clear();
        return;
    }
    const int w = _surface->w, h = _surface->h;
    auto band = [&](int y0, int y1) {
        SoftwareRasterizer r;
        r.setTarget(static_cast<uint32_t*>(_surface->pixels), w, h, _surface->pitch / 4);
        for (const Command& c : _commands) {
            // The one-pixel margin keeps commands that only just touch the band's edge.
            if (c.maxY < float(y0) - 1 || c.minY > float(y1) + 1) continue;
            int cx0 = 0, cy0 = y0, cx1 = w, cy1 = y1;
            if (c.clipOn) {
                cx0 = std::max(cx0, c.clip[0]);
                cy0 = std::max(cy0, c.clip[1]);
                cx1 = std::min(cx1, c.clip[2]);
                cy1 = std::min(cy1, c.clip[3]);
            }
            if (cx0 >= cx1 || cy0 >= cy1) continue;
            r.setClip(cx0, cy0, cx1, cy1);
            // xy holds two floats per vertex, laid out like the vertices.
            r.drawTriangles(c.texture ? &c.raster : nullptr, _xy.data() + c.firstVertex * 2,
                            _vertices.data() + c.firstVertex, c.vertexCount, _indices.data() + c.firstIndex,
                            c.indexCount, c.blend);
        }
    };
    // More bands than threads, taken in turn, so a busy strip of the screen
    // does not leave the other threads idle.
    const int bands = std::max(1, std::min(_threads * 4, h / 16));
    const int threads = std::min(_threads, bands);
    std::atomic<int> next{0};
    auto work = [&] {
        // Each band ends where the next begins, so no row is missed or drawn twice: 100 rows in 6
        // bands split at 16, 33, 50, 66 and 83.
        for (int i = next++; i < bands; i = next++) band(h * i / bands, h * (i + 1) / bands);
    };
    if (threads <= 1) {
        work();
    } else {
        if (!_pool || _pool->size() != threads) _pool = std::make_unique<WorkerPool>(threads);
        std::function<void()> job = work;
        // The job uses locals of this call and the arrays emptied below, so run() must not return
        // before the work is done.
        _pool->run(job);
    }
    // Emptying the commands also releases their texture references. The vectors keep their
    // capacity for the next batch.
    _commands.clear();
    _xy.clear();
    _vertices.clear();
    _indices.clear();
}

void SdlRenderer::applyClip(const Rect* pixelRect) {
    _clipOn = pixelRect != nullptr;
    if (!pixelRect) return;
    // Stored as left, top, right, bottom, with right and bottom exclusive. The edges arrive
    // already rounded to whole pixels.
    _clip[0] = int(pixelRect->origin.x);
    _clip[1] = int(pixelRect->origin.y);
    _clip[2] = int(pixelRect->origin.x + pixelRect->size.width);
    _clip[3] = int(pixelRect->origin.y + pixelRect->size.height);
}

Image SdlRenderer::readPixels() {
    flush();
    if (!_surface) return Image();
    Image out(_surface->w, _surface->h);
    SDL_ConvertPixels(_surface->w, _surface->h, SDL_PIXELFORMAT_ARGB8888, _surface->pixels, _surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.getData().data(), _surface->w * 4);
    return out;
}

void SdlRenderer::present(SDL_Window* window) {
    flush();
    if (!window || !_surface) return;
    if (window != _presentWindow) {
        // An SDL texture belongs to the renderer that made it, so a change of window replaces
        // both.
        if (_presentTexture) SDL_DestroyTexture(_presentTexture);
        if (_presentRenderer) SDL_DestroyRenderer(_presentRenderer);
        _presentTexture = nullptr;
        _presentRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        // If a vsync renderer is refused, one without any demands is tried.
        if (!_presentRenderer) _presentRenderer = SDL_CreateRenderer(window, -1, 0);
        // On failure the window is not remembered, so the next call tries again.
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
    SDL_UpdateTexture(_presentTexture, nullptr, _surface->pixels, _surface->pitch);
    SDL_RenderClear(_presentRenderer);
    // Null rectangles stretch the whole frame over the whole window, whatever their sizes.
    SDL_RenderCopy(_presentRenderer, _presentTexture, nullptr, nullptr);
    SDL_RenderPresent(_presentRenderer);
}

}  // namespace engine
