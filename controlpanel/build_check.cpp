#include "controlpanel/build_check.h"

#include "common/text/bounded_format.h"

#include "common/md5/md5.h"
#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

#include <stdlib.h>
#include <string.h>

namespace panel {

namespace {

constexpr const char* kPluginRelativePath = "Plugins\\gen_orvi.dll";

// Owns the buffer that holds the plug-in file's bytes.
class FileBuffer {
public:
    FileBuffer(size_t size, void* (*allocate)(size_t), void (*release)(void*)) : release_(release ? release : free) {
        // An empty file still gets a buffer so that it reaches the digest comparison.
        bytes_ = static_cast<unsigned char*>((allocate ? allocate : malloc)(size ? size : 1));
    }
    ~FileBuffer() {
        if (bytes_) release_(bytes_);
    }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    unsigned char* bytes() const { return bytes_; }

private:
    void (*release_)(void*);
    unsigned char* bytes_ = nullptr;
};

}  // namespace

bool BufferedFileReader::read(unsigned char* destination, size_t length) {
    while (length > 0) {
        if (used_ == filled_) {
            filled_ = 0;
            used_ = 0;
            if (!ReadFile(file_, buffer_, kBufferSize, &filled_, nullptr) || filled_ == 0) return false;
        }
        size_t take = filled_ - used_;
        if (take > length) take = length;
        memcpy(destination, buffer_ + used_, take);
        used_ += static_cast<DWORD>(take);
        destination += take;
        length -= take;
    }
    return true;
}

FieldText ownProgramFolder() {
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return FieldText();
    // The last backslash ends the folder; a Shift-JIS trail byte can look like one.
    size_t end = 0;
    for (size_t i = 0; i < length; ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < length) {
            ++i;
        } else if (path[i] == '\\') {
            end = i + 1;
        }
    }
    path[end] = '\0';
    return path;
}

FieldText pluginPathBelow(const char* folder) {
    FieldText path;
    if (!text::formatInto(path.chars, FieldText::kSize, "%s%s", folder, kPluginRelativePath)) path.clear();
    return path;
}

BuildCheckResult checkPluginBuild(const BuildCheckEnvironment& environment) {
    FieldText folder = environment.programFolder.empty() ? ownProgramFolder() : environment.programFolder;
    if (folder.empty()) return BuildCheckResult::NotInstalled;
    FieldText path = pluginPathBelow(folder.c_str());
    if (path.empty()) return BuildCheckResult::NotInstalled;

    File file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return BuildCheckResult::NotInstalled;

    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file.get(), &sizeHigh);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return BuildCheckResult::NotInstalled;
    if (sizeHigh != 0) return BuildCheckResult::NoMemory;  // no buffer of 4 GB or more

    FileBuffer buffer(size, environment.allocate, environment.release);
    if (!buffer.bytes()) return BuildCheckResult::NoMemory;
    BufferedFileReader reader(file.get());
    // A file that cannot be read whole after it opened is as good as not installed.
    if (!reader.read(buffer.bytes(), size)) return BuildCheckResult::NotInstalled;
    file.reset();

    char digest[33] = {};
    memcpy(digest, environment.expectedDigest.c_str(), sizeof digest - 1);  // the field is longer
    // md5HexIfChanged leaves the text alone (and returns 0) exactly when it matches.
    if (md5HexIfChanged(buffer.bytes(), size, digest) != 0 || environment.expectedDigest.size() != 32)
        return BuildCheckResult::WrongVersion;
    return BuildCheckResult::Passed;
}

UINT messageForBuildCheck(BuildCheckResult result) {
    switch (result) {
    case BuildCheckResult::NoMemory:
        return IDS_UNDEFINED_ERROR;
    case BuildCheckResult::NotInstalled:
        return IDS_NOT_INSTALLED;
    case BuildCheckResult::WrongVersion:
        return IDS_WRONG_VERSION;
    case BuildCheckResult::Passed:
        break;
    }
    return 0;
}

}  // namespace panel
