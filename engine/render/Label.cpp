/*
 * Lays out text and draws it from a cached texture in two stages. relayout splits the text into
 * lines, measures them and sets the content size in design units; renderTexture later paints those
 * lines in white at the renderer's scale. draw repaints only when the texture is marked dirty or
 * the scale has changed, and applies colour and opacity as a tint, so changing those needs no
 * repaint.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Length in bytes of the UTF-8 sequence starting with `c` (1 for stray bytes).
size_t utf8Length(unsigned char c) {
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is
    // 0xE, so 3; 0xF0 >> 3 is 0x1E, so 4.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// Keeps empty paragraphs, so blank lines take up space: "a\n\nb" gives "a", "" and "b". Carriage
// returns are dropped.
std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Rounds to whole pixels and never goes below 1, so 12.5 becomes 13 and 0.2 becomes 1.
int fontPixels(float size) { return std::max(1, int(std::lround(size))); }

}  // namespace

Label::Label() { _anchorPoint = Vec2(0.5f, 0.5f); }

Label* Label::createWithTTF(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                            TextHAlignment h, TextVAlignment v) {
    auto* l = new Label();
    l->init();
    l->_text = text;
    l->_font = font;
    l->_fontSize = fontSize > 0 ? fontSize : 1;
    l->_dimensions = dimensions;
    l->_hAlign = h;
    l->_vAlign = v;
    // Must follow the assignments above, since the layout is computed from them.
    l->relayout();
    l->autorelease();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setFontName(const std::string& font) {
    if (font == _font) return;
    _font = font;
    relayout();
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == _fontSize) return;
    _fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.f, width);
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlign = h;
    _vAlign = v;
    // Alignment moves lines within the box but changes neither the breaks nor the size, so
    // repainting is enough.
    _textureDirty = true;
}

float Label::measureLine(const std::string& text) const {
    Font* f = Font::get(_font, fontPixels(_fontSize));
    // Without a font every width is 0, so wrap leaves each paragraph whole.
    return f ? f->measure(text).width : 0.f;
}

std::vector<std::string> Label::wrap(const std::string& paragraph, float width) const {
    std::vector<std::string> lines;
    // A width of zero or less means no wrapping.
    if (width <= 0 || measureLine(paragraph) <= width) {
        lines.push_back(paragraph);
        return lines;
    }
    // Words are runs between spaces; a word too long for a line is broken
    // between characters (never inside a UTF-8 sequence).
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t sp = paragraph.find(' ', i);
        std::string word = paragraph.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? paragraph.size() : sp + 1;
        // Words join the open line while it fits. If 7 characters fit, "aaa bbb ccc" gives "aaa
        // bbb" and then "ccc"; the space at the break is dropped.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measureLine(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
        if (measureLine(word) <= width) {
            line = word;
            continue;
        }
        std::string piece;
        for (size_t k = 0; k < word.size();) {
            // Limited to the bytes left, so a sequence cut off at the end of the word does not
            // push k past it.
            size_t n = std::min(utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
            std::string next = piece + word.substr(k, n);
            // A piece always takes at least one character, even one wider than the line; otherwise
            // an empty line would be emitted for it.
            if (!piece.empty() && measureLine(next) > width) {
                lines.push_back(piece);
                piece = word.substr(k, n);
            } else {
                piece = next;
            }
            k += n;
        }
        // The tail of a broken word stays open, so the next word can follow it on the same line.
        line = piece;
    }
    lines.push_back(line);
    return lines;
}

void Label::relayout() {
    _textureDirty = true;
    _lines.clear();
    _lineWidths.clear();
    Font* f = Font::get(_font, fontPixels(_fontSize));
    // A fixed box width takes precedence over the maximum line width.
    float wrapWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    // Empty text yields no lines at all, and draw then returns early.
    if (!_text.empty()) {
        for (const std::string& para : splitParagraphs(_text))
            for (std::string& line : wrap(para, wrapWidth)) _lines.push_back(std::move(line));
    }
    float widest = 0;
    for (const std::string& line : _lines) {
        float w = f ? f->measure(line).width : 0;
        _lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    // With no font, the font size stands in for the line height, so the label still gets a height.
    float lineHeight = f ? float(f->getLineHeight()) : _fontSize;
    float textHeight = _lines.empty() ? 0 : lineHeight * float(_lines.size());
    // Fixed dimensions are used as given; a free side shrinks to the text, rounded up so that a
    // fraction of a unit is not cut off.
    Size size(_dimensions.width > 0 ? _dimensions.width : std::ceil(widest),
              _dimensions.height > 0 ? _dimensions.height : std::ceil(textHeight));
    setContentSize(size);
}

void Label::renderTexture(float scale) {
    // Cleared before anything can fail, so a label that cannot be painted is not retried every
    // frame, only after a change of layout, alignment or scale.
    _textureDirty = false;
    _textureScale = scale;
    _texture = nullptr;
    int w = int(std::ceil(_contentSize.width * scale)), h = int(std::ceil(_contentSize.height * scale));
    // Opens the face at the scaled size instead of stretching pixels: size 24 at scale 1.5 uses a
    // 36-pixel face. The line breaks from relayout are reused.
    Font* f = Font::get(_font, fontPixels(_fontSize * scale));
    if (!f || _lines.empty() || w <= 0 || h <= 0) return;
    Image canvas(w, h);
    float lineHeight = float(f->getLineHeight());
    float textHeight = lineHeight * float(_lines.size());
    float top = 0;
    // In a canvas 100 high, text 60 high starts at 20. Text 140 high starts at -20 and loses the
    // same amount at top and bottom.
    if (_vAlign == TextVAlignment::CENTER) top = (float(h) - textHeight) / 2;
    else if (_vAlign == TextVAlignment::BOTTOM) top = float(h) - textHeight;
    for (size_t i = 0; i < _lines.size(); ++i) {
        // Nothing to paint, but the index still advances, so a blank line keeps its height.
        if (_lines[i].empty()) continue;
        Image glyphs = f->renderLine(_lines[i]);
        float x = 0;
        if (_hAlign == TextHAlignment::CENTER) x = (float(w) - float(glyphs.getWidth())) / 2;
        else if (_hAlign == TextHAlignment::RIGHT) x = float(w) - float(glyphs.getWidth());
        // floor rounds negative offsets down as well (-0.5 becomes -1), where a plain cast would
        // give 0.
        int ox = int(std::floor(x)), oy = int(std::floor(top + lineHeight * float(i)));
        for (int y = 0; y < glyphs.getHeight(); ++y) {
            int ty = oy + y;
            if (ty < 0 || ty >= h) continue;
            for (int gx = 0; gx < glyphs.getWidth(); ++gx) {
                int tx = ox + gx;
                if (tx < 0 || tx >= w) continue;
                Color4B src = glyphs.getPixel(gx, y);
                if (src.a == 0) continue;
                Color4B dst = canvas.getPixel(tx, ty);
                // Glyph images can be taller than the line step and overlap the line above;
                // keeping the larger alpha stops one line from erasing another.
                canvas.setPixel(tx, ty, Color4B(255, 255, 255, std::max(src.a, dst.a)));
            }
        }
    }
    _texture = Texture::create(std::move(canvas), "label:" + _text.substr(0, 32));
}

void Label::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0 || _lines.empty()) return;
    // Sharp in a large window: drawn at the renderer's pixels per design unit
    // (in half steps, 1 to 4). A label scaled by its node is stretched, not redrawn.
    float wanted = std::clamp(std::round(renderer.getScale() * 2) / 2, 1.f, 4.f);
    // Half steps limit repaints while a window is resized: scales 1.3 and 1.6 both round to 1.5.
    if (_textureDirty || wanted != _textureScale) renderTexture(wanted);
    if (!_texture) return;
    // Each channel is a product scaled back by 255: 200 with 128 gives 100, and 255 leaves the
    // other value unchanged.
    Color4B tint(uint8_t(_textColor.r * color.r / 255), uint8_t(_textColor.g * color.g / 255),
                 uint8_t(_textColor.b * color.b / 255), uint8_t(_textColor.a * opacity / 255));
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    // Dividing by the texture scale turns pixels back into design units: a width of 101 at scale
    // 1.5 is painted 152 pixels wide and drawn about 101.3 wide.
    renderer.drawTexturedQuad(_texture.get(), world, Rect(0, 0, tw / _textureScale, th / _textureScale),
                              Rect(0, 0, tw, th), false, tint);
}

}  // namespace engine
