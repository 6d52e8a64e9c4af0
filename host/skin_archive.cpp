/*
 * Reads and writes zip archives held wholly in memory, and unpacks skins from them. Reading finds
 * the end record, follows it to the central directory, and from each directory entry goes to the
 * local header and its data, which is inflated or copied and then checked against its CRC. Writing
 * builds the local entries and the directory side by side, then joins them and adds the end
 * record. Unpacking reads the complete archive first and then writes the wanted files into one
 * flat folder.
 */
#include "host/skin_archive.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace standin {

namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndSize = 22;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflate = 8;
// No skin file comes near this; a larger size is a damaged or hostile entry.
constexpr uint32_t kLargestEntry = 64u << 20;

// Zip numbers are little-endian: bytes 0x50 0x4B give 0x4B50. Building them from single bytes
// works at any alignment, which matters because headers can start at odd offsets.
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16; }
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);
    return true;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

// Raw deflate data (no zlib header), as zip stores it.
bool inflateRaw(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out, uint32_t outSize) {
    out.assign(outSize, 0);
    z_stream stream = {};
    // Negative window bits tell zlib to expect neither a header nor a trailing checksum, so the
    // caller compares the CRC itself.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inSize);
    stream.next_out = out.data();
    stream.avail_out = outSize;
    int result = inflate(&stream, Z_FINISH);
    // Both tests are needed. Data longer than outSize runs out of room and never reaches
    // Z_STREAM_END; data that ends early, say 90 bytes where 100 were declared, reaches it with
    // the wrong total.
    bool ok = result == Z_STREAM_END && stream.total_out == outSize;
    inflateEnd(&stream);
    return ok;
}

