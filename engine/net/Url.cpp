/*
 * Escapes and unescapes text for URLs byte by byte, with no regard to the character encoding, and
 * joins fields into a query. buildQuery passes values through encodeComponent; decodeComponent
 * reverses it.
 */
#include "engine/net/Url.h"

namespace engine {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string Url::encodeComponent(const std::string& value) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // unsigned char keeps c >> 4 within 0 to 15 for bytes above 127; 0xE9 becomes %E9.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> Url::decodeComponent(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two more characters must follow: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65,
            // an "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Url::buildQuery(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // After the first field out is never empty, because "=" is added even for an empty name
        // and value; a with "x y" and b with "" give "a=x%20y&b=".
        if (!out.empty()) out.push_back('&');
        out += name;
        out.push_back('=');
        out += encodeComponent(value);
    }
    return out;
}

}  // namespace engine
