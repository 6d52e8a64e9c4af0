// "&Delete Skin...": removes the current skin's folder after asking the user.
#ifndef GLYPHORA_PLUGIN_ZORADEVO_SKIN_DELETION_H
#define GLYPHORA_PLUGIN_ZORADEVO_SKIN_DELETION_H

#include <windows.h>

namespace zoradevo {

// Deletes the plain files of <skinsDirectory>\<skinName> and then the folder. Returns
// non-zero when the folder was removed. Only a plain folder name directly inside the
// skins directory is ever touched, and never a link or junction.
int deleteCurrentSkin(HWND mainWindow, const char* skinsDirectory, const char* skinName);

}  // namespace zoradevo

#endif
