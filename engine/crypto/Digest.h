// Message digests over OpenSSL's libcrypto: SHA-1 (FIPS 180-4) and HMAC-SHA-1
// (RFC 2104), as raw bytes or lower-case hexadecimal text.
#pragma once

#include <string>

namespace engine {

class Digest {
public:
    // 20 raw bytes.
    static std::string sha1(const std::string& data);
    static std::string hmacSha1(const std::string& key, const std::string& data);
    // Lower-case hexadecimal form of raw bytes.
    static std::string toHex(const std::string& bytes);
    // Compares in time independent of where the texts differ.
    static bool constantTimeEquals(const std::string& a, const std::string& b);
};

}  // namespace engine
