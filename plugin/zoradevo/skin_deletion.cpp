#include "plugin/zoradevo/skin_deletion.h"
#include "common/text/bounded_format.h"

#include <cstdio>

#include "plugin/core/handles.h"
#include "plugin/core/paths.h"
#include "plugin/core/plugin_message.h"
#include "plugin/core/settings.h"

namespace zoradevo {

namespace {

// A folder that is a link or a junction leads somewhere else: deleting through it
// would remove another folder's files.
bool isRealFolder(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isPlainFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

// A skin folder loses its plain files, then itself; one with a subfolder keeps both.
int deleteSkinFolder(const char* folder) {
    if (!isRealFolder(folder)) return 0;
    char pattern[settings::kPathText];
    if (!text::formatInto(pattern, sizeof pattern, "%s\\*.*", folder)) return 0;
    bool hasSubfolder = false;
    handles::forEachEntry(pattern, [&](const WIN32_FIND_DATAA& entry) {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            char file[settings::kPathText];
            if (text::formatInto(file, sizeof file, "%s\\%s", folder, entry.cFileName)) DeleteFileA(file);
        } else {
            hasSubfolder = true;  // neither entered nor deleted
        }
    });
    if (hasSubfolder) return 0;
    return RemoveDirectoryA(folder) ? 1 : 0;
}

}  // namespace

int deleteCurrentSkin(HWND mainWindow, const char* skinsDirectory, const char* skinName) {
    if (!paths::isPlainFolderName(skinName)) return 0;
    char folder[settings::kPathText];
    if (!text::formatInto(folder, sizeof folder, "%s\\%s", skinsDirectory, skinName)) return 0;

    char question[settings::kPathText + 16];
    text::formatInto(question, sizeof question, "Remove %s OK?", folder);
    if (core::showPluginMessage(mainWindow, question, MB_ICONQUESTION | MB_YESNO) != IDYES) return 0;
    // A zipped skin is one file in the skins folder; the host's unpacked copy is its own.
    if (paths::isArchiveSkinName(skinName)) return isPlainFile(folder) && DeleteFileA(folder) ? 1 : 0;
    return deleteSkinFolder(folder);
}

}  // namespace zoradevo
