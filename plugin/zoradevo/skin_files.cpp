#include "plugin/zoradevo/skin_files.h"
#include "common/text/bounded_format.h"

#include <cstdio>
#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/paths.h"
#include "plugin/core/settings.h"

namespace zoradevo {

void readSkinListItem(HWND list, int index, char* skinName) {
    char item[settings::kPathText] = "";
    // LB_GETTEXT writes the whole item; a text that could not be a folder name below
    // the skins directory would overrun the buffer and is taken as no name.
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length != LB_ERR && length < static_cast<LRESULT>(sizeof item))
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
    if (strcmp(item, kNoSkinItem) == 0) item[0] = '\0';
    text::copyBounded(skinName, settings::kPathText, item);
}

void writePlaylistEditorFont(const char* skinsDirectory, const char* skinName, const char* faceName) {
    char path[settings::kPathText];
    if (!playlistEditorFontPath(skinsDirectory, skinName, path, sizeof path)) return;
    WritePrivateProfileStringA("Text", "Font", faceName, path);
}

bool playlistEditorFontPath(const char* skinsDirectory, const char* skinName, char* path, size_t size) {
    if (!skinName || !*skinName) return text::formatInto(path, size, "%s\\pledit.txt", skinsDirectory);
    if (paths::isPlainFolderName(skinName) && !paths::isArchiveSkinName(skinName))
        return text::formatInto(path, size, "%s\\%s\\pledit.txt", skinsDirectory, skinName);
    return false;
}

bool skinFolderToOpen(const char* skinsDirectory, const char* skinName, char* path, size_t size) {
    if (!paths::isPlainFolderName(skinName)) return false;
    // A zipped skin is a file: the skins folder that holds it is opened.
    bool fit = paths::isArchiveSkinName(skinName) ? text::formatInto(path, size, "%s", skinsDirectory)
                                                  : text::formatInto(path, size, "%s\\%s", skinsDirectory, skinName);
    if (!fit || !*path) return false;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace zoradevo
