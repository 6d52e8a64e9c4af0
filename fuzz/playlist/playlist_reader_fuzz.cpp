// libFuzzer target: the playlist reader against a plain reference of what text-mode
// fgets with a 260-byte buffer returns, comment lines left out, at a block size and
// table size the input picks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "plugin/playlist/snapshot_table.h"

namespace {

using Entries = std::vector<std::optional<std::string>>;

Entries reference(const uint8_t* data, size_t size, int capacity) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == 0x1A) break;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        text += c;
    }
    Entries entries;
    size_t pos = 0;
    // A read that starts a line with '#' is a comment (extended M3U), and so are the
    // further reads of that line.
    bool lineStart = true, inComment = false;
    while (pos < text.size() && static_cast<int>(entries.size()) < capacity) {
        std::string line;
        while (line.size() < 259 && pos < text.size()) {
            char c = text[pos++];
            line += c;
            if (c == '\n') break;
        }
        if (lineStart) inComment = line[0] == '#';
        lineStart = line.back() == '\n';
        if (inComment) continue;
        line.resize(strlen(line.c_str()));
        if (line.empty()) {
            entries.push_back(std::nullopt);
            continue;
        }
        if (line.back() == '\n') line.pop_back();
        entries.push_back(line);
    }
    return entries;
}

Entries entriesOf(const playlist::PlaylistSnapshot& snapshot) {
    Entries out;
    for (int i = 0; i < snapshot.count(); ++i) {
        const char* e = snapshot.entry(i);
        out.push_back(e ? std::optional<std::string>(e) : std::nullopt);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const size_t kBlocks[] = {1, 2, 3, 5, 64, 259, 260, 261, 4096, 65536};
    static const int kCapacities[] = {0, 1, 3, 10, 10000, -1};
    size_t block = kBlocks[data[0] % 10];
    int capacity = kCapacities[(data[0] / 10) % 6];
    const char* file = reinterpret_cast<const char*>(data + 1);
    size_t fileSize = size - 1;

    playlist::PlaylistSnapshot snapshot(capacity);
    snapshot.loadFromBytes(file, fileSize, block);
    if (entriesOf(snapshot) != reference(data + 1, fileSize, capacity < 0 ? 0 : capacity)) abort();

    // A second, shorter load into the same table: entries are reused, never mixed up.
    size_t half = fileSize / 2;
    snapshot.loadFromBytes(file + half, fileSize - half, block);
    if (entriesOf(snapshot) != reference(data + 1 + half, fileSize - half, capacity < 0 ? 0 : capacity)) abort();

    char path[260];
    for (int number = 0; number <= snapshot.count() + 1; ++number) {
        int found = snapshot.pathForNumber(number, path, sizeof path);
        if (found != 0 && (found != number || strlen(path) > 259)) abort();
    }
    return 0;
}
