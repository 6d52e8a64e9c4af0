// What the stand-in host's rooms share and nothing outside host/ needs: the window's
// host, the ini's section names, the version as Winamp shows it.
#ifndef GLYPHORA_HOST_STANDIN_INTERNAL_H
#define GLYPHORA_HOST_STANDIN_INTERNAL_H

#include <windows.h>

#include <stdio.h>

#include <string>

#include "host/standin_host.h"

namespace standin {
namespace internal {

constexpr const char* kWinampSection = "Winamp";
constexpr const char* kOutputSection = "waveOut Output Driver";

inline StandInHost* hostOf(HWND window) {
    return reinterpret_cast<StandInHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

inline void attachHost(HWND window, LPARAM createParams) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(createParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

inline bool lessNoCase(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; }

// "Winamp 2.91" for 0x2091, as the caption and the ticker show the version.
inline std::string versionText(int version) {
    char text[32];
    snprintf(text, sizeof text, "Winamp %x.%02x", (version >> 12) & 0xF, version & 0xFF);
    return text;
}

}  // namespace internal
}  // namespace standin

#endif
