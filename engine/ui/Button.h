// A pressable widget: normal, pressed and disabled pictures (any may be
// empty), optional nine-slice drawing, and a centred title. Acts on touch
// ended, like every widget; shows the pressed picture (or a slight zoom) while held.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    // Empty names leave that state without a picture (normal is used in its place).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return _files[0]; }
    const std::string& getPressedFile() const { return _files[1]; }
    const std::string& getDisabledFile() const { return _files[2]; }

    void setScale9Enabled(bool on) { _scale9 = on; }
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Insets& insets) { _insets = insets; _scale9 = true; }
    const Insets& getCapInsets() const { return _insets; }
    // Zoom of the normal picture while pressed when there is no pressed picture.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // The title label (made on first use).
    Label* getTitleRenderer();

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    Button() = default;
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* from) override;
    bool isOwnPart(const Node* child) const override;
    void onSizeChanged() override;
    void loadState(int state, const std::string& file);
    void updateNaturalSize();

    std::string _files[3];
    RefPtr<Texture> _textures[3];
    bool _scale9 = false;
    Insets _insets;
    float _zoomScale = 1.1f;
    Label* _title = nullptr;  // a child
    RefPtr<Scale9Sprite> _slicer;
};

}  // namespace engine
