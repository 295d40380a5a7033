/*
 * Shows one picture stretched over the content size, plainly or as a nine-slice; loading stores
 * the texture and offers its size to adaptSize, and draw combines that texture with the current
 * size and insets.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

ImageView* ImageView::create() {
    auto* v = new ImageView();
    v->init();
    v->autorelease();
    return v;
}

ImageView* ImageView::create(const std::string& file) {
    ImageView* v = create();
    v->loadTexture(file);
    return v;
}

void ImageView::loadTexture(const std::string& file) {
    _file = file;
    _texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    // An empty name or a picture that gave no texture offers 0 x 0.
    adaptSize(_texture ? _texture->getContentSize() : Size());
}

void ImageView::copySpecialProperties(const Widget* from) {
    auto* v = dynamic_cast<const ImageView*>(from);
    if (!v) return;
    _file = v->_file;
    _texture = v->_texture;
    _scale9 = v->_scale9;
    _insets = v->_insets;
    // Copies the size as it stands instead of deriving it from the texture, so a stretched image
    // stays stretched in the clone.
    Node::setContentSize(v->getContentSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!_texture || opacity == 0) return;
    // Halves each channel to dim the picture, so 200 becomes 100.
    if (!_bright) color = Color3B(uint8_t(color.r / 2), uint8_t(color.g / 2), uint8_t(color.b / 2));
    if (_scale9) {
        if (!_slicer) _slicer = Scale9Sprite::create();
        _slicer->setTexture(_texture.get());
        _slicer->setInsets(_insets);
        _slicer->setContentSize(_contentSize);
        _slicer->draw(renderer, world, opacity, color);
        return;
    }
    Size ts = _texture->getContentSize();
    renderer.drawTexturedQuad(_texture.get(), world, Rect(0, 0, _contentSize.width, _contentSize.height),
                              Rect(0, 0, ts.width, ts.height), false, Color4B(color, opacity));
}

}  // namespace engine
