/*
 * Joins skin paths and takes them apart without ever handing out a shortened one. The builders
 * empty the output before they look at the names, and format empties it again when the joined path
 * does not fit, so a caller can test the text instead of the result.
 */
#include "plugin/display/skin_path.h"
#include "common/text/bounded_format.h"

#include <cstdio>
#include <cstring>

#include "plugin/core/paths.h"

namespace display {

namespace {

bool format(char* out, size_t size, const char* first, const char* second) {
    if (size == 0) return false;
    if (!text::formatInto(out, size, "%s\\%s", first, second)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

bool buildSkinFolderPath(char* out, size_t size, const char* skinsDirectory, const char* skinName) {
    if (size == 0) return false;
    out[0] = '\0';
    if (!paths::isPlainFolderName(skinName) || paths::isArchiveSkinName(skinName)) return false;
    return format(out, size, skinsDirectory, skinName);
}

bool skinNameOfFolder(const char* skinsDirectory, const char* folder, char* name, size_t size) {
    if (size == 0) return false;
    name[0] = '\0';
    size_t length = strlen(skinsDirectory);
    // The backslash must follow the directory directly: for "C:\Skins", "C:\SkinsOld\Blue" fails
    // and "c:\skins\Blue" gives Blue. The length test guarantees at least one character after it.
    if (length == 0 || strlen(folder) <= length + 1 || folder[length] != '\\') return false;
    if (!paths::equalNoCase(folder, skinsDirectory, length)) return false;
    const char* rest = folder + length + 1;
    if (!paths::isPlainFolderName(rest) || strlen(rest) >= size) return false;
    memcpy(name, rest, strlen(rest) + 1);
    return true;
}

bool buildSkinFilePath(char* out, size_t size, const char* folder, const char* fileName) {
    if (size == 0) return false;
    out[0] = '\0';
    if (!folder || !*folder) return false;
    return format(out, size, folder, fileName);
}

}  // namespace display
