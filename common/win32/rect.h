// A rectangle's size, and the screens' rectangle.
#ifndef GLYPHORA_COMMON_WIN32_RECT_H
#define GLYPHORA_COMMON_WIN32_RECT_H

#include <windows.h>

namespace win32 {

inline int widthOf(const RECT& r) { return r.right - r.left; }
inline int heightOf(const RECT& r) { return r.bottom - r.top; }

// The rectangle of all screens. Windows 95 and NT 4.0 know one screen only and answer
// 0 for the virtual screen's metrics: the primary screen is all there is then.
inline RECT virtualScreenRect() {
    const int kXVirtualScreen = 76, kYVirtualScreen = 77, kCxVirtualScreen = 78, kCyVirtualScreen = 79;
    int width = GetSystemMetrics(kCxVirtualScreen);
    int height = GetSystemMetrics(kCyVirtualScreen);
    if (width <= 0 || height <= 0) return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int left = GetSystemMetrics(kXVirtualScreen);
    int top = GetSystemMetrics(kYVirtualScreen);
    return RECT{left, top, left + width, top + height};
}

// Whether inner lies wholly inside outer; an empty inner lies nowhere.
inline bool containsRect(const RECT& outer, const RECT& inner) {
    RECT common;
    return IntersectRect(&common, &inner, &outer) && EqualRect(&common, &inner);
}

// Whether a screen rectangle shows on any screen at all, or wholly on the screens.
inline bool onAnyScreen(const RECT& r) {
    RECT screen = virtualScreenRect(), common;
    return IntersectRect(&common, &r, &screen) != 0;
}
inline bool whollyOnScreens(const RECT& r) { return containsRect(virtualScreenRect(), r); }

}  // namespace win32

#endif
