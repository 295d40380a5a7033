/*
 * Collects bones, slots, drawn regions, skins and animation keys, then previews them with cairo or
 * exports them as Spine JSON with a packed texture atlas. Each region is rendered once per path
 * into its own surface, and skins refer to it by path with an offset from the slot's bone. Bones
 * and slots must therefore exist before the regions that use them, and parents before their
 * children. Input positions are absolute with y down; exported offsets and poses are relative to
 * the parent with y up, so the sign of y flips between the two.
 */
#include "SkeletonBuilder.h"

#include "ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace skel {

namespace {

// Puts a backslash before quotes and backslashes only; other characters pass through unchanged, so
// names should hold no control characters.
std::string esc(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Rounds to two decimals and trims the tail: 12.50 becomes 12.5 and 100.00 becomes 100. The early
// return keeps tiny negative values from printing as -0.00.
std::string numText(double v) {
    if (std::fabs(v) < 0.005) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Tells whether a picture has at least one pixel with alpha above 8 of 255; fainter traces count
// as empty. In ARGB32 the alpha is the top byte of each native-endian 32-bit pixel.
bool hasInk(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) > 8) return true;
    }
    return false;
}

// Scales the colour channels and leaves alpha alone: a channel of 200 times 0.5 becomes 100. The
// factors must lie between 0 and 1. Within that range a premultiplied colour stays at or below its
// alpha, and no channel spills into the next one when the pixel is put together.
void multiplyPixels(cairo_surface_t* s, const art::Rgba& m) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = static_cast<uint32_t>(((p >> 16) & 255) * m.r);
            uint32_t g = static_cast<uint32_t>(((p >> 8) & 255) * m.g);
            uint32_t b = static_cast<uint32_t>((p & 255) * m.b);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were changed behind its back, or it may go on using
    // cached contents.
    cairo_surface_mark_dirty(s);
}

}  // namespace

SkeletonBuilder::SkeletonBuilder(std::string name, double resolution)
    : name_(std::move(name)), res_(resolution) {
    // The default skin is registered at once, so it is exported first even when nothing is added
    // to it.
    skinOrder_.push_back("default");
    skins_["default"];
}

// The builder owns the region surfaces, so pointers handed out by regionPicture() end with it.
SkeletonBuilder::~SkeletonBuilder() {
    for (auto& [k, r] : regions_) cairo_surface_destroy(r.surface);
}

// The position is absolute, not relative to the parent. Call this for the parent first, since
// paintPose() works through the bones in this order. Names are not checked for duplicates, and
// lookups return the first match.
void SkeletonBuilder::bone(const std::string& name, const std::string& parent, double x, double y) {
    bones_.push_back({name, parent, x, y});
}

void SkeletonBuilder::boneScale(const std::string& name, double s) {
    for (auto& b : bones_)
        if (b.name == name) b.scale = s;
}

// The order of these calls is the draw order, back to front, both in the previews and in the
// exported slot list.
void SkeletonBuilder::slot(const std::string& name, const std::string& bone, const std::string& attachment,
                           const std::string& colorHex) {
    slots_.push_back({name, bone, attachment, colorHex});
}

bool SkeletonBuilder::hasSlot(const std::string& name) const {
    return findSlot(name) != nullptr;
}

