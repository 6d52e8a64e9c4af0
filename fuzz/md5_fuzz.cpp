// Our MD5 against OpenSSL's on the same bytes, ours fed in pieces whose sizes the input
// chooses, so that every way of falling across the 64-byte blocks gets tried.
#include <openssl/md5.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "common/md5/md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t step = data[0];
    const uint8_t* message = data + 1;
    const size_t length = size - 1;

    unsigned char expected[MD5_DIGEST_LENGTH];
    MD5(message, length, expected);

    Md5Context context;
    md5Init(&context);
    size_t at = 0;
    size_t piece = step % 131;
    while (at < length) {
        size_t n = piece < length - at ? piece : length - at;
        md5Update(&context, message + at, static_cast<uint32_t>(n));
        at += n;
        piece = (piece * 7 + step + 1) % 131;  // zero-length pieces included
    }
    unsigned char digest[16];
    md5Final(&context, digest);
    if (memcmp(digest, expected, 16) != 0) abort();

    char text[40] = "";
    if (md5HexIfChanged(message, static_cast<uint32_t>(length), text) != 1) abort();
    for (int i = 0; i < 16; ++i) {
        static const char hex[] = "0123456789abcdef";
        if (text[2 * i] != hex[expected[i] >> 4] || text[2 * i + 1] != hex[expected[i] & 15]) abort();
    }
    if (text[32] != '\0' || md5HexIfChanged(message, static_cast<uint32_t>(length), text) != 0) abort();
    return 0;
}
