// What the skeleton JSON readers share: typed member access with defaults,
// colours and curves, a check for unknown keys, and the skip and failure log
// lines (a skip of one kind is written once per file).
#pragma once

#include <rapidjson/document.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/skeleton/Curve.h"

namespace engine {

class JsonReadContext {
public:
    using Json = rapidjson::Value;

    // `reported` collects the skips already logged; readers of one file share it.
    JsonReadContext(std::string source, float scale, std::set<std::string>& reported);

protected:
    void skip(const std::string& what);
    bool fail(const std::string& what);
    // One skip line for each member of `obj` not in `known`.
    void checkKeys(const Json& obj, std::initializer_list<const char*> known, const char* where);

    float num(const Json& obj, const char* key, float def);
    // A whole number (a fraction is cut off); `def` and a skip line when it is not a number or
    // lies outside the range of int, so a hostile value never overflows an index computation.
    int integer(const Json& obj, const char* key, int def);
    std::string str(const Json& obj, const char* key, const std::string& def = "");
    bool flag(const Json& obj, const char* key, bool def);
    const Json* member(const Json& obj, const char* key);
    // "RRGGBBAA" or "RRGGBB".
    Color4F color(const Json& obj, const char* key, Color4F def);
    Color4F parseColor(const std::string& hex, Color4F def);
    // A list of numbers, each times `mul`; false when it is not one.
    bool floats(const Json* arr, std::vector<float>& out, float mul = 1);
    // The curve of a key: absent/"linear", "stepped", [cx1, cy1, cx2, cy2] or
    // the 3.8 numbers curve, c2, c3, c4.
    Curve curve(const Json& key);

    std::string _source;
    float _scale;
    std::set<std::string>& _reported;
};

}  // namespace engine
