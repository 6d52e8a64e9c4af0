// Small pieces every page needs: owners for handles, texts in the ANSI code page,
// whole-number parsing and the messages to the running host. The settings key, its
// values and the reload requests are described in common/settings.
#ifndef GLYPHORA_CONTROLPANEL_PANEL_SUPPORT_H
#define GLYPHORA_CONTROLPANEL_PANEL_SUPPORT_H

#include <windows.h>

#include <stdint.h>

#include <string>

#include "common/settings/settings_schema.h"
#include "common/win32/dc_guards.h"

namespace panel {

constexpr const char* kMessageCaption = "Kestovan Glyphora Plug-In Control Panel";

// A registry key, closed when the owner goes.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens HKCU\path with full access, creating it when missing.
    bool create(const char* path);
    void close();
    bool isOpen() const { return key_ != nullptr; }

    // Each read changes *value only when the value exists with the expected type.
    bool readDword(const char* name, int32_t* value) const;
    // Reads into a buffer of `capacity` bytes; a text that does not fit is not taken.
    bool readText(const char* name, std::string* value, DWORD capacity) const;
    bool writeDword(const char* name, int32_t value) const;
    bool writeText(const char* name, const std::string& value) const;

private:
    HKEY key_ = nullptr;
};

// A Win32 file handle.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    void close();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A GDI object we created (bitmap, font, brush): deleted with its owner. The owners
// count what they hold, so that tests can prove nothing leaks (the system's own GDI
// counters say nothing under Wine).
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(HGDIOBJ object) { reset(object); }
    ~GdiObject() { reset(); }
    static int liveCount() { return liveCount_; }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    void reset(HGDIOBJ object = nullptr);
    HGDIOBJ get() const { return object_; }

private:
    static int liveCount_;
    HGDIOBJ object_ = nullptr;
};

using win32::WindowDc;

// Text conversions for the Japanese user interface: literals in the sources are UTF-8,
// the controls take the ANSI code page.
std::string ansiFromUtf8(const char* utf8);

// Copies at most capacity - 1 bytes and a null, never ending on the first byte of a
// Shift-JIS double-byte character.
void copyTextCut(char* destination, size_t capacity, const char* source);

// The usual decimal reading: leading white space, an optional sign, then digits up to
// the first other character; no digits give 0. Values beyond 32 bits are clamped.
int32_t parseLeadingInteger(const std::string& text);

// A text from the program's string table, in the ANSI code page.
std::string loadString(UINT id);

// The running host's main window, or null when the host is not running.
HWND findHostWindow();
// Tells the running plug-in to re-read a group of settings (settings::kReload...);
// no host, no message.
void sendReload(WPARAM code);
// The host's playing position in milliseconds; 0 when no host answers.
int32_t queryHostPositionMs();

// A warning box captioned with the control panel's name.
void showWarning(HWND owner, UINT textId);

HINSTANCE programInstance();

}  // namespace panel

#endif
