// SHA-1, HMAC-SHA-1 and Base64 against the published test vectors.
#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"

using engine::Base64;
using engine::Digest;

TEST(Digest, Sha1MatchesFips180Vectors) {
    EXPECT_EQ(Digest::toHex(Digest::sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Digest::toHex(Digest::sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // This message is 56 bytes long. The padding byte and the 8-byte length no longer fit in the
    // same 64-byte block, so a second block is needed.
    EXPECT_EQ(Digest::toHex(Digest::sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes run the block loop 15625 times and give a length of 8,000,000 bits, which
    // needs more than two bytes of the length field.
    EXPECT_EQ(Digest::toHex(Digest::sha1(std::string(1000000, 'a'))),
              "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// key and data hold raw bytes, while hex is the expected MAC as lower-case text.
struct HmacCase {
    std::string key, data, hex;
};

// RFC 2202, section 3 (HMAC-SHA-1), all seven cases.
std::vector<HmacCase> rfc2202Cases() {
    // The key of case 4 is the 25 bytes 0x01 to 0x19, so it is built in a loop.
    std::string key4;
    for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<char>(i));
    // The strings are built from a count and a byte because most of them are not printable. The
    // 80-byte keys are longer than SHA-1's 64-byte block, so HMAC must hash them down to 20 bytes
    // first. Case 5 is compared over its full 20 bytes, without truncation.
    return {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
}

TEST(Digest, HmacSha1MatchesRfc2202) {
    int n = 0;
    for (const auto& c : rfc2202Cases()) {
        // The trace names the failing case by its number in the RFC, counted from 1.
        SCOPED_TRACE("RFC 2202 case " + std::to_string(++n));
        std::string mac = Digest::hmacSha1(c.key, c.data);
        // hmacSha1 returns the 20 raw bytes; toHex makes 40 characters of them.
        EXPECT_EQ(mac.size(), 20u);
        EXPECT_EQ(Digest::toHex(mac), c.hex);
    }
}

TEST(Digest, HmacOfEmptyMessageIsDefined) {
    // RFC 2104 with a zero-length message: a fixed, well-known value for an empty key too.
    EXPECT_EQ(Digest::toHex(Digest::hmacSha1("", "")), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(Digest, ConstantTimeEquals) {
    EXPECT_TRUE(Digest::constantTimeEquals("abc", "abc"));
    EXPECT_TRUE(Digest::constantTimeEquals("", ""));
    EXPECT_FALSE(Digest::constantTimeEquals("abc", "abd"));
    // A common prefix is not enough: texts of different length are unequal. The test checks
    // results and does not measure time.
    EXPECT_FALSE(Digest::constantTimeEquals("abc", "abcd"));
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    // Lengths 0 to 6 go through each padding twice: one byte left over gives "==", two give "=",
    // and a full group of three gives none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::encode(plain), encoded);
        auto decoded = Base64::decode(encoded);
        // The empty text decodes to an empty string that is present. Failure is told by the
        // missing value, not by an empty result.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, plain);
    }
}

TEST(Base64, BinaryRoundTripUsesTheStandardAlphabet) {
    std::string bytes;
    // The 256 byte values include 0, so neither direction may treat the data as a zero-terminated
    // string.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    std::string encoded = Base64::encode(bytes);
    // '+' and '/' are the two characters in which the standard alphabet differs from the URL-safe
    // one, which has '-' and '_'.
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    // 256 bytes encode to 344 characters, long enough for an encoder that wraps lines to show
    // itself.
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::decode(encoded).value(), bytes);
}

TEST(Base64, RejectsMalformedText) {
    // In order: a length that is no multiple of four, data after padding, a single character that
    // cannot make up a byte, a character outside the alphabet, leading padding, a space, and
    // padding in the middle of the text.
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "=Zm9", "Zm 9v", "Zg==Zg=="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Base64::decode(bad).has_value());
    }
}
