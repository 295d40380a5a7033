// A node that shows a picture (a whole texture or a region of it, possibly an
// atlas region stored rotated), tinted by the node's colour and opacity.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/core/Node.h"
#include "engine/render/BlendMode.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a texture).
    static Sprite* create();
    // From a picture file; a missing file gives an empty sprite and a log line.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    // A region in texture pixels (y down); `rotated`: stored turned 90° clockwise.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);

    // Shows a whole texture and takes its size as the content size.
    virtual void setTexture(Texture* texture);
    // Loads through the texture cache; false (and the sprite left empty) when missing.
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return _texture.get(); }
    // The region shown, in texture pixels; the content size becomes its (unrotated) size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& getTextureRect() const { return _textureRect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const std::string& getFile() const { return _file; }

    void setFlippedX(bool on) { _flipX = on; }
    void setFlippedY(bool on) { _flipY = on; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    Sprite();
    bool init() override;

    RefPtr<Texture> _texture;
    Rect _textureRect;
    bool _rectRotated = false;
    bool _flipX = false, _flipY = false;
    BlendMode _blend = BlendMode::Normal;
    std::string _file;
};

}  // namespace engine
