/*
 * Subclasses the host's Skin Browser dialog and its list so that skins can be recorded singly or
 * in one run over the whole list. The window handles, the replaced procedures and the builder's
 * position live in one shared hook record, which hooking fills and the window procedures work
 * from. Key releases in the list start the commands, and the builder presses Down and Enter
 * itself, so the list must keep the focus during a run. Hooking pauses the displays; closing the
 * dialog restores the procedures, takes over the selected skin and switches the displays on again.
 */
#include "plugin/zoradevo/skin_browser.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/host_interface.h"
#include "plugin/core/paths.h"
#include "plugin/display/skin_display.h"
#include "plugin/display/time_display.h"
#include "plugin/display/title_line.h"
#include "plugin/playlist/dialog_decoration.h"
#include "plugin/zoradevo/skin_browser_placement.h"
#include "plugin/zoradevo/skin_database.h"
#include "plugin/zoradevo/skin_fingerprint.h"
#include "plugin/zoradevo/skin_notify.h"

namespace zoradevo {

namespace {

// One record is enough because hookSkinBrowser refuses a second dialog while one is hooked. Its
// handles outlive the unhooking, and skinBrowserClosing still reads the list through them.
SkinBrowserHook hook;

constexpr int kTitleText = core::kTitleText;
constexpr int kStartupTitle = 256;  // the start-up search reads 255 characters

// --- What the displays do around a skin change. ---------------------------------------

// The chosen skin's per-skin ini and bitmaps, without re-reading the registry.
void reloadChosenSkin(core::PluginState& s) {
    display::reloadSkinDisplay(display::DisplayContext{s.display, s.settings, s.mainWindow}, false);
}

// --- Keys and titles. ------------------------------------------------------------------

void pressKey(BYTE virtualKey, BYTE scanCode) {
    // These events join the system's input queue and go to whichever window has the focus when
    // they are taken out, so nothing has happened yet when this returns.
    keybd_event(virtualKey, scanCode, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(virtualKey, scanCode, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

void setAddedTitle(HWND dialog, const char* name) {
    char title[kTitleText];
    snprintf(title, sizeof title, "%s [Added - %s]", host::kSkinBrowserTitle, name);
    SetWindowTextA(dialog, title);
}

// Gives LB_ERR (-1) when nothing is selected; readSkinListItem then finds no text for that index
// and stores an empty skin name.
int currentSelection(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

// The skins directory as the host's ini now names it; the host may have changed it
// while its Skin Browser was open.
void rereadSkinsDirectory(core::PluginState& s) {
    char ini[settings::kPathText];
    // A cut path would name another file, so the directory known so far is kept.
    if (snprintf(ini, sizeof ini, "%s.ini", s.hostBasePath) >= static_cast<int>(sizeof ini)) return;
    char directory[settings::kPathText] = "";
    // The present directory is also the default, so an ini without the key changes nothing.
    GetPrivateProfileStringA("Winamp", "SkinDir", s.settings.skinsDirectory, directory, sizeof directory, ini);
    text::copyBounded(s.settings.skinsDirectory, sizeof s.settings.skinsDirectory, directory);
}

// Keeps the dialog off the main window: the fingerprints are taken from the screen.
void moveOffMainWindow(core::PluginState& s, HWND dialog) {
    GetWindowRect(s.mainWindow, &s.display.mainWindowRect);
    RECT d = {};
    if (!GetWindowRect(dialog, &d)) return;
    const RECT& m = s.display.mainWindowRect;
    int top = 0;
    // Only the top edge moves. The zero width and height are ignored because of SWP_NOSIZE, and a
    // false result leaves the dialog where it is.
    if (skinBrowserTop({m.left, m.top, m.right, m.bottom}, {d.left, d.top, d.right, d.bottom},
                       GetSystemMetrics(SM_CYSCREEN), &top))
        SetWindowPos(dialog, nullptr, d.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// --- Window procedures. ----------------------------------------------------------------

LRESULT CALLBACK skinBrowserDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied before the message is handled, since handling it may unhook the dialog, and the
    // message must still reach the host's procedure.
    WNDPROC previous = hook.previousDialogProc;
    if (core::PluginState* s = core::state()) {
        switch (message) {
        case WM_DESTROY:
            unhookSkinBrowser();
            break;
        case WM_CLOSE:
            // The close box takes the shown skin like Cancel does: the host has already
            // applied it, and the displays must not stay paused.
            skinBrowserClosing(*s, window);
            break;
        case WM_COMMAND:
            // Enter and Esc arrive here as IDOK and IDCANCEL too, which is how the builder's own
            // Enter ends a run. The closing unhooks first, so a command that the dialog sends
            // itself while handling WM_CLOSE does not run it twice.
            if (HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
                skinBrowserClosing(*s, window);
            break;
        default:
            break;
        }
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK skinListHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = hook.previousListProc;
    if (core::PluginState* s = core::state()) {
        switch (message) {
        case WM_KEYUP:
            skinListKeyUp(*s, window, wParam);
            break;
        case WM_TIMER:
            builderTick(*s, window, wParam);
            break;
        default:
            break;
        }
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

// Installs and restores alike: returns the procedure that was in place, or null when the call
// failed.
WNDPROC replaceProcedure(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

struct StartupSearch {
    HWND found = nullptr;
};

// Matches part of the title, because a hooked dialog carries a suffix after it. The enumeration is
// not stopped at a hit, so the last matching window wins.
BOOL CALLBACK rememberSkinBrowser(HWND window, LPARAM context) {
    char title[kStartupTitle] = "";
    GetWindowTextA(window, title, sizeof title);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only the host's own dialog can be hooked; a Skin Browser of another program
    // (a second host) must not be retitled or moved.
    if (strstr(title, host::kSkinBrowserTitle) && process == GetCurrentProcessId())
        reinterpret_cast<StartupSearch*>(context)->found = window;
    return TRUE;
}

void startBuild(core::PluginState& s, HWND list) {
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    // Counted once for the run; builderTick compares its index with this number to find the end.
    hook.itemCount = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    display::destroyTimePanel(s.display);
    s.display.displayActive = false;
    hook.builderIndex = 0;
    // The setting counts tenths of a second: 5 gives 500 ms. Negative values become 0 before the
    // multiplication, as they would otherwise wrap to a huge unsigned interval; the system raises
    // 0 to its shortest period.
    UINT interval = static_cast<UINT>(s.settings.SkinTimer > 0 ? s.settings.SkinTimer : 0) * 100;
    hook.builderRunning = SetTimer(list, kTimerBuilder, interval, nullptr) != 0;
}

void openSkinFolder(core::PluginState& s) {
    char path[settings::kPathText];
    // The null verb below opens whatever the path names, so it is used only after a directory was
    // found there.
    if (!skinFolderToOpen(s.settings.skinsDirectory, s.settings.skinName, path, sizeof path)) return;
    ShellExecuteA(hook.dialog, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

const SkinBrowserHook& skinBrowserHook() { return hook; }

void findSkinBrowserAtStartup(core::PluginState& s) {
    StartupSearch search;
    // EnumWindows returns only after its last callback, so the address of a local can be handed
    // over.
    EnumWindows(rememberSkinBrowser, reinterpret_cast<LPARAM>(&search));
    if (search.found) playlist::dispatchActivatedWindow(s, search.found);
}

void hookSkinBrowser(core::PluginState& s, HWND dialog) {
    // Hooking twice would record our own procedure as the previous one, and passing a message on
    // would then call itself without end.
    if (hook.dialogHooked) return;
    hook.dialog = dialog;
    hook.list = GetDlgItem(dialog, host::kListControl);
    char title[kTitleText];
    snprintf(title, sizeof title, "%s [F5-Add / F6-Open]", host::kSkinBrowserTitle);
    SetWindowTextA(dialog, title);

    // Stays off until skinBrowserClosing.
    s.display.displayActive = false;

    // Hooked flags follow what was really installed, so an unhook never writes a null
    // procedure back.
    if (WNDPROC previous = replaceProcedure(dialog, skinBrowserDialogHook)) {
        hook.previousDialogProc = previous;
        hook.dialogHooked = true;
    }
    if (hook.list) {
        if (WNDPROC previous = replaceProcedure(hook.list, skinListHook)) {
            hook.previousListProc = previous;
            hook.listHooked = true;
        }
    }

    moveOffMainWindow(s, dialog);

    // Set by requestDatabaseBuild before the dialog existed. It is cleared at once so that a later
    // opening by the user does not start another build.
    if (hook.buildRequested) {
        hook.buildRequested = false;
        // The list has the focus, so the key reaches it and starts the builder.
        pressKey(VK_PAUSE, 69);
    }
}

// Each part is undone only if its flag is set, so a repeated call does nothing. The timer belongs
// to the list window and is stopped through the same handle.
void unhookSkinBrowser() {
    if (hook.builderRunning) {
        KillTimer(hook.list, kTimerBuilder);
        hook.builderRunning = false;
    }
    if (hook.dialogHooked) {
        replaceProcedure(hook.dialog, hook.previousDialogProc);
        hook.dialogHooked = false;
    }
    if (hook.listHooked) {
        replaceProcedure(hook.list, hook.previousListProc);
        hook.listHooked = false;
    }
}

// Also forgets the handles and a pending build request, which unhooking alone leaves in place.
void releaseSkinBrowser() {
    unhookSkinBrowser();
    hook = SkinBrowserHook();
}

// Runs before the host's procedure sees the message, while the list still exists and its selection
// can be read. Name and directory are both settled before the reload, which works from the
// settings.
void skinBrowserClosing(core::PluginState& s, HWND dialog) {
    (void)dialog;
    unhookSkinBrowser();
    hook.builderIndex = currentSelection(hook.list);
    readSkinListItem(s, hook.list, hook.builderIndex);
    notifySkinChange(s);
    rereadSkinsDirectory(s);
    s.display.displayActive = true;
    reloadChosenSkin(s);
    display::paintTimePanelBackground(s);
    display::refreshTitle(s);
}

void readSkinListItem(core::PluginState& s, HWND list, int index) {
    char item[settings::kPathText] = "";
    // LB_GETTEXT writes the whole item; a text that could not be a folder name below
    // the skins directory would overrun the buffer and is taken as no name.
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // The length excludes the terminator, so it must be strictly below the buffer size. In the
    // failing cases the item stays empty.
    if (length != LB_ERR && length < static_cast<LRESULT>(sizeof item))
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
    // The list's entry for no skin is stored as an empty name, which playlistEditorFontPath takes
    // to mean the skins directory itself.
    if (strcmp(item, kNoSkinItem) == 0) item[0] = '\0';
    text::copyBounded(s.settings.skinName, sizeof s.settings.skinName, item);
}

void skinListKeyUp(core::PluginState& s, HWND list, WPARAM key) {
    // The builder's own Down key is released in this list as well, and a second Pause would start
    // the run over from the first item.
    if (hook.builderRunning) return;
    switch (key) {
    case VK_PAUSE:
        startBuild(s, list);
        break;
    case VK_F5:
        if (!s.settings.RandomSkinTracer) break;
        hook.builderIndex = currentSelection(list);
        addSkinEntry(s, list, hook.builderIndex);
        display::refreshTitle(s);
        break;
    case VK_F6:
        if (!s.settings.RandomSkinTracer) break;
        hook.builderIndex = currentSelection(list);
        readSkinListItem(s, list, hook.builderIndex);
        openSkinFolder(s);
        break;
    default:
        break;
    }
}

// Records the skin the host is showing now under the name at this index, so the host must have
// applied that item before the call. The name is read first because the later steps take it from
// the settings. An empty name gets no fingerprint.
void addSkinEntry(core::PluginState& s, HWND list, int index) {
    readSkinListItem(s, list, index);
    if (s.settings.WritePlEdit) writePlaylistEditorFont(s);
    if (s.settings.RandomSkinTracer && s.settings.skinName[0]) {
        computeSkinFingerprint(s.mainWindow, s.display, s.fingerprintText);
        storeSkinFingerprint(s);
    }
    setAddedTitle(hook.dialog, s.settings.skinName);
    reloadChosenSkin(s);
}

void builderTick(core::PluginState& s, HWND list, WPARAM id) {
    // A WM_TIMER already queued survives KillTimer, so the flag is tested along with the id.
    if (id != kTimerBuilder || !hook.builderRunning) return;
    // With 3 items, the first three ticks record indexes 0, 1 and 2, and the fourth ends the run.
    if (hook.builderIndex >= hook.itemCount) {
        hook.builderRunning = false;
        KillTimer(list, kTimerBuilder);
        // The dialog's default button closes it, and the closing takes the last skin.
        pressKey(VK_RETURN, 28);
        return;
    }
    addSkinEntry(s, list, hook.builderIndex);
    // The host applies the next item's skin; the next tick records it.
    pressKey(VK_DOWN, 80);
    ++hook.builderIndex;
}

void writePlaylistEditorFont(const core::PluginState& s) {
    char path[settings::kPathText];
    if (!playlistEditorFontPath(s.settings.skinsDirectory, s.settings.skinName, path, sizeof path)) return;
    // Creates the file if it is absent but not its folder; for a skin without one the write fails
    // and the run goes on.
    WritePrivateProfileStringA("Text", "Font", s.settings.FontFaceDlg, path);
}

void requestDatabaseBuild() {
    // Set before the keys go out, since hookSkinBrowser looks for it when the dialog they call up
    // appears. Alt is held down around S to make the combination.
    hook.buildRequested = true;
    keybd_event(VK_MENU, 56, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event('S', 31, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event('S', 31, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    keybd_event(VK_MENU, 56, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

// "C:\Skins" and "Blue" give "C:\Skins\Blue\pledit.txt"; an empty or null name gives
// "C:\Skins\pledit.txt".
bool playlistEditorFontPath(const char* skinsDirectory, const char* skinName, char* path, size_t size) {
    int written = 0;
    if (!skinName || !*skinName)
        written = snprintf(path, size, "%s\\pledit.txt", skinsDirectory);
    else if (paths::isPlainFolderName(skinName))
        written = snprintf(path, size, "%s\\%s\\pledit.txt", skinsDirectory, skinName);
    else
        return false;
    // snprintf returns the length the full text needs, so a result equal to the size already means
    // the last character was lost.
    return written > 0 && static_cast<size_t>(written) < size;
}

bool skinFolderToOpen(const char* skinsDirectory, const char* skinName, char* path, size_t size) {
    if (!paths::isPlainFolderName(skinName)) return false;
    int written = snprintf(path, size, "%s\\%s", skinsDirectory, skinName);
    if (written <= 0 || static_cast<size_t>(written) >= size) return false;
    DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the directory test, so it is ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace zoradevo
