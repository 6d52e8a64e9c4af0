// Shift-JIS (code page 932) text helpers for the portable parts of the plug-in: the
// titles and paths they handle are Japanese ANSI texts, and a cut must never leave half
// of a double-byte character behind.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_SJIS_TEXT_H
#define GLYPHORA_PLUGIN_PLAYLIST_SJIS_TEXT_H

#include <cstddef>

#include "plugin/core/text.h"

namespace playlist {

using text::isShiftJisLeadByte;

// The longest prefix of text[0, length) that is at most `limit` bytes long and does not
// end inside a double-byte character. A lead byte with nothing after it (the text's last
// byte) counts as an incomplete character and is left out.
size_t shiftJisPrefixLength(const char* text, size_t length, size_t limit);

// Appends text[0, length) to the NUL-terminated buffer `buffer` of `size` bytes whose
// current length is `used`, cut to fit with its terminator without splitting a
// double-byte character. Returns the new length.
size_t appendShiftJis(char* buffer, size_t size, size_t used, const char* text, size_t length);

}  // namespace playlist

#endif
