#include "plugin/core/plugin_message.h"

#include <cstring>

#include "common/text/shift_jis.h"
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

}  // namespace core
