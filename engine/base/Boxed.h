// Boxed values that ride on notifications: a string or an integer as a Ref.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class StringObject : public Ref {
public:
    static StringObject* create(std::string value);
    const std::string& getValue() const { return _value; }

private:
    explicit StringObject(std::string value) : _value(std::move(value)) {}
    std::string _value;
};

class IntObject : public Ref {
public:
    static IntObject* create(int value);
    int getValue() const { return _value; }

private:
    explicit IntObject(int value) : _value(value) {}
    int _value;
};

}  // namespace engine
