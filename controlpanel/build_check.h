// The plug-in build check: the control panel offers its editing pages only when the
// plug-in file beside it is the one built together with it (same MD5 digest).
#ifndef GLYPHORA_CONTROLPANEL_BUILD_CHECK_H
#define GLYPHORA_CONTROLPANEL_BUILD_CHECK_H

#include <windows.h>

#include <stddef.h>

#include "controlpanel/field_text.h"

namespace panel {

enum class BuildCheckResult { Passed, NoMemory, NotInstalled, WrongVersion };

struct BuildCheckEnvironment {
    FieldText programFolder;              // with a trailing backslash; empty: the running program's folder
    FieldText expectedDigest;             // 32 lower-case hexadecimal digits
    void* (*allocate)(size_t) = nullptr;  // null: malloc
    void (*release)(void*) = nullptr;     // null: free
};

// The folder of the running program with a trailing backslash, or empty when the
// path does not fit MAX_PATH.
FieldText ownProgramFolder();
FieldText pluginPathBelow(const char* folder);

// Reads the plug-in file whole and compares its digest; shows nothing.
BuildCheckResult checkPluginBuild(const BuildCheckEnvironment& environment);
// The string-table message for a failed check; 0 when it passed.
UINT messageForBuildCheck(BuildCheckResult result);

// Reads a file through a buffer of 4096 bytes.
class BufferedFileReader {
public:
    explicit BufferedFileReader(HANDLE file) : file_(file) {}
    BufferedFileReader(const BufferedFileReader&) = delete;
    BufferedFileReader& operator=(const BufferedFileReader&) = delete;
    // Fills `length` bytes; false on a read error or an early end of the file.
    bool read(unsigned char* destination, size_t length);

private:
    static constexpr DWORD kBufferSize = 4096;
    HANDLE file_;
    unsigned char buffer_[kBufferSize];
    DWORD filled_ = 0;
    DWORD used_ = 0;
};

}  // namespace panel

#endif
