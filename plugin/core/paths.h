// Names that come from outside (the host's ini, the fingerprint database, the Skin
// Browser's list) and are joined to the skins directory.
#ifndef GLYPHORA_PLUGIN_CORE_PATHS_H
#define GLYPHORA_PLUGIN_CORE_PATHS_H

#include <cstddef>

namespace paths {

// True for a plain folder name directly inside a directory: not empty, no path
// separator or drive colon, not "." or "..", no ".." anywhere.
bool isPlainFolderName(const char* name);

// True for the name of a zipped skin: ".zip" or ".wsz" at its end, in any case. The host
// unpacks such a skin into a folder of its own.
bool isArchiveSkinName(const char* name);

// True when the first `length` bytes of a and b are the same text, ASCII letters
// compared without regard to case; both Shift-JIS bytes of a double-byte character are
// compared exactly.
bool equalNoCase(const char* a, const char* b, size_t length);

}  // namespace paths

#endif
