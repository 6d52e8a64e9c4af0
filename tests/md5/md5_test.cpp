/*
 * Checks MD5 digests against reference values, the context across split updates and after
 * md5Final(), and md5HexIfChanged(), which keeps a hexadecimal digest in the caller's buffer and
 * reports whether it had to be replaced. md5Of() and hexDigest() turn a message into comparable
 * text, and the piecewise test takes the one-shot result as its reference. Code that uses a
 * context directly calls md5Init(), then md5Update() once or more, then md5Final().
 */
#include "common/md5/md5.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

// Writes the high four bits of each byte first, in lower case, to match the reference digests:
// 0xd4 becomes "d4".
std::string hexDigest(const unsigned char digest[16]) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

std::string md5Of(const std::string& message) {
    Md5Context context;
    unsigned char digest[16];
    md5Init(&context);
    md5Update(&context, message.data(), static_cast<uint32_t>(message.size()));
    md5Final(&context, digest);
    return hexDigest(digest);
}

struct DigestCase {
    const char* label;
    std::string message;
    const char* expected;
};

// RFC 1321, appendix A.5, plus lengths around the 56- and 64-byte padding edges
// (the expected values come from an independent MD5 implementation).
const std::vector<DigestCase>& digestCases() {
    // Padding adds at least one byte and an eight-byte length: 55 + 9 fills one 64-byte block
    // exactly, while 56 bytes already need a second one. 63, 64 and 65 straddle the block boundary
    // itself.
    static const std::vector<DigestCase> cases = {
        {"rfc empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"rfc a", "a", "0cc175b9c0f1b6a831c399e269772661"},
        {"rfc abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"rfc message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"rfc alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"rfc alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"rfc digits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"55 bytes", std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {"56 bytes", std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {"63 bytes", std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {"64 bytes", std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"65 bytes", std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    };
    return cases;
}

TEST(Md5, DigestsMatchReferenceValues) {
    for (const DigestCase& c : digestCases()) {
        EXPECT_EQ(c.expected, md5Of(c.message)) << c.label;
    }
}

// Feeding the same message in pieces of every size must not change the digest,
// whichever way the pieces fall across block boundaries.
TEST(Md5, PiecewiseUpdatesMatchOneShot) {
    std::string message;
    // Steps of 7 modulo 26 visit all 26 letters before repeating, and 64 is no multiple of 26, so
    // neighbouring blocks differ and a swapped block would show in the digest.
    for (int i = 0; i < 300; ++i) message += static_cast<char>('A' + (i * 7) % 26);
    const std::string whole = md5Of(message);
    // Sizes 1 to 130 cover pieces below, at and above one block, and past two blocks (128 bytes).
    for (size_t piece = 1; piece <= 130; ++piece) {
        Md5Context context;
        unsigned char digest[16];
        md5Init(&context);
        for (size_t at = 0; at < message.size(); at += piece) {
            // The last piece is shorter when the size does not divide 300: pieces of 130 run 130,
            // 130, 40.
            size_t n = std::min(piece, message.size() - at);
            md5Update(&context, message.data() + at, static_cast<uint32_t>(n));
        }
        md5Final(&context, digest);
        EXPECT_EQ(whole, hexDigest(digest)) << "pieces of " << piece;
    }
}

TEST(Md5, MillionAs) {
    std::string block(1000, 'a');
    Md5Context context;
    unsigned char digest[16];
    md5Init(&context);
    // 1000 bytes are 15 blocks and 40 bytes, so seven of every eight calls start in the middle of
    // a block.
    for (int i = 0; i < 1000; ++i) md5Update(&context, block.data(), 1000);
    md5Final(&context, digest);
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", hexDigest(digest));
}

TEST(Md5, FinalClearsTheContext) {
    Md5Context context;
    // The fill leaves non-zero bytes everywhere, so a part that md5Init() and md5Update() do not
    // write must still be cleared by md5Final(). The whole structure is compared, padding
    // included.
    memset(&context, 0xde, sizeof context);
    md5Init(&context);
    md5Update(&context, "abc", 3);
    unsigned char digest[16];
    md5Final(&context, digest);
    Md5Context zero;
    memset(&zero, 0, sizeof zero);
    EXPECT_EQ(0, memcmp(&context, &zero, sizeof context));
}

// before and after are the buffer's text around the call; expectedResult is 1 when the text must
// be replaced and 0 when it must stay.
struct HexCase {
    const char* label;
    std::string message;
    const char* before;
    int expectedResult;
    const char* after;
};

TEST(Md5, HexIfChangedReportsChangesOnly) {
    const char* abc = "900150983cd24fb0d6963f7d28e17f72";
    const char* empty = "d41d8cd98f00b204e9800998ecf8427e";
    const std::vector<HexCase> cases = {
        {"empty buffer, empty text", "", "", 1, empty},
        {"empty buffer, same digest held", "", empty, 0, empty},
        {"same digest held", "abc", abc, 0, abc},
        {"upper-case digest held", "abc", "900150983CD24FB0D6963F7D28E17F72", 1, abc},
        {"other digest held", "abc", empty, 1, abc},
        {"digest with a trailing character", "abc", "900150983cd24fb0d6963f7d28e17f72x", 1, abc},
        {"digest prefix held", "abc", "900150983cd24fb0", 1, abc},
    };
    for (const HexCase& c : cases) {
        // 40 bytes as the plug-in holds it; bytes past 33 are guards.
        char text[40];
        memset(text, 0x5a, sizeof text);
        memcpy(text, c.before, strlen(c.before) + 1);
        char expectedBuffer[40];
        memset(expectedBuffer, 0x5a, sizeof expectedBuffer);
        memcpy(expectedBuffer, c.before, strlen(c.before) + 1);
        // 33 bytes are the 32 digits and the terminator. With result 0 the expected buffer stays
        // as it was, and in either case the bytes after these 33 must be untouched.
        if (c.expectedResult == 1) memcpy(expectedBuffer, c.after, 33);

        EXPECT_EQ(c.expectedResult, md5HexIfChanged(c.message.data(), static_cast<uint32_t>(c.message.size()), text))
            << c.label;
        EXPECT_STREQ(c.after, text) << c.label;
        EXPECT_EQ(0, memcmp(expectedBuffer, text, sizeof text)) << c.label << ": bytes around the text";
    }
}

TEST(Md5, HexIfChangedTwiceInARowReportsOnce) {
    char text[33] = "";
    const char pixels[] = "\x01\x02\x03\x04\x05";
    EXPECT_EQ(1, md5HexIfChanged(pixels, 5, text));
    EXPECT_EQ(0, md5HexIfChanged(pixels, 5, text));
    // One byte fewer is a different message, so the digest held from the 5-byte calls no longer
    // matches.
    EXPECT_EQ(1, md5HexIfChanged(pixels, 4, text));
}

}  // namespace
