// A rectangle's size.
#ifndef GLYPHORA_COMMON_WIN32_RECT_H
#define GLYPHORA_COMMON_WIN32_RECT_H

#include <windows.h>

namespace win32 {

inline int widthOf(const RECT& r) { return r.right - r.left; }
inline int heightOf(const RECT& r) { return r.bottom - r.top; }

}  // namespace win32

#endif
