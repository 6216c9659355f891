/*
 * Compares MD5 digests with known values, as lower-case hex, upper-case hex and raw bytes.
 */
#include "engine/io/Md5.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace io = engine::io;

namespace {

TEST(Md5, KnownVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // MD5 works in blocks of 64 bytes and ends with a marker byte and an 8-byte length. The
    // 62-character input has no room left for these and needs a second block; the 80-character one
    // fills a block and carries 16 bytes over. The last input shows that a zero byte is hashed
    // like any other.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln \xE2\x80\x93 \xE6\x99\x82\xE9\x96\x93 \xE2\x9C\x93",
         "b40baea3c5c201cf1e190d47a6eb7ede"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(io::md5Hex(c.input), c.hex) << c.input;
        std::string upper = c.hex;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(io::md5Hex(c.input, true), upper) << c.input;
    }
}

TEST(Md5, RawDigestMatchesHex) {
    const auto digest = io::md5("abc");
    // The raw bytes stand in the order of the hex text, which for "abc" starts with 9001 and ends
    // with 72.
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[1], 0x01);
    EXPECT_EQ(digest[15], 0x72);
}

} // namespace
