/*
 * Gives Win32 tests plain calls for registry values, message boxes, window pixels, synthetic input
 * and files. The registry writers create their key on demand, while both readers share one routine
 * that checks the stored type before handing data out. A message box is caught by a thread hook,
 * which finds the current watcher through a file-level pointer, records the box and posts its
 * answer. Synthetic input only enters the system's queue, so its effect shows after the caller
 * pumps messages.
 */
#include "tests/support/win_test_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/win32/dib.h"

namespace testsupport {

int screenBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

std::string tempPath(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + name;
}

std::string tempFolder(const char* name) {
    std::string folder = tempPath(name);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

namespace {

// Works depth first, because on NT systems RegDeleteKeyA refuses a key that still has subkeys. A
// key that cannot be opened, such as one that does not exist, is skipped silently.
void deleteTree(HKEY parent, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char child[256];
    DWORD length = sizeof child;
    // Index 0 is asked for every time: deleting a child moves the next one down to 0, so a rising
    // index would skip every second key.
    while (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        deleteTree(key, child);
        // The call replaced length with the length of the name it found, so the full buffer size
        // is restored for the next name.
        length = sizeof child;
    }
    RegCloseKey(key);
    RegDeleteKeyA(parent, name);
}

HKEY createKey(const char* subkey) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// A hook procedure gets no user pointer, so it reaches its watcher through this one. The watcher
// constructed last holds it; while it is null the hook just passes events on.
MessageBoxWatcher* activeWatcher = nullptr;

// A system message box holds its buttons, one text static (id 0xFFFF) and its icon
// (1088) and nothing else; other dialogs with unnamed labels are left alone.
bool looksLikeMessageBox(HWND dialog) {
    int texts = 0;
    bool foreign = false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (id == 0xFFFF)
            ++texts;
        else if (id != 1088 && (id < IDOK || id > IDCONTINUE))
            foreign = true;
    }
    // Two labels with id 0xFFFF give texts == 2, and an edit control with id 1000 sets foreign;
    // either one rules the dialog out.
    return texts == 1 && !foreign;
}

MessageBoxIcon iconOf(HWND box) {
    HWND iconControl = GetDlgItem(box, 1088);  // the icon static of the system message box
    if (!iconControl) return MessageBoxIcon::None;
    HICON icon = reinterpret_cast<HICON>(SendMessageA(iconControl, STM_GETICON, 0, 0));
    if (!icon || !(GetWindowLongA(iconControl, GWL_STYLE) & WS_VISIBLE)) return MessageBoxIcon::None;
    struct Known {
        LPCSTR id;
        MessageBoxIcon kind;
    };
    const Known known[] = {{IDI_EXCLAMATION, MessageBoxIcon::Exclamation},
                           {IDI_ASTERISK, MessageBoxIcon::Information},
                           {IDI_QUESTION, MessageBoxIcon::Question},
                           {IDI_HAND, MessageBoxIcon::Error}};
    // LoadIconA with a null instance returns a shared handle for a system icon, so equal handles
    // mean the same icon and nothing has to be destroyed.
    for (const Known& k : known)
        if (LoadIconA(nullptr, k.id) == icon) return k.kind;
    return MessageBoxIcon::Unknown;
}

}  // namespace

void deleteKestovanKey() { deleteTree(HKEY_CURRENT_USER, "Software\\Kestovan"); }

// When createKey returns null, the value stays unwritten and the caller is not told.
void setDword(const char* subkey, const char* name, DWORD value) {
    if (HKEY key = createKey(subkey)) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

void setString(const char* subkey, const char* name, const char* value) {
    if (HKEY key = createKey(subkey)) {
        // The terminator is counted in the size: "abc" is stored as 4 bytes.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(strlen(value) + 1));
        RegCloseKey(key);
    }
}

namespace {

// Reads a value of the given type whole; false when absent or of another type.
bool readValue(const char* subkey, const char* name, DWORD wantedType, std::string* data) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    // With a null buffer this query returns just the type and the size, which the second query
    // needs for its buffer.
    bool ok = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wantedType;
    if (ok) {
        data->assign(size, '\0');
        ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&(*data)[0]), &size) == ERROR_SUCCESS;
        data->resize(size);
    }
    RegCloseKey(key);
    return ok;
}

}  // namespace

bool readDword(const char* subkey, const char* name, DWORD* value) {
    std::string data;
    // Data of a size other than 4 bytes is refused, and *value keeps its old content on failure.
    if (!readValue(subkey, name, REG_DWORD, &data) || data.size() != sizeof *value) return false;
    memcpy(value, data.data(), sizeof *value);
    return true;
}

