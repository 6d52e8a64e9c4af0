// The entry point of a GUI program (the linker's default for the windows subsystem):
// WinMain with the command line after the program's name and the show state the
// program was started with, as MinGW's start-up hands them over.
#include <windows.h>

#include <cstdlib>

#include "common/startup/startup.h"

namespace {

// The command line after the program's name (quoted or not) and the blanks after it.
char* argumentsOf(char* line) {
    if (*line == '"') {
        ++line;
        while (*line && *line != '"') ++line;
        if (*line == '"') ++line;
    } else {
        while (static_cast<unsigned char>(*line) > ' ') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

}  // namespace

extern "C" void WinMainCRTStartup() {
    startup::runConstructors();
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    GetStartupInfoA(&start);
    int show = (start.dwFlags & STARTF_USESHOWWINDOW) ? start.wShowWindow : SW_SHOWDEFAULT;
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, argumentsOf(GetCommandLineA()), show);
    startup::runDestructors();
    // The C library's exit flushes its streams; its own atexit list is empty.
    exit(result);
}
