#include "common/text/bounded_format.h"

#include <cstdio>

namespace text {

bool formatIntoV(char* out, size_t size, const char* format, va_list arguments) {
    if (!out || size == 0) return false;
#ifdef _WIN32
    // msvcrt: the count written, or -1 when the text is longer than size; a text of
    // exactly size characters comes back without its terminator.
    int written = _vsnprintf(out, size, format, arguments);
#else
    int written = vsnprintf(out, size, format, arguments);
#endif
    out[size - 1] = '\0';
    if (written < 0) {
        return false;
    }
    return static_cast<size_t>(written) < size;
}

bool formatInto(char* out, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    bool fit = formatIntoV(out, size, format, arguments);
    va_end(arguments);
    return fit;
}

}  // namespace text
