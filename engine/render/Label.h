// A node showing UTF-8 text in a TrueType font: one line measured to fit, or
// a fixed area (dimensions) with word wrapping and horizontal/vertical
// alignment. The text is drawn into a texture when it changes.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/core/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `dimensions` 0 x 0: sized to the text. Width only: wrapped to that width,
    // height follows. Both: a fixed area the text is aligned in (overflow clipped).
    static Label* createWithTTF(const std::string& text, const std::string& font, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP) {
        return createWithTTF(text, font, fontSize, dimensions, h, v);
    }
    static Label* create() { return createWithTTF("", "Arial", 20); }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _font; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setSystemFontSize(float size) { setFontSize(size); }
    // Colour of the glyphs; the node colour and opacity multiply it.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Wraps at this width when no fixed width is set (0 = no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // The content size follows the text (or is the dimensions), updated on every change.
    int getStringNumLines() const { return int(_lines.size()); }
    // The laid-out lines (after wrapping).
    const std::vector<std::string>& getLines() const { return _lines; }
    // Width of one line of `text` in this label's font, without wrapping.
    float measureLine(const std::string& text) const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    Label();
    // Lines and content size now; the texture on the next draw.
    void relayout();
    // Draws the text at `scale` pixels per design unit, so text stays sharp in a large window.
    void renderTexture(float scale);
    std::vector<std::string> wrap(const std::string& paragraph, float width) const;

    std::string _text;
    std::string _font = "Arial";
    float _fontSize = 20;
    Color4B _textColor{255, 255, 255, 255};
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;

    bool _textureDirty = true;
    float _textureScale = 1;
    std::vector<std::string> _lines;
    std::vector<float> _lineWidths;
    RefPtr<Texture> _texture;
};

}  // namespace engine
