// The ID3v1 tag at the end of a media file: 128 bytes starting with "TAG", the genre
// number in the last byte. Portable: no platform headers.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_ID3V1_TAG_H
#define GLYPHORA_PLUGIN_PLAYLIST_ID3V1_TAG_H

#include <cstddef>

namespace playlist {

constexpr size_t kId3v1Size = 128;

// True when `tail` (the file's last `size` bytes) is an ID3v1 tag; its genre byte then
// goes to `genre`, which is otherwise left alone.
bool id3v1Genre(const unsigned char* tail, size_t size, unsigned char* genre);

}  // namespace playlist

#endif
