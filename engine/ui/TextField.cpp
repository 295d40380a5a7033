/*
 * Edits a UTF-8 string that at most one field at a time receives from the keyboard. The static
 * s_attached points to that field; injectText and injectBackspace pass input to it. The real text
 * is in _value, while the label holds what is shown: the text, bullets or the placeholder. Every
 * change to _value must therefore be followed by refreshShown. Lengths count code points, not
 * bytes.
 */
#include "engine/ui/TextField.h"

#include "engine/render/Renderer.h"

namespace engine {

TextField* TextField::s_attached = nullptr;

TextField::TextField() { _touchEnabled = true; }

TextField::~TextField() {
    // s_attached holds no reference, so it would dangle if the attached field went away without
    // this.
    if (s_attached == this) s_attached = nullptr;
}

TextField* TextField::create() {
    auto* t = new TextField();
    t->init();
    t->autorelease();
    return t;
}

TextField* TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
    TextField* t = create();
    t->_label->setFontName(font);
    t->_label->setFontSize(fontSize);
    t->setPlaceHolder(placeholder);
    return t;
}

size_t TextField::utf8Count(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

// The first `count` characters of a UTF-8 string.
std::string utf8Prefix(const std::string& s, size_t count) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of the character after the last one kept, so a multi-byte
            // character is not split.
            if (n == count) break;
            ++n;
        }
    }
    return s.substr(0, i);
}

}  // namespace

void TextField::setMaxLength(int length) {
    _maxLength = length;
    // Zero or a negative length lifts the limit. It is set before the check below, which shortens
    // text that is already too long.
    _maxLengthEnabled = length > 0;
    if (_maxLengthEnabled && utf8Count(_value) > size_t(_maxLength)) setString(utf8Prefix(_value, size_t(_maxLength)));
}

void TextField::setString(const std::string& text) {
    // Text over the limit is cut, not refused. No event is fired, unlike for typed input.
    _value = _maxLengthEnabled && _maxLength > 0 && utf8Count(text) > size_t(_maxLength)
                 ? utf8Prefix(text, size_t(_maxLength))
                 : text;
    refreshShown();
}

void TextField::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refreshShown();
}

void TextField::refreshShown() {
    std::string shown = _password ? std::string() : _value;
    if (_password)
        for (size_t i = 0; i < utf8Count(_value); ++i) shown += "\xE2\x80\xA2";  // bullet
    // An empty value shows the placeholder in password mode too; otherwise each character becomes
    // one bullet.
    _label->setString(_value.empty() ? _placeholder : shown);
    refresh();
}

void TextField::insertText(const std::string& utf8) {
    if (utf8.empty()) return;
    std::string add;
    for (char c : utf8)
        if (c != '\n' && c != '\r') add += c;
    if (_maxLengthEnabled && _maxLength > 0) {
        size_t have = utf8Count(_value);
        if (have >= size_t(_maxLength)) return;
        // Cuts the input to the room left: with a limit of 5 and 3 characters present, "abcd" adds
        // "ab". Line breaks are already gone and take up no room.
        add = utf8Prefix(add, size_t(_maxLength) - have);
    }
    if (add.empty()) return;
    _value += add;
    refreshShown();
    fire(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (_value.empty()) return;
    // Steps back from the last byte to the start of its character. For the bytes 61 C3 A9, i goes
    // from 2 to 1 and the erase leaves 61.
    size_t i = _value.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(_value[i]) & 0xC0) == 0x80) --i;
    _value.erase(i);
    refreshShown();
    fire(EventType::DELETE_BACKWARD);
}

void TextField::fire(EventType type) {
    // Keeps the field alive until its callback has returned.
    RefPtr<TextField> keep(this);
    if (_eventCallback) _eventCallback(this, type);
}

void TextField::attachWithIME() {
    if (s_attached == this) return;
    // The previous field gets its detach event before this one takes over, so the events arrive in
    // that order.
    if (s_attached) s_attached->detachWithIME();
    s_attached = this;
    fire(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (s_attached != this) return;
    // Cleared before the event, so a nested detach from the callback returns at once and does not
    // fire again.
    s_attached = nullptr;
    fire(EventType::DETACH_WITH_IME);
}

bool TextField::injectText(const std::string& utf8) {
    if (!s_attached) return false;
    s_attached->insertText(utf8);
    // True means that a field was attached, even if the limit or the line break filter left
    // nothing to insert.
    return true;
}

bool TextField::injectBackspace() {
    if (!s_attached) return false;
    s_attached->deleteBackward();
    return true;
}

void TextField::onTapped() { attachWithIME(); }

void TextField::onExit() {
    // A field that leaves the scene must stop receiving input, and its listener is told before the
    // base class runs its exit.
    detachWithIME();
    Text::onExit();
}

void TextField::copySpecialProperties(const Widget* from) {
    Text::copySpecialProperties(from);
    auto* t = dynamic_cast<const TextField*>(from);
    if (!t) return;
    _placeholder = t->_placeholder;
    _placeholderColor = t->_placeholderColor;
    _maxLengthEnabled = t->_maxLengthEnabled;
    _maxLength = t->_maxLength;
    _password = t->_password;
    _eventCallback = t->_eventCallback;
    _value = t->_value;
    // Must come last: the base copy filled the label from the source's getString, and this
    // rebuilds it from the copied value, placeholder and password flag.
    refreshShown();
}

void TextField::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (_value.empty()) {
        // Saved by value, because the next call overwrites the label's colour. The placeholder
        // colour applies to this one draw.
        Color4B keep = _label->getTextColor();
        _label->setTextColor(_placeholderColor);
        Text::draw(renderer, world, opacity, color);
        _label->setTextColor(keep);
    } else {
        Text::draw(renderer, world, opacity, color);
    }
    if (isAttached() && opacity > 0) {
        // A caret after the text while the field has the keyboard.
        float x = _value.empty() ? 0 : _label->getContentSize().width;
        float h = _label->getFontSize();
        // Centres the caret vertically: a height of 40 and a font size of 20 give y = 10. The
        // floor of 0 applies when the field is lower than the font size.
        float y = std::max(0.f, (_contentSize.height - h) / 2);
        const Color4B& c = _label->getTextColor();
        renderer.fillRect(world, Rect(x + 1, y, 2, h), Color4B(c.r, c.g, c.b, opacity));
    }
}

}  // namespace engine
