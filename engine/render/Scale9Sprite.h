// A picture drawn as nine slices: the corners keep their size, the edges
// stretch along one axis and the centre both ways, so a small frame picture
// fills any content size.
#pragma once

#include "engine/render/Sprite.h"

namespace engine {

// Insets from the picture's edges, in picture pixels.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    // A missing file gives an empty sprite and a log line. Zero insets: a third of the picture each way.
    static Scale9Sprite* create(const std::string& file, const Insets& insets = Insets());
    static Scale9Sprite* createWithTexture(Texture* texture, const Insets& insets = Insets());

    // Keeps the current content size when one was set (a new picture does not resize the frame).
    void setTexture(Texture* texture) override;
    using Sprite::setTexture;
    void setInsets(const Insets& insets) { _insets = insets; }
    const Insets& getInsets() const { return _insets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    Scale9Sprite() = default;
    Insets effectiveInsets() const;

    Insets _insets;
};

}  // namespace engine
