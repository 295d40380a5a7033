/*
 * Converts between raw bytes and Base64 text with OpenSSL's block functions. Encoding cuts its
 * buffer to the length OpenSSL reports; decoding checks the text itself first, then drops the
 * extra bytes that padding produces.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <vector>

namespace engine {

std::string Base64::encode(const std::string& bytes) {
    if (bytes.empty()) return "";
    // Each started group of 3 bytes gives 4 characters, and OpenSSL adds a terminating zero: 5
    // bytes need 8 + 1.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    return n < 0 ? std::string() : std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n));
}

std::optional<std::string> Base64::decode(const std::string& text) {
    // Empty text is a valid empty value, distinct from the nullopt of a failure.
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                     c == '/';
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;  // padding only in the last two places
            // Once this is above zero, only another "=" may follow, so "AB=C" is refused.
            ++padding;
        } else if (!alpha || padding > 0) {
            return std::nullopt;
        }
    }
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    // Eight characters ending in "==" give n = 6 and padding 2, so 4 bytes are returned.
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n) - padding);
}

}  // namespace engine
