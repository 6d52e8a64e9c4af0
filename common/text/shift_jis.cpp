/*
 * Every cut is decided in prefixLength: copies and appends ask it how many bytes fit once one is
 * kept for the terminator, then move those bytes and write the NUL.
 */
#include "common/text/shift_jis.h"

#include <cstdint>
#include <cstring>

namespace text {

size_t prefixLength(const char* text, size_t length, size_t limit) {
    size_t i = 0;
    while (i < length && i < limit && text[i] != '\0') {
        size_t width = 1;
        if (isShiftJisLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 >= length || text[i + 1] == '\0') break;  // half a character at the end
            width = 2;
        }
        // With limit 2, a single byte followed by a pair stops at 1, since 1 + 2 passes the limit.
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

size_t characterBoundary(const char* text, size_t limit) { return prefixLength(text, SIZE_MAX, limit); }

size_t copyBounded(char* destination, size_t size, const char* source) {
    if (size == 0) return 0;
    size_t length = characterBoundary(source, size - 1);
    memmove(destination, source, length);
    destination[length] = '\0';
    return length;
}

size_t appendBounded(char* destination, size_t size, const char* source) {
    size_t used = strnlen(destination, size);
    // No terminator within size: nothing is written and size comes back.
    if (used >= size) return used;
    return used + copyBounded(destination + used, size - used, source);
}

size_t appendBytes(char* buffer, size_t size, size_t used, const char* text, size_t length) {
    if (size == 0) return 0;
    // A count at or past size is pulled back to the last byte, so take is 0 and that byte becomes
    // the terminator.
    if (used >= size) used = size - 1;
    size_t take = prefixLength(text, length, size - 1 - used);
    memmove(buffer + used, text, take);
    buffer[used + take] = '\0';
    return used + take;
}

}  // namespace text
