/*
 * Appending runs the bounded copy on the space left, and the copy takes its cut from the boundary
 * scan.
 */
#include "plugin/core/text.h"

#include <cstring>

namespace text {

size_t characterBoundary(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && text[i]) {
        // A lead byte right before the terminator counts as one byte, so the scan cannot step over
        // the terminator.
        size_t width = isShiftJisLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] ? 2 : 1;
        if (i + width > length) break;
        i += width;
    }
    return i;
}

size_t copyBounded(char* destination, size_t size, const char* source) {
    if (size == 0) return 0;
    size_t length = characterBoundary(source, size - 1);
    memmove(destination, source, length);
    destination[length] = '\0';
    return length;
}

size_t appendBounded(char* destination, size_t size, const char* source) {
    size_t used = strnlen(destination, size);
    // With no terminator within size bytes, nothing is written and size is returned.
    if (used >= size) return used;
    return used + copyBounded(destination + used, size - used, source);
}

}  // namespace text
