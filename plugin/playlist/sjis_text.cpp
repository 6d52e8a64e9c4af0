/*
 * Cuts Shift-JIS text by walking it from its first byte, because a second byte can look like a
 * lead byte; appending measures its cut with the same walk.
 */
#include "plugin/playlist/sjis_text.h"

#include <cstring>

namespace playlist {

size_t shiftJisPrefixLength(const char* text, size_t length, size_t limit) {
    if (limit > length) limit = length;
    size_t i = 0;
    while (i < limit) {
        size_t step = isShiftJisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (step == 2 && i + 1 >= length) break;  // lead byte without its second byte
        if (i + step > limit) break;
        i += step;
    }
    return i;
}

size_t appendShiftJis(char* buffer, size_t size, size_t used, const char* text, size_t length) {
    if (size == 0) return 0;
    // A full buffer still gets its terminator in the last byte, with room 0.
    if (used >= size) used = size - 1;
    size_t room = size - 1 - used;
    size_t take = shiftJisPrefixLength(text, length, room);
    memcpy(buffer + used, text, take);
    buffer[used + take] = '\0';
    return used + take;
}

}  // namespace playlist
