/*
 * Reads and writes the fixed 128-byte tag at the end of a music file. Both directions load the
 * file's last 128 bytes through one helper and test for "TAG"; reading then cuts the block into
 * strings, while writing refills the whole block and puts it over the old tag or after the end of
 * the file. Genre numbers map to names through a table.
 */
#include "host/id3v1.h"

#include <stdio.h>
#include <string.h>

namespace standin {

namespace {

// Signed, so that -kTagSize is a real negative offset for fseek.
constexpr long kTagSize = 128;

const char* const kGenres[kId3GenreCount] = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
};

// Stops at the first zero byte or at size, so a completely filled field needs no terminator.
// Trailing spaces go too: "Abba" padded with 26 spaces gives 4 characters.
std::string field(const unsigned char* bytes, size_t size) {
    size_t length = 0;
    while (length < size && bytes[length] != 0) ++length;
    while (length > 0 && bytes[length - 1] == ' ') --length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Longer text is cut at size bytes, leaving no terminator; shorter text is followed by zeros.
void putField(unsigned char* bytes, size_t size, const std::string& text) {
    memset(bytes, 0, size);
    memcpy(bytes, text.data(), text.size() < size ? text.size() : size);
}

bool readLast128(FILE* file, unsigned char* tag, long* fileSize) {
    if (fseek(file, 0, SEEK_END) != 0) return false;
    *fileSize = ftell(file);
    if (*fileSize < kTagSize || fseek(file, -kTagSize, SEEK_END) != 0) return false;
    return fread(tag, 1, kTagSize, file) == static_cast<size_t>(kTagSize);
}

}  // namespace

bool readId3v1(const std::string& path, Id3v1Tag* tag) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char bytes[kTagSize];
    long size = 0;
    bool ok = readLast128(file, bytes, &size) && memcmp(bytes, "TAG", 3) == 0;
    fclose(file);
    // The caller's tag is untouched on failure.
    if (!ok) return false;
    tag->title = field(bytes + 3, 30);
    tag->artist = field(bytes + 33, 30);
    tag->album = field(bytes + 63, 30);
    tag->year = field(bytes + 93, 4);
    tag->comment = field(bytes + 97, 30);
    tag->genre = bytes[127];
    return true;
}

bool writeId3v1(const std::string& path, const Id3v1Tag& tag) {
    // "r+b" keeps the contents; "w+b" empties or creates the file, so it is tried second.
    FILE* file = fopen(path.c_str(), "r+b");
    if (!file) file = fopen(path.c_str(), "w+b");
    if (!file) return false;
    unsigned char bytes[kTagSize];
    long size = 0;
    bool hasTag = readLast128(file, bytes, &size) && memcmp(bytes, "TAG", 3) == 0;
    memcpy(bytes, "TAG", 3);
    putField(bytes + 3, 30, tag.title);
    putField(bytes + 33, 30, tag.artist);
    putField(bytes + 63, 30, tag.album);
    putField(bytes + 93, 4, tag.year);
    putField(bytes + 97, 30, tag.comment);
    bytes[127] = static_cast<unsigned char>(tag.genre & 0xFF);
    // Seeking back 128 bytes overwrites the old tag; offset 0 appends. C also wants a seek when a
    // stream switches from reading to writing.
    bool ok = fseek(file, hasTag ? -kTagSize : 0, SEEK_END) == 0 &&
              fwrite(bytes, 1, kTagSize, file) == static_cast<size_t>(kTagSize);
    // fclose comes first so that it runs even after a failed write, and it reports errors from
    // flushing.
    return fclose(file) == 0 && ok;
}

const char* id3GenreName(int genre) { return genre >= 0 && genre < kId3GenreCount ? kGenres[genre] : nullptr; }

}  // namespace standin
