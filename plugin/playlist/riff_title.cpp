#include "plugin/playlist/riff_title.h"

#include <cstring>

#include "plugin/core/handles.h"

namespace playlist {

namespace {

constexpr size_t kPathBuffer = 260;

// A file read through its Win32 handle. The host has the song open for playing, so
// reading and writing by others stay allowed.
class Win32FileSource : public RiffSource {
public:
    explicit Win32FileSource(const char* path)
        : file_(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (file_) {
            // GetFileSize and SetFilePointer leave the error alone on success, so a
            // stale one must not linger.
            SetLastError(NO_ERROR);
            DWORD high = 0;
            DWORD low = GetFileSize(file_.get(), &high);
            if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR)
                size_ = (static_cast<uint64_t>(high) << 32) | low;
            else
                file_.reset();
        }
    }
    bool isOpen() const { return static_cast<bool>(file_); }

    uint64_t size() const override { return size_; }

    // Chunk headers are read 12 bytes at a time, often a few bytes apart: they are
    // served from a read-ahead buffer, as the mmio functions' own buffer did.
    size_t readAt(uint64_t offset, void* buffer, size_t length) override {
        if (!file_ || offset >= size_) return 0;
        if (length > sizeof cache_) return readDirect(offset, buffer, length);
        if (offset < cacheStart_ || offset + length > cacheStart_ + cacheLength_) {
            cacheStart_ = offset;
            cacheLength_ = readDirect(offset, cache_, sizeof cache_);
        }
        if (offset < cacheStart_ || offset >= cacheStart_ + cacheLength_) return 0;
        size_t available = static_cast<size_t>(cacheStart_ + cacheLength_ - offset);
        size_t n = length < available ? length : available;
        memcpy(buffer, cache_ + (offset - cacheStart_), n);
        return n;
    }

private:
    size_t readDirect(uint64_t offset, void* buffer, size_t length) {
        LONG high = static_cast<LONG>(offset >> 32);
        SetLastError(NO_ERROR);
        DWORD low = SetFilePointer(file_.get(), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
        if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
        DWORD wanted = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(length);
        DWORD read = 0;
        if (!ReadFile(file_.get(), buffer, wanted, &read, nullptr)) return 0;
        return read;
    }

    handles::File file_;
    uint64_t size_ = 0;
    char cache_[8192];
    uint64_t cacheStart_ = 0;
    size_t cacheLength_ = 0;
};

}  // namespace

int buildRiffInfoTitle(const char* path, int number, const char* information, char* titleText, size_t size) {
    Win32FileSource file(path);
    if (!file.isOpen()) return 0;
    return buildRiffInfoTitle(file, number, information ? information : "", titleText, size);
}

int riffTitleForCurrentSong(const PlaylistContext& context, const RiffTitleSettings& settings, char* titleText,
                            size_t size) {
    if (!settings.rmpSupport) return 0;
    char path[kPathBuffer] = "";
    int number = currentSongPath(context, settings.writePlayList, titleText, path, sizeof path);
    if (number == 0) return 0;
    return buildRiffInfoTitle(path, number, settings.information, titleText, size);
}

}  // namespace playlist
