// A widget showing one picture, stretched to its content size when a size is
// set, optionally as a nine-slice. Not touchable unless touch is enabled.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create();
    // A missing picture gives an empty image (size 0 x 0 unless set) and a log line.
    static ImageView* create(const std::string& file);

    void loadTexture(const std::string& file);
    const std::string& getFile() const { return _file; }
    Texture* getTexture() const { return _texture.get(); }
    void setScale9Enabled(bool on) { _scale9 = on; }
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Insets& insets) { _insets = insets; _scale9 = true; }
    const Insets& getCapInsets() const { return _insets; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    ImageView() = default;
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* from) override;

    std::string _file;
    RefPtr<Texture> _texture;
    bool _scale9 = false;
    Insets _insets;
    RefPtr<Scale9Sprite> _slicer;
};

}  // namespace engine
