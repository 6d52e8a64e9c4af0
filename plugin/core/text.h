// Bounded text handling for the plug-in's fixed buffers. Titles arrive as code page
// 932 text, so a cut never separates a Shift-JIS lead byte from its trail byte.
#ifndef GLYPHORA_PLUGIN_CORE_TEXT_H
#define GLYPHORA_PLUGIN_CORE_TEXT_H

#include <cstddef>

namespace text {

// The first byte of a code page 932 double-byte character.
inline bool isShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Length of the longest prefix of the first `length` bytes of text that ends on a
// character boundary.
size_t characterBoundary(const char* text, size_t length);

// Copies source into destination (size bytes including the terminator), cut on a
// character boundary when it does not fit. Returns the length written.
size_t copyBounded(char* destination, size_t size, const char* source);

// Appends source to the text already in destination, bounded as copyBounded.
size_t appendBounded(char* destination, size_t size, const char* source);

}  // namespace text

#endif
