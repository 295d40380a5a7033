/*
 * Keeps a texture, the region of it to show and the drawing flags, and passes them to the renderer
 * as one quad. Changing the texture or the region also sets the node's content size, and draw
 * stretches the region over that size.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite() { _anchorPoint = Vec2(0.5f, 0.5f); }

bool Sprite::init() { return Node::init(); }

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    Sprite* s = create();
    // Set directly, as setTextureRect supplies the region and size that setTexture would take from
    // the whole picture.
    s->_texture = texture;
    s->setTextureRect(rect, rotated);
    return s;
}

void Sprite::setTexture(Texture* texture) {
    _texture = texture;
    // A null texture gives a zero size and an empty region.
    Size size = texture ? texture->getContentSize() : Size();
    _textureRect = Rect(0, 0, size.width, size.height);
    _rectRotated = false;
    setContentSize(size);
}

bool Sprite::setTexture(const std::string& file) {
    _file = file;
    // An empty name clears the picture and returns false.
    Texture* t = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    setTexture(t);
    return t != nullptr;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    _textureRect = rect;
    _rectRotated = rotated;
    // A turned region swaps its sides: 30 x 50 in the texture shows as 50 x 30.
    setContentSize(rotated ? Size(rect.size.height, rect.size.width) : rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!_texture || opacity == 0) return;
    renderer.drawTexturedQuad(_texture.get(), world, Rect(0, 0, _contentSize.width, _contentSize.height), _textureRect,
                              _rectRotated, Color4B(color, opacity), _blend, _flipX, _flipY);
}

}  // namespace engine
