/*
 * Computes MD5 digests incrementally and keeps a stored hex digest up to date. A caller runs
 * md5Init, then md5Update for each run of bytes, then md5Final; the context carries the chaining
 * state, a 64-bit message length in bits and the bytes of an unfinished block between those calls.
 * Whole 64-byte blocks go through transform, which folds them into the state, and the tail waits
 * in the buffer. md5HexIfChanged runs the whole sequence over one buffer and rewrites the caller's
 * text only when the digest differs.
 */
#include "common/md5/md5.h"

#include <string.h>

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined; the steps below use 4 to 23.
inline uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters: 01 02 03 04 gives 0x04030201.
inline uint32_t loadLittleEndian(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void storeLittleEndian(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// The four rounds written out step by step: a loop with table look-ups costs
// the compiler its constant folding and runs markedly slower. Each step adds the
// message word and constant first, so that only the round function waits for b, the
// result of the step before; G is split in two disjoint halves for the same reason
// (their sum equals their OR).
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to several bare statements, so it cannot be the body of an if or loop without braces.
#define MD5_STEP(f, a, b, c, d, x, t, s)   \
    (a) += (x) + static_cast<uint32_t>(t); \
    (a) += f((b), (c), (d));               \
    (a) = rotateLeft((a), (s)) + (b)
#define MD5_STEP_G(a, b, c, d, x, t, s)                   \
    (a) += (x) + static_cast<uint32_t>(t) + ((c) & ~(d)); \
    (a) += (b) & (d);                                     \
    (a) = rotateLeft((a), (s)) + (b)

// Mixes one block into the state in place; blocks must arrive in message order because each starts
// from the result of the one before.
void transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = loadLittleEndian(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // The arguments shift by one place per step so that the variable just written is the next
    // step's b; after four steps the roles are back where they began.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

    // The word index advances by 5 modulo 16 in this round (1, 6, 11, 0), by 3 in the next and by
    // 7 in the last, so each round uses all sixteen words once.
    MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP_G(d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP_G(a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP_G(d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP_G(b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

    MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    // The decoded words are message material: do not leave them on the stack.
    volatile uint32_t* wipe = x;
    // Writing through a volatile pointer keeps these stores from being dropped as dead, since x is
    // not read again.
    for (int i = 0; i < 16; ++i) wipe[i] = 0;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_STEP_G
#undef MD5_H
#undef MD5_I

}  // namespace

void md5Init(Md5Context* context) {
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
    context->bitCount[0] = 0;
    context->bitCount[1] = 0;
}

void md5Update(Md5Context* context, const void* bytes, uint32_t length) {
    if (length == 0) return;
    const unsigned char* input = static_cast<const unsigned char*>(bytes);
    // Bytes already waiting in the buffer, 0 to 63. This must be read before the count is advanced
    // below.
    uint32_t used = (context->bitCount[0] >> 3) & 63u;

    uint32_t lowBits = length << 3;
    context->bitCount[0] += lowBits;
    // An unsigned sum smaller than what was added has wrapped, so carry into the high word. The
    // next line adds the three bits that length << 3 lost: 0x20000000 bytes give lowBits 0 and a
    // high word of 1.
    if (context->bitCount[0] < lowBits) ++context->bitCount[1];
    context->bitCount[1] += length >> 29;

    uint32_t room = 64u - used;
    uint32_t offset = 0;
    // With 60 bytes waiting and 100 new ones, 4 complete the buffered block, 64 are transformed
    // straight from the input, and the last 32 are left for the buffer.
    if (length >= room) {
        memcpy(context->buffer + used, input, room);
        transform(context->state, context->buffer);
        for (offset = room; length - offset >= 64u; offset += 64u) {
            transform(context->state, input + offset);
        }
        used = 0;
    }
    memcpy(context->buffer + used, input + offset, length - offset);
}

void md5Final(Md5Context* context, unsigned char digest[16]) {
    unsigned char lengthBytes[8];
    // Take the length before padding, because md5Update counts the padding bytes too.
    storeLittleEndian(lengthBytes, context->bitCount[0]);
    storeLittleEndian(lengthBytes + 4, context->bitCount[1]);

    static const unsigned char padding[64] = {0x80};
    uint32_t used = (context->bitCount[0] >> 3) & 63u;
    // Pads to 56 bytes modulo 64, leaving exactly 8 for the length. At least one byte is needed
    // for the 0x80 mark: 55 waiting bytes take 1, while 56 take 64 and spill into another block.
    uint32_t padLength = used < 56u ? 56u - used : 120u - used;
    md5Update(context, padding, padLength);
    md5Update(context, lengthBytes, 8);

    for (int i = 0; i < 4; ++i) storeLittleEndian(digest + 4 * i, context->state[i]);
    // The context is cleared, so it needs md5Init before another message.
    memset(context, 0, sizeof *context);
}

// Returns 1 after replacing text with the new digest, or 0 with text untouched. text needs room
// for 33 bytes and must hold readable contents beforehand, such as an empty string; the comparison
// is case-sensitive, so an uppercase digest counts as changed.
int md5HexIfChanged(const void* bytes, uint32_t length, char* text) {
    Md5Context context;
    unsigned char digest[16];
    md5Init(&context);
    md5Update(&context, bytes, length);
    md5Final(&context, digest);

    static const char hexDigits[] = "0123456789abcdef";
    char rendered[33];
    for (int i = 0; i < 16; ++i) {
        rendered[2 * i] = hexDigits[digest[i] >> 4];
        rendered[2 * i + 1] = hexDigits[digest[i] & 15];
    }
    rendered[32] = '\0';

    // Bounded: the rendered text ends at byte 32, so no more than 33 bytes of `text` are read.
    if (strncmp(rendered, text, sizeof rendered) == 0) return 0;
    memcpy(text, rendered, sizeof rendered);
    return 1;
}
