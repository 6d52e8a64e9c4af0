#include "plugin/zoradevo/skin_notify.h"

#include <cstring>

#include "plugin/core/settings.h"

namespace zoradevo {

namespace {

// The notifications run on the host's thread: a listener that hangs, or is slow to
// answer, is left behind after this long rather than freezing Winamp.
constexpr UINT kListenerAnswerMs = 500;

}  // namespace

void notifySkinChange(HWND mainWindow, const char* skinName, const HWND* listeners, int listenerCount) {
    PostMessageA(mainWindow, settings::kReloadMessage, settings::kSkinChanged, reinterpret_cast<LPARAM>(skinName));

    COPYDATASTRUCT data = {};
    data.dwData = kSkinChangedData;
    data.cbData = static_cast<DWORD>(strlen(skinName) + 1);
    data.lpData = const_cast<char*>(skinName);
    for (int i = 0; i < listenerCount; ++i) {
        // A listener that has gone away stays in its slot; sending to it just fails.
        DWORD_PTR answer = 0;
        if (listeners[i])
            SendMessageTimeoutA(listeners[i], WM_COPYDATA, reinterpret_cast<WPARAM>(mainWindow),
                                reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kListenerAnswerMs, &answer);
    }
}

}  // namespace zoradevo
