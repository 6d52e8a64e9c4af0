/*
 * Gives the pages their text conversion, number parsing and string loading, and their contact with
 * the host, whose window is looked up afresh for each message. Failed text calls yield an empty
 * field and a missing host yields 0 or no message, so callers need no error path.
 */
#include "controlpanel/panel_support.h"

#include "plugin/core/winamp_interface.h"

#include <ctype.h>

namespace panel {

FieldText ansiFromUtf8(const char* utf8) {
    // The literals converted are short: a text longer than the field is left empty.
    FieldText ansi;
    wchar_t wide[FieldText::kSize];
    if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, FieldText::kSize) <= 0) return ansi;
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.chars, FieldText::kSize, nullptr, nullptr) <= 0) ansi.clear();
    return ansi;
}

int32_t parseLeadingInteger(const char* text) {
    size_t i = 0;
    while (text[i] && isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int64_t value = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stopping one past INT32_MAX keeps the 64-bit value from overflowing and still lets a
        // negative number reach INT32_MIN: -99999999999 stops at 2147483648 and becomes
        // -2147483648, while the positive form is clamped to 2147483647.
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

FieldText loadString(UINT id) {
    FieldText text;
    if (LoadStringA(programInstance(), id, text.chars, FieldText::kSize) <= 0) text.clear();
    return text;
}

HWND findHostWindow() { return FindWindowA(winamp::kMainClass, nullptr); }

void sendReload(WPARAM code) {
    if (HWND hostWindow = findHostWindow()) SendMessageA(hostWindow, settings::kReloadMessage, code, 0);
}

int32_t queryHostPositionMs() {
    HWND hostWindow = findHostWindow();
    if (!hostWindow) return 0;
    // SendMessage waits for the host's answer, which is passed on unchecked, so callers must
    // expect a negative position.
    return static_cast<int32_t>(SendMessageA(hostWindow, winamp::kRequest, 0, winamp::kRequestPosition));
}

void showWarning(HWND owner, UINT textId) {
    FieldText text = loadString(textId);
    MessageBoxA(owner, text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
}

HINSTANCE programInstance() { return GetModuleHandleA(nullptr); }

}  // namespace panel
