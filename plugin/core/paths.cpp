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
    const char* tail = name + length - endingLength;
    for (size_t i = 0; i < endingLength; ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

}  // namespace

bool isArchiveSkinName(const char* name) {
    return name && (endsWithNoCase(name, ".zip") || endsWithNoCase(name, ".wsz"));
}

}  // namespace paths
