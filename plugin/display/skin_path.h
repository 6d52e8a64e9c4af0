// Paths of a skin's files. A skin is a folder "<skins directory>\<skin name>"; the name
// comes from the host's ini and from the skin database, so it is only joined to the skins
// directory as a plain folder name. A zipped skin ("Name.wsz", "Name.zip") or one named by
// a full path is read from the folder the host reports for it. Portable.
#ifndef GLYPHORA_PLUGIN_DISPLAY_SKIN_PATH_H
#define GLYPHORA_PLUGIN_DISPLAY_SKIN_PATH_H

#include <cstddef>

namespace display {

// "<skins directory>\<skin name>" into out (size bytes) when the name is a plain folder
// name (paths::isPlainFolderName) that is not a zipped skin and the path fits; otherwise
// false with out empty.
bool buildSkinFolderPath(char* out, size_t size, const char* skinsDirectory, const char* skinName);

// The skin name of a folder the host reports: "<skins directory>\<name>" with a plain
// folder name gives that name (compared without regard to case); any other folder, one
// the host unpacked a zipped skin into among them, has none (false, name empty).
bool skinNameOfFolder(const char* skinsDirectory, const char* folder, char* name, size_t size);

// "<folder>\<file>"; false, with out empty, when the folder is empty or the path does
// not fit: the file then counts as missing.
bool buildSkinFilePath(char* out, size_t size, const char* folder, const char* fileName);

}  // namespace display

#endif
