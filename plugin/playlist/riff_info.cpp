#include "plugin/playlist/riff_info.h"
#include "common/text/bounded_format.h"

#include <cstdio>
#include <cstring>

#include "common/text/shift_jis.h"

namespace playlist {

namespace {

constexpr uint32_t fourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24;
}

constexpr uint32_t kRiff = fourCc('R', 'I', 'F', 'F');
constexpr uint32_t kList = fourCc('L', 'I', 'S', 'T');
constexpr uint32_t kFormRmp3 = fourCc('R', 'M', 'P', '3');
constexpr uint32_t kFormWave = fourCc('W', 'A', 'V', 'E');

uint32_t readLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

struct Chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint64_t dataOffset = 0;
};

// A chunk's data as far as the file really holds it.
uint64_t chunkEnd(const Chunk& chunk, uint64_t fileSize) {
    uint64_t end = chunk.dataOffset + chunk.size;
    return end < fileSize ? end : fileSize;
}

// Searches the sibling chunks that start at `from` and whose headers lie before `end`
// for the first one with id `id` (and, when `formType` is non-zero, that form or list
// type), stepping over each chunk's data and its pad byte. Every step moves forward by
// at least a header, so the search ends whatever the sizes claim.
bool findChunk(RiffSource& file, uint64_t from, uint64_t end, uint32_t id, uint32_t formType, Chunk& found) {
    uint64_t pos = from;
    while (pos + 8 <= end) {
        unsigned char header[12];
        size_t got = file.readAt(pos, header, sizeof header);
        if (got < 8) return false;
        Chunk chunk;
        chunk.id = readLe32(header);
        chunk.size = readLe32(header + 4);
        chunk.dataOffset = pos + 8;
        if (chunk.id == id && (formType == 0 || (got == sizeof header && readLe32(header + 8) == formType))) {
            found = chunk;
            return true;
        }
        pos = chunk.dataOffset + chunk.size + (chunk.size & 1);
    }
    return false;
}

bool findRiffForm(RiffSource& file, uint32_t formType, Chunk& found) {
    return findChunk(file, 0, file.size(), kRiff, formType, found);
}

class TitleBuilder {
public:
    TitleBuilder(char* title, size_t size) : title_(title), size_(size) {}

    void start(int number) {
        if (size_ == 0) return;
        text::formatInto(title_, size_, "%d. ", number);
        used_ = strlen(title_);
    }
    void append(const char* text, size_t length) {
        if (size_ != 0) used_ = text::appendBytes(title_, size_, used_, text, length);
    }
    // Removes the spaces at the end. A space that is the second byte of a double-byte
    // character (a broken one, but the host draws it as one character) stays with it.
    void trimTrailingSpaces() {
        size_t keep = 0;
        for (size_t i = 0; i < used_;) {
            bool pair = text::isShiftJisLeadByte(static_cast<unsigned char>(title_[i])) && i + 1 < used_;
            size_t step = pair ? 2 : 1;
            if (pair || title_[i] != ' ') keep = i + step;
            i += step;
        }
        used_ = keep;
        if (size_ != 0) title_[used_] = '\0';
    }

private:
    char* title_;
    size_t size_;
    size_t used_ = 0;
};

// Appends the text of INFO field `id` when the list holds it and the file holds all of
// its data; a field that cannot be read whole adds nothing.
void appendField(RiffSource& file, uint64_t firstField, uint64_t listEnd, uint32_t id, TitleBuilder& title) {
    Chunk field;
    if (!findChunk(file, firstField, listEnd, id, 0, field) || field.size == 0) return;
    if (field.dataOffset + field.size > file.size()) return;
    char data[kFieldBuffer];
    size_t want = field.size < sizeof data ? field.size : sizeof data;
    if (file.readAt(field.dataOffset, data, want) != want) return;
    // The data is text ending in a NUL; its last byte (or the buffer's) is made the
    // terminator whatever it holds, and no half character is kept before it.
    data[want - 1] = '\0';
    size_t length = strlen(data);
    title.append(data, text::prefixLength(data, length, length));
    title.trimTrailingSpaces();
}

}  // namespace

size_t MemoryRiffSource::readAt(uint64_t offset, void* buffer, size_t length) {
    if (offset >= size_) return 0;
    size_t available = size_ - static_cast<size_t>(offset);
    size_t n = length < available ? length : available;
    memcpy(buffer, data_ + offset, n);
    return n;
}

int buildRiffInfoTitle(RiffSource& file, int number, const char* pattern, char* title, size_t titleSize) {
    Chunk riff;
    if (!findRiffForm(file, kFormRmp3, riff) && !findRiffForm(file, kFormWave, riff)) return 0;
    // The LIST is searched after the form type; its own list type is not examined.
    Chunk list;
    uint64_t fileSize = file.size();
    if (!findChunk(file, riff.dataOffset + 4, chunkEnd(riff, fileSize), kList, 0, list)) return 1;
    uint64_t firstField = list.dataOffset + 4;
    uint64_t listEnd = chunkEnd(list, fileSize);

    TitleBuilder builder(title, titleSize);
    builder.start(number);
    const char* literal = pattern;
    const char* p = pattern;
    while (*p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // The second byte of a double-byte character may be 'I' (0x49): it is text.
        if (text::isShiftJisLeadByte(c) && p[1] != '\0') {
            p += 2;
            continue;
        }
        if (c != 'I') {
            ++p;
            continue;
        }
        builder.append(literal, static_cast<size_t>(p - literal));
        char id[4] = {0, 0, 0, 0};
        size_t idLength = 0;
        while (idLength < 4 && p[idLength] != '\0') {
            id[idLength] = p[idLength];
            ++idLength;
        }
        appendField(file, firstField, listEnd, fourCc(id[0], id[1], id[2], id[3]), builder);
        p += idLength;
        literal = p;
    }
    builder.append(literal, strlen(literal));
    return 1;
}

}  // namespace playlist
