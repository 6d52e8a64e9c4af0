#include "controlpanel/panel_support.h"

#include "plugin/core/host_interface.h"

#include <ctype.h>
#include <string.h>

#include <vector>

namespace panel {

bool RegistryKey::create(const char* path) { return key_.create(HKEY_CURRENT_USER, path); }

void RegistryKey::close() { key_.reset(); }

bool RegistryKey::readDword(const char* name, int32_t* value) const {
    if (!key_) return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegQueryValueExA(key_.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return false;
    *value = static_cast<int32_t>(data);
    return true;
}

bool RegistryKey::readText(const char* name, std::string* value, DWORD capacity) const {
    if (!key_ || capacity == 0) return false;
    std::vector<char> buffer(capacity + 1, '\0');  // one guard byte: stored texts may lack their null
    DWORD type = 0;
    DWORD size = capacity;
    if (RegQueryValueExA(key_.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    buffer[size < capacity ? size : capacity] = '\0';
    value->assign(buffer.data());
    return true;
}

bool RegistryKey::writeDword(const char* name, int32_t value) const {
    if (!key_) return false;
    DWORD data = static_cast<DWORD>(value);
    return RegSetValueExA(key_.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
           ERROR_SUCCESS;
}

bool RegistryKey::writeText(const char* name, const std::string& value) const {
    if (!key_) return false;
    return RegSetValueExA(key_.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

std::string ansiFromUtf8(const char* utf8) {
    int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (wideLength <= 0) return std::string();
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), wideLength);
    int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) return std::string();
    std::vector<char> ansi(static_cast<size_t>(ansiLength));
    WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, ansi.data(), ansiLength, nullptr, nullptr);
    return std::string(ansi.data());
}

int32_t parseLeadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) {
            value = static_cast<int64_t>(INT32_MAX) + 1;
            break;
        }
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

std::string loadString(UINT id) {
    char text[256];
    int length = LoadStringA(programInstance(), id, text, sizeof text);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

HWND findHostWindow() { return FindWindowA(host::kMainClass, nullptr); }

void sendReload(WPARAM code) {
    if (HWND hostWindow = findHostWindow()) SendMessageA(hostWindow, settings::kReloadMessage, code, 0);
}

int32_t queryHostPositionMs() {
    HWND hostWindow = findHostWindow();
    if (!hostWindow) return 0;
    return static_cast<int32_t>(SendMessageA(hostWindow, host::kRequest, 0, host::kRequestPosition));
}

void showWarning(HWND owner, UINT textId) {
    std::string text = loadString(textId);
    MessageBoxA(owner, text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
}

HINSTANCE programInstance() { return GetModuleHandleA(nullptr); }

}  // namespace panel
