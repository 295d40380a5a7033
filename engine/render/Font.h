// A TrueType face at one size, shared by every label that asks for it.
// Font names are the game's: "Arial" and "arialbd.ttf" map to the bundled
// Liberation Sans Regular and Bold; any other name is tried as a font file.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Size.h"
#include "engine/render/Image.h"

namespace engine {

class Font {
public:
    // The cached face for (name, size); null (with one log line) when no font file can be opened.
    static Font* get(const std::string& name, int pixelSize);
    // The font file a name resolves to ("" when none).
    static std::string resolveFile(const std::string& name);
    // Closes every cached face (before shutting the font library down).
    static void clearCache();
    ~Font();

    int getPixelSize() const { return _size; }
    // Distance from one baseline to the next.
    int getLineHeight() const;
    // Width and height of one line of UTF-8 text, in pixels.
    Size measure(const std::string& utf8) const;
    // One line of UTF-8 text drawn white on transparent (alpha carries the glyphs).
    Image renderLine(const std::string& utf8) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _size = 0;
};

}  // namespace engine
