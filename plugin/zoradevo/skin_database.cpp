/*
 * Maps fingerprints of the main window to skin names in the user's registry, one key per colour
 * depth. lookUpSkin takes the fingerprint first and reads the registry only when it differs from
 * the text the context held. The new text stays in the context, so storeSkinFingerprint can later
 * file the current skin name under it without taking another picture.
 */
#include "plugin/zoradevo/skin_database.h"
#include "common/text/bounded_format.h"

#include "common/text/shift_jis.h"
#include "plugin/core/handles.h"
#include "plugin/core/paths.h"
#include "plugin/core/settings.h"
#include "plugin/zoradevo/skin_fingerprint.h"

namespace zoradevo {

bool formatDatabaseKey(char* out, size_t size, int bitsPerPixel) {
    return text::formatInto(out, size, "%s\\%d", settings::kSkinsKey, bitsPerPixel);
}

StoredName readStoredSkinName(int bitsPerPixel, const char* fingerprint, char* name) {
    name[0] = '\0';
    char path[settings::kPathText];
    if (!formatDatabaseKey(path, sizeof path, bitsPerPixel)) return StoredName::Unavailable;
    handles::RegKey key;
    LONG opened = key.openForReading(HKEY_CURRENT_USER, path);
    // A colour depth without a key has stored no name yet, as one with an empty key.
    if (opened == ERROR_FILE_NOT_FOUND) return StoredName::Missing;
    if (opened != ERROR_SUCCESS) return StoredName::Unavailable;
    return key.readString(fingerprint, name, settings::kPathText) ? StoredName::Read : StoredName::Missing;
}

bool writeStoredSkinName(int bitsPerPixel, const char* fingerprint, const char* name) {
    char path[settings::kPathText];
    handles::RegKey key;
    return formatDatabaseKey(path, sizeof path, bitsPerPixel) && key.openForWriting(HKEY_CURRENT_USER, path) &&
           key.writeString(fingerprint, name, handles::RegKey::Terminator::Omitted);
}

int lookUpSkin(const LookUpContext& c) {
    // A picture that could not be taken identifies no skin and changes nothing: the
    // look-up reports it like a skin still on screen, so no restart loop can start.
    if (computeSkinFingerprint(c.mainWindow, c.display, c.fingerprintText) != kFingerprintChanged) return SkinUnchanged;

    // Read into a local buffer, so c.skinName keeps its old value until the stored name has passed
    // the check.
    char name[settings::kPathText];
    switch (readStoredSkinName(c.display.displayBitsPerPixel, c.fingerprintText, name)) {
    case StoredName::Unavailable:
        // The registry failed, which says nothing about the skin, so the current name is kept
        // rather than emptied.
        return SkinUnchanged;
    case StoredName::Read:
        if (paths::isPlainFolderName(name)) {
            text::copyBounded(c.skinName, settings::kPathText, name);
            return SkinFound;
        }
        break;
    case StoredName::Missing:
        break;
    }
    c.skinName[0] = '\0';
    return SkinNotFound;
}

void storeSkinFingerprint(const LookUpContext& c) {
    // A failed fingerprint leaves an empty text, and an empty value name would write the key's
    // default value.
    if (!isFingerprintText(c.fingerprintText)) return;
    writeStoredSkinName(c.display.displayBitsPerPixel, c.fingerprintText, c.skinName);
}

void clearZoraDevoDatabase(int bitsPerPixel) {
    handles::RegKey skins;
    if (!skins.openForWriting(HKEY_CURRENT_USER, settings::kSkinsKey)) return;
    // A 32-bit int needs at most 11 characters and the terminator.
    char subkey[16];
    text::formatInto(subkey, sizeof subkey, "%d", bitsPerPixel);
    RegDeleteKeyA(skins.get(), subkey);
}

}  // namespace zoradevo
