// A picture in memory: 8-bit RGBA pixels, straight (not premultiplied) alpha,
// rows from the top. Decodes PNG/JPEG files and writes PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _width <= 0 || _height <= 0; }
    // width * height * 4 bytes, R G B A per pixel.
    const std::vector<uint8_t>& getData() const { return _pixels; }
    std::vector<uint8_t>& getData() { return _pixels; }
    // Out-of-range reads give a fully transparent pixel.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);

    // Reads a PNG or JPEG file (a real path on disk). Logs and returns false on failure.
    bool loadFile(const std::string& path);
    // Decodes PNG or JPEG bytes held in memory.
    bool loadData(const void* data, size_t size, const std::string& nameForLog);
    // Writes a PNG; creates no folders. Logs and returns false on failure.
    bool savePng(const std::string& path) const;

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
