// The entry point of the plug-in DLL (the linker's default for a DLL).
#include <windows.h>

#include "common/startup/startup.h"

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        startup::runConstructors();
    } else if (reason == DLL_PROCESS_DETACH) {
        startup::runDestructors();
    }
    return TRUE;
}
