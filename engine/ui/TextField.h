// An editable one-line text widget: placeholder shown while empty, a maximum
// length in characters, and the keyboard: a tap attaches it (the desktop
// window then feeds typed text), and attach/detach/insert/delete events.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Text.h"

namespace engine {

class TextField : public Text {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float fontSize);

    void setString(const std::string& text) override;
    // The typed value (not the placeholder).
    const std::string& getString() const override { return _value; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceHolderColor(const Color4B& color) { _placeholderColor = color; }
    void setMaxLengthEnabled(bool on) { _maxLengthEnabled = on; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    // In characters (UTF-8 code points); 0 or less = no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    // Shows bullets in place of the characters.
    void setPasswordEnabled(bool on) { _password = on; refreshShown(); }
    bool isPasswordEnabled() const { return _password; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // The keyboard: one field at a time owns it.
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return s_attached == this; }
    static TextField* getAttached() { return s_attached; }
    // Typed text for the attached field (desktop keyboard or headless injection);
    // false when no field has the keyboard.
    static bool injectText(const std::string& utf8);
    static bool injectBackspace();
    // Appends as much of the text as the maximum length allows.
    void insertText(const std::string& utf8);
    void deleteBackward();
    static size_t utf8Count(const std::string& s);

    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    TextField();
    ~TextField() override;
    Widget* createCloneInstance() const override { return TextField::create(); }
    void copySpecialProperties(const Widget* from) override;
    void onTapped() override;
    void refreshShown();
    void fire(EventType type);

    std::string _value;
    std::string _placeholder;
    Color4B _placeholderColor{160, 160, 160, 255};
    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _password = false;
    EventCallback _eventCallback;
    static TextField* s_attached;
};

}  // namespace engine
