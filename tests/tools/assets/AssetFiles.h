// Small readers for the built assets the asset tests check: file bytes, picture sizes, JSON documents.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace asset_test {

inline std::filesystem::path assets() {
    return NOVA_ASSETS_DIR;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct PictureSize {
    int width = 0, height = 0;
    bool ok = false;
};

// Width and height from a PNG header or a JPEG frame header; ok false when it is neither.
inline PictureSize pictureSize(const std::filesystem::path& p) {
    std::string d = readFile(p);
    PictureSize s;
    auto be16 = [&](size_t i) { return (uint8_t(d[i]) << 8) | uint8_t(d[i + 1]); };
    auto be32 = [&](size_t i) { return (be16(i) << 16) | be16(i + 2); };
    if (d.size() > 24 && d.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && d.compare(12, 4, "IHDR") == 0) {
        s = {be32(16), be32(20), true};
    } else if (d.size() > 4 && uint8_t(d[0]) == 0xFF && uint8_t(d[1]) == 0xD8) {
        for (size_t i = 2; i + 9 < d.size();) {
            if (uint8_t(d[i]) != 0xFF) break;
            uint8_t marker = uint8_t(d[i + 1]);
            if (marker >= 0xC0 && marker <= 0xC2) return {be16(i + 7), be16(i + 5), true};
            i += 2 + be16(i + 2);
        }
    }
    return s;
}

inline bool parseJson(const std::filesystem::path& p, rapidjson::Document& doc) {
    std::string text = readFile(p);
    doc.Parse(text.c_str());
    return !text.empty() && !doc.HasParseError();
}

}  // namespace asset_test
