// The host's Skin Browser, hooked while it is open: F5 in its list records the shown
// skin in the ZoraDevo database, F6 opens the skin's folder, and Pause starts the
// Database Builder, which walks the whole list with synthetic Down keys on timer 1045
// and closes the dialog with Enter at the end.
#ifndef GLYPHORA_PLUGIN_APP_SKIN_BROWSER_H
#define GLYPHORA_PLUGIN_APP_SKIN_BROWSER_H

#include <windows.h>

#include "plugin/app/plugin_state.h"

namespace app {

struct SkinBrowserHook {
    HWND dialog = nullptr;
    HWND list = nullptr;
    WNDPROC previousDialogProc = nullptr;
    WNDPROC previousListProc = nullptr;
    bool dialogHooked = false;
    bool listHooked = false;
    int builderIndex = 0;
    int itemCount = 0;
    bool buildRequested = false;
};

// The hook's state. It lives beside the plug-in's state rather than in it, like the
// main window's previous procedure: the host's windows call the hooks, and the saved
// procedures must stay reachable for as long as they are installed.
const SkinBrowserHook& skinBrowserHook();
// Whether the Database Builder walks the list.
bool builderRunning();

// Start-up: a Skin Browser of the host's process that is already open is decorated
// and hooked as if it had just become active.
void findSkinBrowserAtStartup(PluginState& s);

// Retitles and hooks the dialog and its list, pauses the displays, moves the dialog
// off the main window, and starts a requested build. Does nothing when already hooked.
void hookSkinBrowser(PluginState& s, HWND dialog);
// Stops a running build and puts the saved procedures back.
void unhookSkinBrowser();
// Tear-down: unhooks and forgets the dialog and any build request.
void releaseSkinBrowser();

// OK, Cancel or the close box: the selected skin becomes the current skin and the
// displays resume with it.
void skinBrowserClosing(PluginState& s);

void skinListKeyUp(PluginState& s, HWND list, WPARAM key);
void builderTick(PluginState& s, HWND list, WPARAM id);
void addSkinEntry(PluginState& s, HWND list, int index);

// Opens the Skin Browser through the host (Alt+S) with a build to start once it is hooked.
void requestDatabaseBuild();

}  // namespace app

#endif