bool deflateRaw(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream stream = {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete;
    // the buffer is trimmed to the real length afterwards.
    out.assign(deflateBound(&stream, static_cast<uLong>(in.size())), 0);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

uint32_t checksum(const std::vector<uint8_t>& data) {
    return static_cast<uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

// The end-of-directory record: searched from the end, past a comment of up to 64 KB.
bool findEnd(const std::vector<uint8_t>& bytes, size_t& at) {
    if (bytes.size() < kEndSize) return false;
    // The size test keeps the unsigned subtraction from wrapping. A file of 100000 bytes is
    // searched down to 100000 - 22 - 65535 = 34443, a shorter one down to 0.
    size_t lowest = bytes.size() > kEndSize + 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
    // The decrement happens inside the test, so the first position tried is size - 22 and the last
    // is lowest itself. Starting there leaves room for a full end record after any match, which
    // readArchive relies on when it reads fields at +10 and +16.
    for (size_t i = bytes.size() - kEndSize + 1; i-- > lowest;) {
        if (get32(&bytes[i]) == kEndOfDirectory) {
            at = i;
            return true;
        }
    }
    return false;
}

bool hasExtension(const std::string& name, const char* extension) {
    size_t length = strlen(extension);
    // The strict comparison means a name that is nothing but the extension, such as ".bmp", does
    // not match.
    return name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0;
}

}  // namespace

bool isArchiveSkinName(const std::string& name) { return hasExtension(name, ".zip") || hasExtension(name, ".wsz"); }

std::string entryFileName(const std::string& name) {
    size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Entries are appended as they pass their checks, so after a failure the vector can still hold the
// earlier ones.
bool readArchive(const std::string& path, std::vector<ArchiveEntry>& entries) {
    std::vector<uint8_t> bytes;
    size_t end = 0;
    if (!readWholeFile(path, bytes) || !findEnd(bytes, end)) return false;
    const uint16_t count = get16(&bytes[end + 10]);
    size_t at = get32(&bytes[end + 16]);
    for (uint16_t i = 0; i < count; ++i) {
        if (at + kCentralHeaderSize > bytes.size() || get32(&bytes[at]) != kCentralHeader) return false;
        const uint8_t* h = &bytes[at];
        const uint16_t method = get16(h + 10);
        // CRC and sizes come from the central header, because a zip writer may leave them zero in
        // the local one and store them after the data.
        const uint32_t crc = get32(h + 16), packedSize = get32(h + 20), size = get32(h + 24);
        const size_t nameLength = get16(h + 28), extraLength = get16(h + 30), commentLength = get16(h + 32);
        const size_t local = get32(h + 42);
        if (at + kCentralHeaderSize + nameLength > bytes.size()) return false;
        ArchiveEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(h + kCentralHeaderSize), nameLength);
        // Moves to the next directory record before the folder test, so that the continue below
        // does not read the same record again.
        at += kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\')) continue;  // a folder
        if (local + kLocalHeaderSize > bytes.size() || get32(&bytes[local]) != kLocalHeader) return false;
        // The local header has its own name and extra lengths, and the extra field can differ from
        // the central one, so the data start must be worked out from the local values.
        const size_t data = local + kLocalHeaderSize + get16(&bytes[local + 26]) + get16(&bytes[local + 28]);
        // The order matters: once data is known not to exceed the file size, the subtraction
        // cannot wrap. The limit on size also comes before inflateRaw allocates that many bytes.
        if (size > kLargestEntry || data > bytes.size() || packedSize > bytes.size() - data) return false;
        if (method == kStored) {
            if (packedSize != size) return false;
            entry.data.assign(bytes.begin() + data, bytes.begin() + data + size);
        } else if (method != kDeflate || !inflateRaw(&bytes[data], packedSize, entry.data, size)) {
            return false;
        }
        if (checksum(entry.data) != crc) return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

bool writeArchive(const std::string& path, const std::vector<ArchiveEntry>& entries) {
    std::vector<uint8_t> out, directory;
    // The packed date is 20 << 9 | 1 << 5 | 1 = 10273, which is 1 January 2000. With a fixed date
    // and time, the output does not depend on when it is written.
    constexpr uint16_t kVersion = 20, kDosTime = 0, kDosDate = (2000 - 1980) << 9 | 1 << 5 | 1;
    for (const ArchiveEntry& entry : entries) {
        std::vector<uint8_t> packed;
        if (!deflateRaw(entry.data, packed)) return false;
        // The offset is taken before the local header is appended, so it points at that header;
        // the first entry gets 0.
        const uint32_t crc = checksum(entry.data), offset = static_cast<uint32_t>(out.size());
        const uint16_t nameLength = static_cast<uint16_t>(entry.name.size());
        // One lambda writes both headers so their shared fields agree. The local form is 30 bytes;
        // the central form adds 2 for the second version field and 14 at the end, making 46. The
        // name follows in both.
        auto header = [&](std::vector<uint8_t>& to, bool central) {
            put32(to, central ? kCentralHeader : kLocalHeader);
            if (central) put16(to, kVersion);
            put16(to, kVersion);
            put16(to, 0);
            put16(to, kDeflate);
            put16(to, kDosTime);
            put16(to, kDosDate);
            put32(to, crc);
            put32(to, static_cast<uint32_t>(packed.size()));
            put32(to, static_cast<uint32_t>(entry.data.size()));
            put16(to, nameLength);
            put16(to, 0);
            if (central) {
                put16(to, 0);  // comment
                put16(to, 0);  // disk
                put16(to, 0);  // internal attributes
                put32(to, 0);  // external attributes
                put32(to, offset);
            }
            to.insert(to.end(), entry.name.begin(), entry.name.end());
        };
        header(out, false);
        out.insert(out.end(), packed.begin(), packed.end());
        header(directory, true);
    }
    // Taken before the directory is appended. One entry with a 5-byte name and 100 packed bytes
    // puts the directory at 30 + 5 + 100 = 135.
    const uint32_t directoryAt = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, kEndOfDirectory);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint16_t>(entries.size()));
    put16(out, static_cast<uint16_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryAt);
    // No archive comment, so the end record is exactly the last 22 bytes and findEnd meets it on
    // its first try.
    put16(out, 0);
    return writeWholeFile(path, out);
}

bool unpackClassicSkin(const std::string& archivePath, const std::string& folder) {
    std::vector<ArchiveEntry> entries;
    // All entries are read and checked before anything is written, so one damaged entry means no
    // file is unpacked.
    if (!readArchive(archivePath, entries)) return false;
    for (const ArchiveEntry& entry : entries) {
        // The extension test and the output path both use the flattened name: "a/main.bmp" becomes
        // "main.bmp" in the folder.
        const std::string name = entryFileName(entry.name);
        if (!(hasExtension(name, ".bmp") || hasExtension(name, ".txt") || hasExtension(name, ".cur") ||
              hasExtension(name, ".ini")))
            continue;
        writeWholeFile(folder + "\\" + name, entry.data);
    }
    return true;
}

}  // namespace standin
