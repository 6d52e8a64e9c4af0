// The playlist snapshot: the host's playlist file read line by line into a table indexed
// by playlist position, so that a playlist number can be turned into a file path. Plain
// and extended M3U alike: comment lines are skipped.
// Portable: the Win32 side (playlist_snapshot.h) only names the file and asks the host.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_SNAPSHOT_TABLE_H
#define GLYPHORA_PLUGIN_PLAYLIST_SNAPSHOT_TABLE_H

#include <cstddef>
#include <cstdio>
#include "common/memory/buffer.h"

namespace playlist {

// The host writes its playlist with the C runtime and the plug-in reads it back with
// fgets into a buffer of this size: one read is one line with its line end, or the
// first 259 characters of a longer line.
constexpr size_t kLineBuffer = 260;
constexpr size_t kLineLimit = kLineBuffer - 1;

// Reads a file the way fgets(buffer, 260, file) does on a file opened in text mode ("r")
// by the Windows C runtime, whichever platform this runs on: CR LF arrives as LF (a CR
// not followed by LF stays), and a Ctrl-Z byte ends the file. Each read returns one line
// with its LF, or up to 259 characters; NUL bytes are passed through as data.
class TextModeLines {
public:
    // Fills `buffer` with up to `size` bytes; returns how many, 0 at the end.
    using Refill = size_t (*)(void* context, char* buffer, size_t size);
    static constexpr size_t kDefaultBlock = 64 * 1024;

    TextModeLines(Refill refill, void* context, size_t blockSize = kDefaultBlock);
    TextModeLines(const TextModeLines&) = delete;
    TextModeLines& operator=(const TextModeLines&) = delete;

    // The next read, or false at the end of the file. The text stays valid until the
    // next call.
    bool next(const char*& text, size_t& length);

private:
    int get();  // next translated byte, -1 at the end
    bool refill();

    Refill refill_;
    void* context_;
    memory::Buffer<char> block_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
    char line_[kLineBuffer];
};

class PlaylistSnapshot {
public:
    // A table of `capacity` entries, all empty (a negative capacity gives none). Room is
    // taken as loads fill it, so a large capacity costs nothing up front.
    explicit PlaylistSnapshot(int capacity = 0);
    PlaylistSnapshot(const PlaylistSnapshot&) = delete;
    PlaylistSnapshot& operator=(const PlaylistSnapshot&) = delete;

    // Empties the table and gives it `capacity` entries (start-up, once MaxPlaylistCount
    // is known).
    void reset(int capacity);

    int capacity() const { return capacity_; }
    // Entries filled by the last successful load.
    int count() const { return count_; }
    // Entry at 0-based `index`, or null when it is empty or beyond the last load.
    const char* entry(int index) const;

    // Reads the playlist file at `path`, one entry per read except for comment lines
    // (starting with '#'). Returns 1 when it was read, 0 when it cannot be opened; the
    // snapshot is then left as it was.
    int load(const char* path);
    // The same over an open file (read as bytes) or over bytes in memory.
    void loadFromFile(std::FILE* file);
    void loadFromBytes(const char* data, size_t size, size_t blockSize = TextModeLines::kDefaultBlock);

    // The path of 1-based playlist `number` copied into `buffer` (`size` bytes); returns
    // the number, or 0 when the number is outside the last load or its entry is empty.
    int pathForNumber(int number, char* buffer, size_t size) const;

private:
    static constexpr size_t kEmpty = static_cast<size_t>(-1);
    void loadLines(TextModeLines& lines);

    int capacity_;
    int count_ = 0;
    // The texts of the last load back to back, each with its terminator, and where each
    // entry's text starts (kEmpty for an empty entry). One block for all entries keeps a
    // reload of the whole playlist at every title change as cheap as reading the file.
    memory::Buffer<char> texts_;
    memory::Buffer<size_t> starts_;
};

// The playlist number that the host shows at the start of its window title: the text
// before the first full stop converted as atoi does (leading white space and a sign
// allowed, no digits gives 0). Values beyond the int range saturate.
int playlistNumberFromTitle(const char* title);

}  // namespace playlist

#endif
