// Paths of a skin's files: "<skins directory>\<skin name>\<file>". The skin name
// comes from the host's ini and from the skin database, so it is only accepted as a
// plain folder name directly inside the skins directory. Portable.
#ifndef GLYPHORA_PLUGIN_DISPLAY_SKIN_PATH_H
#define GLYPHORA_PLUGIN_DISPLAY_SKIN_PATH_H

#include <cstddef>

namespace display {

// Formats the path into out (size bytes). False, with out empty, when the name is not
// a plain folder name (paths::isPlainFolderName) or the path does not fit: the skin
// then has no readable files.
bool buildSkinFilePath(char* out, size_t size, const char* skinsDirectory, const char* skinName, const char* fileName);

}  // namespace display

#endif
