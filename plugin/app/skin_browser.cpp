#include "plugin/app/skin_browser.h"
#include "common/text/bounded_format.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/app/dialog_router.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/subclass.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/core/paths.h"
#include "plugin/display/skin_display.h"
#include "plugin/zoradevo/skin_browser_placement.h"
#include "plugin/zoradevo/skin_database.h"
#include "plugin/zoradevo/skin_files.h"
#include "plugin/zoradevo/skin_fingerprint.h"
#include "plugin/zoradevo/skin_notify.h"

namespace app {

namespace {

SkinBrowserHook hook;
PluginTimer builder{kTimerBuilder};

constexpr int kStartupTitle = 256;  // the start-up search reads 255 characters

// --- Keys and titles. ------------------------------------------------------------------

void pressKey(BYTE virtualKey, BYTE scanCode) {
    keybd_event(virtualKey, scanCode, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(virtualKey, scanCode, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

void setAddedTitle(HWND dialog, const char* name) {
    char title[kTitleText];
    text::formatInto(title, sizeof title, "%s [Added - %s]", winamp::kSkinBrowserTitle, name);
    SetWindowTextA(dialog, title);
}

int currentSelection(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

// The list's item names the current skin.
void readSkinName(PluginState& s, HWND list, int index) {
    zoradevo::readSkinListItem(list, index, s.settings.skinName);
    s.settings.skinWithoutName = false;
}

// The skins directory as the host's ini now names it; the host may have changed it
// while its Skin Browser was open.
void rereadSkinsDirectory(PluginState& s) {
    char ini[settings::kPathText];
    if (!text::formatInto(ini, sizeof ini, "%s.ini", s.hostBasePath)) return;
    char directory[settings::kPathText] = "";
    GetPrivateProfileStringA("Winamp", "SkinDir", s.settings.skinsDirectory, directory, sizeof directory, ini);
    text::copyBounded(s.settings.skinsDirectory, sizeof s.settings.skinsDirectory, directory);
}

// Keeps the dialog off the main window: the fingerprints are taken from the screen.
void moveOffMainWindow(PluginState& s, HWND dialog) {
    GetWindowRect(s.mainWindow, &s.display.mainWindowRect);
    RECT d = {};
    if (!GetWindowRect(dialog, &d)) return;
    const RECT& m = s.display.mainWindowRect;
    int top = 0;
    if (zoradevo::skinBrowserTop({m.left, m.top, m.right, m.bottom}, {d.left, d.top, d.right, d.bottom},
                                 GetSystemMetrics(SM_CYSCREEN), &top))
        SetWindowPos(dialog, nullptr, d.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// --- Window procedures. ----------------------------------------------------------------

void dispatchSkinBrowser(PluginState& s, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_DESTROY:
        unhookSkinBrowser();
        break;
    case WM_CLOSE:
        // The close box takes the shown skin like Cancel does: the host has already
        // applied it, and the displays must not stay paused.
        skinBrowserClosing(s);
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) skinBrowserClosing(s);
        break;
    default:
        break;
    }
}

void dispatchSkinList(PluginState& s, HWND list, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_KEYUP:
        skinListKeyUp(s, list, wParam);
        break;
    case WM_TIMER:
        builderTick(s, list, wParam);
        break;
    default:
        break;
    }
}

// Like the main window's hook: no exception unwinds into the host, and a handler that
// fails leaves the message to the dialog. A procedure left in another program's chain
// after the unhook only passes messages on.
LRESULT CALLBACK skinBrowserDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = hook.previousDialogProc;
    PluginState* s = state();
    if (s && hook.dialogHooked && window == hook.dialog) {
        dispatchSkinBrowser(*s, message, wParam);
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK skinListHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = hook.previousListProc;
    PluginState* s = state();
    if (s && hook.listHooked && window == hook.list) {
        dispatchSkinList(*s, window, message, wParam);
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

struct StartupSearch {
    HWND found = nullptr;
};

BOOL CALLBACK rememberSkinBrowser(HWND window, LPARAM context) {
    char title[kStartupTitle] = "";
    GetWindowTextA(window, title, sizeof title);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only the host's own dialog can be hooked; a Skin Browser of another program
    // (a second host) must not be retitled or moved.
    if (strstr(title, winamp::kSkinBrowserTitle) && process == GetCurrentProcessId())
        reinterpret_cast<StartupSearch*>(context)->found = window;
    return TRUE;
}

void startBuild(PluginState& s, HWND list) {
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    hook.itemCount = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    display::destroyTimePanel(s.display);
    s.display.displayActive = false;
    hook.builderIndex = 0;
    UINT interval = static_cast<UINT>(s.settings.SkinTimer > 0 ? s.settings.SkinTimer : 0) * 100;
    builder.start(list, interval);
}

void openSkinFolder(PluginState& s) {
    char path[settings::kPathText];
    if (!zoradevo::skinFolderToOpen(s.settings.skinsDirectory, s.settings.skinName, path, sizeof path)) return;
    ShellExecuteA(hook.dialog, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

const SkinBrowserHook& skinBrowserHook() { return hook; }
bool builderRunning() { return builder.running(); }

void findSkinBrowserAtStartup(PluginState& s) {
    StartupSearch search;
    EnumWindows(rememberSkinBrowser, reinterpret_cast<LPARAM>(&search));
    if (search.found) dispatchActivatedWindow(s, search.found);
}

void hookSkinBrowser(PluginState& s, HWND dialog) {
    if (hook.dialogHooked) return;
    hook.dialog = dialog;
    hook.list = GetDlgItem(dialog, winamp::kListControl);
    char title[kTitleText];
    text::formatInto(title, sizeof title, "%s [F5-Add / F6-Open]", winamp::kSkinBrowserTitle);
    SetWindowTextA(dialog, title);

    s.display.displayActive = false;

    // Hooked flags follow what was really installed, so an unhook never writes a null
    // procedure back.
    if (WNDPROC previous = subclassWindow(dialog, skinBrowserDialogHook)) {
        hook.previousDialogProc = previous;
        hook.dialogHooked = true;
    }
    if (hook.list) {
        if (WNDPROC previous = subclassWindow(hook.list, skinListHook)) {
            hook.previousListProc = previous;
            hook.listHooked = true;
        }
    }

    moveOffMainWindow(s, dialog);

    if (hook.buildRequested) {
        hook.buildRequested = false;
        // The list has the focus, so the key reaches it and starts the builder.
        pressKey(VK_PAUSE, 69);
    }
}

void unhookSkinBrowser() {
    builder.stop();
    // A procedure that another program has subclassed over stays in its chain, passing
    // messages on with the saved previous procedure.
    if (hook.dialogHooked) {
        if (!restoreProcedure(hook.dialog, skinBrowserDialogHook, hook.previousDialogProc)) keepModuleLoaded();
        hook.dialogHooked = false;
    }
    if (hook.listHooked) {
        if (!restoreProcedure(hook.list, skinListHook, hook.previousListProc)) keepModuleLoaded();
        hook.listHooked = false;
    }
}

void releaseSkinBrowser() {
    unhookSkinBrowser();
    // The saved procedures stay: a hook left in another program's chain still calls them.
    SkinBrowserHook released;
    released.previousDialogProc = hook.previousDialogProc;
    released.previousListProc = hook.previousListProc;
    hook = released;
}

void skinBrowserClosing(PluginState& s) {
    unhookSkinBrowser();
    hook.builderIndex = currentSelection(hook.list);
    readSkinName(s, hook.list, hook.builderIndex);
    announceSkin(s);
    rereadSkinsDirectory(s);
    s.display.displayActive = true;
    showChosenSkin(s);
}

void skinListKeyUp(PluginState& s, HWND list, WPARAM key) {
    if (builder.running()) return;
    switch (key) {
    case VK_PAUSE:
        startBuild(s, list);
        break;
    case VK_F5:
        if (!s.settings.RandomSkinTracer) break;
        hook.builderIndex = currentSelection(list);
        addSkinEntry(s, list, hook.builderIndex);
        refreshTitle(s);
        break;
    case VK_F6:
        if (!s.settings.RandomSkinTracer) break;
        hook.builderIndex = currentSelection(list);
        readSkinName(s, list, hook.builderIndex);
        openSkinFolder(s);
        break;
    default:
        break;
    }
}

void addSkinEntry(PluginState& s, HWND list, int index) {
    readSkinName(s, list, index);
    if (s.settings.WritePlEdit)
        zoradevo::writePlaylistEditorFont(s.settings.skinsDirectory, s.settings.skinName, s.settings.FontFaceDlg);
    if (s.settings.RandomSkinTracer && s.settings.skinName[0]) {
        zoradevo::computeSkinFingerprint(s.mainWindow, s.display, s.fingerprintText);
        zoradevo::storeSkinFingerprint(lookUpContextOf(s));
    }
    setAddedTitle(hook.dialog, s.settings.skinName);
    reloadCurrentSkin(s);
}

void builderTick(PluginState& s, HWND list, WPARAM id) {
    if (id != kTimerBuilder || !builder.running()) return;
    if (hook.builderIndex >= hook.itemCount) {
        builder.stop();
        // The dialog's default button closes it, and the closing takes the last skin.
        pressKey(VK_RETURN, 28);
        return;
    }
    addSkinEntry(s, list, hook.builderIndex);
    // The host applies the next item's skin; the next tick records it.
    pressKey(VK_DOWN, 80);
    ++hook.builderIndex;
}

void requestDatabaseBuild() {
    hook.buildRequested = true;
    keybd_event(VK_MENU, 56, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event('S', 31, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event('S', 31, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    keybd_event(VK_MENU, 56, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

}  // namespace app
