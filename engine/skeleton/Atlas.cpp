/*
 * Reads a text atlas line by line into pages and regions, and converts points of a region's
 * original picture to texture coordinates on its page. The parser is a small state machine: a name
 * line opens a page or a region, and the "key: value" lines after it fill whichever was opened
 * last. A blank line makes the next name a page again. After the last line, a second pass fills in
 * missing original sizes and builds the name index that findRegion() uses.
 */
#include "engine/skeleton/Atlas.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// plain char can give for non-ASCII bytes.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, ',')) out.push_back(trim(part));
    return out;
}

std::vector<int> ints(const std::string& value) {
    std::vector<int> out;
    for (const auto& p : splitCommas(value)) out.push_back(std::atoi(p.c_str()));
    return out;
}

bool pair(const std::string& value, int& a, int& b) {
    auto v = ints(value);
    // With fewer than two numbers a and b are left alone, so the fields passed in keep their
    // earlier values.
    if (v.size() < 2) return false;
    a = v[0];
    b = v[1];
    return true;
}

AtlasFilter filterOf(const std::string& s) {
    static const std::pair<const char*, AtlasFilter> names[] = {
        {"Nearest", AtlasFilter::Nearest},
        {"Linear", AtlasFilter::Linear},
        {"MipMap", AtlasFilter::MipMap},
        {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest},
        {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
        {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear},
        {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear},
    };
    for (auto& [name, f] : names)
        if (s == name) return f;
    // An unknown filter name falls back to Nearest without a message.
    return AtlasFilter::Nearest;
}

// "key: value" → key and value; false when the line has no colon.
bool keyValue(const std::string& line, std::string& key, std::string& value) {
    // The split is at the first colon, so a value may contain more of them: "a: b:c" gives "a" and
    // "b:c".
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = trim(line.substr(0, colon));
    value = trim(line.substr(colon + 1));
    return !key.empty();
}

}  // namespace

void AtlasRegion::pageUV(float px, float py, int pageWidth, int pageHeight, float& u, float& v) const {
    // Point inside the packed (stripped) picture, upright, from its top-left.
    float cx = px - offsetX;
    // offsetY counts from the bottom of the original picture, so it is turned into the rows
    // stripped off the top. With an original height of 100, a height of 60 and an offsetY of 10,
    // that is 30 rows, and py 30 becomes cy 0.
    float cy = py - (originalHeight - offsetY - height);
    float sx, sy;
    if (rotate) {
        // Stored turned 90 degrees counter-clockwise: the picture's top edge
        // runs down the left side of the stored rectangle.
        sx = cy;
        // width and height are the upright sizes, so the stored rectangle is height wide and width
        // tall. With a width of 40, the upright top-left corner lands at sx 0, sy 40 and the
        // top-right one at sx 0, sy 0.
        sy = width - cx;
    } else {
        sx = cx;
        sy = cy;
    }
    u = pageWidth > 0 ? (x + sx) / pageWidth : 0;
    v = pageHeight > 0 ? (y + sy) / pageHeight : 0;
}

