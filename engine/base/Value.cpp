/*
 * Stores, converts and compares dynamically typed values and carries them to and from JSON through
 * RapidJSON. The type of a value is the index of the active variant alternative, so the Type enum
 * and the variant must list their entries in the same order. Lists and maps sit behind unique_ptr,
 * yet copying is deep: each Value owns its whole tree. Reading with the wrong type gives a default
 * instead of throwing.
 */
#include "engine/base/Value.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>

namespace engine {

namespace {
// Shared results for the const accessors, which return references and need something to refer to
// when the type does not match.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

Value fromRapid(const rapidjson::Value& v) {
    if (v.IsNull()) return Value();
    if (v.IsBool()) return Value(v.GetBool());
    // Tested before the general number case so whole numbers stay exact: 3 becomes Int, while 3.0
    // and integers too large for int64_t become Double.
    if (v.IsInt64()) return Value(static_cast<int64_t>(v.GetInt64()));
    if (v.IsNumber()) return Value(v.GetDouble());
    // The explicit length keeps text that contains a zero character whole.
    if (v.IsString()) return Value(std::string(v.GetString(), v.GetStringLength()));
    if (v.IsArray()) {
        ValueVector list;
        for (const auto& e : v.GetArray()) list.push_back(fromRapid(e));
        return Value(list);
    }
    ValueMap map;
    // Assignment through the map means that the last of several duplicate keys wins.
    for (const auto& m : v.GetObject())
        map[std::string(m.name.GetString(), m.name.GetStringLength())] = fromRapid(m.value);
    return Value(map);
}

void toRapid(const Value& v, rapidjson::Writer<rapidjson::StringBuffer>& w) {
    switch (v.getType()) {
        case Value::Type::Null: w.Null(); break;
        case Value::Type::Bool: w.Bool(v.asBool()); break;
        case Value::Type::Int: w.Int64(v.asInt64()); break;
        case Value::Type::Double: w.Double(v.asDouble()); break;
        case Value::Type::String: {
            std::string s = v.asString();
            w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
            break;
        }
        case Value::Type::Vector:
            w.StartArray();
            for (const auto& e : v.asValueVector()) toRapid(e, w);
            w.EndArray();
            break;
        case Value::Type::Map:
            w.StartObject();
            // The map iterates in key order, so {"b":1,"a":2} read in is written back as
            // {"a":2,"b":1}.
            for (const auto& [k, e] : v.asValueMap()) {
                w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
                toRapid(e, w);
            }
            w.EndObject();
            break;
    }
}
}  // namespace

Value::Value(const ValueVector& v) : _data(std::make_unique<ValueVector>(v)) {}
Value::Value(const ValueMap& v) : _data(std::make_unique<ValueMap>(v)) {}
Value::~Value() = default;

Value::Value(const Value& o) { *this = o; }

// The unique_ptr alternatives make the variant itself non-copyable, so each type is copied by
// hand. For lists and maps the new container copies its elements through this same operator, which
// makes the copy recursive. The copy constructor relies on it too, starting from a null value.
Value& Value::operator=(const Value& o) {
    if (this == &o) return *this;
    switch (o.getType()) {
        case Type::Vector: _data = std::make_unique<ValueVector>(o.asValueVector()); break;
        case Type::Map: _data = std::make_unique<ValueMap>(o.asValueMap()); break;
        case Type::Null: _data = std::monostate{}; break;
        case Type::Bool: _data = std::get<bool>(o._data); break;
        case Type::Int: _data = std::get<int64_t>(o._data); break;
        case Type::Double: _data = std::get<double>(o._data); break;
        case Type::String: _data = std::get<std::string>(o._data); break;
    }
    return *this;
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(_data);
        case Type::Int: return std::get<int64_t>(_data) != 0;
        case Type::Double: return std::get<double>(_data) != 0.0;
        case Type::String: {
            const auto& s = std::get<std::string>(_data);
            // Besides "true", text counts as true when its leading integer is not zero: "12" is
            // true, "yes" and "0.5" are false.
            return s == "true" || (!s.empty() && std::atoll(s.c_str()) != 0);
        }
        default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(_data) ? 1 : 0;
        case Type::Int: return std::get<int64_t>(_data);
        // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. Text below is read up to the
        // first character that does not fit: "12px" gives 12 and "abc" gives 0.
        case Type::Double: return static_cast<int64_t>(std::get<double>(_data));
        case Type::String: return std::atoll(std::get<std::string>(_data).c_str());
        default: return 0;
    }
}

int Value::asInt() const { return static_cast<int>(asInt64()); }

double Value::asDouble() const {
    switch (getType()) {
        case Type::Double: return std::get<double>(_data);
        case Type::String: return std::atof(std::get<std::string>(_data).c_str());
        // Bool and Int go through asInt64, as do null, lists and maps, which end up as 0.
        default: return static_cast<double>(asInt64());
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::String: return std::get<std::string>(_data);
        case Type::Bool: return std::get<bool>(_data) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int64_t>(_data));
        case Type::Double: {
            rapidjson::StringBuffer b;
            rapidjson::Writer<rapidjson::StringBuffer> w(b);
            // The JSON writer gives the short form, 0.1 as "0.1", where std::to_string would give
            // "0.100000".
            w.Double(std::get<double>(_data));
            return b.GetString();
        }
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return getType() == Type::Vector ? *std::get<std::unique_ptr<ValueVector>>(_data) : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return getType() == Type::Map ? *std::get<std::unique_ptr<ValueMap>>(_data) : kEmptyMap;
}
// Unlike the const overload, this one changes the value: any other type is thrown away and
// replaced by an empty list, ready to be filled. On a non-const Value this overload is chosen even
// for reading, so check getType first if the old content matters. The map version below behaves
// the same way.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) _data = std::make_unique<ValueVector>();
    return *std::get<std::unique_ptr<ValueVector>>(_data);
}
ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) _data = std::make_unique<ValueMap>();
    return *std::get<std::unique_ptr<ValueMap>>(_data);
}

std::string Value::toJson() const {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    toRapid(*this, w);
    return b.GetString();
}

Value Value::fromJson(const std::string& text, bool* ok) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    // The flag is what tells a failure from valid input, since the text "null" also returns a null
    // Value. Empty text is a parse error.
    if (ok) *ok = !d.HasParseError();
    if (d.HasParseError()) return Value();
    return fromRapid(d);
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place here: Value(1) and Value(1.0) differ although asDouble agrees.
    // Lists and maps compare element by element through this operator.
    if (getType() != o.getType()) return false;
    switch (getType()) {
        case Type::Vector: return asValueVector() == o.asValueVector();
        case Type::Map: return asValueMap() == o.asValueMap();
        case Type::Null: return true;
        case Type::Bool: return asBool() == o.asBool();
        case Type::Int: return asInt64() == o.asInt64();
        case Type::Double: return asDouble() == o.asDouble();
        case Type::String: return asString() == o.asString();
    }
    return false;
}

}  // namespace engine
