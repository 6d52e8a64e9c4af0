// printf-style formatting into a fixed buffer, the one way the shipped files format text.
// Portable: no windows.h.
//
// The shipped files use the C library of the system (msvcrt.dll), whose _vsnprintf
// leaves the buffer without a terminator when the text fills it and returns -1 when it
// does not fit; the MinGW printf engine that would hide that is not linked. This wrapper
// always terminates the buffer and says whether the whole text fit.
#ifndef GLYPHORA_COMMON_TEXT_BOUNDED_FORMAT_H
#define GLYPHORA_COMMON_TEXT_BOUNDED_FORMAT_H

#include <cstdarg>
#include <cstddef>

namespace text {

// Formats into out (size bytes with the terminator). True when the whole text fit;
// false when it was cut (out then holds the bytes that fit, terminated) or size is 0.
// Cuts at a byte, not at a character: the callers that show the text cut it themselves.
bool formatInto(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// formatInto with the arguments in a va_list.
bool formatIntoV(char* out, size_t size, const char* format, va_list arguments);

}  // namespace text

#endif
