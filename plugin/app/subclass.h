// Window subclassing of the host's windows. A procedure is put back only while ours is
// still the window's current one: when another program has subclassed on top of us,
// its procedure calls ours, and writing the host's back would cut it out of the chain.
// Ours then stays installed and passes every message on.
#ifndef GLYPHORA_PLUGIN_APP_SUBCLASS_H
#define GLYPHORA_PLUGIN_APP_SUBCLASS_H

#include <windows.h>

namespace app {

// Installs procedure; returns the procedure it replaced, null when nothing was installed.
WNDPROC subclassWindow(HWND window, WNDPROC procedure);

// Puts previous back when ours is the current procedure; false when it was left alone.
bool restoreProcedure(HWND window, WNDPROC ours, WNDPROC previous);

// A procedure left in a chain must outlive quit: the plug-in's module then takes one
// more reference on itself, so the host's FreeLibrary does not unload the code that
// the other program's procedure still calls.
void keepModuleLoaded();

}  // namespace app

#endif
