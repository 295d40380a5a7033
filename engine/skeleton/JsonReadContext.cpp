/*
 * Reads typed values out of RapidJSON objects so that a bad optional value costs a log line or a
 * silent default, not the whole load. The getters look a member up, check its type and fall back
 * to the caller's default. Problems worth telling go through skip, which filters repeats with the
 * shared _reported set, while fail logs an error and hands back false. Colours and curves build on
 * the same lookups.
 */
#include "engine/skeleton/JsonReadContext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

using Json = JsonReadContext::Json;

// The set is held by reference, so it has to outlive this reader.
JsonReadContext::JsonReadContext(std::string source, float scale, std::set<std::string>& reported)
    : _source(std::move(source)), _scale(scale), _reported(reported) {}

// The message text is the key for filtering repeats: the same unknown key in two different places
// gives two lines.
void JsonReadContext::skip(const std::string& what) {
    if (_reported.insert(what).second) logWarn("skeleton: %s: skipped %s", _source.c_str(), what.c_str());
}
// Returns false so that a caller can log and give up in one return statement. Unlike skip, repeats
// are not filtered.
bool JsonReadContext::fail(const std::string& what) {
    logError("skeleton: %s: %s", _source.c_str(), what.c_str());
    return false;
}
void JsonReadContext::checkKeys(const Json& obj, std::initializer_list<const char*> known,
                                const char* where) {
    if (!obj.IsObject()) return;
    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        bool ok =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return std::strcmp(k, key) == 0; });
        if (!ok) skip(std::string("unknown key \"") + key + "\" in " + where);
    }
}

// An absent member and an explicit null both give the default without a log line; another
// non-number is reported. FindMember needs obj to be a JSON object, here and in the getters below.
float JsonReadContext::num(const Json& obj, const char* key, float def) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) return def;
    if (it->value.IsNumber()) return it->value.GetFloat();
    skip(std::string("non-numeric \"") + key + "\"");
    return def;
}
int JsonReadContext::integer(const Json& obj, const char* key, int def) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) return def;
    if (it->value.IsInt()) return it->value.GetInt();
    if (it->value.IsNumber()) {
        const double d = it->value.GetDouble();
        // The open bounds allow values that fit once the fraction is cut: 2147483647.5 becomes
        // 2147483647, while 2147483648 is refused. The test has to come before the cast, which is
        // undefined for a double outside int.
        if (d > static_cast<double>(INT_MIN) - 1 && d < static_cast<double>(INT_MAX) + 1) return static_cast<int>(d);
        skip(std::string("out-of-range \"") + key + "\"");
        return def;
    }
    skip(std::string("non-numeric \"") + key + "\"");
    return def;
}
std::string JsonReadContext::str(const Json& obj, const char* key, const std::string& def) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return def;
    return it->value.GetString();
}
bool JsonReadContext::flag(const Json& obj, const char* key, bool def) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : def;
}
// The pointer leads into the JSON document and is valid only as long as that value lives. A member
// that is null gives a pointer to a null value, not nullptr.
const Json* JsonReadContext::member(const Json& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}
Color4F JsonReadContext::color(const Json& obj, const char* key, Color4F def) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return def;
    return parseColor(it->value.GetString(), def);
}
Color4F JsonReadContext::parseColor(const std::string& hex, Color4F def) {
    if (hex.size() != 8 && hex.size() != 6) {
        skip("bad colour \"" + hex + "\"");
        return def;
    }
    // Six digits leave alpha at 1 whatever the default's alpha is: "FF8000" gives 1, 128/255
    // (about 0.5), 0 and 1.
    float c[4] = {def.r, def.g, def.b, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        char* end = nullptr;
        std::string part = hex.substr(i * 2, 2);
        long v = std::strtol(part.c_str(), &end, 16);
        if (!end || *end) {
            // One bad pair discards the channels already read and returns the whole default.
            skip("bad colour \"" + hex + "\"");
            return def;
        }
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return Color4F(c[0], c[1], c[2], c[3]);
}
// A missing list counts as success with an empty result. On false, out may hold the numbers before
// the bad element, so callers should not use it then.
bool JsonReadContext::floats(const Json* arr, std::vector<float>& out, float mul) {
    out.clear();
    if (!arr) return true;
    if (!arr->IsArray()) return false;
    out.reserve(arr->Size());
    for (const auto& v : arr->GetArray()) {
        if (!v.IsNumber()) return false;
        out.push_back(v.GetFloat() * mul);
    }
    return true;
}
Curve JsonReadContext::curve(const Json& key) {
    auto it = key.FindMember("curve");
    if (it == key.MemberEnd() || it->value.IsNull()) return Curve::linear();
    const Json& c = it->value;
    if (c.IsString()) {
        if (std::strcmp(c.GetString(), "stepped") == 0) return Curve::stepped();
        if (std::strcmp(c.GetString(), "linear") == 0) return Curve::linear();
        skip(std::string("unknown curve \"") + c.GetString() + "\"");
        return Curve::linear();
    }
    if (c.IsArray() && c.Size() >= 4 && c[0].IsNumber() && c[1].IsNumber() && c[2].IsNumber() &&
        c[3].IsNumber())
        return Curve::bezier(c[0].GetFloat(), c[1].GetFloat(), c[2].GetFloat(), c[3].GetFloat());
    // In the numbers form "curve" itself is cx1 and absent members take defaults: curve 0.25 with
    // c3 0.75 gives the control points (0.25, 0) and (0.75, 1).
    if (c.IsNumber())
        return Curve::bezier(c.GetFloat(), num(key, "c2", 0), num(key, "c3", 1), num(key, "c4", 1));
    skip("malformed curve");
    return Curve::linear();
}

}  // namespace engine
