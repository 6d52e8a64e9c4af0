// Reads a skin's BMP file into a device-independent bitmap: the Win32 side of the
// portable decoder (bmp_decoder.h), which says what files are accepted.
#ifndef GLYPHORA_PLUGIN_DISPLAY_BMP_FILE_H
#define GLYPHORA_PLUGIN_DISPLAY_BMP_FILE_H

#include <windows.h>

#include "common/memory/buffer.h"

#include "plugin/core/handles.h"
#include "plugin/display/bmp_decoder.h"

namespace bmp {

// A DIB section with the 40-byte header it was created from and its colour table (for
// bit-field images: no table, the masks instead). Owned by whoever holds it.
struct BmpImage {
    handles::Bitmap bitmap;
    BITMAPINFOHEADER header = {};
    memory::Buffer<RGBQUAD> colours;
    DWORD masks[3] = {0, 0, 0};
};

// Runs once the headers and colour table are read, before the image is created (a loader
// drops the image it is about to replace). Never run for a file that is not a BMP.
using BeforePixels = Action;

// Fills `image` and returns true, or returns false and leaves `image` empty. Failures
// are silent. `status`, when given, tells why.
bool readBmpFile(const char* path, BeforePixels beforePixels, BmpImage& image, Status* status = nullptr);

}  // namespace bmp

#endif
