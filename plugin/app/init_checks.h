// The checks init runs before it hooks anything: host version, operating system and
// conflicting programs, system language, the host's own menu; and a notice when the
// ANSI code page is UTF-8.
#ifndef GLYPHORA_PLUGIN_APP_INIT_CHECKS_H
#define GLYPHORA_PLUGIN_APP_INIT_CHECKS_H

#include <windows.h>

namespace app {

// Runs the checks in order; a failing one shows its message box and ends the run.
// Sets *compatibleForced on Windows 95.
bool passesHostChecks(HWND mainWindow, bool* compatibleForced);

// The ANSI code page: GetACP by default. Replaceable, since a test system cannot switch
// its own code page to UTF-8 for one program.
using CodePageQuery = UINT(WINAPI*)();
void setCodePageQuery(CodePageQuery query);

// True when the executable path ends exactly (case-sensitively) with tail.
bool pathEndsWith(const char* path, const char* tail);

}  // namespace app

#endif
