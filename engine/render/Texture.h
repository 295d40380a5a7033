// A picture ready to draw: pixels kept in memory (so sizes and pixels are
// known headless) plus whatever the active renderer backend uploads lazily.
// TextureCache shares one texture per picture path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
public:
    // Backend-side data attached to a texture (e.g. an SDL_Texture); owned by the texture.
    struct BackendData {
        virtual ~BackendData() = default;
    };

    static Texture* create(Image image, const std::string& key = "");
    // Loads a PNG/JPEG through FileUtils; nullptr with a log line when it fails.
    static Texture* createFromFile(const std::string& path);
    ~Texture() override;

    int getPixelsWide() const { return _image.getWidth(); }
    int getPixelsHigh() const { return _image.getHeight(); }
    // Size in design units: one design unit per pixel.
    Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
    const Image& getImage() const { return _image; }
    Color4B getPixel(int x, int y) const { return _image.getPixel(x, y); }
    // The path it was loaded from (or the key it was made under).
    const std::string& getPath() const { return _path; }

    // Replaces the pixels; backends re-upload on the next draw.
    void setImage(Image image);
    uint32_t getVersion() const { return _version; }
    // Smooth (linear) sampling by default; off gives nearest-pixel sampling.
    void setAntiAlias(bool on) { _antiAlias = on; ++_version; }
    bool isAntiAlias() const { return _antiAlias; }

    // For backends: their per-texture data, tagged with the backend's id.
    BackendData* getBackendData(uint32_t backendId) const;
    void setBackendData(uint32_t backendId, std::unique_ptr<BackendData> data);

private:
    Texture() = default;

    Image _image;
    std::string _path;
    uint32_t _version = 1;
    bool _antiAlias = true;
    uint32_t _backendId = 0;
    std::unique_ptr<BackendData> _backendData;
};

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture for a picture path (relative to the asset search paths or
    // absolute), loaded once. nullptr with a log line when missing or bad.
    Texture* addImage(const std::string& path);
    // Puts a texture made in memory under a key.
    void addTexture(const std::string& key, Texture* texture);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> _textures;
    // Paths that failed once: logged once, not retried every frame.
    std::unordered_map<std::string, bool> _failed;
};

}  // namespace engine
