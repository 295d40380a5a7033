/*
 * Turns font names into open SDL_ttf faces and uses them to measure and draw single lines of text.
 * Font::get looks in a cache keyed by name and pixel size, and only on a miss starts the library,
 * resolves the file and opens it. The cache owns the faces, so pointers from get become invalid
 * after clearCache.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

struct Font::Impl {
    TTF_Font* font = nullptr;
    std::string file;
};

namespace {

bool ensureTtf() {
    // The static initializer runs once, so a failed start is logged once and remembered for later
    // calls.
    static bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            logError("Font: cannot start the font library: %s", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

std::map<std::pair<std::string, int>, std::unique_ptr<Font>>& cache() {
    // The map is allocated and never deleted, so no face is closed during static destruction, when
    // SDL_ttf may already be shut down.
    static auto* c = new std::map<std::pair<std::string, int>, std::unique_ptr<Font>>();
    return *c;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be; hence the
    // cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string Font::resolveFile(const std::string& name) {
    auto* files = FileUtils::getInstance();
    std::string key = lower(name);
    const char* mapped = nullptr;
    if (key.empty() || key == "arial" || key == "arial.ttf" || key == "fonts/arial.ttf")
        mapped = "fonts/LiberationSans-Regular.ttf";
    else if (key == "arialbd.ttf" || key == "arial bold" || key == "arialbd" || key == "fonts/arialbd.ttf")
        mapped = "fonts/LiberationSans-Bold.ttf";
    if (mapped) return files->fullPathForFilename(mapped);
    std::string full = files->fullPathForFilename(name);
    if (full.empty()) full = files->fullPathForFilename("fonts/" + name);
    return full;
}

Font* Font::get(const std::string& name, int pixelSize) {
    // Clamped before the key is built, so sizes 0 and -5 share the entry for 1, and 600 shares the
    // one for 512.
    if (pixelSize <= 0) pixelSize = 1;
    if (pixelSize > 512) pixelSize = 512;
    // Keyed by the name as asked for, not by the resolved file: "Arial" and "arial.ttf" open the
    // same file but get separate entries. A fallback face is also stored under the requested name.
    auto key = std::make_pair(name, pixelSize);
    auto& c = cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second.get();
    if (!ensureTtf()) return nullptr;
    std::string file = resolveFile(name);
    if (file.empty()) {
        static std::set<std::string> warned;
        // insert reports true only for a new name, so each missing font is warned about once.
        if (warned.insert(name).second)
            logWarn("Font: no font file for \"%s\"; using Liberation Sans Regular", name.c_str());
        file = resolveFile("Arial");
    }
    TTF_Font* ttf = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!ttf) {
        static bool logged = false;
        if (!logged) logError("Font: cannot open a font for \"%s\" (%s)", name.c_str(), file.c_str());
        logged = true;
        // Failures are not cached, so the next call tries to open the font again.
        return nullptr;
    }
    TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
    std::unique_ptr<Font> f(new Font());
    f->_impl = std::make_unique<Impl>();
    f->_impl->font = ttf;
    f->_impl->file = file;
    f->_size = pixelSize;
    Font* raw = f.get();
    c[key] = std::move(f);
    return raw;
}

void Font::clearCache() { cache().clear(); }

Font::~Font() {
    // A face must not be closed once the library has shut down, so the close is skipped then.
    if (_impl && _impl->font && TTF_WasInit()) TTF_CloseFont(_impl->font);
}

int Font::getLineHeight() const { return TTF_FontLineSkip(_impl->font); }

Size Font::measure(const std::string& utf8) const {
    // Empty text measures zero wide but keeps the face's full height.
    int w = 0, h = TTF_FontHeight(_impl->font);
    if (!utf8.empty()) TTF_SizeUTF8(_impl->font, utf8.c_str(), &w, &h);
    return Size(float(w), float(h));
}

Image Font::renderLine(const std::string& utf8) const {
    if (utf8.empty()) return Image();
    SDL_Surface* s = TTF_RenderUTF8_Blended(_impl->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        logWarn("Font: cannot draw text: %s", TTF_GetError());
        return Image();
    }
    // RGBA32 fixes the byte order in memory as R, G, B, A on any platform, which is the layout
    // Image holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return Image();
    Image out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row (pitch) may be padded beyond width * 4 bytes, while
    // Image rows are tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.getData()[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
