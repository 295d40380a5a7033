// A texture atlas in the libGDX text format that Spine exports: pages (one
// picture each) and the named regions packed into them. Pure data; the page
// pictures are loaded by whoever draws.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class AtlasFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear
};
enum class AtlasRepeat { None, X, Y, XY };

struct AtlasPage {
    std::string name;  // picture file name as written in the atlas
    std::string path;  // the picture resolved next to the atlas file
    int width = 0, height = 0;
    std::string format = "RGBA8888";
    AtlasFilter minFilter = AtlasFilter::Nearest, magFilter = AtlasFilter::Nearest;
    AtlasRepeat repeat = AtlasRepeat::None;
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::pages()
    // Packed rectangle in page pixels from the top-left; width/height are the
    // unrotated size (a rotated region covers height x width in the page).
    int x = 0, y = 0, width = 0, height = 0;
    // Size of the picture before whitespace was stripped, and where the packed
    // part sat inside it (from the left and from the bottom).
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    bool rotate = false;  // stored turned 90 degrees in the page
    int index = -1;
    std::vector<int> splits, pads;

    // Page texture coordinates (0..1, v down) of a point given in pixels of
    // the original, unstripped picture measured from its top-left.
    void pageUV(float px, float py, int pageWidth, int pageHeight, float& u, float& v) const;
};

class Atlas {
public:
    // Reads an atlas file (an absolute or already resolved path). nullptr and
    // one log line when it is missing or holds no page.
    static std::shared_ptr<Atlas> load(const std::string& path);
    // Parses atlas text; page pictures resolve against `directory`. `source`
    // names the text in log lines.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& directory,
                                        const std::string& source);

    const std::vector<AtlasPage>& pages() const { return _pages; }
    const std::vector<AtlasRegion>& regions() const { return _regions; }
    // The first region of that name (lowest index for sequences), or nullptr.
    const AtlasRegion* findRegion(const std::string& name) const;
    const std::string& source() const { return _source; }

private:
    std::string _source;
    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
    std::unordered_map<std::string, size_t> _byName;
};

}  // namespace engine
