#ifndef GLYPHORA_COMMON_MD5_MD5_H
#define GLYPHORA_COMMON_MD5_MD5_H

#include <stdint.h>

// RFC 1321 MD5, shared by the plug-in (skin fingerprints) and the control panel
// (plug-in file digest). Portable: no platform headers.

struct Md5Context {
    uint32_t state[4];     // A, B, C, D
    uint32_t bitCount[2];  // message length in bits: low word, high word
    unsigned char buffer[64];
};

void md5Init(Md5Context* context);
void md5Update(Md5Context* context, const void* bytes, uint32_t length);
// Writes the digest and then clears the whole context.
void md5Final(Md5Context* context, unsigned char digest[16]);

// Digests `bytes`, renders 32 lower-case hex digits and compares them with the
// NUL-terminated text in `text` (at least 33 bytes). Returns 0 and leaves `text`
// alone when equal; otherwise stores the new text and returns 1.
int md5HexIfChanged(const void* bytes, uint32_t length, char* text);

#endif
