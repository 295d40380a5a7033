// A progress bar: its picture shown from one side up to a percentage of its width.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/ui/Widget.h"

namespace engine {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };  // the side the bar grows from

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0);

    void loadTexture(const std::string& file);
    const std::string& getFile() const { return _file; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    LoadingBar() = default;
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* from) override;

    std::string _file;
    RefPtr<Texture> _texture;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
};

}  // namespace engine
