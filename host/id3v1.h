// ID3v1 tags (the last 128 bytes of a file) for the stand-in host's tag editor, and the
// standard genre names. Portable: no platform headers.
#ifndef GLYPHORA_HOST_ID3V1_H
#define GLYPHORA_HOST_ID3V1_H

#include <string>

namespace standin {

struct Id3v1Tag {
    std::string title, artist, album, year, comment;  // at most 30, 30, 30, 4, 30 bytes
    int genre = 255;
};

// False when the file cannot be read or its last 128 bytes do not start with "TAG".
bool readId3v1(const std::string& path, Id3v1Tag* tag);
// Replaces the file's tag, or appends one when it has none. False when it cannot be written.
bool writeId3v1(const std::string& path, const Id3v1Tag& tag);

// The standard genres 0 to 79; null beyond them.
const char* id3GenreName(int genre);
constexpr int kId3GenreCount = 80;

}  // namespace standin

#endif
