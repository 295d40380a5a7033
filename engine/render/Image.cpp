/*
 * Holds RGBA pixels and moves them to and from SDL surfaces. Loading from disk and from memory
 * both end in takeSurface, which converts whatever was decoded to packed RGBA rows; savePng goes
 * the other way by wrapping the buffer without copying it. Pixel access relies on the buffer
 * holding exactly width * height * 4 bytes.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

void ensureImageLibrary() {
    // A static initializer, so the decoders are set up once, on the first load or save.
    static bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

}  // namespace

Image::Image(int width, int height, Color4B fill) {
    // A zero or negative size leaves the image empty with no buffer, which isEmpty reports.
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    // Widened to size_t before multiplying: 30000 × 30000 × 4 is 3.6 billion bytes, more than a
    // 32-bit int can hold.
    _pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    // Row offset plus column, four bytes each: in an image 10 wide, pixel (3, 2) starts at byte (2
    // * 10 + 3) * 4 = 92.
    const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B c) {
    // Writes outside the picture are ignored, so callers may draw across an edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

static bool takeSurface(SDL_Surface* loaded, int& w, int& h, std::vector<uint8_t>& pixels) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Takes ownership of the loaded surface and frees it whether or not the conversion worked;
    // callers must not use it again.
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    w = rgba->w;
    h = rgba->h;
    pixels.resize(size_t(w) * size_t(h) * 4);
    SDL_LockSurface(rgba);
    // Source rows may be padded to a larger pitch, so each is copied separately into the packed
    // buffer.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[size_t(y) * w * 4], static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::loadFile(const std::string& path) {
    ensureImageLibrary();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logError("Image: cannot read picture \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    // A failed conversion empties the image, whereas a failed decode above leaves the earlier
    // picture untouched.
    if (!takeSurface(loaded, _width, _height, _pixels)) {
        logError("Image: cannot convert picture \"%s\": %s", path.c_str(), SDL_GetError());
        *this = Image();
        return false;
    }
    return true;
}

bool Image::loadData(const void* data, size_t size, const std::string& nameForLog) {
    ensureImageLibrary();
    if (!data || size == 0) {
        logError("Image: picture \"%s\" is empty", nameForLog.c_str());
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    // The 1 makes SDL_image close the stream itself, on failure too, so it is not closed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        logError("Image: cannot decode picture \"%s\": %s", nameForLog.c_str(), IMG_GetError());
        return false;
    }
    if (!takeSurface(loaded, _width, _height, _pixels)) {
        logError("Image: cannot convert picture \"%s\": %s", nameForLog.c_str(), SDL_GetError());
        *this = Image();
        return false;
    }
    return true;
}

bool Image::savePng(const std::string& path) const {
    ensureImageLibrary();
    if (isEmpty()) {
        logError("Image: nothing to write to \"%s\"", path.c_str());
        return false;
    }
    // The surface borrows the pixel buffer, so the buffer must outlive it, and freeing the surface
    // leaves the pixels alone. The const_cast is there because SDL takes a non-const pointer;
    // saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_pixels.data()), _width, _height, 32,
                                                        _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("Image: cannot wrap pixels for \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("Image: cannot write PNG \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
