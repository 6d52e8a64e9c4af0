#include "plugin/zoradevo/skin_notify.h"

#include <cstring>

namespace zoradevo {

void notifySkinChange(core::PluginState& s) {
    PostMessageA(s.mainWindow, settings::kReloadMessage, settings::kSkinChanged,
                 reinterpret_cast<LPARAM>(s.settings.skinName));

    COPYDATASTRUCT data = {};
    data.dwData = kSkinChangedData;
    data.cbData = static_cast<DWORD>(strlen(s.settings.skinName) + 1);
    data.lpData = s.settings.skinName;
    for (HWND listener : s.listeners) {
        // A listener that has gone away stays in its slot; sending to it just fails.
        if (listener)
            SendMessageA(listener, WM_COPYDATA, reinterpret_cast<WPARAM>(s.mainWindow),
                         reinterpret_cast<LPARAM>(&data));
    }
}

}  // namespace zoradevo
