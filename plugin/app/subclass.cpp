/*
 * Swaps window procedures through GWLP_WNDPROC and can pin the module for one that must stay
 * installed.
 */
#include "plugin/app/subclass.h"

namespace app {

WNDPROC subclassWindow(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

bool restoreProcedure(HWND window, WNDPROC ours, WNDPROC previous) {
    // A null previous means nothing was installed, so there is nothing to put back.
    if (!window || !previous || !IsWindow(window)) return false;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) != ours) return false;
    subclassWindow(window, previous);
    return true;
}

void keepModuleLoaded() {
    static bool kept = false;
    if (kept) return;
    // The module that holds this function, found from its address (no GetModuleHandleEx
    // before Windows XP).
    MEMORY_BASIC_INFORMATION info = {};
    if (!VirtualQuery(reinterpret_cast<const void*>(&keepModuleLoaded), &info, sizeof info)) return;
    char path[MAX_PATH] = "";
    // The allocation base of a mapped module is its HMODULE.
    if (!GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), path, sizeof path)) return;
    // Loading an already loaded module only raises its reference count; on failure kept stays
    // false and a later call retries.
    kept = LoadLibraryA(path) != nullptr;
}

}  // namespace app
