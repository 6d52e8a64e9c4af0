// Headers for the device-independent bitmaps the programs draw from and read into.
#ifndef GLYPHORA_COMMON_WIN32_DIB_H
#define GLYPHORA_COMMON_WIN32_DIB_H

#include <windows.h>

namespace win32 {

// An uncompressed DIB's header. The height is as Windows reads it: negative for the top
// row first in memory, positive for the bottom row first (the order a .bmp file keeps).
inline BITMAPINFO bitmapInfo(int width, int height, WORD bitsPerPixel) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// 32-bit pixels (0x00RRGGBB), top row first: the layout every pixel copy here works in.
inline BITMAPINFO topDownBitmapInfo(int width, int height) { return bitmapInfo(width, -height, 32); }

}  // namespace win32

#endif
