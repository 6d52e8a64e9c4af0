// plugin/zoradevo, a feature: the skin fingerprint and database, the announcement of
// an identified skin, skin deletion and what the Skin Browser's keys do to a skin's
// files. It includes plugin/core, common/ and plugin/display's state (the fingerprint
// is taken from the display's geometry), never the other way round; plugin/app owns
// the look-up triggers and the Skin Browser's hooks.
//
// The ZoraDevo database: HKCU "Software\Kestovan\Glyphora Plug-In\Skins\<bits>", one
// key per display colour depth, mapping fingerprints (value names of 32 hex digits)
// to skin folder names (REG_SZ). Names are written without a terminating NUL; readers
// take the stored bytes as the whole name.
#ifndef GLYPHORA_PLUGIN_ZORADEVO_SKIN_DATABASE_H
#define GLYPHORA_PLUGIN_ZORADEVO_SKIN_DATABASE_H

#include <cstddef>

#include <windows.h>

#include "plugin/display/display_state.h"

namespace zoradevo {

// What a look-up works on: the main window's picture, the fingerprint taken last
// (kFingerprintText bytes) and the current skin name (settings::kPathText bytes).
struct LookUpContext {
    HWND mainWindow;
    const display::DisplayState& display;
    char* fingerprintText;
    char* skinName;
};

enum LookUpResult { SkinUnchanged = 0, SkinFound = 1, SkinNotFound = 2 };

enum class StoredName {
    Unavailable,  // the colour depth's key exists but could not be opened
    Missing,      // no such key or value, not REG_SZ, or longer than a name may be
    Read,
};

// "Software\Kestovan\Glyphora Plug-In\Skins\<bits>" into out; false when it does not fit.
bool formatDatabaseKey(char* out, size_t size, int bitsPerPixel);

// Reads the name stored under fingerprint into name (settings::kPathText bytes),
// always NUL-terminated. Reading creates no key.
StoredName readStoredSkinName(int bitsPerPixel, const char* fingerprint, char* name);
// Stores name (without its terminator) under fingerprint; false when nothing was written.
bool writeStoredSkinName(int bitsPerPixel, const char* fingerprint, const char* name);

// Fingerprints the main window and, when the picture changed, looks it up in the
// database of the current colour depth. SkinFound makes the stored name the current
// skin name; SkinNotFound empties it. A stored name that is not a plain folder name
// is refused like a missing one: it would otherwise lead the skin files' paths
// outside the skins directory.
int lookUpSkin(const LookUpContext& c);

// Stores the current skin name under the last fingerprint. Nothing is written when the
// key cannot be opened or no fingerprint has been taken.
void storeSkinFingerprint(const LookUpContext& c);

// Deletes the database of the given colour depth; the others stay.
void clearZoraDevoDatabase(int bitsPerPixel);

}  // namespace zoradevo

#endif
