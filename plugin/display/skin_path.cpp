#include "plugin/display/skin_path.h"

#include <cstdio>
#include <cstring>

#include "plugin/core/paths.h"

namespace display {

bool buildSkinFilePath(char* out, size_t size, const char* skinsDirectory, const char* skinName, const char* fileName) {
    if (size == 0) return false;
    out[0] = '\0';
    if (!paths::isPlainFolderName(skinName)) return false;
    int written = snprintf(out, size, "%s\\%s\\%s", skinsDirectory, skinName, fileName);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace display
