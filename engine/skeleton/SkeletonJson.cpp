/*
 * Parses a skeleton export into a SkeletonData, scaling lengths and positions as they are read.
 * Reader::read() goes through bones, slots, skins, linked meshes and animations in that order,
 * because each stage refers by name or index to earlier ones, and it calls index() in between to
 * make those names findable. Errors in the header, bones or slots abort the read with nullptr.
 * Errors inside skins, attachments or animations are passed to skip() and cost only the item
 * concerned.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/AnimationJson.h"
#include "engine/skeleton/BoundingBoxAttachment.h"
#include "engine/skeleton/JsonReadContext.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/PointAttachment.h"
#include "engine/skeleton/RegionAttachment.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

// Skips already logged for the file; a base so it exists before the context
// that refers to it.
struct SkipLog {
    std::set<std::string> skips;
};

// The state of one read: the data being built, the atlas and the linked
// meshes waiting for their parents.
class Reader : private SkipLog, public JsonReadContext {
public:
    Reader(std::shared_ptr<const Atlas> atlas, float scale, std::string source)
        : JsonReadContext(std::move(source), scale, skips), _atlas(std::move(atlas)) {}

    std::shared_ptr<SkeletonData> read(const std::string& text);

private:
    // A linked mesh borrows its geometry from a parent mesh that may not have been read yet. The
    // mesh pointer does not own: the attachment belongs to its skin, and stays at the same address
    // when its unique_ptr is handed over. The parent is looked up in the same slot, under the
    // named skin.
    struct LinkedMesh {
        MeshAttachment* mesh;
        std::string skin, parent;
        int slot;
        bool inheritDeform;
    };

    bool readHeader(const Json& root);
    bool readBones(const Json& bones);
    bool readSlots(const Json& slots);
    void readSkins(const Json& skins);
    void readSkin(const std::string& name, const Json& attachments, const Json* skinObject);
    std::unique_ptr<Attachment> readAttachment(const Json& map, const std::string& key, int slot);
    bool readVertices(const Json& map, size_t vertexCount, std::vector<int>& bones,
                      std::vector<float>& vertices, const std::string& what);
    void resolveLinkedMeshes();

    std::shared_ptr<const Atlas> _atlas;
    std::shared_ptr<SkeletonData> _data;
    std::vector<LinkedMesh> _linked;
};

// Made to run once per Reader, which collects the state of a single file. The returned data is
// complete and indexed; on failure the partly filled object is dropped with the reader.
std::shared_ptr<SkeletonData> Reader::read(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        fail(std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
             " at offset " + std::to_string(doc.GetErrorOffset()) + ")");
        return nullptr;
    }
    if (!doc.IsObject()) {
        fail("not a skeleton (top level is not an object)");
        return nullptr;
    }
    _data = std::make_shared<SkeletonData>();
    _data->source = _source;
    _data->atlas = _atlas;
    checkKeys(doc, {"skeleton", "bones", "slots", "ik", "transform", "path", "skins", "events", "animations"},
              "skeleton file");
    if (!readHeader(doc)) return nullptr;
    const Json* bones = member(doc, "bones");
    // Bones are the one required section: slots, skins, events and animations may be absent.
    if (!bones || !bones->IsArray() || bones->Empty()) {
        fail("not a skeleton (no bones)");
        return nullptr;
    }
    if (!readBones(*bones)) return nullptr;
    // Lets readSlots() and readSkin() find bones by name.
    _data->index();
    if (const Json* slots = member(doc, "slots")) {
        if (!readSlots(*slots)) return nullptr;
    }
    // Repeated now that the slots exist, since readSkin() looks them up by name.
    _data->index();
    for (const char* kind : {"ik", "transform", "path"}) {
        const Json* c = member(doc, kind);
        // Both an array and an object form are recognised. Empty ones are passed over silently, as
        // nothing is lost by ignoring them.
        if (c && ((c->IsArray() && !c->Empty()) || (c->IsObject() && c->MemberCount() > 0)))
            skip(std::string(kind) + " constraints (not supported)");
    }
    if (const Json* skins = member(doc, "skins")) readSkins(*skins);
    // Waits until all skins are read, because a parent may sit in a skin further down the file. It
    // comes before the animations so that they are read against meshes that already have their
    // geometry.
    resolveLinkedMeshes();
    _data->index();
    if (const Json* events = member(doc, "events"); events && events->IsObject()) {
        // Only the names of the events are kept.
        for (auto it = events->MemberBegin(); it != events->MemberEnd(); ++it)
            _data->events.emplace_back(it->name.GetString());
    }
    if (const Json* anims = member(doc, "animations"); anims && anims->IsObject()) {
        AnimationJson animations(*_data, _source, _scale, _reported);
        for (auto it = anims->MemberBegin(); it != anims->MemberEnd(); ++it)
            if (it->value.IsObject())
                animations.read(it->name.GetString(), it->value);
            else
                skip(std::string("animation \"") + it->name.GetString() + "\" (not an object)");
    }
    // The last pass makes the animations findable by name as well.
    _data->index();
    return _data;
}

// A file without a header is accepted and keeps the defaults of SkeletonData, such as 30 frames
// per second. Bounds are lengths and get scaled; the frame rate does not.
bool Reader::readHeader(const Json& root) {
    const Json* h = member(root, "skeleton");
    if (!h) return true;
    if (!h->IsObject()) return fail("\"skeleton\" is not an object");
    checkKeys(*h, {"hash", "spine", "x", "y", "width", "height", "fps", "images", "audio"},
              "skeleton header");
    _data->hash = str(*h, "hash");
    _data->version = str(*h, "spine");
    _data->x = num(*h, "x", 0) * _scale;
    _data->y = num(*h, "y", 0) * _scale;
    _data->width = num(*h, "width", 0) * _scale;
    _data->height = num(*h, "height", 0) * _scale;
    _data->fps = num(*h, "fps", 30);
    return true;
}

// A bone can only name a parent that was read before it, because byName holds just the bones so
// far. A parent's index is therefore lower than its child's, cycles cannot arise, and one forward
// pass over the list meets parents first. A parent listed later fails the whole read.
bool Reader::readBones(const Json& bones) {
    std::unordered_map<std::string, int> byName;
    for (const auto& b : bones.GetArray()) {
        if (!b.IsObject()) return fail("a bone is not an object");
        checkKeys(b,
                  {"name", "parent", "length", "transform", "x", "y", "rotation", "scaleX", "scaleY",
                   "shearX", "shearY", "color", "skin", "inheritRotation", "inheritScale"},
                  "bone");
        BoneData bd;
        // The index is the bone's position in the list; slots, skins and weighted vertices refer
        // to bones by this number.
        bd.index = static_cast<int>(_data->bones.size());
        bd.name = str(b, "name");
        if (bd.name.empty()) return fail("a bone has no name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            auto it = byName.find(parent);
            if (it == byName.end())
                return fail("bone \"" + bd.name + "\" names unknown parent \"" + parent + "\"");
            bd.parent = it->second;
        }
        // Only length and position take the file scale. At scale 0.5 an x of 100 becomes 50, while
        // a rotation of 90 stays 90; scale factors and shear are ratios or angles and are left
        // alone too.
        bd.length = num(b, "length", 0) * _scale;
        bd.x = num(b, "x", 0) * _scale;
        bd.y = num(b, "y", 0) * _scale;
        bd.rotation = num(b, "rotation", 0);
        bd.scaleX = num(b, "scaleX", 1);
        bd.scaleY = num(b, "scaleY", 1);
        bd.shearX = num(b, "shearX", 0);
        bd.shearY = num(b, "shearY", 0);
        bd.skinRequired = flag(b, "skin", false);
        std::string mode = str(b, "transform", "normal");
        if (mode == "normal") {
            // Older exports spell the inheritance as two flags.
            bool rot = flag(b, "inheritRotation", true), scl = flag(b, "inheritScale", true);
            // The flags count only when no other transform is named. For instance, inheritRotation
            // false with inheritScale true gives NoRotationOrReflection, and both false gives
            // OnlyTranslation.
            bd.transformMode = !rot && !scl ? TransformMode::OnlyTranslation
                               : !rot       ? TransformMode::NoRotationOrReflection
                               : !scl       ? TransformMode::NoScale
                                            : TransformMode::Normal;
        } else if (mode == "onlyTranslation") {
            bd.transformMode = TransformMode::OnlyTranslation;
        } else if (mode == "noRotationOrReflection") {
            bd.transformMode = TransformMode::NoRotationOrReflection;
        } else if (mode == "noScale") {
            bd.transformMode = TransformMode::NoScale;
        } else if (mode == "noScaleOrReflection") {
            bd.transformMode = TransformMode::NoScaleOrReflection;
        } else {
            // The bone is still read and keeps the default mode of BoneData.
            skip("unknown bone transform \"" + mode + "\"");
        }
        // The first bone of a name is kept for parent lookups, matching what index() does later.
        byName.emplace(bd.name, bd.index);
        _data->bones.push_back(std::move(bd));
    }
    return true;
}

bool Reader::readSlots(const Json& slots) {
    if (!slots.IsArray()) return fail("\"slots\" is not an array");
    for (const auto& s : slots.GetArray()) {
        if (!s.IsObject()) return fail("a slot is not an object");
        checkKeys(s, {"name", "bone", "color", "dark", "attachment", "blend"}, "slot");
        SlotData sd;
        sd.index = static_cast<int>(_data->slots.size());
        sd.name = str(s, "name");
        if (sd.name.empty()) return fail("a slot has no name");
        std::string bone = str(s, "bone");
        // Works because read() indexed the bones just before. An unknown bone is fatal, unlike an
        // unknown slot in a skin, so every slot that gets through has a valid bone index.
        sd.bone = _data->findBone(bone);
        if (sd.bone < 0) return fail("slot \"" + sd.name + "\" names unknown bone \"" + bone + "\"");
        sd.color = color(s, "color", Color4F());
        // The presence of the key is what turns the second colour on, even when its value is
        // black. Its alpha is forced to 1 whatever the file says.
        if (member(s, "dark")) {
            sd.hasDark = true;
            sd.dark = color(s, "dark", Color4F(0, 0, 0, 1));
            sd.dark.a = 1;
        }
        sd.attachmentName = str(s, "attachment");
        std::string blend = str(s, "blend", "normal");
        sd.blendMode = blend == "additive"   ? BlendMode::Additive
                       : blend == "multiply" ? BlendMode::Multiply
                       : blend == "screen"   ? BlendMode::Screen
                                             : BlendMode::Normal;
        // The chain above gives Normal both for "normal" and for names it does not know; this test
        // tells them apart. The slot is kept and blends normally.
        if (blend != "normal" && sd.blendMode == BlendMode::Normal)
            skip("unknown blend mode \"" + blend + "\"");
        _data->slots.push_back(std::move(sd));
    }
    return true;
}

void Reader::readSkins(const Json& skins) {
    // The two layouts differ in where the skin name is: a field in the array form, the member key
    // in the object form. Both end in readSkin(), which receives the skin object only from the
    // array form, as only there can it list bones and constraints.
    if (skins.IsArray()) {
        // 3.8: [{ name, attachments, bones, ik, transform, path }]
        for (const auto& s : skins.GetArray()) {
            if (!s.IsObject()) {
                skip("a skin that is not an object");
                continue;
            }
            checkKeys(s, {"name", "attachments", "bones", "ik", "transform", "path"}, "skin");
            std::string name = str(s, "name");
            if (name.empty()) {
                skip("a skin without a name");
                continue;
            }
            // Stands in for missing attachments, so such a skin is still created and can be
            // selected by name. It is static because readSkin() takes a reference and rapidjson
            // values cannot be copied.
            static const Json empty(rapidjson::kObjectType);
            const Json* atts = member(s, "attachments");
            readSkin(name, atts && atts->IsObject() ? *atts : empty, &s);
        }
    } else if (skins.IsObject()) {
        // 3.5 - 3.7: { skinName: { slotName: { key: attachment } } }
        for (auto it = skins.MemberBegin(); it != skins.MemberEnd(); ++it) {
            if (it->value.IsObject())
                readSkin(it->name.GetString(), it->value, nullptr);
            else
                skip(std::string("skin \"") + it->name.GetString() + "\" (not an object)");
        }
    }
}

// Reads the skin's bones, then its attachments slot by slot. A bad entry is left out and its
// neighbours are still read; the skin is added even if nothing in it was usable.
void Reader::readSkin(const std::string& name, const Json& attachments, const Json* skinObject) {
    auto skin = std::make_unique<Skin>(name);
    if (skinObject) {
        if (const Json* bones = member(*skinObject, "bones"); bones && bones->IsArray()) {
            for (const auto& b : bones->GetArray()) {
                // Entries that are not strings or name no bone are left out without a log line.
                int bi = b.IsString() ? _data->findBone(b.GetString()) : -1;
                if (bi >= 0) skin->bones.push_back(bi);
            }
        }
        for (const char* kind : {"ik", "transform", "path"}) {
            const Json* c = member(*skinObject, kind);
            if (c && c->IsArray() && !c->Empty())
                skip(std::string("skin ") + kind + " constraints (not supported)");
        }
    }
    for (auto s = attachments.MemberBegin(); s != attachments.MemberEnd(); ++s) {
        int slot = _data->findSlot(s->name.GetString());
        if (slot < 0) {
            skip(std::string("attachments of unknown slot \"") + s->name.GetString() + "\"");
            continue;
        }
        if (!s->value.IsObject()) {
            skip("attachments of a slot that are not an object");
            continue;
        }
        for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
            if (!a->value.IsObject()) {
                skip("an attachment that is not an object");
                continue;
            }
            std::string key = a->name.GetString();
            auto attachment = readAttachment(a->value, key, slot);
            // Stored under the slot index and the key, the pair later used to look it up. A null
            // result has already been reported by readAttachment().
            if (attachment) skin->setAttachment(slot, key, std::move(attachment));
        }
    }
    _data->skins.push_back(std::move(skin));
}

// Builds one attachment, or returns nullptr after a skip. The name falls back to the key and the
// path to the name: key "head" with neither field looks for atlas region "head", while a path of
// "faces/head" looks for that instead. The attachment itself is always created under the key,
// which is what slots and animations use.
std::unique_ptr<Attachment> Reader::readAttachment(const Json& map, const std::string& key, int slot) {
    const std::string type = str(map, "type", "region");
    const std::string name = str(map, "name", key);
    const std::string path = str(map, "path", name);
    const std::string what = "attachment \"" + key + "\"";
    // Finds the atlas region and reports its page and page size, which are needed to compute
    // texture coordinates. When there is none the outputs keep their values and the attachment is
    // still created, only without a picture.
    auto findRegion = [&](int& page, int& pw, int& ph) -> const AtlasRegion* {
        const AtlasRegion* region = _atlas ? _atlas->findRegion(path) : nullptr;
        if (!region) {
            skip("drawing of " + what + " (no atlas region \"" + path + "\")");
            return nullptr;
        }
        page = region->page;
        pw = _atlas->pages()[page].width;
        ph = _atlas->pages()[page].height;
        return region;
    };

    if (type == "region") {
        checkKeys(
            map,
            {"type", "name", "path", "x", "y", "scaleX", "scaleY", "rotation", "width", "height", "color"},
            "region attachment");
        auto r = std::make_unique<RegionAttachment>(key);
        r->path = path;
        r->x = num(map, "x", 0) * _scale;
        r->y = num(map, "y", 0) * _scale;
        r->scaleX = num(map, "scaleX", 1);
        r->scaleY = num(map, "scaleY", 1);
        r->rotation = num(map, "rotation", 0);
        // Falls back to 32 units before scaling when the export gives no size.
        r->width = num(map, "width", 32) * _scale;
        r->height = num(map, "height", 32) * _scale;
        r->color = color(map, "color", Color4F());
        int pw = 0, ph = 0;
        const AtlasRegion* region = findRegion(r->page, pw, ph);
        // Also called with a null region and a page size of 0, which update() has to accept.
        r->update(region, pw, ph);
        return r;
    }
    // The older type names need no branch of their own: readVertices() tells weighted from plain
    // vertices by their number.
    if (type == "mesh" || type == "linkedmesh" || type == "skinnedmesh" || type == "weightedmesh") {
        checkKeys(map,
                  {"type", "name", "path", "uvs", "triangles", "vertices", "hull", "edges", "width", "height",
                   "color", "parent", "skin", "deform"},
                  "mesh attachment");
        auto m = std::make_unique<MeshAttachment>(key);
        m->path = path;
        m->color = color(map, "color", Color4F());
        m->width = num(map, "width", 0) * _scale;
        m->height = num(map, "height", 0) * _scale;
        int pw = 0, ph = 0;
        m->region = findRegion(m->page, pw, ph);
        // Returns before the uvs, vertices and triangles are read, since those come from the
        // parent in resolveLinkedMeshes(). Colour, size and region are the mesh's own.
        if (type == "linkedmesh") {
            std::string parent = str(map, "parent");
            if (parent.empty()) {
                skip("linked mesh " + what + " without a parent");
                return nullptr;
            }
            // Recorded before the mesh is handed to its skin; the raw pointer remains good because
            // only ownership moves.
            _linked.push_back(
                {m.get(), str(map, "skin", "default"), parent, slot, flag(map, "deform", true)});
            return m;
        }
        if (!floats(member(map, "uvs"), m->regionUVs) || m->regionUVs.size() % 2 || m->regionUVs.empty()) {
            skip("mesh " + what + " with bad uvs");
            return nullptr;
        }
        // The vertex count is not taken from the file but from the uvs, two per vertex: 8 numbers
        // mean 4 vertices. The vertices and triangles are then checked against it.
        const size_t vertexCount = m->regionUVs.size() / 2;
        if (!readVertices(map, vertexCount, m->bones, m->vertices, "mesh " + what)) return nullptr;
        std::vector<float> tris;
        if (!floats(member(map, "triangles"), tris) || tris.size() % 3) {
            skip("mesh " + what + " with bad triangles");
            return nullptr;
        }
        m->triangles.reserve(tris.size());
        // The drawer adds these indices to a base without checking them, so one outside the
        // vertices rejects the whole mesh here.
        for (float t : tris) {
            if (t < 0 || t >= static_cast<float>(vertexCount)) {
                skip("mesh " + what + " with a triangle outside its vertices");
                return nullptr;
            }
            m->triangles.push_back(static_cast<uint16_t>(t));
        }
        // Stored as a count of coordinates, not vertices: a hull of 4 becomes 8. The clamp keeps
        // it within the mesh.
        m->hullLength = std::clamp(integer(map, "hull", 0), 0, static_cast<int>(vertexCount)) * 2;
        m->updateUVs(m->region, pw, ph);
        return m;
    }
    if (type == "boundingbox") {
        checkKeys(map, {"type", "name", "vertexCount", "vertices", "color"}, "bounding box attachment");
        auto b = std::make_unique<BoundingBoxAttachment>(key);
        b->vertexCount = integer(map, "vertexCount", 0);
        b->color = color(map, "color", Color4F());
        // A negative count is raised to 0 first, as it would otherwise turn into a huge size_t.
        if (!readVertices(map, static_cast<size_t>(std::max(0, b->vertexCount)), b->bones, b->vertices,
                          "bounding box " + what))
            return nullptr;
        return b;
    }
    if (type == "point") {
        checkKeys(map, {"type", "name", "x", "y", "rotation", "color"}, "point attachment");
        auto p = std::make_unique<PointAttachment>(key);
        // A point has no picture, so there is no region to look for; its position is scaled and
        // its angle is not.
        p->x = num(map, "x", 0) * _scale;
        p->y = num(map, "y", 0) * _scale;
        p->rotation = num(map, "rotation", 0);
        p->color = color(map, "color", Color4F());
        return p;
    }
    skip("attachments of type \"" + type + "\" (not supported)");
    return nullptr;
}

// Decides between two formats by length alone. Four vertices with 8 numbers are plain x, y pairs.
// A weighted vertex with at least one bone takes 5 numbers or more, so a fully weighted list
// cannot have that length. On false the outputs may be partly filled, and callers discard the
// attachment.
bool Reader::readVertices(const Json& map, size_t vertexCount, std::vector<int>& bones,
                          std::vector<float>& vertices, const std::string& what) {
    std::vector<float> raw;
    if (!floats(member(map, "vertices"), raw)) {
        skip(what + " with bad vertices");
        return false;
    }
    bones.clear();
    vertices.clear();
    if (raw.size() == vertexCount * 2) {
        vertices.reserve(raw.size());
        // For plain vertices the bones list is left empty.
        for (float v : raw) vertices.push_back(v * _scale);
        return true;
    }
    // Weighted: per vertex a bone count, then (bone, bindX, bindY, weight) each.
    const int boneCount = static_cast<int>(_data->bones.size());
    size_t i = 0, done = 0;
    while (i < raw.size() && done < vertexCount) {
        // Counts and bone indices arrive as floats: range-check before converting (NaN fails too).
        const float countValue = raw[i++];
        // A count can never exceed the length of the list, so this bound also keeps the conversion
        // to int and the multiplication below in range.
        if (!(countValue >= 0) || countValue > static_cast<float>(raw.size())) break;
        const int count = static_cast<int>(countValue);
        // Makes sure the whole vertex is present before any of it is read. This break, like the
        // one above, ends in the mismatch test after the loop.
        if (i + static_cast<size_t>(count) * 4 > raw.size()) break;
        // The numbers are split over two lists. A vertex on bones 3 and 5 arrives as 2, 3, x, y,
        // w, 5, x, y, w; bones receives 2, 3, 5 and vertices receives x, y, w twice.
        bones.push_back(count);
        for (int k = 0; k < count; ++k, i += 4) {
            if (!(raw[i] >= 0) || raw[i] >= static_cast<float>(boneCount)) {
                skip(what + " weighted to a missing bone");
                return false;
            }
            const int bone = static_cast<int>(raw[i]);
            bones.push_back(bone);
            vertices.push_back(raw[i + 1] * _scale);
            vertices.push_back(raw[i + 2] * _scale);
            // The weight is a share and not a length, so it is not scaled.
            vertices.push_back(raw[i + 3]);
        }
        ++done;
    }
    // Catches both too few vertices and numbers left over after the last one.
    if (done != vertexCount || i != raw.size()) {
        skip(what + " whose vertices do not match its uvs");
        return false;
    }
    return true;
}

// Takes geometry from parents in repeated passes. Suppose C links to B and B to the plain mesh A,
// with C first in the list: the first pass leaves C waiting and links B, the second links C.
// Meshes that link to each other in a circle never make progress, which ends the loop.
void Reader::resolveLinkedMeshes() {
    // A parent may itself be linked: resolve in passes until nothing changes.
    std::vector<LinkedMesh> pending = std::move(_linked);
    // A parent can be found in its skin before it has any geometry of its own, so finding it is
    // not enough. Linking to one still in this set would copy an empty mesh.
    std::set<const MeshAttachment*> unresolved;
    for (auto& l : pending) unresolved.insert(l.mesh);
    bool progress = true;
    while (!pending.empty() && progress) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const Skin* skin = nullptr;
            // Scans the list because the skins are not indexed until after this method returns.
            for (const auto& s : _data->skins)
                if (s->getName() == it->skin) skin = s.get();
            const Attachment* parent = skin ? skin->getAttachment(it->slot, it->parent) : nullptr;
            if (parent && parent->getType() == AttachmentType::Mesh &&
                !unresolved.count(static_cast<const MeshAttachment*>(parent))) {
                auto* mesh = it->mesh;
                // The geometry comes from the parent but the region stays the mesh's own, so the
                // texture coordinates are computed afterwards against its own page.
                mesh->linkTo(*static_cast<const MeshAttachment*>(parent), it->inheritDeform);
                int pw = 0, ph = 0;
                // A region can only have come from the atlas, so _atlas is not null inside this
                // branch. Without a region the page size stays 0.
                if (mesh->region) {
                    pw = _atlas->pages()[mesh->page].width;
                    ph = _atlas->pages()[mesh->page].height;
                }
                mesh->updateUVs(mesh->region, pw, ph);
                unresolved.erase(mesh);
                // erase() returns the next entry, so the iterator is advanced only in the other
                // branch.
                it = pending.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    // A linked mesh whose parent never appeared stays without geometry and draws nothing.
    for (auto& l : pending)
        skip("linked mesh \"" + l.mesh->getName() + "\" (parent \"" + l.parent + "\" not found)");
}

}  // namespace

// Expects a path that is already resolved. It also serves as the source name in log lines and in
// the finished data.
std::shared_ptr<SkeletonData> SkeletonJson::readFile(const std::string& path,
                                                     std::shared_ptr<const Atlas> atlas, float scale) {
    auto* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        logWarn("skeleton: skeleton file not found: %s", path.c_str());
        return nullptr;
    }
    return readText(files->getStringFromFile(path), std::move(atlas), scale, path);
}

// Works on text already in memory and touches no files. Each call makes its own Reader, so skips
// logged for one file do not silence those of the next.
std::shared_ptr<SkeletonData> SkeletonJson::readText(const std::string& text,
                                                     std::shared_ptr<const Atlas> atlas, float scale,
                                                     const std::string& source) {
    Reader reader(std::move(atlas), scale, source);
    return reader.read(text);
}

}  // namespace engine
