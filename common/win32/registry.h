// A registry key and its typed values, for every program of the project: one way to
// open a key and one rule for what a stored number or text counts as, so that the
// plug-in and the control panel cannot read one value two ways. Reading never creates
// a key and asks only for KEY_READ; writing creates a missing key.
#ifndef GLYPHORA_COMMON_WIN32_REGISTRY_H
#define GLYPHORA_COMMON_WIN32_REGISTRY_H

#include <windows.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace win32 {

// A registry key (RegCloseKey).
class RegKey {
public:
    // The most bytes a stored text may hold for a read to take it.
    static constexpr DWORD kMostStoredTextBytes = MAX_PATH;
    // Whether a written text keeps its terminating null in the registry.
    enum class Terminator { Stored, Omitted };

    RegKey() = default;
    ~RegKey() { reset(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens an existing key to read its values; a missing key stays missing. The
    // system's answer: ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when there is no such key.
    LONG openForReading(HKEY root, const char* path) {
        reset();
        HKEY key = nullptr;
        LONG result = RegOpenKeyExA(root, path, 0, KEY_READ, &key);
        if (result == ERROR_SUCCESS) key_ = key;
        return result;
    }
    // Opens the key to read and write its values and subkeys, creating it when missing.
    bool openForWriting(HKEY root, const char* path) {
        reset();
        HKEY key = nullptr;
        if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        key_ = key;
        return true;
    }
    void reset() {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
    }
    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

    // A REG_DWORD of four bytes, taken as a signed number. Anything else (no value,
    // another type or size) counts as absent: false, and *value keeps what it holds.
    bool readDword(const char* name, int32_t* value) const {
        if (!key_) return false;
        DWORD type = 0, data = 0, size = sizeof data;
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof data)
            return false;
        *value = static_cast<int32_t>(data);
        return true;
    }

    // A REG_SZ of at most mostStoredBytes bytes (kMostStoredTextBytes at the most). The
    // text is the stored bytes up to the first null, or all of them (a stored terminator
    // is optional); it is copied into text (textBytes bytes) with a terminator. Anything
    // else counts as absent: no value, another type, more bytes stored, or a text that
    // with its terminator does not fit. Then false, and text keeps what it holds.
    bool readString(const char* name, char* text, size_t textBytes,
                    DWORD mostStoredBytes = kMostStoredTextBytes) const {
        if (!key_ || textBytes == 0) return false;
        if (mostStoredBytes > kMostStoredTextBytes) mostStoredBytes = kMostStoredTextBytes;
        char stored[kMostStoredTextBytes];
        DWORD type = 0, size = mostStoredBytes;
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(stored), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return false;
        size_t length = strnlen(stored, size);
        if (length >= textBytes) return false;
        memcpy(text, stored, length);
        text[length] = '\0';
        return true;
    }

    bool writeDword(const char* name, int32_t value) const {
        if (!key_) return false;
        DWORD data = static_cast<DWORD>(value);
        return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
               ERROR_SUCCESS;
    }
    bool writeString(const char* name, const char* text, Terminator terminator = Terminator::Stored) const {
        if (!key_) return false;
        DWORD bytes = static_cast<DWORD>(strlen(text) + (terminator == Terminator::Stored ? 1 : 0));
        return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

}  // namespace win32

#endif
