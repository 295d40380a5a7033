// Percent-encoding of URL query values (RFC 3986: every byte outside the
// unreserved set A-Z a-z 0-9 - . _ ~ becomes %XX) and a query builder.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Url {
public:
    static std::string encodeComponent(const std::string& value);
    // Decodes %XX (and "+" as a space when asked); empty optional for a broken escape.
    static std::optional<std::string> decodeComponent(const std::string& text, bool plusIsSpace = false);
    // "k1=v1&k2=v2" with every value encoded (names are taken as they are).
    static std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace engine
