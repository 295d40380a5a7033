// Payload of a daily-gift slot: the gift's kind and amount.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

// The fields are public and mutable, and the constructor is public too, but create() is the way
// that puts the object in the autorelease pool.
class GiftDataObj : public engine::Ref {
public:
    // The kind is compared as text, and create() accepts any string without checking it against
    // these constants.
    static constexpr const char* TYPE_CLOTH = "type_gift_cloth";
    static constexpr const char* TYPE_ENERGY = "type_gift_energy";
    static constexpr const char* TYPE_MONEY = "type_gift_money";
    static constexpr const char* TYPE_GLAM = "type_gift_glam";

    static GiftDataObj* create(const std::string& type, int32_t value);
    GiftDataObj(const std::string& type_, int32_t value_) : type(type_), value(value_) {}

    std::string type;
    int32_t value;
};
