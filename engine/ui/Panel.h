// A container widget: optional background colour (with its own opacity) and
// background picture (plain or nine-slice), optional clipping of its children.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

class Panel : public Widget {
public:
    static Panel* create();

    // Colour fill behind the children; off until a colour is set.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _bgColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _bgOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }
    void setBackGroundColorEnabled(bool on) { _bgColorOn = on; }
    bool isBackGroundColorEnabled() const { return _bgColorOn; }
    // A missing picture leaves the panel without one (and logs the path).
    void setBackGroundImage(const std::string& file);
    const std::string& getBackGroundImageFile() const { return _bgFile; }
    void setBackGroundImageScale9Enabled(bool on) { _scale9 = on; }
    void setBackGroundImageCapInsets(const Insets& insets) { _insets = insets; _scale9 = true; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    Panel();
    Widget* createCloneInstance() const override { return Panel::create(); }
    void copySpecialProperties(const Widget* from) override;
    void drawBackground(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color);

    Color3B _bgColor;
    uint8_t _bgOpacity = 255;
    bool _bgColorOn = false;
    std::string _bgFile;
    RefPtr<Texture> _bgTexture;
    bool _scale9 = false;
    Insets _insets;
    RefPtr<Scale9Sprite> _slicer;
};

}  // namespace engine