const SkeletonBuilder::BoneDef* SkeletonBuilder::findBone(const std::string& name) const {
    for (const auto& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

const SkeletonBuilder::SlotDef* SkeletonBuilder::findSlot(const std::string& name) const {
    for (const auto& s : slots_)
        if (s.name == name) return &s;
    return nullptr;
}

// Renders a picture if its path is new, then attaches it to the slot through reuse(). For a path
// already rendered, the draw function, box and multiply colour are ignored and the first picture
// stands. It returns false for an unknown slot or a drawing without ink; an empty drawing is not
// stored, so a later call with the same path draws again.
bool SkeletonBuilder::region(const std::string& skin, const std::string& slot, const std::string& key,
                             const std::string& path, const Box& box, const DrawFn& draw,
                             std::optional<art::Rgba> multiply) {
    const SlotDef* sd = findSlot(slot);
    if (!sd) {
        std::fprintf(stderr, "skelgen: %s: region %s for unknown slot %s\n", name_.c_str(), key.c_str(),
                     slot.c_str());
        return false;
    }
    if (!regions_.count(path)) {
        // The size is rounded up to whole pixels with a minimum of 2. A box 50.3 wide at
        // resolution 2 needs 100.6 and gets 101 pixels.
        int w = std::max(2, static_cast<int>(std::ceil(box.w() * res_)));
        int h = std::max(2, static_cast<int>(std::ceil(box.h() * res_)));
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        // The scale comes from the rounded size rather than from res_, so the box fills the
        // surface exactly. The translate then moves the box's top-left corner to pixel (0, 0).
        cairo_scale(cr, w / box.w(), h / box.h());
        cairo_translate(cr, -box.x0, -box.y0);
        draw(cr);
        cairo_destroy(cr);
        if (!hasInk(s)) {
            cairo_surface_destroy(s);
            return false;
        }
        if (multiply) multiplyPixels(s, *multiply);
        // The surface now belongs to regions_, and regionOrder_ keeps the order of first use,
        // which write() relies on for ties in height.
        regions_[path] = {s, w, h};
        regionOrder_.push_back(path);
        // Centre of the drawing in drawing space, kept to place reuses on other bones.
        regionPlacement_[path] = {path, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, box.w(), box.h()};
    }
    return reuse(skin, slot, key, path);
}

// Attaches an already rendered picture to a slot, possibly on another bone, so that in the setup
// pose it stays where it was drawn. The offset is the picture's centre minus the bone's position,
// with y flipped. The pet's tail box has its centre at (-55, -90) and its bone at (-46, -78),
// which gives x = -9 and y = 12.
bool SkeletonBuilder::reuse(const std::string& skin, const std::string& slot, const std::string& key,
                            const std::string& path) {
    const SlotDef* sd = findSlot(slot);
    auto pl = regionPlacement_.find(path);
    if (!sd || pl == regionPlacement_.end()) return false;
    const BoneDef* b = findBone(sd->bone);
    double bx = b ? b->x : 0, by = b ? b->y : 0;
    if (!skins_.count(skin)) skinOrder_.push_back(skin);
    // With keyBySlot_ set, the slot's name replaces the key, so a slot holds one attachment per
    // skin and a later call overwrites the earlier one.
    skins_[skin][slot][keyBySlot_ ? slot : key] = {path, pl->second.x - bx, -(pl->second.y - by),
                                                   pl->second.w, pl->second.h};
    return true;
}

// Looks in the given skin only, without falling back to the default one, and expects the key as it
// was stored, which is the slot name when keyBySlot_ is set.
bool SkeletonBuilder::hasAttachment(const std::string& slot, const std::string& key,
                                    const std::string& skin) const {
    auto s = skins_.find(skin);
    if (s == skins_.end()) return false;
    auto sl = s->second.find(slot);
    return sl != s->second.end() && sl->second.count(key);
}

// The key is not checked against the skins; one that matches nothing draws nothing in the
// previews.
void SkeletonBuilder::setDefaultAttachment(const std::string& slot, const std::string& key) {
    for (auto& s : slots_)
        if (s.name == slot) s.attachment = key;
}

std::string SkeletonBuilder::setupAttachment(const std::string& slot) const {
    const SlotDef* s = findSlot(slot);
    return s ? s->attachment : "";
}

std::string SkeletonBuilder::attachmentPath(const std::string& slot, const std::string& key,
                                            const std::string& skin) const {
    auto s = skins_.find(skin);
    if (s == skins_.end()) return "";
    auto sl = s->second.find(slot);
    if (sl == s->second.end()) return "";
    auto a = sl->second.find(key);
    return a == sl->second.end() ? "" : a->second.path;
}

// Registers a skin without attachments so that it still appears in the export; an existing skin
// keeps its contents.
void SkeletonBuilder::emptySkin(const std::string& name) {
    if (!skins_.count(name)) skinOrder_.push_back(name);
    skins_[name];
}

// Points each slot at the attachment named after itself, the naming reuse() applies under
// keyBySlot_. Slots that no skin fills end up without a setup attachment, so call this after the
// regions are added.
void SkeletonBuilder::useSlotNamesAsSetup() {
    for (auto& s : slots_) {
        s.attachment.clear();
        for (const auto& [skin, slots] : skins_)
            if (slots.count(s.name)) s.attachment = s.name;
    }
}

// Like the other key setters, this creates the animation and track if needed and replaces the
// whole earlier list for that bone. Keys must be in ascending time, as sampling and export take
// them in the given order.
void SkeletonBuilder::rotate(const std::string& anim, const std::string& bone, std::vector<Key> keys) {
    anims_[anim].bones[bone].rotate = std::move(keys);
}
void SkeletonBuilder::translate(const std::string& anim, const std::string& bone, std::vector<Key> keys) {
    anims_[anim].bones[bone].translate = std::move(keys);
}
void SkeletonBuilder::scale(const std::string& anim, const std::string& bone, std::vector<Key> keys) {
    anims_[anim].bones[bone].scale = std::move(keys);
}
void SkeletonBuilder::attachmentKeys(const std::string& anim, const std::string& slot,
                                     std::vector<std::pair<double, std::string>> keys) {
    anims_[anim].slots[slot].attachment = std::move(keys);
}
void SkeletonBuilder::colorKeys(const std::string& anim, const std::string& slot,
                                std::vector<std::pair<double, std::string>> keys) {
    anims_[anim].slots[slot].color = std::move(keys);
}
// Creates an animation with no tracks, so that its name is still exported; existing tracks are
// untouched.
void SkeletonBuilder::animation(const std::string& anim) {
    anims_[anim];
}

std::vector<std::string> SkeletonBuilder::slotNames() const {
    std::vector<std::string> v;
    for (const auto& s : slots_) v.push_back(s.name);
    return v;
}

std::vector<std::string> SkeletonBuilder::animationNames() const {
    std::vector<std::string> v;
    for (const auto& [k, a] : anims_) v.push_back(k);
    return v;
}

// Paints the setup pose without using the bones: each picture goes back to the box it was drawn
// in. An override replaces the slot's setup key, and an empty key or "0" hides the slot. A key
// missing from the skin gets a second lookup with the skin argument left at its default.
void SkeletonBuilder::paintSetup(cairo_t* cr, const std::map<std::string, std::string>& overrides,
                                 const std::string& skin,
                                 const std::map<std::string, art::Rgba>& tints) const {
    for (const auto& s : slots_) {
        std::string key = s.attachment;
        if (auto o = overrides.find(s.name); o != overrides.end()) key = o->second;
        if (key.empty() || key == "0") continue;
        std::string path = attachmentPath(s.name, key, skin);
        if (path.empty()) path = attachmentPath(s.name, key);
        Box box;
        cairo_surface_t* pic = regionPicture(path);
        if (!pic || !regionBox(path, box)) continue;
        double pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
        cairo_save(cr);
        cairo_translate(cr, box.x0, box.y0);
        // Maps the picture's pixels back to drawing units, undoing the resolution and rounding
        // applied in region().
        cairo_scale(cr, box.w() / pw, box.h() / ph);
        auto t = tints.find(s.name);
        if (t == tints.end()) {
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
        } else {
            // Multiply tint as the game applies it: draw the picture, then multiply inside its alpha.
            cairo_push_group(cr);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr, t->second.r, t->second.g, t->second.b);
            cairo_mask_surface(cr, pic, 0, 0);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
        cairo_restore(cr);
    }
}

namespace {
// Interpolates linearly and ignores the ease flag, so a preview can differ in timing from the
// exported curve. Before the first key and after the last one the end value holds; an empty track
// gives def. With the pet's wag, time 0.125 lies halfway between 0 and 25 degrees and gives 12.5.
double sampleKeys(const std::vector<Key>& keys, double t, bool second, double def) {
    if (keys.empty()) return def;
    auto value = [&](const Key& k) { return second ? k.b : k.a; };
    if (t <= keys.front().time) return value(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            // The lower bound avoids dividing by zero when two keys share a time.
            double f = (t - keys[i - 1].time) / std::max(1e-9, keys[i].time - keys[i - 1].time);
            return value(keys[i - 1]) + (value(keys[i]) - value(keys[i - 1])) * f;
        }
    return value(keys.back());
}
}  // namespace

// Paints one moment of an animation in two passes: first the world transform of each bone, then
// the slots in draw order. An unknown animation name gives the setup pose. Only bone tracks are
// applied; attachment and colour keys have no effect here.
void SkeletonBuilder::paintPose(cairo_t* cr, const std::string& anim, double t,
                                const std::map<std::string, std::string>& overrides,
                                const std::string& skin) const {
    struct World {
        double x, y, rot, sx, sy;
    };
    // Filled in the order of bones_. A child listed before its parent would read a zeroed entry
    // here, scale included, and collapse to the origin.
    std::map<std::string, World> world;
    auto a = anims_.find(anim);
    for (const auto& b : bones_) {
        double rot = 0, tx = 0, ty = 0, sx = 1, sy = 1;
        if (a != anims_.end()) {
            auto tl = a->second.bones.find(b.name);
            if (tl != a->second.bones.end()) {
                rot = sampleKeys(tl->second.rotate, t, false, 0);
                tx = sampleKeys(tl->second.translate, t, false, 0);
                ty = sampleKeys(tl->second.translate, t, true, 0);
                sx = sampleKeys(tl->second.scale, t, false, 1);
                sy = sampleKeys(tl->second.scale, t, true, 1);
            }
        }
        const BoneDef* p = b.parent.empty() ? nullptr : findBone(b.parent);
        // Local offset in skeleton space (y up), then into the parent's frame.
        double lx = b.x - (p ? p->x : 0) + tx, ly = -(b.y - (p ? p->y : 0)) + ty;
        World w{lx, ly, rot, sx * b.scale, sy * b.scale};
        if (p) {
            const World& pw = world[p->name];
            double r = pw.rot * M_PI / 180;
            // Turns the local offset by the parent's rotation and scales it. In the pet's jump at
            // 0.4 the body is at (0, 120) and turned 10 degrees; the head's offset (40, 30)
            // becomes about (34.2, 36.5), so the head lands near (34.2, 156.5).
            double px = (lx * std::cos(r) - ly * std::sin(r)) * pw.sx,
                   py = (lx * std::sin(r) + ly * std::cos(r)) * pw.sy;
            w = {pw.x + px, pw.y + py, pw.rot + rot, pw.sx * sx, pw.sy * sy};
        }
        world[b.name] = w;
    }
    for (const auto& s : slots_) {
        std::string key = s.attachment;
        if (auto o = overrides.find(s.name); o != overrides.end()) key = o->second;
        if (key.empty() || key == "0") continue;
        const AttachmentDef* found = nullptr;
        // The requested skin is tried first and the default skin fills in what it lacks.
        for (const std::string& sn : {skin, std::string("default")}) {
            auto sk = skins_.find(sn);
            if (found || sk == skins_.end()) continue;
            auto sl = sk->second.find(s.name);
            if (sl == sk->second.end()) continue;
            auto at = sl->second.find(key);
            if (at != sl->second.end()) found = &at->second;
        }
        if (!found) continue;
        cairo_surface_t* pic = regionPicture(found->path);
        if (!pic) continue;
        const World& w = world[s.bone];
        double pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
        cairo_save(cr);
        cairo_translate(cr, w.x, -w.y);  // skeleton space → drawing space (y down)
        // The sign changes because positive angles turn anticlockwise with y up, while cairo turns
        // clockwise with y down.
        cairo_rotate(cr, -w.rot * M_PI / 180);
        cairo_scale(cr, w.sx, w.sy);
        // Goes from the attachment's centre to its top-left corner. For the pet's tail this is
        // (-34, -42) from the bone at (-46, -78), which lands on the corner (-80, -120) of its
        // box.
        cairo_translate(cr, found->x - found->w / 2, -found->y - found->h / 2);
        cairo_scale(cr, found->w / pw, found->h / ph);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

bool SkeletonBuilder::regionBox(const std::string& path, Box& box) const {
    auto it = regionPlacement_.find(path);
    if (it == regionPlacement_.end()) return false;
    const auto& p = it->second;
    box = {p.x - p.w / 2, p.y - p.h / 2, p.x + p.w / 2, p.y + p.h / 2};
    return true;
}

// Returns a borrowed surface that callers must not destroy, or null for an unknown path.
cairo_surface_t* SkeletonBuilder::regionPicture(const std::string& path) const {
    auto it = regions_.find(path);
    return it == regions_.end() ? nullptr : it->second.surface;
}

std::string SkeletonBuilder::buildJson() const {
    std::ostringstream o;
    // Setup-pose bounds from the bones (drawing space y down → skeleton y up).
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The bounds come from the region boxes and always include the origin, because they start at
    // 0. For the pet, x runs from -80 to 92 and y from -2 to 150, so the size is 172 by 152.
    for (const auto& [path, p] : regionPlacement_) {
        minX = std::min(minX, p.x - p.w / 2);
        maxX = std::max(maxX, p.x + p.w / 2);
        minY = std::min(minY, -(p.y + p.h / 2));
        maxY = std::max(maxY, -(p.y - p.h / 2));
    }
    o << "{\n\"skeleton\": {\"hash\": " << esc(name_ + "-nova")
      << ", \"spine\": \"3.8.99\", \"x\": " << numText(minX) << ", \"y\": " << numText(minY)
      << ", \"width\": " << numText(maxX - minX) << ", \"height\": " << numText(maxY - minY)
      << ", \"images\": \"./images/\", \"audio\": \"\"},\n";
    o << "\"bones\": [\n";
    for (size_t i = 0; i < bones_.size(); ++i) {
        const auto& b = bones_[i];
        o << "\t{\"name\": " << esc(b.name);
        const BoneDef* p = b.parent.empty() ? nullptr : findBone(b.parent);
        if (p) o << ", \"parent\": " << esc(p->name);
        // Converts absolute positions to an offset from the parent: the pet's head at (40, -90)
        // under the body at (0, -60) gives (40, 30). Offsets near 0 and a scale near 1 are left
        // out, as those are the format's defaults.
        double lx = b.x - (p ? p->x : 0), ly = -(b.y - (p ? p->y : 0));
        if (std::fabs(lx) > 0.005) o << ", \"x\": " << numText(lx);
        if (std::fabs(ly) > 0.005) o << ", \"y\": " << numText(ly);
        if (std::fabs(b.scale - 1) > 0.001)
            o << ", \"scaleX\": " << numText(b.scale) << ", \"scaleY\": " << numText(b.scale);
        o << "}" << (i + 1 < bones_.size() ? "," : "") << "\n";
    }
    o << "],\n\"slots\": [\n";
    for (size_t i = 0; i < slots_.size(); ++i) {
        const auto& s = slots_[i];
        o << "\t{\"name\": " << esc(s.name) << ", \"bone\": " << esc(s.bone);
        if (!s.color.empty()) o << ", \"color\": " << esc(s.color);
        if (!s.attachment.empty()) o << ", \"attachment\": " << esc(s.attachment);
        o << "}" << (i + 1 < slots_.size() ? "," : "") << "\n";
    }
    o << "],\n\"skins\": [\n";
    for (size_t si = 0; si < skinOrder_.size(); ++si) {
        const auto& skinName = skinOrder_[si];
        const auto& skin = skins_.at(skinName);
        o << "\t{\"name\": " << esc(skinName) << ", \"attachments\": {";
        bool firstSlot = true;
        for (const auto& s : slots_) {  // slots in setup order: stable output
            auto sl = skin.find(s.name);
            if (sl == skin.end()) continue;
            o << (firstSlot ? "\n" : ",\n") << "\t\t" << esc(s.name) << ": {";
            firstSlot = false;
            bool firstKey = true;
            for (const auto& [key, a] : sl->second) {
                o << (firstKey ? "\n" : ",\n") << "\t\t\t" << esc(key) << ": {";
                // A missing path means the key itself names the atlas region, so it is written
                // only when the two differ.
                if (a.path != key) o << "\"path\": " << esc(a.path) << ", ";
                o << "\"x\": " << numText(a.x) << ", \"y\": " << numText(a.y)
                  << ", \"width\": " << numText(a.w) << ", \"height\": " << numText(a.h) << "}";
                firstKey = false;
            }
            o << "\n\t\t}";
        }
        o << "\n\t}}" << (si + 1 < skinOrder_.size() ? "," : "") << "\n";
    }
    o << "],\n\"animations\": {";
    bool firstAnim = true;
    // Writes the keys of one bone track; a null b marks a track with a single value, such as
    // rotate.
    auto keyList = [&](const std::vector<Key>& keys, const char* a, const char* b) {
        std::ostringstream k;
        for (size_t i = 0; i < keys.size(); ++i) {
            const Key& key = keys[i];
            k << (i ? ", " : "") << "{\"time\": " << numText(key.time) << ", \"" << a
              << "\": " << numText(key.a);
            if (b) k << ", \"" << b << "\": " << numText(key.b);
            // The last key has nothing to ease towards. The c2 and c4 values left out default to 0
            // and 1, giving a slow start and stop.
            if (key.ease && i + 1 < keys.size()) k << ", \"curve\": 0.25, \"c3\": 0.75";
            k << "}";
        }
        return k.str();
    };
    for (const auto& [name, anim] : anims_) {
        o << (firstAnim ? "\n" : ",\n") << "\t" << esc(name) << ": {";
        firstAnim = false;
        // The flag records whether a block came before, which decides the comma in front of the
        // bones and the closing line.
        bool any = false;
        if (!anim.slots.empty()) {
            o << "\n\t\t\"slots\": {";
            bool first = true;
            for (const auto& [slot, tl] : anim.slots) {
                o << (first ? "\n" : ",\n") << "\t\t\t" << esc(slot) << ": {";
                first = false;
                bool inner = false;
                if (!tl.attachment.empty()) {
                    o << "\"attachment\": [";
                    for (size_t i = 0; i < tl.attachment.size(); ++i) {
                        o << (i ? ", " : "") << "{\"time\": " << numText(tl.attachment[i].first)
                          << ", \"name\": ";
                        // An empty name becomes null, which clears the slot from that time on.
                        o << (tl.attachment[i].second.empty() ? "null" : esc(tl.attachment[i].second)) << "}";
                    }
                    o << "]";
                    inner = true;
                }
                if (!tl.color.empty()) {
                    o << (inner ? ", " : "") << "\"color\": [";
                    for (size_t i = 0; i < tl.color.size(); ++i)
                        o << (i ? ", " : "") << "{\"time\": " << numText(tl.color[i].first)
                          << ", \"color\": " << esc(tl.color[i].second) << "}";
                    o << "]";
                }
                o << "}";
            }
            o << "\n\t\t}";
            any = true;
        }
        if (!anim.bones.empty()) {
            o << (any ? ",\n" : "\n") << "\t\t\"bones\": {";
            bool first = true;
            for (const auto& [bone, tl] : anim.bones) {
                o << (first ? "\n" : ",\n") << "\t\t\t" << esc(bone) << ": {";
                first = false;
                bool inner = false;
                if (!tl.rotate.empty()) {
                    o << "\"rotate\": [" << keyList(tl.rotate, "angle", nullptr) << "]";
                    inner = true;
                }
                if (!tl.translate.empty()) {
                    o << (inner ? ", " : "") << "\"translate\": [" << keyList(tl.translate, "x", "y") << "]";
                    inner = true;
                }
                if (!tl.scale.empty())
                    o << (inner ? ", " : "") << "\"scale\": [" << keyList(tl.scale, "x", "y") << "]";
                o << "}";
            }
            o << "\n\t\t}";
            any = true;
        }
        o << (any ? "\n\t}" : "}");
    }
    o << "\n}\n}\n";
    return o.str();
}

// Packs the regions into pages and writes the PNG pages, the atlas and the JSON into outDir. It
// returns true only if every file was written.
bool SkeletonBuilder::write(const std::string& outDir) const {
    // Shelf packing into pages of at most 2048 × 2048, tallest regions first.
    const int maxSide = 2048, pad = 2;
    std::vector<std::string> order = regionOrder_;
    // The stable sort leaves regions of equal height in the order they were added, so the same
    // input packs the same way each time.
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return regions_.at(a).h > regions_.at(b).h;
    });
    struct Placed {
        std::string path;
        int page, x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<int, int>> pageSize;
    // x and y mark the next free spot, shelf is the height of the current row, and usedW is the
    // widest row so far on this page.
    int page = 0, x = pad, y = pad, shelf = 0, usedW = 0;
    pageSize.push_back({0, 0});
    for (const auto& path : order) {
        const RegionPic& r = regions_.at(path);
        if (x + r.w + pad > maxSide) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        // Regions arrive tallest first, so none is taller than the one that opened its row, and
        // only a new row can run past the bottom.
        if (y + r.h + pad > maxSide) {
            pageSize[page] = {usedW, y};
            ++page;
            pageSize.push_back({0, 0});
            x = pad;
            y = pad;
            shelf = 0;
            usedW = 0;
        }
        placed.push_back({path, page, x, y});
        x += r.w + pad;
        usedW = std::max(usedW, x);
        shelf = std::max(shelf, r.h);
        // The page grows with its contents. Regions of 100 by 120 and 80 by 90 go to (2, 2) and
        // (104, 2) and need a page of 186 by 124.
        pageSize[page] = {usedW, y + shelf + pad};
    }
    // The first page has the plain name and later ones count from 2, as in name.png and
    // name_2.png.
    auto pageName = [&](int p) { return name_ + (p == 0 ? "" : "_" + std::to_string(p + 1)) + ".png"; };
    std::ostringstream atlas;
    bool ok = true;
    for (int p = 0; p < static_cast<int>(pageSize.size()); ++p) {
        // The minimum of 4 gives a valid image even when there are no regions and the page size is
        // still 0.
        int pw = std::max(4, pageSize[p].first), ph = std::max(4, pageSize[p].second);
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* cr = cairo_create(surf);
        atlas << "\n"
              << pageName(p) << "\nsize: " << pw << "," << ph
              << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        for (const auto& pl : placed) {
            if (pl.page != p) continue;
            const RegionPic& r = regions_.at(pl.path);
            cairo_set_source_surface(cr, r.surface, pl.x, pl.y);
            cairo_paint(cr);
            // Regions are neither rotated nor trimmed, so orig equals size and the offset is 0.
            atlas << pl.path << "\n  rotate: false\n  xy: " << pl.x << ", " << pl.y << "\n  size: " << r.w
                  << ", " << r.h << "\n  orig: " << r.w << ", " << r.h << "\n  offset: 0, 0\n  index: -1\n";
        }
        cairo_destroy(cr);
        // The write call stands before ok in the condition, so one failure does not stop the
        // remaining files from being attempted.
        ok = art::writeImage(surf, outDir + "/" + pageName(p)) && ok;
        cairo_surface_destroy(surf);
    }
    ok = art::writeTextFile(outDir + "/" + name_ + ".atlas", atlas.str()) && ok;
    ok = art::writeTextFile(outDir + "/" + name_ + ".json", buildJson()) && ok;
    return ok;
}

}  // namespace skel
