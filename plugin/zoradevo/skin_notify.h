// Telling others which skin ZoraDevo identified.
#ifndef GLYPHORA_PLUGIN_ZORADEVO_SKIN_NOTIFY_H
#define GLYPHORA_PLUGIN_ZORADEVO_SKIN_NOTIFY_H

#include <windows.h>

namespace zoradevo {

constexpr ULONG_PTR kSkinChangedData = 10650;  // dwData of the WM_COPYDATA to listeners

// Posts 1126 code 6 (lParam: the current skin name) to the main window, then sends
// every registered listener, in slot order, a WM_COPYDATA from the main window with
// the skin name and its terminator; a listener that does not answer within half a second
// is passed over.
void notifySkinChange(HWND mainWindow, const char* skinName, const HWND* listeners, int listenerCount);

}  // namespace zoradevo

#endif
