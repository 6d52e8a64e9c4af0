#include "plugin/playlist/riff_title.h"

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

    size_t readAt(uint64_t offset, void* buffer, size_t length) override {
        if (!file_ || offset >= size_) return 0;
        LONG high = static_cast<LONG>(offset >> 32);
        DWORD low = SetFilePointer(file_.get(), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
        if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
        DWORD wanted = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(length);
        DWORD read = 0;
        if (!ReadFile(file_.get(), buffer, wanted, &read, nullptr)) return 0;
        return read;
    }

private:
    handles::File file_;
    uint64_t size_ = 0;
};

}  // namespace

int buildRiffInfoTitle(const char* path, int number, const char* information, char* titleText, size_t size) {
    // GetFileSize sets no error on success, so a stale one must not linger.
    SetLastError(NO_ERROR);
    Win32FileSource file(path);
    if (!file.isOpen()) return 0;
    return buildRiffInfoTitle(file, number, information ? information : "", titleText, size);
}

int riffTitleForCurrentSong(const PlaylistContext& context, const RiffTitleSettings& settings, char* titleText,
                            size_t size) {
    if (!settings.rmpSupport) return 0;
    char path[kPathBuffer] = "";
    int number = currentSongPath(context, settings.writePlayList, path, sizeof path);
    if (number == 0) return 0;
    return buildRiffInfoTitle(path, number, settings.information, titleText, size);
}

}  // namespace playlist
