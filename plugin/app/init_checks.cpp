/*
 * Decides whether the plug-in may run in this host on this system. passesHostChecks goes from the
 * host's version to the platform and its conflicting programs, then to the system locale and the
 * host's menu, and the first failure shows one message and returns false. The UTF-8 notice comes
 * last and does not change the result. The only state kept between calls is the replaceable code
 * page query.
 */
#include "plugin/app/init_checks.h"

#include <tlhelp32.h>

#include <cstring>

#include "plugin/app/plugin_state.h"
#include "plugin/core/handles.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/core/plugin_message.h"

namespace app {

namespace {

constexpr const char* kVersionMessage = "Please use Winamp Version 2.03 or later";
constexpr const char* kProcessMessage =
    "Instance of Zephrin or Mirelle was detected!! You can't use this plug-in with them at the same time.";
constexpr const char* kWindowMessage =
    "Instance of Zephrin or Mirelle exists!!\nYou can't use Glyphora Plug-In with them at the same time.";
// Serves two refusals: an unknown platform and a system locale that is not Japanese.
constexpr const char* kSystemMessage = "Unsupported Operating System";
constexpr const char* kMenuMessage = "Please use original version of winamp.exe";
constexpr const char* kUtf8Message =
    "The system code page is UTF-8 (65001).\n\n"
    "Japanese song titles in Shift-JIS (ID3 tags, playlists) come out garbled. "
    "Titles of plain letters and digits, the time, bitrate and sample rate still show correctly.\n\n"
    "Turn off \"Beta: Use Unicode UTF-8 for worldwide language support\" (Region, Administrative, "
    "Change system locale) and restart Windows.";

// Never null, since setCodePageQuery puts GetACP back when it is given null; passesHostChecks can
// call it without a test.
CodePageQuery codePageQuery = GetACP;

// Returns false in every case, so a check can show its message and end the run in one return
// statement.
bool fail(HWND mainWindow, const char* message) {
    core::showPluginMessage(mainWindow, message, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Windows 9x: walk the process snapshot looking for a conflicting program. The
// Toolhelp functions are looked up by name, as early Windows NT lacks them.
bool conflictingProcessRunning() {
    using SnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
    using WalkFn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return false;
    auto createSnapshot =
        reinterpret_cast<SnapshotFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "CreateToolhelp32Snapshot")));
    auto first = reinterpret_cast<WalkFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "Process32First")));
    auto next = reinterpret_cast<WalkFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "Process32Next")));
    // Without these functions nothing can be searched, and the answer is that no conflict was
    // found.
    if (!createSnapshot || !first || !next) return false;
    handles::KernelHandle snapshot(createSnapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    bool found = false;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize holds the structure's size, so it is set before the first
    // call and again before each further one.
    entry.dwSize = sizeof entry;
    for (BOOL more = first(snapshot.get(), &entry); more && !found; more = next(snapshot.get(), &entry)) {
        // The tails are in capitals because pathEndsWith compares case-sensitively.
        found = pathEndsWith(entry.szExeFile, "MIRELLE.EXE") || pathEndsWith(entry.szExeFile, "ZEPHRIN.EXE");
        entry.dwSize = sizeof entry;
    }
    return found;
}

bool hostMenuIsOriginal(HWND mainWindow) {
    HINSTANCE hostInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE));
    handles::Menu menu(LoadMenuA(hostInstance, MAKEINTRESOURCEA(winamp::kMenuMain)));
    if (!menu) return true;  // no menu to compare: the check is skipped
    char text[81] = "";
    // MF_BYCOMMAND finds the item by its id wherever it stands, submenus included; a missing item
    // gives length 0 and fails the check.
    int length = GetMenuStringA(menu.get(), winamp::kCommandAbout, text, sizeof text, MF_BYCOMMAND);
    return length > 0 && strcmp(text, "&Winamp...") == 0;
}

}  // namespace

void setCodePageQuery(CodePageQuery query) { codePageQuery = query ? query : GetACP; }

bool pathEndsWith(const char* path, const char* tail) {
    size_t pathLength = strlen(path), tailLength = strlen(tail);
    // The length test comes first so that the pointer cannot land before the start of path. For
    // "C:\X\MIRELLE.EXE" (16 characters) and an 11-character tail, the comparison starts at offset
    // 5.
    return pathLength >= tailLength && strcmp(path + pathLength - tailLength, tail) == 0;
}

bool passesHostChecks(HWND mainWindow, bool* compatibleForced) {
    *compatibleForced = false;
    LRESULT version = SendMessageA(mainWindow, winamp::kRequest, 0, winamp::kRequestVersion);
    // The version is coded in hex digits, 0x2003 being 2.03 and 0x2091 being 2.91. A window that
    // does not answer the request gives 0 and is refused.
    if (static_cast<int>(version) < 0x2003) return fail(mainWindow, kVersionMessage);

    OSVERSIONINFOA os = {};
    os.dwOSVersionInfoSize = sizeof os;
    GetVersionExA(&os);
    if (os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        // Windows 95 is version 4.0 and Windows 98 is 4.10, so a minor version below 10 means 95.
        // The flag is set before the process check and stays set even if that one fails.
        if (os.dwMinorVersion < 10) *compatibleForced = true;
        if (conflictingProcessRunning()) return fail(mainWindow, kProcessMessage);
    } else if (os.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        // The first argument is a window class, not a title; on NT this search takes the place of
        // the process walk.
        if (FindWindowA("Tzephrin", nullptr)) return fail(mainWindow, kWindowMessage);
    } else {
        return fail(mainWindow, kSystemMessage);
    }

    // LOWORD drops the sort order and keeps the language: 0x00010411 still counts as Japanese
    // (0x0411), while 0x0409 is refused. The system's locale is asked for, not the user's.
    if (LOWORD(GetSystemDefaultLCID()) != 0x0411) return fail(mainWindow, kSystemMessage);
    if (!hostMenuIsOriginal(mainWindow)) return fail(mainWindow, kMenuMessage);
    // Windows 10's UTF-8 option keeps the locale Japanese but makes every ANSI text UTF-8:
    // the host hands over Shift-JIS bytes that the system then reads as UTF-8. Whatever is
    // ASCII (and the skin's digits) still draws right, so the plug-in runs on, once told.
    if (codePageQuery() == CP_UTF8) core::showPluginMessage(mainWindow, kUtf8Message, MB_OK | MB_ICONINFORMATION);
    return true;
}

}  // namespace app
