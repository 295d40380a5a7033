/*
 * Wraps a label that the widget owns and draws itself with its own transform. Setters that change
 * the text's extent pass the value to the label and then call refresh, which offers the label's
 * new size to the widget. In the other direction, onSizeChanged pushes a fixed widget size back
 * into the label as its text area.
 */
#include "engine/ui/Text.h"

#include "engine/render/Renderer.h"

namespace engine {

// The zero anchor lines the label's origin up with the widget's, since draw passes the widget's
// transform unchanged.
Text::Text() : _label(Label::createWithTTF("", "Arial", 20)) { _label->setAnchorPoint(Vec2()); }

Text* Text::create() {
    auto* t = new Text();
    t->init();
    t->autorelease();
    return t;
}

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* t = create();
    // Font and size go straight to the label, so only setString at the end adapts the widget's
    // size.
    t->_label->setFontName(font);
    t->_label->setFontSize(fontSize);
    t->setString(text);
    return t;
}

void Text::refresh() { adaptSize(_label->getContentSize()); }

void Text::setString(const std::string& text) {
    _label->setString(text);
    refresh();
}

void Text::setFontName(const std::string& font) {
    _label->setFontName(font);
    refresh();
}

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    refresh();
}

void Text::setTextAreaSize(const Size& size) {
    _label->setDimensions(size.width, size.height);
    // Both sides must be positive to fix the widget's size. With (200, 0) the label gets a width
    // of 200 and the widget adapts to the size that results.
    if (size.width > 0 && size.height > 0) Widget::setContentSize(size);
    else refresh();
}

// The label is touched only when its dimensions differ, so nothing is repeated after
// setTextAreaSize has set them.
void Text::onSizeChanged() {
    // A fixed widget size is the text area.
    if (_customSize && (_label->getDimensions().width != _contentSize.width ||
                        _label->getDimensions().height != _contentSize.height))
        _label->setDimensions(_contentSize.width, _contentSize.height);
}

void Text::setTextHorizontalAlignment(TextHAlignment h) { _label->setHorizontalAlignment(h); }
void Text::setTextVerticalAlignment(TextVAlignment v) { _label->setVerticalAlignment(v); }

void Text::copySpecialProperties(const Widget* from) {
    auto* t = dynamic_cast<const Text*>(from);
    if (!t) return;
    _label->setFontName(t->getFontName());
    _label->setFontSize(t->getFontSize());
    _label->setTextColor(t->getTextColor());
    _label->setDimensions(t->getTextAreaSize().width, t->getTextAreaSize().height);
    _label->setAlignment(t->getTextHorizontalAlignment(), t->getTextVerticalAlignment());
    _label->setString(t->getString());
    Node::setContentSize(t->getContentSize());
}

void Text::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    // A widget that is not bright is drawn at half tint, so 255 becomes 127.
    if (!_bright) color = Color3B(uint8_t(color.r / 2), uint8_t(color.g / 2), uint8_t(color.b / 2));
    _label->draw(renderer, world, opacity, color);
}

}  // namespace engine
