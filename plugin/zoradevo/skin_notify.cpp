#include "plugin/zoradevo/skin_notify.h"

#include <cstring>

#include "plugin/core/settings.h"

namespace zoradevo {

void notifySkinChange(HWND mainWindow, const char* skinName, const HWND* listeners, int listenerCount) {
    PostMessageA(mainWindow, settings::kReloadMessage, settings::kSkinChanged, reinterpret_cast<LPARAM>(skinName));

    COPYDATASTRUCT data = {};
    data.dwData = kSkinChangedData;
    data.cbData = static_cast<DWORD>(strlen(skinName) + 1);
    data.lpData = const_cast<char*>(skinName);
    for (int i = 0; i < listenerCount; ++i) {
        // A listener that has gone away stays in its slot; sending to it just fails.
        if (listeners[i])
            SendMessageA(listeners[i], WM_COPYDATA, reinterpret_cast<WPARAM>(mainWindow),
                         reinterpret_cast<LPARAM>(&data));
    }
}

}  // namespace zoradevo