std::shared_ptr<Atlas> Atlas::load(const std::string& path) {
    auto* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        logWarn("skeleton: atlas file not found: %s", path.c_str());
        return nullptr;
    }
    std::string text = files->getStringFromFile(path);
    size_t slash = path.find_last_of('/');
    // The trailing slash is kept because parse() puts the directory straight in front of the page
    // name: "img/a.atlas" gives "img/".
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return parse(text, dir, path);
}

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& directory,
                                    const std::string& source) {
    auto atlas = std::make_shared<Atlas>();
    atlas->_source = source;
    // Remembers place and key together, so a key repeated in many regions is logged once.
    std::set<std::string> reported;
    auto skipKey = [&](const std::string& key, const char* where) {
        if (reported.insert(std::string(where) + ":" + key).second)
            logWarn("skeleton: %s: skipped unknown %s key \"%s\"", source.c_str(), where, key.c_str());
    };

    std::istringstream in(text);
    std::string raw;
    bool expectPage = true;     // the next name line is a page picture
    bool inPageHeader = false;  // reading the "key: value" lines right after a page name
    AtlasRegion* region = nullptr;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trim(raw);
        if (line.empty()) {
            // A blank line ends the page: the next name starts a new one.
            inPageHeader = false;
            region = nullptr;
            expectPage = true;
            continue;
        }
        // Indentation has to be read from raw, as line is already trimmed. raw[0] exists because
        // an empty line was dealt with above.
        bool indented = std::isspace(static_cast<unsigned char>(raw[0]));
        std::string key, value;
        bool isPair = keyValue(line, key, value);
        if (expectPage || atlas->_pages.empty()) {
            if (isPair) {
                skipKey(key, "atlas");
                continue;
            }
            AtlasPage page;
            page.name = line;
            page.path = directory + line;
            atlas->_pages.push_back(page);
            expectPage = false;
            inPageHeader = true;
            region = nullptr;
            continue;
        }
        // An unindented pair belongs to the page just until the first region name ends the header.
        // An indented one falls through to the region keys, or is skipped while no region is open.
        if (isPair && inPageHeader && !indented) {
            AtlasPage& page = atlas->_pages.back();
            if (key == "size") {
                pair(value, page.width, page.height);
            } else if (key == "format") {
                page.format = value;
            } else if (key == "filter") {
                auto parts = splitCommas(value);
                if (!parts.empty()) page.minFilter = filterOf(parts[0]);
                // A single filter name serves for both directions.
                page.magFilter = parts.size() > 1 ? filterOf(parts[1]) : page.minFilter;
            } else if (key == "repeat") {
                page.repeat = value == "x"    ? AtlasRepeat::X
                              : value == "y"  ? AtlasRepeat::Y
                              : value == "xy" ? AtlasRepeat::XY
                                              : AtlasRepeat::None;
            } else {
                skipKey(key, "page");
            }
            continue;
        }
        if (!isPair) {
            inPageHeader = false;
            AtlasRegion r;
            r.name = line;
            // The region belongs to the page opened last, so the order of lines in the text
            // decides it.
            r.page = static_cast<int>(atlas->_pages.size()) - 1;
            atlas->_regions.push_back(r);
            // The pointer holds just until the vector grows again; the only push_back on it is the
            // one above, and the pointer is renewed right after.
            region = &atlas->_regions.back();
            continue;
        }
        if (!region) {
            skipKey(key, "page");
            continue;
        }
        if (key == "rotate") {
            region->rotate = value == "true";
            if (value != "true" && value != "false") skipKey("rotate: " + value, "region");
        } else if (key == "xy") {
            pair(value, region->x, region->y);
        } else if (key == "size") {
            pair(value, region->width, region->height);
        } else if (key == "orig") {
            pair(value, region->originalWidth, region->originalHeight);
        } else if (key == "offset") {
            pair(value, region->offsetX, region->offsetY);
        } else if (key == "index") {
            region->index = std::atoi(value.c_str());
        } else if (key == "split") {
            region->splits = ints(value);
        } else if (key == "pad") {
            region->pads = ints(value);
        } else {
            skipKey(key, "region");
        }
    }

    // This has to wait for the end of the text, because a region's size and index come on lines
    // after its name.
    for (size_t i = 0; i < atlas->_regions.size(); ++i) {
        AtlasRegion& r = atlas->_regions[i];
        // Without an "orig" line the region counts as unstripped, so its packed size is also its
        // original size.
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        auto it = atlas->_byName.find(r.name);
        // Regions may share a name, and the one with the lowest index is found by it; on a tie the
        // earlier one stays. Indices 2, 0, 1 under one name lead to the region with 0.
        if (it == atlas->_byName.end() || r.index < atlas->_regions[it->second].index)
            atlas->_byName[r.name] = i;
    }
    if (atlas->_pages.empty()) {
        logWarn("skeleton: %s: not an atlas (no page)", source.c_str());
        return nullptr;
    }
    return atlas;
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = _byName.find(name);
    // The result points into the atlas's own list, so it must not be used after the atlas is gone.
    return it == _byName.end() ? nullptr : &_regions[it->second];
}

}  // namespace engine
