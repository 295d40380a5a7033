// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) over
// OpenSSL's libcrypto.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Base64 {
public:
    static std::string encode(const std::string& bytes);
    // Strict decoding: empty optional for a length that is not a multiple of
    // four, characters outside the alphabet or misplaced padding.
    static std::optional<std::string> decode(const std::string& text);
};

}  // namespace engine
