/*
 * Paints a container's background in two layers, first a colour fill and then a picture on top,
 * each optional. The setters only store state; drawBackground reads it every frame, so changes
 * show at the next draw. The picture is either stretched over the whole box or handed to a
 * nine-slice helper.
 */
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Panel::Panel() { _anchorPoint = Vec2(); }

Panel* Panel::create() {
    auto* p = new Panel();
    p->init();
    p->autorelease();
    return p;
}

void Panel::setBackGroundColor(const Color3B& color) {
    _bgColor = color;
    _bgColorOn = true;
}

void Panel::setBackGroundImage(const std::string& file) {
    _bgFile = file;
    _bgTexture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    // Without a texture the panel keeps the size it had.
    if (_bgTexture) adaptSize(_bgTexture->getContentSize());
}

void Panel::copySpecialProperties(const Widget* from) {
    auto* p = dynamic_cast<const Panel*>(from);
    if (!p) return;
    _bgColor = p->_bgColor;
    _bgOpacity = p->_bgOpacity;
    _bgColorOn = p->_bgColorOn;
    _bgFile = p->_bgFile;
    // The texture is shared with the source panel. _slicer is not copied, because drawBackground
    // makes one when needed.
    _bgTexture = p->_bgTexture;
    _scale9 = p->_scale9;
    _insets = p->_insets;
    Node::setContentSize(p->getContentSize());
}

void Panel::drawBackground(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0) return;
    const Rect box(0, 0, _contentSize.width, _contentSize.height);
    if (_bgColorOn && _bgOpacity > 0) {
        // Each channel is scaled by the inherited tint, so 200 under a tint of 128 gives 100. The
        // products are computed as int and cannot wrap at 255.
        Color4B fill(uint8_t(_bgColor.r * color.r / 255), uint8_t(_bgColor.g * color.g / 255),
                     uint8_t(_bgColor.b * color.b / 255), uint8_t(_bgOpacity * opacity / 255));
        renderer.fillRect(world, box, fill);
    }
    if (_bgTexture) {
        if (_scale9) {
            if (!_slicer) _slicer = Scale9Sprite::create();
            // The slicer gets its whole state again before each draw, so setters and resizes need
            // not know about it.
            _slicer->setTexture(_bgTexture.get());
            _slicer->setInsets(_insets);
            _slicer->setContentSize(_contentSize);
            _slicer->draw(renderer, world, opacity, color);
        } else {
            Size ts = _bgTexture->getContentSize();
            renderer.drawTexturedQuad(_bgTexture.get(), world, box, Rect(0, 0, ts.width, ts.height), false,
                                      Color4B(color, opacity));
        }
    }
}

void Panel::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    drawBackground(renderer, world, opacity, color);
}

}  // namespace engine
