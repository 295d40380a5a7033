/*
 * Turns a JSON layout document into a tree of nodes and widgets. load resolves a name to a path
 * and reads the text, loadFromString parses it, and Builder walks the result recursively,
 * finishing each node's own members before adding its children. Reader wraps one JSON object and
 * checks each member as it is read. The first failed check throws a LayoutError that
 * loadFromString logs and turns into nullptr, so a partly built tree is not returned.
 */
#include "engine/ui/LayoutLoader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

using JsonValue = rapidjson::Value;

// Thrown inside the loader only, caught by loadFromString: the first problem ends the load.
constexpr int kMaxDepth = 64;

// where is the member's path from the root, such as "children[0].size", and is empty for the root
// itself; what is the text for the log.
struct LayoutError {
    std::string where, what;
};

// The values accepted for "type". A name added here also needs a branch in makeTyped, because
// whatever falls through there is built as a LoadingBar, and an entry in membersOf, or its members
// are reported as unused.
const std::set<std::string> kTypes = {"Node", "Sprite", "ImageView", "Button", "Text", "TextField",
                                      "Panel", "ScrollView", "ListView", "LoadingBar"};

// Which members each type reads (the common ones apply to all).
const std::set<std::string> kCommon = {"type", "name", "tag", "position", "anchor", "size", "scale", "rotation",
                                       "visible", "opacity", "color", "z", "children"};
const std::set<std::string> kWidgetFlags = {"touchEnabled", "swallowTouches", "enabled"};

// Feeds only the unused-member warning in build. A member missing from these lists is still read
// if the code asks for it, but it is logged as ignored, so keep them in step with makeTyped and
// afterSize.
std::set<std::string> membersOf(const std::string& type) {
    std::set<std::string> m;
    if (type != "Node" && type != "Sprite") m.insert(kWidgetFlags.begin(), kWidgetFlags.end());
    if (type == "Sprite" || type == "ImageView") m.insert({"image", "scale9"});
    if (type == "Button") m.insert({"normal", "pressed", "disabled", "scale9", "title", "titleFont", "titleSize", "titleColor"});
    if (type == "Text") m.insert({"text", "font", "fontSize", "textColor", "hAlign", "vAlign"});
    if (type == "TextField") m.insert({"text", "font", "fontSize", "textColor", "hAlign", "vAlign", "placeholder", "maxLength"});
    if (type == "Panel") m.insert({"image", "scale9", "background", "backgroundOpacity", "clip"});
    if (type == "ScrollView") m.insert({"background", "backgroundOpacity", "clip", "direction", "innerSize"});
    if (type == "ListView") m.insert({"background", "backgroundOpacity", "clip", "direction", "itemMargin"});
    if (type == "LoadingBar") m.insert({"image", "percent"});
    return m;
}

// Typed access to the members of one JSON object. Each getter returns nullopt for an absent member
// and throws through fail for one of the wrong kind, so callers can tell "not given" from "wrong"
// without checks of their own.
class Reader {
public:
    Reader(const JsonValue& obj, std::string path) : _obj(obj), _path(std::move(path)) {}

    // A member written as null counts as present, so the getters reject it as the wrong type
    // instead of treating it as absent.
    bool has(const char* key) const { return _obj.HasMember(key); }
    // Joins path and key with a dot, leaving the dot out at the root: "children[2]" and "size"
    // give "children[2].size", while an empty path gives "size".
    [[noreturn]] void fail(const char* key, const std::string& what) const {
        throw LayoutError{_path + (key ? std::string(_path.empty() ? "" : ".") + key : std::string()), what};
    }

