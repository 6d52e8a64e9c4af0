#include "plugin/core/plugin_message.h"

#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/core/settings.h"

namespace core {

int showPluginMessage(HWND owner, const char* text, UINT flags) {
    return MessageBoxA(owner, text, kPluginTitle, flags);
}

void hostPaths(char* hostDirectory, char* hostBasePath) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    size_t length = strlen(path);
    text::copyBounded(hostBasePath, settings::kPathText, path);
    if (length >= 4 && length - 4 < settings::kPathText) hostBasePath[length - 4] = '\0';
    text::copyBounded(hostDirectory, settings::kPathText, path);
    if (char* slash = strrchr(hostDirectory, '\\')) *slash = '\0';
}

bool askHostSkinDirectory(HWND mainWindow, char* out) {
    out[0] = '\0';
    if (SendMessageA(mainWindow, winamp::kRequest, 0, winamp::kRequestVersion) < winamp::kVersionSkinDirectory)
        return false;
    // The host writes up to MAX_PATH bytes; the answer is kept only when it is whole.
    char answer[MAX_PATH + 1] = "";
    SendMessageA(mainWindow, winamp::kRequest, reinterpret_cast<WPARAM>(answer), winamp::kRequestSkinDirectory);
    answer[MAX_PATH] = '\0';
    size_t length = strlen(answer);
    if (length == 0 || length >= settings::kPathText) return false;
    memcpy(out, answer, length + 1);
    return true;
}

}  // namespace core
