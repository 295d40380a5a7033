/*
 * Turns the JSON object of one animation into timelines and appends the finished animation to the
 * skeleton data. One list passes through the bone, slot, deform and draw-order readers in turn,
 * and each adds at its end, so this sequence is also the order in which the timelines are applied.
 * Names are resolved to indices or pointers while reading, so playback needs no lookup by name
 * here. Unknown names and unsupported kinds go to skip() and reading carries on, and a timeline
 * left without frames is dropped.
 */
#include "engine/skeleton/AnimationJson.h"

#include <algorithm>

#include "engine/skeleton/MeshAttachment.h"

namespace engine {

using Json = JsonReadContext::Json;

AnimationJson::AnimationJson(SkeletonData& data, std::string source, float scale,
                             std::set<std::string>& reported)
    : JsonReadContext(std::move(source), scale, reported), _data(data) {}

void AnimationJson::read(const std::string& name, const Json& map) {
    checkKeys(map,
              {"bones", "slots", "ik", "transform", "path", "paths", "deform", "ffd", "events", "drawOrder",
               "draworder"},
              "animation");
    std::vector<Timeline> timelines;
    if (const Json* bones = member(map, "bones"); bones && bones->IsObject())
        readBoneTimelines(*bones, timelines);
    if (const Json* slots = member(map, "slots"); slots && slots->IsObject())
        readSlotTimelines(*slots, timelines);
    // Exports before 3.5 call mesh deform keys "ffd".
    for (const char* key : {"deform", "ffd"})
        if (const Json* deform = member(map, key); deform && deform->IsObject())
            readDeformTimelines(*deform, timelines);
    for (const char* key : {"drawOrder", "draworder"})
        if (const Json* d = member(map, key); d && d->IsArray()) readDrawOrder(*d, timelines);
    // An empty constraint object loses nothing, so a message is given just for one that has
    // members.
    for (const char* kind : {"ik", "transform", "path", "paths"}) {
        const Json* c = member(map, kind);
        if (c && c->IsObject() && c->MemberCount() > 0)
            skip(std::string(kind) + " timelines (not supported)");
    }
    int events = 0;
    if (const Json* ev = member(map, "events"); ev && ev->IsArray()) events = static_cast<int>(ev->Size());
    // The animation is added even when no timeline was read; its duration is then 0.
    _data.animations.push_back(std::make_unique<Animation>(name, std::move(timelines), events));
}

void AnimationJson::readBoneTimelines(const Json& map, std::vector<Timeline>& out) {
    for (auto b = map.MemberBegin(); b != map.MemberEnd(); ++b) {
        int bone = _data.findBone(b->name.GetString());
        if (bone < 0) {
            skip(std::string("timelines of unknown bone \"") + b->name.GetString() + "\"");
            continue;
        }
        if (!b->value.IsObject()) continue;
        for (auto t = b->value.MemberBegin(); t != b->value.MemberEnd(); ++t) {
            std::string type = t->name.GetString();
            Timeline::Type kind;
            // def stands in for a missing x or y, and mul brings lengths to the loading scale.
            // With a scale of 0.5, a translate key with x 10 stores 5, while a scale key without y
            // stores 1, which leaves that axis as it is.
            float def = 0, mul = 1;
            if (type == "rotate") {
                kind = Timeline::Type::Rotate;
            } else if (type == "translate") {
                kind = Timeline::Type::Translate;
                mul = _scale;
            } else if (type == "scale") {
                kind = Timeline::Type::Scale;
                def = 1;
            } else if (type == "shear") {
                kind = Timeline::Type::Shear;
            } else {
                skip("bone timelines of type \"" + type + "\" (not supported)");
                continue;
            }
            if (!t->value.IsArray()) continue;
            Timeline timeline(kind, bone);
            for (const auto& key : t->value.GetArray()) {
                if (!key.IsObject()) {
                    skip("a key that is not an object");
                    continue;
                }
                checkKeys(key, {"time", "angle", "x", "y", "curve", "c2", "c3", "c4"}, "bone key");
                // A rotate key fills v[0] alone and leaves v[1] unset, so addFrame must not read a
                // second value for that kind.
                float v[2];
                if (kind == Timeline::Type::Rotate) {
                    v[0] = num(key, "angle", 0);
                } else {
                    v[0] = num(key, "x", def) * mul;
                    v[1] = num(key, "y", def) * mul;
                }
                timeline.addFrame(num(key, "time", 0), v, curve(key));
            }
            if (timeline.frameCount() > 0) out.push_back(std::move(timeline));
        }
    }
}

void AnimationJson::readSlotTimelines(const Json& map, std::vector<Timeline>& out) {
    for (auto s = map.MemberBegin(); s != map.MemberEnd(); ++s) {
        int slot = _data.findSlot(s->name.GetString());
        if (slot < 0) {
            skip(std::string("timelines of unknown slot \"") + s->name.GetString() + "\"");
            continue;
        }
        if (!s->value.IsObject()) continue;
        for (auto t = s->value.MemberBegin(); t != s->value.MemberEnd(); ++t) {
            std::string type = t->name.GetString();
            if (!t->value.IsArray()) continue;
            if (type == "attachment") {
                Timeline timeline(Timeline::Type::Attachment, slot);
                for (const auto& key : t->value.GetArray()) {
                    if (!key.IsObject()) {
                        skip("a key that is not an object");
                        continue;
                    }
                    checkKeys(key, {"time", "name"}, "attachment key");
                    auto it = key.FindMember("name");
                    // A missing or non-string name still makes a frame, with has false and an
                    // empty name. Dropping such a key would lose the change it makes at its time.
                    bool has = it != key.MemberEnd() && it->value.IsString();
                    timeline.addAttachmentFrame(num(key, "time", 0), has, has ? it->value.GetString() : "");
                }
                if (timeline.frameCount() > 0) out.push_back(std::move(timeline));
            } else if (type == "color" || type == "twoColor") {
                bool two = type == "twoColor";
                Timeline timeline(two ? Timeline::Type::TwoColor : Timeline::Type::Color, slot);
                for (const auto& key : t->value.GetArray()) {
                    if (!key.IsObject()) {
                        skip("a key that is not an object");
                        continue;
                    }
                    if (two)
                        checkKeys(key, {"time", "light", "dark", "curve", "c2", "c3", "c4"}, "colour key");
                    else
                        checkKeys(key, {"time", "color", "curve", "c2", "c3", "c4"}, "colour key");
                    Color4F light = color(key, two ? "light" : "color", Color4F());
                    Color4F dark = color(key, "dark", Color4F(0, 0, 0, 1));
                    // The order is fixed: light colour with alpha in places 0 to 3, then dark
                    // colour without alpha in 4 to 6. The same array serves both kinds; a plain
                    // colour key lists no "dark" among its keys, so its last three values normally
                    // come from the black default.
                    float v[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
                    timeline.addFrame(num(key, "time", 0), v, curve(key));
                }
                if (timeline.frameCount() > 0) out.push_back(std::move(timeline));
            } else {
                skip("slot timelines of type \"" + type + "\" (not supported)");
            }
        }
    }
}

// Walks three levels of names: skin, then slot, then attachment. The attachment must be looked up
// in that very skin, because its mesh decides how many floats each frame holds.
void AnimationJson::readDeformTimelines(const Json& map, std::vector<Timeline>& out) {
    for (auto sk = map.MemberBegin(); sk != map.MemberEnd(); ++sk) {
        const Skin* skin = _data.findSkin(sk->name.GetString());
        if (!skin || !sk->value.IsObject()) {
            skip(std::string("deform keys of unknown skin \"") + sk->name.GetString() + "\"");
            continue;
        }
        for (auto s = sk->value.MemberBegin(); s != sk->value.MemberEnd(); ++s) {
            int slot = _data.findSlot(s->name.GetString());
            if (slot < 0 || !s->value.IsObject()) {
                skip(std::string("deform keys of unknown slot \"") + s->name.GetString() + "\"");
                continue;
            }
            for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
                const Attachment* att = skin->getAttachment(slot, a->name.GetString());
                // The type has to be tested before the static_cast below, since the deform length
                // and the vertices are read through the mesh pointer.
                if (!att || att->getType() != AttachmentType::Mesh || !a->value.IsArray()) {
                    skip(std::string("deform keys of \"") + a->name.GetString() + "\" (not a mesh)");
                    continue;
                }
                auto* mesh = static_cast<const MeshAttachment*>(att);
                const size_t length = mesh->deformLength();
                Timeline timeline(Timeline::Type::Deform, slot);
                timeline.setDeformMesh(mesh);
                for (const auto& key : a->value.GetArray()) {
                    if (!key.IsObject()) {
                        skip("a key that is not an object");
                        continue;
                    }
                    checkKeys(key, {"time", "offset", "vertices", "curve", "c2", "c3", "c4"}, "deform key");
                    // Keys hold changes from the setup vertices starting at `offset`.
                    std::vector<float> v(length, 0);
                    std::vector<float> delta;
                    floats(member(key, "vertices"), delta, _scale);
                    // A negative offset is raised to 0 before the cast, which would otherwise turn
                    // it into a huge unsigned number.
                    size_t offset = static_cast<size_t>(std::max(0, integer(key, "offset", 0)));
                    // An overlong key is reported but still used: the loop bound below cuts off
                    // the values past the end of the mesh.
                    if (offset + delta.size() > length) skip("deform keys longer than their mesh");
                    for (size_t i = 0; i < delta.size() && offset + i < length; ++i) v[offset + i] = delta[i];
                    // Frames of an unweighted mesh hold final positions, setup plus change, while
                    // those of a weighted mesh stay plain changes. Whatever uses the frames has to
                    // make the same distinction. The unweighted case needs at least length floats
                    // in the mesh's vertices.
                    if (!mesh->isWeighted())
                        for (size_t i = 0; i < length; ++i) v[i] += mesh->vertices[i];
                    timeline.addDeformFrame(num(key, "time", 0), std::move(v), curve(key));
                }
                if (timeline.frameCount() > 0) out.push_back(std::move(timeline));
            }
        }
    }
}

void AnimationJson::readDrawOrder(const Json& keys, std::vector<Timeline>& out) {
    const int n = static_cast<int>(_data.slots.size());
    // Draw order concerns the whole skeleton, so the timeline has no slot index and gets -1.
    Timeline timeline(Timeline::Type::DrawOrder, -1);
    for (const auto& key : keys.GetArray()) {
        if (!key.IsObject()) {
            skip("a key that is not an object");
            continue;
        }
        checkKeys(key, {"time", "offsets"}, "draw order key");
        const float time = num(key, "time", 0);
        const Json* offsets = member(key, "offsets");
        if (!offsets || !offsets->IsArray()) {
            // A key without offsets is stored with an empty order, unlike the keys below, whose
            // order has one entry for each slot.
            timeline.addDrawOrderFrame(time, {});
            continue;
        }
        // Each listed slot moves `offset` places from its setup index; the
        // others keep their relative order in the places left over.
        std::vector<std::pair<int, int>> moves;
        bool ok = true;
        for (const auto& o : offsets->GetArray()) {
            int slot = o.IsObject() ? _data.findSlot(str(o, "slot")) : -1;
            int offset = o.IsObject() ? integer(o, "offset", 0) : 0;
            // The offset is limited to -n..n before the sum is formed, so a huge value can't
            // overflow slot + offset. The entry is still collected, but ok is then false and keeps
            // it from being used.
            if (slot < 0 || offset < -n || offset > n || slot + offset < 0 || slot + offset >= n) ok = false;
            moves.emplace_back(slot, offset);
        }
        // The sweep below moves upwards through the setup indices, so the moves must be sorted by
        // slot. Sorting also puts a slot listed twice side by side.
        std::sort(moves.begin(), moves.end());
        // order[i] is the slot drawn at place i, or -1 while the place is open; unchanged collects
        // the unlisted slots in setup order. With four slots and slot 0 moved by 2, order[2] is 0
        // and unchanged is 1, 2, 3, which gives 1, 2, 0, 3.
        std::vector<int> order(n, -1), unchanged;
        int original = 0;
        for (auto [slot, offset] : moves) {
            // A rejected entry may hold slot -1 or a target outside the array, so order must not
            // be indexed once ok is false.
            if (!ok) break;
            while (original < slot) unchanged.push_back(original++);
            // The first test catches a slot listed twice, as original has already moved past it.
            // The second catches two slots sent to the same place.
            if (original != slot || order[slot + offset] != -1) {
                ok = false;
                break;
            }
            order[slot + offset] = original++;
        }
        // One bad entry discards the whole key, since a partly applied order could repeat or lose
        // slots. The other keys of the timeline are kept.
        if (!ok) {
            skip("a draw order key with bad offsets");
            continue;
        }
        while (original < n) unchanged.push_back(original++);
        // Filling from the back lets pop_back hand out the slots while keeping their relative
        // order. Each move took one place and one slot, so there are as many open places as
        // unchanged slots and back() never meets an empty list.
        for (int i = n - 1; i >= 0; --i)
            if (order[i] == -1) {
                order[i] = unchanged.back();
                unchanged.pop_back();
            }
        timeline.addDrawOrderFrame(time, std::move(order));
    }
    if (timeline.frameCount() > 0) out.push_back(std::move(timeline));
}

}  // namespace engine
