#include "plugin/core/paths.h"

#include <cstring>

#include "common/text/shift_jis.h"

namespace paths {

bool isPlainFolderName(const char* name) {
    if (!name || !*name || strstr(name, "..") || strcmp(name, ".") == 0) return false;
    // Byte by byte, skipping trail bytes: 0x5C can be the second byte of a Shift-JIS character.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (text::isShiftJisLeadByte(*p) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '\\' || *p == '/' || *p == ':') return false;
    }
    return true;
}

namespace {

bool endsWithNoCase(const char* name, const char* ending) {
    size_t length = strlen(name), endingLength = strlen(ending);
    if (length <= endingLength) return false;
    return equalNoCase(name + length - endingLength, ending, endingLength);
}

}  // namespace

bool equalNoCase(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (!x || !y) return x == y;
        if (text::isShiftJisLeadByte(x) && i + 1 < length) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool isArchiveSkinName(const char* name) {
    return name && (endsWithNoCase(name, ".zip") || endsWithNoCase(name, ".wsz"));
}

}  // namespace paths
