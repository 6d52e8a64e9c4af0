/*
 * Recognises a tag by exact length and marker before reading its last byte, so no index leaves the
 * buffer.
 */
#include "plugin/playlist/id3v1_tag.h"

namespace playlist {

bool id3v1Genre(const unsigned char* tail, size_t size, unsigned char* genre) {
    if (!tail || size != kId3v1Size) return false;
    if (tail[0] != 'T' || tail[1] != 'A' || tail[2] != 'G') return false;
    *genre = tail[kId3v1Size - 1];
    return true;
}

}  // namespace playlist