    std::optional<std::string> str(const char* key) const {
        if (!has(key)) return std::nullopt;
        const JsonValue& v = _obj[key];
        if (!v.IsString()) fail(key, "expected a string");
        // The length is passed along so that a string holding a NUL character is not cut short.
        return std::string(v.GetString(), v.GetStringLength());
    }
    std::optional<bool> boolean(const char* key) const {
        if (!has(key)) return std::nullopt;
        const JsonValue& v = _obj[key];
        if (!v.IsBool()) fail(key, "expected true or false");
        return v.GetBool();
    }
    std::optional<double> number(const char* key) const {
        if (!has(key)) return std::nullopt;
        const JsonValue& v = _obj[key];
        if (!v.IsNumber()) fail(key, "expected a number");
        double d = v.GetDouble();
        if (!std::isfinite(d)) fail(key, "expected a finite number");
        return d;
    }
    std::optional<long> integer(const char* key, long lo, long hi) const {
        if (!has(key)) return std::nullopt;
        const JsonValue& v = _obj[key];
        // A whole number written as a decimal is accepted: 3.0 passes and 3.5 fails.
        if (!v.IsNumber() || (!v.IsInt64() && std::floor(v.GetDouble()) != v.GetDouble()))
            fail(key, "expected an integer");
        double d = v.GetDouble();
        // The range is tested on the double, before the cast, because converting a double that
        // long cannot hold is undefined. A value like 1e30 passes the whole-number test and is
        // stopped here.
        if (d < double(lo) || d > double(hi))
            fail(key, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        return long(d);
    }
    // An array of exactly `n` numbers.
    std::optional<std::vector<float>> numbers(const char* key, size_t n) const {
        if (!has(key)) return std::nullopt;
        const JsonValue& v = _obj[key];
        // The array test has to come first, since Size() may be called only on an array.
        if (!v.IsArray() || v.Size() != n) fail(key, "expected an array of " + std::to_string(n) + " numbers");
        std::vector<float> out;
        for (const auto& e : v.GetArray()) {
            if (!e.IsNumber() || !std::isfinite(e.GetDouble()))
                fail(key, "expected an array of " + std::to_string(n) + " numbers");
            out.push_back(float(e.GetDouble()));
        }
        return out;
    }
    std::optional<Color3B> color(const char* key) const {
        if (!has(key)) return std::nullopt;
        const JsonValue& v = _obj[key];
        if (!v.IsArray() || v.Size() != 3) fail(key, "expected [r, g, b] with values 0..255");
        uint8_t c[3];
        for (unsigned i = 0; i < 3; ++i) {
            const JsonValue& e = v[i];
            if (!e.IsNumber() || e.GetDouble() < 0 || e.GetDouble() > 255)
                fail(key, "expected [r, g, b] with values 0..255");
            // Fractions are rounded, so 127.6 becomes 128. The range test above keeps the result
            // within a byte.
            c[i] = uint8_t(std::lround(e.GetDouble()));
        }
        return Color3B(c[0], c[1], c[2]);
    }
    // Compares the string with each option in turn and collects the names passed over, so a miss
    // can list them all. "middle" for hAlign fails with: expected one of left, center, right (got
    // "middle").
    template <class E>
    std::optional<E> choice(const char* key, std::initializer_list<std::pair<const char*, E>> options) const {
        auto s = str(key);
        if (!s) return std::nullopt;
        std::string allowed;
        for (const auto& [name, value] : options) {
            if (*s == name) return value;
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        }
        fail(key, "expected one of " + allowed + " (got \"" + *s + "\")");
    }
    std::optional<Insets> insets(const char* key) const {
        auto v = numbers(key, 4);
        if (!v) return std::nullopt;
        // Zero is allowed; one negative entry rejects the whole member.
        for (float f : *v)
            if (f < 0) fail(key, "insets cannot be negative");
        return Insets{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
    }
    const std::string& path() const { return _path; }

private:
    // A reference, not a copy: the parsed document has to outlive the Reader.
    const JsonValue& _obj;
    std::string _path;
};

// Builds one node per JSON object. The file name is its only state and serves the log, so
// everything about the current position travels in build's arguments.
class Builder {
public:
    explicit Builder(std::string file) : _file(std::move(file)) {}

    // Works in a fixed order: check the type, warn about unused members, read the common members,
    // create the node, apply what was read, run afterSize, then recurse into the children. path is
    // empty for the root and is used for messages only.
    Node* build(const JsonValue& v, const std::string& path, int depth = 0) {
        // Bounds the recursion. The root has depth 0, so 65 levels are accepted and a node at
        // depth 65 ends the load.
        if (depth > kMaxDepth) throw LayoutError{path, "nodes nested deeper than " + std::to_string(kMaxDepth)};
        if (!v.IsObject()) throw LayoutError{path.empty() ? "root" : path, "a node must be a JSON object"};
        Reader r(v, path);
        std::string type = r.str("type").value_or("Node");
        if (!kTypes.count(type)) r.fail("type", "unknown node type \"" + type + "\"");
        std::set<std::string> known = membersOf(type);
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            // Only a warning: a misspelt or surplus member does not stop the document from
            // loading.
            if (!kCommon.count(key) && !known.count(key))
                logWarn("LayoutLoader: %s: %s%s%s: member not used by %s, ignored", _file.c_str(), path.c_str(),
                        path.empty() ? "" : ".", key.c_str(), type.c_str());
        }
        // Validate every common member's type before anything is built.
        auto size = r.numbers("size", 2);
        auto position = r.numbers("position", 2);
        auto anchor = r.numbers("anchor", 2);
        std::optional<std::vector<float>> scale;
        if (r.has("scale")) {
            // A single number scales both axes, so 0.5 is treated like [0.5, 0.5].
            if (v["scale"].IsNumber()) {
                float s = float(*r.number("scale"));
                scale = std::vector<float>{s, s};
            } else {
                scale = r.numbers("scale", 2);
            }
        }
        auto rotation = r.number("rotation");
        auto visible = r.boolean("visible");
        auto opacity = r.integer("opacity", 0, 255);
        auto color = r.color("color");
        auto z = r.integer("z", -1000000, 1000000);
        // The limits fit a 32-bit int, so the cast to int further down cannot change the value.
        auto tag = r.integer("tag", -2147483647L, 2147483647L);
        auto name = r.str("name");

        Node* node = makeTyped(type, r);
        if (anchor) node->setAnchorPoint(Vec2((*anchor)[0], (*anchor)[1]));
        // Applied after makeTyped, where loading a picture or text may already have sized the
        // node, so that the size in the document has the last word.
        if (size) {
            if ((*size)[0] < 0 || (*size)[1] < 0) r.fail("size", "a size cannot be negative");
            node->setContentSize(Size((*size)[0], (*size)[1]));
        }
        if (position) node->setPosition((*position)[0], (*position)[1]);
        if (scale) {
            node->setScaleX((*scale)[0]);
            node->setScaleY((*scale)[1]);
        }
        if (rotation) node->setRotation(float(*rotation));
        if (visible) node->setVisible(*visible);
        if (opacity) node->setOpacity(uint8_t(*opacity));
        if (color) node->setColor(*color);
        if (z) node->setLocalZOrder(int(*z));
        if (tag) node->setTag(int(*tag));
        if (name) node->setName(*name);
        // Plain nodes lack these setters, so the flags are read for widgets alone.
        if (auto* w = dynamic_cast<Widget*>(node)) {
            if (auto b = r.boolean("touchEnabled")) w->setTouchEnabled(*b);
            if (auto b = r.boolean("swallowTouches")) w->setSwallowTouches(*b);
            if (auto b = r.boolean("enabled")) w->setEnabled(*b);
        }
        // Has to run before the children are added: a ListView lays itself out on each widget
        // added, using the direction and margin set here.
        afterSize(type, node, r);

        if (r.has("children")) {
            const JsonValue& kids = v["children"];
            if (!kids.IsArray()) r.fail("children", "expected an array of nodes");
            for (rapidjson::SizeType i = 0; i < kids.Size(); ++i) {
                // Index and parent path are chained, so a grandchild is reported as
                // "children[1].children[0]".
                std::string childPath = path + (path.empty() ? "" : ".") + "children[" + std::to_string(i) + "]";
                Node* child = build(kids[i], childPath, depth + 1);
                // The child's own build has already stored its "z", and it is handed on because
                // these addChild overloads take the order as an argument.
                int cz = child->getLocalZOrder();
                // ListView is tested before ScrollView because a list is also a scroll view and
                // would match the second test.
                if (auto* list = dynamic_cast<ListView*>(node)) {
                    list->addChild(child, cz);
                } else if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
                    scroll->addChild(child, cz);
                } else {
                    node->addChild(child, cz);
                }
            }
        }
        // A closing layout pass once all children are in. Widgets in the list are placed by it, so
        // a "position" given for such a child does not last.
        if (auto* list = dynamic_cast<ListView*>(node)) list->doLayout();
        return node;
    }

private:
    // Creates the node and applies the members that do not depend on its final size; the rest wait
    // for afterSize. type has already been checked against kTypes, so the last case needs no test.
    Node* makeTyped(const std::string& type, const Reader& r) {
        if (type == "Node") {
            Node* n = Node::create();
            // Sets the anchor to the corner (0, 0) as the starting value; an "anchor" in the
            // document is applied later, in build, and replaces it.
            n->setAnchorPoint(Vec2());
            return n;
        }
        if (type == "Sprite") {
            auto image = r.str("image");
            auto insets = r.insets("scale9");
            Sprite* s;
            // The presence of "scale9" chooses the class. A missing image is passed on as an empty
            // name in both cases.
            if (insets) {
                s = Scale9Sprite::create(image.value_or(""), *insets);
            } else {
                s = Sprite::create(image.value_or(""));
            }
            return s;
        }
        if (type == "ImageView") {
            auto image = r.str("image");
            auto insets = r.insets("scale9");
            ImageView* v = ImageView::create();
            // setCapInsets also turns nine-slice drawing on, so no separate call is needed.
            if (insets) v->setCapInsets(*insets);
            if (image) v->loadTexture(*image);
            return v;
        }
        if (type == "Button") {
            auto normal = r.str("normal"), pressed = r.str("pressed"), disabled = r.str("disabled");
            auto insets = r.insets("scale9");
            auto title = r.str("title"), font = r.str("titleFont");
            auto titleSize = r.number("titleSize");
            auto titleColor = r.color("titleColor");
            if (titleSize && *titleSize <= 0) r.fail("titleSize", "expected a size above 0");
            Button* b = Button::create();
            if (insets) b->setCapInsets(*insets);
            // Each title setter creates the label when there is none, so a button given
            // "titleFont" but no "title" still gets one, with empty text.
            if (font) b->setTitleFontName(*font);
            if (titleSize) b->setTitleFontSize(float(*titleSize));
            if (titleColor) b->setTitleColor(*titleColor);
            if (title) b->setTitleText(*title);
            // Called even when all three names are empty, and last: without pictures this call
            // takes the button's size from the title, which by now has its final font, size and
            // text.
            b->loadTextures(normal.value_or(""), pressed.value_or(""), disabled.value_or(""));
            return b;
        }
        if (type == "Text" || type == "TextField") {
            auto text = r.str("text"), font = r.str("font");
            auto fontSize = r.number("fontSize");
            auto textColor = r.color("textColor");
            if (fontSize && *fontSize <= 0) r.fail("fontSize", "expected a size above 0");
            Text* t;
            if (type == "TextField") {
                auto* f = TextField::create();
                auto placeholder = r.str("placeholder");
                auto maxLength = r.integer("maxLength", 0, 100000);
                if (placeholder) f->setPlaceHolder(*placeholder);
                if (maxLength) f->setMaxLength(int(*maxLength));
                // A TextField is handled as a Text from here on, so font, size, colour and string
                // are set by the same lines for both types.
                t = f;
            } else {
                t = Text::create();
            }
            if (font) t->setFontName(*font);
            if (fontSize) t->setFontSize(float(*fontSize));
            if (textColor) t->setTextColor(Color4B(*textColor, 255));
            if (text) t->setString(*text);
            return t;
        }
        // The three containers are created bare; their members are read in afterSize.
        if (type == "Panel") return Panel::create();
        if (type == "ScrollView") return ScrollView::create();
        if (type == "ListView") return ListView::create();
        // LoadingBar
        auto image = r.str("image");
        LoadingBar* bar = LoadingBar::create();
        if (image) bar->loadTexture(*image);
        return bar;
    }

