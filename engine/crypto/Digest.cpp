/*
 * Computes SHA-1 and HMAC-SHA-1 through OpenSSL and offers helpers to print or compare the
 * results. Both digest methods return raw bytes; on failure they log and return an empty string,
 * which a successful digest never is.
 */
#include "engine/crypto/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/base/Log.h"

namespace engine {

std::string Digest::sha1(const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, EVP_sha1(), nullptr) != 1) {
        logError("Digest: SHA-1 failed");
        return "";
    }
    // The explicit length matters because digest bytes may include zeros.
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string Digest::hmacSha1(const std::string& key, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A zero-length message is passed as a valid pointer: OpenSSL rejects null data.
    static const unsigned char empty = 0;
    const unsigned char* bytes = data.empty() ? &empty : reinterpret_cast<const unsigned char*>(data.data());
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), bytes, data.size(), out, &length)) {
        logError("Digest: HMAC-SHA-1 failed");
        return "";
    }
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string Digest::toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type keeps bytes from 0x80 up from giving a negative index. 0x3a picks
    // digits[3] and digits[10], giving "3a".
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

bool Digest::constantTimeEquals(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so lengths must match first.
    // Timing can therefore depend on the length, but not on where the contents differ.
    if (a.size() != b.size()) return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine
