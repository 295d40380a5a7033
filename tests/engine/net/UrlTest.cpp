// Percent-encoding of query values.
#include <gtest/gtest.h>

#include "engine/net/Url.h"

using engine::Url;

TEST(Url, EncodesEverythingOutsideTheUnreservedSet) {
    // Pairs of plain and encoded text, checked in both directions. The last pair passes its length
    // of 2 because a plain literal would end at the zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a+b/c=", "a%2Bb%2Fc%3D"},
        {"x y&z=1?#%", "x%20y%26z%3D1%3F%23%25"},
        {"Nạp", "N%E1%BA%A1p"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(Url::encodeComponent(plain), encoded);
        EXPECT_EQ(Url::decodeComponent(encoded).value(), plain);
    }
}

TEST(Url, DecodingRejectsBrokenEscapes) {
    // An escape needs two hex digits: these have none, one, a "G", and one at the end of longer
    // text.
    for (const char* bad : {"%", "%4", "%G1", "abc%2"})
        EXPECT_FALSE(Url::decodeComponent(bad).has_value()) << bad;
    EXPECT_EQ(Url::decodeComponent("a+b").value(), "a+b");
    // A "+" stays as it is unless the second argument asks for it to become a space.
    EXPECT_EQ(Url::decodeComponent("a+b", true).value(), "a b");
}

TEST(Url, BuildQueryEncodesValues) {
    EXPECT_EQ(Url::buildQuery({{"code", "12 34"}, {"checksum", "ab+/=="}, {"uid", "7"}}),
              "code=12%2034&checksum=ab%2B%2F%3D%3D&uid=7");
    EXPECT_EQ(Url::buildQuery({}), "");
}