    // Members that need the final content size.
    void afterSize(const std::string& type, Node* node, const Reader& r) {
        if (type == "Text" || type == "TextField") {
            // The cast holds because makeTyped returns a Text or a TextField for these two names.
            auto* t = static_cast<Text*>(node);
            auto h = r.choice<TextHAlignment>("hAlign", {{"left", TextHAlignment::LEFT},
                                                         {"center", TextHAlignment::CENTER},
                                                         {"right", TextHAlignment::RIGHT}});
            auto v = r.choice<TextVAlignment>("vAlign", {{"top", TextVAlignment::TOP},
                                                         {"center", TextVAlignment::CENTER},
                                                         {"bottom", TextVAlignment::BOTTOM}});
            // The text area is fixed only when the document gives a size; otherwise it is left as
            // the widget set it up.
            if (r.has("size")) t->setTextAreaSize(node->getContentSize());
            if (h) t->setTextHorizontalAlignment(*h);
            if (v) t->setTextVerticalAlignment(*v);
        }
        // Derived classes match as well, which is how a ListView gets its background and clip
        // settings. The name test further down keeps "image" and "scale9" to a plain Panel.
        if (auto* p = dynamic_cast<Panel*>(node)) {
            auto bg = r.color("background");
            auto bgOpacity = r.integer("backgroundOpacity", 0, 255);
            auto clip = r.boolean("clip");
            if (bg) p->setBackGroundColor(*bg);
            if (bgOpacity) p->setBackGroundColorOpacity(uint8_t(*bgOpacity));
            if (clip) p->setClippingEnabled(*clip);
            if (type == "Panel") {
                auto insets = r.insets("scale9");
                if (insets) p->setBackGroundImageCapInsets(*insets);
                if (auto image = r.str("image")) p->setBackGroundImage(*image);
            }
        }
        if (auto* s = dynamic_cast<ScrollView*>(node)) {
            auto dir = r.choice<ScrollView::Direction>(
                "direction", {{"vertical", ScrollView::Direction::VERTICAL}, {"horizontal", ScrollView::Direction::HORIZONTAL}});
            if (dir) s->setDirection(*dir);
            // Limited to a plain ScrollView because a ListView works out its inner size from its
            // items in doLayout, which would overwrite a size given here.
            if (type == "ScrollView") {
                auto inner = r.numbers("innerSize", 2);
                if (inner) s->setInnerContainerSize(Size((*inner)[0], (*inner)[1]));
            }
        }
        if (auto* l = dynamic_cast<ListView*>(node)) {
            auto margin = r.number("itemMargin");
            // Reported as an error here, whereas setItemsMargin would quietly raise a negative
            // margin to 0.
            if (margin && *margin < 0) r.fail("itemMargin", "a margin cannot be negative");
            if (margin) l->setItemsMargin(float(*margin));
        }
        if (auto* bar = dynamic_cast<LoadingBar*>(node)) {
            auto percent = r.number("percent");
            if (percent && (*percent < 0 || *percent > 100)) r.fail("percent", "expected a number from 0 to 100");
            if (percent) bar->setPercent(float(*percent));
        }
    }

