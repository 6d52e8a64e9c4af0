// A general-purpose plug-in that reports what the host gave it. It tells the test program
// through the program's exported hostProbeRecord, so that the order of events across
// several probe libraries is kept in one list.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "plugin/core/winamp_interface.h"

#ifndef PROBE_INIT_RESULT
// The build may define another value; initProbe hands it to the host unchanged as its result.
#define PROBE_INIT_RESULT 0
#endif

namespace {

char description[] = "Host probe";
// The host gets this object's address, so it has to outlive the call that returns it. initProbe
// reads the parent window and instance back from it.
winamp::GeneralPurposePlugin descriptor;

using RecordProc = void (*)(const char*);

// Declared early because record calls it while it takes record's address.
HMODULE ownModule();

// Sends "<library file name> <event>" to the program. If the program does not export
// hostProbeRecord, the event is dropped.
void record(const char* event) {
    HMODULE program = GetModuleHandleA(nullptr);
    auto proc = reinterpret_cast<RecordProc>(reinterpret_cast<void (*)()>(GetProcAddress(program, "hostProbeRecord")));
    char name[MAX_PATH] = {};
    GetModuleFileNameA(ownModule(), name, sizeof name);
    const char* file = strrchr(name, '\\');
    char line[512];
    snprintf(line, sizeof line, "%s %s", file ? file + 1 : name, event);
    if (proc) proc(line);
}

HMODULE ownModule() {
    HMODULE module = nullptr;
    // Looks the module up by an address inside it. The reference count stays as it was, so there
    // is nothing to free and the library is not kept loaded.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&record), &module);
    return module;
}

int initProbe() {
    char className[64] = {};
    GetClassNameA(descriptor.parent, className, sizeof className);
    LRESULT version = SendMessageA(descriptor.parent, WM_USER, 0, winamp::kRequestVersion);
    char event[256];
    // The version is printed in hex, so 0x2003 reads "version=2003".
    snprintf(event, sizeof event, "init parent=%s own-instance=%d version=%x", className,
             descriptor.instance == ownModule() ? 1 : 0, static_cast<unsigned>(version));
    record(event);
    return PROBE_INIT_RESULT;
}

void configProbe() { record("config"); }
void quitProbe() { record(IsWindow(descriptor.parent) ? "quit window-alive" : "quit window-gone"); }

}  // namespace

extern "C" __declspec(dllexport) winamp::GeneralPurposePlugin* winampGetGeneralPurposePlugin() {
    // Every call assigns the whole descriptor, so a parent or instance set earlier is cleared.
    descriptor = {winamp::kPluginVersion, description, initProbe, configProbe, quitProbe, nullptr, nullptr};
    return &descriptor;
}
