/*
 * Draws one of up to three pictures according to the button's state and keeps a centred title on
 * top of it. The loaders fill slots 0, 1 and 2 of _files and _textures with the normal, pressed
 * and disabled pictures, then updateNaturalSize picks a size from them and hands it to adaptSize.
 * At draw time the slots are weighed against _enabled, _highlighted and _bright. The title is a
 * child label made on first need, so draw leaves it out.
 */
#include "engine/ui/Button.h"

#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// Touch is switched on here, which ImageView::create does not do. The result is autoreleased, so a
// caller that keeps it has to add it to a parent or retain it.
Button* Button::create() {
    auto* b = new Button();
    b->init();
    b->_touchEnabled = true;
    b->autorelease();
    return b;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = create();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadState(0, normal);
    loadState(1, pressed);
    loadState(2, disabled);
    updateNaturalSize();
}

void Button::loadTextureNormal(const std::string& file) {
    loadState(0, file);
    updateNaturalSize();
}
void Button::loadTexturePressed(const std::string& file) { loadState(1, file); }
void Button::loadTextureDisabled(const std::string& file) { loadState(2, file); }

void Button::loadState(int state, const std::string& file) {
    _files[state] = file;
    _textures[state] = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

// Takes the size from the first picture present in the order normal, pressed, disabled. The title
// counts only when that gives no area: no pictures and an 80 x 24 title give 80 x 24.
void Button::updateNaturalSize() {
    Texture* t = _textures[0] ? _textures[0].get() : _textures[1] ? _textures[1].get() : _textures[2].get();
    Size natural = t ? t->getContentSize() : Size();
    if (_title && natural.width <= 0 && natural.height <= 0) natural = _title->getContentSize();
    adaptSize(natural);
}

void Button::onSizeChanged() {
    if (_title) _title->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

Label* Button::getTitleRenderer() {
    if (!_title) {
        _title = Label::createWithTTF("", "Arial", 20);
        _title->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(_title, 1);
        // Placed by hand because any earlier onSizeChanged ran while there was no title to move.
        _title->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    }
    return _title;
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer()->setString(text);
    // As soon as a picture is loaded, the pictures decide the size, so new text needs a fresh
    // measurement only on a button without any.
    if (!_textures[0] && !_textures[1] && !_textures[2]) updateNaturalSize();
}
std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }
void Button::setTitleFontName(const std::string& font) { getTitleRenderer()->setFontName(font); }
std::string Button::getTitleFontName() const { return _title ? _title->getFontName() : std::string("Arial"); }
void Button::setTitleFontSize(float size) {
    getTitleRenderer()->setFontSize(size);
    if (!_textures[0] && !_textures[1] && !_textures[2]) updateNaturalSize();
}
float Button::getTitleFontSize() const { return _title ? _title->getFontSize() : 20.f; }
void Button::setTitleColor(const Color3B& color) { getTitleRenderer()->setTextColor(Color4B(color, 255)); }
Color3B Button::getTitleColor() const {
    if (!_title) return Color3B::white();
    const Color4B& c = _title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

bool Button::isOwnPart(const Node* child) const { return child == _title; }

// The textures are shared with the source, but the title is rebuilt through the setters, so each
// button owns its label. The nine-slice sprite is not copied; draw makes one when needed.
void Button::copySpecialProperties(const Widget* from) {
    auto* b = dynamic_cast<const Button*>(from);
    if (!b) return;
    for (int i = 0; i < 3; ++i) {
        _files[i] = b->_files[i];
        _textures[i] = b->_textures[i];
    }
    _scale9 = b->_scale9;
    _insets = b->_insets;
    _zoomScale = b->_zoomScale;
    if (b->_title) {
        setTitleText(b->_title->getString());
        setTitleFontName(b->_title->getFontName());
        setTitleFontSize(b->_title->getFontSize());
        // Set on the label itself to keep the source's alpha, which setTitleColor would replace
        // with 255. The label exists by now because setTitleText made it.
        _title->setTextColor(b->_title->getTextColor());
    }
    // Comes after the title setters, since those can change the size through updateNaturalSize.
    Node::setContentSize(b->getContentSize());
    onSizeChanged();
}

// Disabled wins over highlighted. A state without its own picture falls back to the normal one,
// halved in colour when disabled or zoomed when pressed; _bright being false halves the colour in
// any state.
void Button::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    Texture* tex = _textures[0].get();
    float zoom = 1;
    bool grey = !_bright;
    if (!_enabled) {
        if (_textures[2]) tex = _textures[2].get();
        else grey = true;
    } else if (_highlighted) {
        if (_textures[1]) tex = _textures[1].get();
        else zoom = _zoomScale;
    }
    if (!tex) return;
    if (grey) color = Color3B(uint8_t(color.r / 2), uint8_t(color.g / 2), uint8_t(color.b / 2));
    const float w = _contentSize.width, h = _contentSize.height;
    AffineTransform at = world;
    if (zoom != 1) {
        // Scales about the centre instead of the corner: at width 100 and zoom 1.1 the picture
        // runs from -5 to 105.
        at = world * AffineTransform::translation(w / 2, h / 2) * AffineTransform::scaling(zoom, zoom) *
             AffineTransform::translation(-w / 2, -h / 2);
    }
    if (_scale9) {
        if (!_slicer) _slicer = Scale9Sprite::create();
        // The sprite is reused between frames, so picture, insets and size are passed again each
        // time to follow changes of state.
        _slicer->setTexture(tex);
        _slicer->setInsets(_insets);
        _slicer->setContentSize(_contentSize);
        _slicer->draw(renderer, at, opacity, color);
        return;
    }
    Size ts = tex->getContentSize();
    renderer.drawTexturedQuad(tex, at, Rect(0, 0, w, h), Rect(0, 0, ts.width, ts.height), false,
                              Color4B(color, opacity));
}

}  // namespace engine
