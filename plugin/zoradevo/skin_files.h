// What the Skin Browser's keys do to a skin's files: the list item read as a skin
// name, the playlist editor's font written into the skin's pledit.txt, the skin's
// folder opened. Every name here comes from outside and is checked before it is joined
// to the skins directory.
#ifndef GLYPHORA_PLUGIN_ZORADEVO_SKIN_FILES_H
#define GLYPHORA_PLUGIN_ZORADEVO_SKIN_FILES_H

#include <windows.h>

#include <cstddef>

namespace zoradevo {

constexpr const char* kNoSkinItem = "<none>";

// The list item becomes skinName (settings::kPathText bytes): "<none>" and unreadable
// items give an empty name.
void readSkinListItem(HWND list, int index, char* skinName);

// Writes faceName into the skin's pledit.txt ("Text", "Font"), or into the skins
// directory's own pledit.txt for the built-in skin (an empty name).
void writePlaylistEditorFont(const char* skinsDirectory, const char* skinName, const char* faceName);

// The pledit.txt path, or false when the name could lead outside the skins directory,
// names a zipped skin (the host reads its pledit.txt from the archive) or the path does
// not fit.
bool playlistEditorFontPath(const char* skinsDirectory, const char* skinName, char* path, size_t size);
// The folder F6 opens: true only for a plain name of an existing folder directly inside
// the skins directory; for a zipped skin the skins directory that holds it.
bool skinFolderToOpen(const char* skinsDirectory, const char* skinName, char* path, size_t size);

}  // namespace zoradevo

#endif
