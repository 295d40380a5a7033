/*
 * Builds textures from images or files and shares them by key. TextureCache::addImage looks for a
 * stored texture, then for a remembered failure, and loads through Texture::createFromFile after
 * that. The cache holds a counted reference, so a texture dropped from it lives on while others
 * hold it. Pixel changes raise a version number that renderer backends can compare.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

Texture* Texture::create(Image image, const std::string& key) {
    auto* t = new Texture();
    t->_image = std::move(image);
    t->_path = key;
    t->autorelease();
    return t;
}

Texture* Texture::createFromFile(const std::string& path) {
    if (path.empty()) return nullptr;
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        logError("Texture: picture \"%s\" not found", path.c_str());
        return nullptr;
    }
    std::vector<unsigned char> bytes = files->getDataFromFile(path);
    Image image;
    if (!image.loadData(bytes.data(), bytes.size(), path)) return nullptr;
    return create(std::move(image), path);
}

Texture::~Texture() = default;

void Texture::setImage(Image image) {
    _image = std::move(image);
    ++_version;
}

Texture::BackendData* Texture::getBackendData(uint32_t backendId) const {
    // Data left by a different backend reads as null, so a backend does not mistake it for its
    // own.
    return _backendId == backendId ? _backendData.get() : nullptr;
}

void Texture::setBackendData(uint32_t backendId, std::unique_ptr<BackendData> data) {
    // Frees the previous data, whichever backend set it; passing null clears the tag too.
    _backendData = std::move(data);
    _backendId = _backendData ? backendId : 0;
}

// Cache ----------------------------------------------------------------------

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second.get();
    if (_failed.count(path)) return nullptr;
    Texture* t = Texture::createFromFile(path);
    if (!t) {
        _failed[path] = true;
        return nullptr;
    }
    _textures[path] = t;
    return t;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (key.empty() || !texture) return;
    _textures[key] = texture;
    // Without this, a failure noted earlier would still block loading the path once the texture is
    // removed.
    _failed.erase(key);
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The search goes on after a match because one texture can sit under several keys.
        if (it->second.get() == texture)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. A texture stored under two keys counts 2 and
        // stays.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    // Forgetting the failures lets those paths be tried again.
    _failed.clear();
}

}  // namespace engine
