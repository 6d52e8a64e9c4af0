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

}  // namespace paths
