/*
 * Draws one texture cropped to a percentage of its width, so the bar is revealed rather than
 * squeezed. loadTexture takes the picture and offers its size to the widget, setPercent stores the
 * share to show, and draw turns both into matching target and source rectangles.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    b->init();
    b->autorelease();
    return b;
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    LoadingBar* b = create();
    b->loadTexture(file);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& file) {
    _file = file;
    // An empty name drops the texture, after which draw returns early.
    _texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    adaptSize(_texture ? _texture->getContentSize() : Size());
}

void LoadingBar::setPercent(float percent) {
    // NaN compares false with both bounds, so clamp would let it through.
    if (std::isnan(percent)) percent = 0;
    _percent = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::copySpecialProperties(const Widget* from) {
    auto* b = dynamic_cast<const LoadingBar*>(from);
    if (!b) return;
    _file = b->_file;
    _texture = b->_texture;
    _percent = b->_percent;
    _direction = b->_direction;
    Node::setContentSize(b->getContentSize());
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!_texture || opacity == 0 || _percent <= 0) return;
    float f = _percent / 100.f;
    Size ts = _texture->getContentSize();
    float w = _contentSize.width, h = _contentSize.height;
    // The target and source are cut by the same fraction from the same side. At 25 percent and a
    // width of 200, RIGHT gives x = 150 and width 50.
    Rect local = _direction == Direction::LEFT ? Rect(0, 0, w * f, h) : Rect(w * (1 - f), 0, w * f, h);
    Rect src = _direction == Direction::LEFT ? Rect(0, 0, ts.width * f, ts.height)
                                             : Rect(ts.width * (1 - f), 0, ts.width * f, ts.height);
    renderer.drawTexturedQuad(_texture.get(), world, local, src, false, Color4B(color, opacity));
}

}  // namespace engine
