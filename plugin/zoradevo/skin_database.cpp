#include "plugin/zoradevo/skin_database.h"
#include "common/text/bounded_format.h"

#include <cstdio>
#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/handles.h"
#include "plugin/core/paths.h"
#include "common/text/shift_jis.h"
#include "plugin/core/settings.h"
#include "plugin/zoradevo/skin_fingerprint.h"

namespace zoradevo {

namespace {

bool openDatabase(handles::RegKey& key, int bitsPerPixel) {
    char path[settings::kPathText];
    return formatDatabaseKey(path, sizeof path, bitsPerPixel) && key.create(HKEY_CURRENT_USER, path);
}

}  // namespace

bool formatDatabaseKey(char* out, size_t size, int bitsPerPixel) {
    return text::formatInto(out, size, "%s\\%d", settings::kSkinsKey, bitsPerPixel);
}

StoredName readStoredSkinName(int bitsPerPixel, const char* fingerprint, char* name) {
    name[0] = '\0';
    handles::RegKey key;
    if (!openDatabase(key, bitsPerPixel)) return StoredName::Unavailable;

    // One byte more than a name buffer holds, so that a value of exactly 260 bytes
    // with its own terminator still reads, and the terminator we add always fits.
    char data[settings::kPathText + 1];
    DWORD type = 0;
    DWORD size = settings::kPathText;
    if (RegQueryValueExA(key.get(), fingerprint, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ || size > settings::kPathText)
        return StoredName::Missing;
    data[size] = '\0';
    if (strlen(data) >= static_cast<size_t>(settings::kPathText)) return StoredName::Missing;
    memcpy(name, data, strlen(data) + 1);
    return StoredName::Read;
}

bool writeStoredSkinName(int bitsPerPixel, const char* fingerprint, const char* name) {
    handles::RegKey key;
    if (!openDatabase(key, bitsPerPixel)) return false;
    return RegSetValueExA(key.get(), fingerprint, 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                          static_cast<DWORD>(strlen(name))) == ERROR_SUCCESS;
}

int lookUpSkin(const LookUpContext& c) {
    // A picture that could not be taken identifies no skin and changes nothing: the
    // look-up reports it like a skin still on screen, so no restart loop can start.
    if (computeSkinFingerprint(c.mainWindow, c.display, c.fingerprintText) != kFingerprintChanged) return SkinUnchanged;

    char name[settings::kPathText];
    switch (readStoredSkinName(c.display.displayBitsPerPixel, c.fingerprintText, name)) {
    case StoredName::Unavailable:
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
    if (!isFingerprintText(c.fingerprintText)) return;
    writeStoredSkinName(c.display.displayBitsPerPixel, c.fingerprintText, c.skinName);
}

void clearZoraDevoDatabase(int bitsPerPixel) {
    handles::RegKey skins;
    if (!skins.create(HKEY_CURRENT_USER, settings::kSkinsKey)) return;
    char subkey[16];
    text::formatInto(subkey, sizeof subkey, "%d", bitsPerPixel);
    RegDeleteKeyA(skins.get(), subkey);
}

}  // namespace zoradevo
