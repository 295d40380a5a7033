// A dynamically typed value (null, bool, integer, double, string, list, map),
// used for host-bridge messages and their answers. ValueMap is a nested
// dictionary keyed by strings; both convert to and from JSON text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : _data(v) {}
    Value(int v) : _data(static_cast<int64_t>(v)) {}
    Value(int64_t v) : _data(v) {}
    Value(double v) : _data(v) {}
    Value(const char* v) : _data(std::string(v)) {}
    Value(std::string v) : _data(std::move(v)) {}
    Value(const ValueVector& v);
    Value(const ValueMap& v);
    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value();

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Conversions are lenient: numbers and numeric strings convert into each
    // other; anything else gives 0, false or an empty text.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    std::string toJson() const;
    // Parses JSON text; on failure *ok is false and a null Value returned.
    static Value fromJson(const std::string& text, bool* ok = nullptr);

    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::unique_ptr<ValueVector>,
                 std::unique_ptr<ValueMap>>
        _data;
};

}  // namespace engine
