#include "plugin/playlist/snapshot_table.h"

#include <climits>
#include <cstring>

#include "common/text/shift_jis.h"

namespace playlist {

namespace {

constexpr char kCtrlZ = 0x1A;

struct ByteSpan {
    const char* data;
    size_t size;
};

size_t refillFromBytes(void* context, char* buffer, size_t size) {
    ByteSpan& span = *static_cast<ByteSpan*>(context);
    size_t n = span.size < size ? span.size : size;
    memcpy(buffer, span.data, n);
    span.data += n;
    span.size -= n;
    return n;
}

size_t refillFromFile(void* context, char* buffer, size_t size) {
    return fread(buffer, 1, size, static_cast<std::FILE*>(context));
}

}  // namespace

TextModeLines::TextModeLines(Refill refill, void* context, size_t blockSize) : refill_(refill), context_(context) {
    // Without memory for the block there are no lines to read.
    if (!block_.resize(blockSize ? blockSize : 1)) ended_ = true;
}

bool TextModeLines::refill() {
    if (ended_) return false;
    pos_ = 0;
    end_ = refill_(context_, block_.data(), block_.size());
    if (end_ == 0) ended_ = true;
    return end_ != 0;
}

int TextModeLines::get() {
    if (pos_ == end_ && !refill()) return -1;
    char c = block_[pos_++];
    if (c == kCtrlZ) {
        ended_ = true;
        pos_ = end_ = 0;
        return -1;
    }
    if (c == '\r') {
        // CR LF is one LF; a CR at the end of a block needs the next block to tell.
        if (pos_ == end_ && !refill()) return '\r';
        if (block_[pos_] == '\n') {
            ++pos_;
            return '\n';
        }
    }
    return static_cast<unsigned char>(c);
}

bool TextModeLines::next(const char*& text, size_t& length) {
    // Most lines lie whole inside the block, end in LF or CR LF and hold no other CR and
    // no Ctrl-Z: hand them out where they are, a CR LF turned into LF in place.
    if (pos_ < end_) {
        char* start = block_.data() + pos_;
        size_t available = end_ - pos_;
        size_t limit = available < kLineLimit ? available : kLineLimit;
        char* lineFeed = static_cast<char*>(memchr(start, '\n', limit));
        size_t span = lineFeed ? static_cast<size_t>(lineFeed - start) + 1 : limit;
        if ((lineFeed || limit == kLineLimit) && !memchr(start, kCtrlZ, span)) {
            const char* cr = static_cast<const char*>(memchr(start, '\r', span));
            if (!cr) {
                pos_ += span;
                text = start;
                length = span;
                return true;
            }
            if (lineFeed && cr == lineFeed - 1) {
                pos_ += span;
                lineFeed[-1] = '\n';
                text = start;
                length = span - 1;
                return true;
            }
        }
    }
    size_t n = 0;
    while (n < kLineLimit) {
        int c = get();
        if (c < 0) break;
        line_[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0) return false;
    text = line_;
    length = n;
    return true;
}

PlaylistSnapshot::PlaylistSnapshot(int capacity) : capacity_(capacity > 0 ? capacity : 0) {}

void PlaylistSnapshot::reset(int capacity) {
    capacity_ = capacity > 0 ? capacity : 0;
    count_ = 0;
    texts_.reset();
    starts_.reset();
}

const char* PlaylistSnapshot::entry(int index) const {
    if (index < 0 || index >= count_ || starts_[index] == kEmpty) return nullptr;
    return texts_.data() + starts_[index];
}

void PlaylistSnapshot::loadLines(TextModeLines& lines) {
    texts_.clear();
    starts_.clear();
    int i = 0;
    const char* text = nullptr;
    size_t length = 0;
    // A line starting with '#' is a comment of the extended format ("#EXTM3U",
    // "#EXTINF:seconds,title"), which hosts from 2.50 on write; it is no entry, and
    // neither are the further reads of a long one. A path never starts with '#'.
    bool lineStart = true, inComment = false;
    // Reads past the table's end would be ignored, so reading stops there.
    while (i < capacity_ && lines.next(text, length)) {
        bool wholeLine = length > 0 && text[length - 1] == '\n';
        if (lineStart) inComment = length > 0 && text[0] == '#';
        lineStart = wholeLine;
        if (inComment) continue;
        // What fgets returned is a C string: it ends at the first NUL byte.
        size_t used = strnlen(text, length);
        // A read of nothing is an empty entry; a line of only its line feed an empty text.
        const bool empty = used == 0;
        if (!empty && text[used - 1] == '\n') --used;
        // Out of memory, the table keeps the entries before: the rest have no path.
        if (!starts_.push_back(empty ? kEmpty : texts_.size())) break;
        if (!empty && !(texts_.append(text, used) && texts_.push_back('\0'))) {
            starts_.back() = kEmpty;
            break;
        }
        ++i;
    }
    count_ = i;
}

int PlaylistSnapshot::load(const char* path) {
    // Binary mode: the text-mode translation is done by TextModeLines, the same on
    // every platform.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    loadFromFile(file);
    std::fclose(file);
    return 1;
}

void PlaylistSnapshot::loadFromFile(std::FILE* file) {
    // The texts take at most the rest of the file, and at most a full read per entry:
    // room for them in one go rather than growing step by step.
    long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        long end = std::ftell(file);
        std::fseek(file, start, SEEK_SET);
        size_t room = end > start ? static_cast<size_t>(end - start) : 0;
        size_t most = static_cast<size_t>(capacity_) * kLineBuffer;
        if (room > most) room = most;
        // Without that room the texts grow line by line, as far as memory lets them.
        if (room > texts_.capacity() && !texts_.reserve(room)) texts_.reset();
    }
    TextModeLines lines(refillFromFile, file);
    loadLines(lines);
}

void PlaylistSnapshot::loadFromBytes(const char* data, size_t size, size_t blockSize) {
    ByteSpan span{data, size};
    TextModeLines lines(refillFromBytes, &span, blockSize);
    loadLines(lines);
}

int PlaylistSnapshot::pathForNumber(int number, char* buffer, size_t size) const {
    if (number < 1 || number > count_) return 0;
    const char* path = entry(number - 1);
    if (!path || size == 0) return 0;
    text::appendBytes(buffer, size, 0, path, strlen(path));
    return number;
}

int playlistNumberFromTitle(const char* title) {
    const char* p = title;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace playlist