    std::string _file;
};

}  // namespace

// Splits off the folder, drops a known extension and adds ".json": "ui/menu.csb" becomes
// "layouts/ui/menu.json". Another extension is kept as part of the name, so "popup.v2" becomes
// "layouts/popup.v2.json".
std::string LayoutLoader::resolvePath(const std::string& name) {
    std::string stem = name;
    auto slash = stem.find_last_of('/');
    std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
    std::string dir = slash == std::string::npos ? std::string() : stem.substr(0, slash + 1);
    // Searched in the part after the last slash, so a dot in a folder name is not taken for an
    // extension.
    auto dot = base.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : base.substr(dot);
    if (ext == ".csb" || ext == ".json" || ext == ".csd") base = base.substr(0, dot);
    // A name already under layouts/ keeps its folder and is not prefixed twice.
    if (dir.rfind("layouts/", 0) == 0) return dir + base + ".json";
    return "layouts/" + dir + base + ".json";
}

Node* LayoutLoader::load(const std::string& name) {
    std::string path = resolvePath(name);
    // Tests the name as given, not the path: an empty name has already become "layouts/.json" by
    // now. Two dots in a row are refused anywhere, even inside a file name such as "a..b".
    if (name.empty() || name.find("..") != std::string::npos) {
        logError("LayoutLoader: %s: not a layout name", name.c_str());
        return nullptr;
    }
    auto* files = FileUtils::getInstance();
    // Serves as the existence test; the reading and the log lines use the shorter path.
    std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        logError("LayoutLoader: %s: layout file not found (for \"%s\")", path.c_str(), name.c_str());
        return nullptr;
    }
    return loadFromString(files->getStringFromFile(path), path);
}

Node* LayoutLoader::loadFromString(const std::string& json, const std::string& fileForLog) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        size_t offset = doc.GetErrorOffset(), line = 1;
        for (size_t i = 0; i < offset && i < json.size(); ++i)
            if (json[i] == '\n') ++line;
        logError("LayoutLoader: %s: invalid JSON at line %zu: %s", fileForLog.c_str(), line,
                 rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    // LayoutError is the one type caught here; any other exception goes on to the caller.
    try {
        Builder builder(fileForLog);
        return builder.build(doc, "");
    } catch (const LayoutError& e) {
        logError("LayoutLoader: %s: %s: %s", fileForLog.c_str(), e.where.empty() ? "root" : e.where.c_str(),
                 e.what.c_str());
        return nullptr;
    }
}

}  // namespace engine
