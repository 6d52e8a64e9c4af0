// Bounded copies of code page 932 (Shift-JIS) text into fixed buffers, for the plug-in,
// the control panel and the portable parsers alike. Portable: no windows.h.
//
// One rule for every cut: a byte from 0x81-0x9F or 0xE0-0xFC starts a double-byte
// character, and the byte after it belongs to that character whatever it is (a broken
// pair is still drawn as one character). A cut never separates the two. A lead byte
// that is the text's last byte has lost its second half (a field cut by the program
// that wrote it): it is never copied, so that it cannot swallow the first byte of what
// is appended next. Every other byte is a character of its own and passes unchanged.
#ifndef GLYPHORA_COMMON_TEXT_SHIFT_JIS_H
#define GLYPHORA_COMMON_TEXT_SHIFT_JIS_H

#include <cstddef>

namespace text {

// The first byte of a code page 932 double-byte character.
inline bool isShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest prefix of the text, at most `limit` bytes long, that ends
// on a character boundary. The text is its first `length` bytes or ends at its first
// NUL, whichever comes first.
size_t prefixLength(const char* text, size_t length, size_t limit);

// prefixLength for a NUL-terminated text.
size_t characterBoundary(const char* text, size_t limit);

// Copies the NUL-terminated source into destination (size bytes with the terminator),
// cut on a character boundary. Returns the length written.
size_t copyBounded(char* destination, size_t size, const char* source);

// Appends the NUL-terminated source to the text already in destination, as copyBounded.
size_t appendBounded(char* destination, size_t size, const char* source);

// Appends text[0, length) to the buffer of `size` bytes whose text is `used` bytes long,
// as copyBounded. Returns the new length.
size_t appendBytes(char* buffer, size_t size, size_t used, const char* text, size_t length);

}  // namespace text

#endif
