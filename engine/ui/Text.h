// A text widget: a label with font, size and colour, single line or a fixed
// area with alignment and wrapping.
#pragma once

#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _label->getString(); }
    void setText(const std::string& text) { setString(text); }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _label->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return _label->getFontSize(); }
    void setTextColor(const Color4B& color) { _label->setTextColor(color); }
    const Color4B& getTextColor() const { return _label->getTextColor(); }
    // A fixed area: the text wraps to its width and is aligned inside it.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _label->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);
    TextHAlignment getTextHorizontalAlignment() const { return _label->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return _label->getVerticalAlignment(); }
    Label* getVirtualRenderer() const { return _label.get(); }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    Text();
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* from) override;
    void onSizeChanged() override;
    void refresh();

    RefPtr<Label> _label;  // drawn by this widget, not a child
};

}  // namespace engine
