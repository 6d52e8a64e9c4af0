// The hook on the host's main window: every message passes through mainWindowHook,
// which lets the plug-in act first and then hands the message to the host.
#ifndef GLYPHORA_PLUGIN_APP_MAIN_WINDOW_HOOK_H
#define GLYPHORA_PLUGIN_APP_MAIN_WINDOW_HOOK_H

#include <windows.h>

#include "plugin/app/plugin_state.h"

namespace app {

// Replaces the main window's procedure, then the playlist editor's (when there is one).
void installHooks(HWND mainWindow, HWND playlistWindow);
// Puts the previous procedures back: the playlist editor's first, then the main window's.
void removeHooks();

LRESULT CALLBACK mainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The display tick (timer 1040): time, A-B repeat and scroll steps, then the title and
// info fields drawn again where the host drew over them.
void onDisplayTick(PluginState& s);

// Hands a message on to the host's previous procedure of the main window.
LRESULT callHostMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Hit regions of the main window in client coordinates (bounds inclusive).
bool inVolumeRegion(int x, int y, bool doubleSize);
bool inPositionBar(int x, int y, bool doubleSize);
bool inOptionColumn(int x, int y, bool doubleSize);
bool inTimeClickArea(int x, int y, const display::DisplayState& display);

// Listener table of the skin-change notifications.
void registerListener(PluginState& s, HWND window);
void removeListener(PluginState& s, HWND window);

}  // namespace app

#endif