bool readString(const char* subkey, const char* name, std::string* value) {
    std::string data;
    if (!readValue(subkey, name, REG_SZ, &data)) return false;
    *value = data.c_str();  // stored with or without its terminator
    return true;
}

MessageBoxWatcher::MessageBoxWatcher() {
    activeWatcher = this;
    // A null module with this thread's id limits the hook to windows of the test's own thread.
    hook_ = SetWindowsHookExA(WH_CBT, cbtProc, nullptr, GetCurrentThreadId());
}

MessageBoxWatcher::~MessageBoxWatcher() {
    if (hook_) UnhookWindowsHookEx(hook_);
    // With two watchers alive, destroying the older one must leave the newer one active.
    if (activeWatcher == this) activeWatcher = nullptr;
}

LRESULT CALLBACK MessageBoxWatcher::cbtProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && activeWatcher) {
        HWND window = reinterpret_cast<HWND>(wParam);
        // Longer class names are cut to 15 characters, which still cannot equal the 6 characters
        // of the dialog class "#32770".
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (strcmp(className, "#32770") == 0 && looksLikeMessageBox(window)) activeWatcher->onActivate(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxWatcher::onActivate(HWND box) {
    ObservedMessageBox seen;
    seen.owner = GetWindow(box, GW_OWNER);
    char text[1024] = {};
    GetWindowTextA(box, text, sizeof text);
    seen.caption = text;
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    seen.text = text;
    seen.icon = iconOf(box);
    // This order is also the order of seen.buttons, and so decides the default answer below: a
    // Yes/No box gets IDYES.
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
        HWND button = GetDlgItem(box, id);
        if (button && (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE)) seen.buttons.push_back(id);
    }
    if (!answers_.empty()) {
        seen.answer = answers_.front();
        answers_.pop_front();
    } else {
        seen.answer = seen.buttons.empty() ? IDOK : seen.buttons.front();
    }
    seen_.push_back(seen);
    // Posted rather than sent, because the box is still being activated inside the hook; its own
    // message loop takes the command afterwards.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(seen.answer, BN_CLICKED), 0);
}

// Returns a result without pixels when the client area cannot be read or is empty, as for a
// minimised window.
WindowPixels captureClient(HWND window) {
    WindowPixels result;
    RECT client;
    if (!GetClientRect(window, &client)) return result;
    result.width = client.right;
    result.height = client.bottom;
    if (result.width <= 0 || result.height <= 0) return result;

    BITMAPINFO info = win32::topDownBitmapInfo(result.width, result.height);
    void* bits = nullptr;
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, result.width, result.height, windowDc, 0, 0, SRCCOPY);
    // GDI may batch its drawing, so the copy has to be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const DWORD* rows = static_cast<const DWORD*>(bits);
    result.pixels.resize(static_cast<size_t>(result.width) * result.height);
    for (size_t i = 0; i < result.pixels.size(); ++i) {
        DWORD bgr = rows[i];
        // The bitmap holds 0x00RRGGBB and a COLORREF is 0x00BBGGRR: 0x00FF8000 becomes 0x000080FF.
        result.pixels[i] = RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }
    // A bitmap cannot be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    SelectObject(memoryDc, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return result;
}

// Dispatches what is waiting at least once, even for 0 milliseconds. The unsigned subtraction
// survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
void pumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (GetTickCount() - start >= milliseconds) break;
        // Sleeps until new input arrives, but no longer than 5 ms, so that the time limit is
        // checked regularly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

namespace {

void sendMouseButton(DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void sendKey(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

}  // namespace

POINT screenPoint(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

void clickAt(POINT screen, bool rightButton) {
    SetCursorPos(screen.x, screen.y);
    // Lets windows handle the mouse move before the button goes down. The button messages
    // themselves are left for the caller to pump.
    pumpMessages(30);
    sendMouseButton(rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    sendMouseButton(rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

// The second clickAt pumps before it presses, so the first click is dispatched by then. The system
// makes a double click of the pair if both fall within its double-click time.
void doubleClickAt(POINT screen) {
    clickAt(screen);
    clickAt(screen);
}

void typeKey(WORD key, WORD modifier) {
    if (modifier) sendKey(modifier, false);
    sendKey(key, false);
    sendKey(key, true);
    if (modifier) sendKey(modifier, true);
}

std::string requestedWindowsVersion() {
    const char* value = getenv("GLYPHORA_WINVER");
    return value ? value : "";
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take every byte, white space included; a stream that failed to open
    // is at its end at once.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
