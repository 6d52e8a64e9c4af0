// Song titles from the INFO fields of RIFF files ("RMP3" MPEG wrappers and "WAVE").
// Portable: the file is reached through RiffSource, and every chunk size in it is taken
// as a claim to check, never as a promise.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_RIFF_INFO_H
#define GLYPHORA_PLUGIN_PLAYLIST_RIFF_INFO_H

#include <cstddef>
#include <cstdint>

namespace playlist {

// One field's data is read into a buffer of this size; longer data contributes its first
// 2047 bytes.
constexpr size_t kFieldBuffer = 2048;

// Random access to a file's bytes.
class RiffSource {
public:
    virtual ~RiffSource() = default;
    virtual uint64_t size() const = 0;
    // Reads up to `length` bytes at `offset`; returns how many were read (fewer at the
    // end of the file, 0 on failure).
    virtual size_t readAt(uint64_t offset, void* buffer, size_t length) = 0;
};

class MemoryRiffSource : public RiffSource {
public:
    MemoryRiffSource(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    uint64_t size() const override { return size_; }
    size_t readAt(uint64_t offset, void* buffer, size_t length) override;

private:
    const unsigned char* data_;
    size_t size_;
};

// Builds the display title of playlist entry `number` from the INFO fields of `file`
// by the Information pattern `pattern` into `title` (a NUL-terminated buffer of
// `titleSize` bytes). Returns 0 when the file holds neither a RIFF "RMP3" nor a RIFF
// "WAVE" form, else 1. The title is replaced only when the form holds a LIST chunk:
// "%d. " and then the pattern, where each upper-case "I" starts a four-character field
// id replaced by that field's text.
int buildRiffInfoTitle(RiffSource& file, int number, const char* pattern, char* title, size_t titleSize);

}  // namespace playlist

#endif
