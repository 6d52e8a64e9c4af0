/*
 * Computes test colours from coordinates and a seed, and digests a rectangle of any such picture
 * as a 24-bit bitmap would store it, so a test has an expected value that needs no screen.
 */
#include "tests/zoradevo/fingerprint_picture.h"

#include <cstdint>
#include <vector>

#include "common/md5/md5.h"

namespace zoradevotest {

Picture skinPicture(int seed) {
    return [seed](int x, int y) {
        return RGB((x * 7 + y * 3 + seed * 41) & 0xFF, (y * 40 + x + seed * 13) & 0xFF,
                   ((x ^ (y * 5)) + seed * 97) & 0xFF);
    };
}

std::string expectedFingerprint(const Picture& picture, int left, int top, int right, int bottom,
                                const std::function<bool(int x, int y)>& outside) {
    int w = right - left, h = bottom - top;
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and fill 16. The
    // zeroed padding is part of the digest.
    int rowBytes = (w * 3 + 3) & ~3;
    std::vector<unsigned char> rows(static_cast<size_t>(rowBytes) * h, 0);
    for (int r = 0; r < h; ++r) {
        int y = bottom - 1 - r;  // bottom row first
        for (int i = 0; i < w; ++i) {
            int x = left + i;
            COLORREF c = outside && outside(x, y) ? RGB(0, 0, 0) : picture(x, y);
            unsigned char* p = &rows[static_cast<size_t>(r) * rowBytes + i * 3];
            // 24-bit bitmaps store blue first.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    char text[40] = "";
    md5HexIfChanged(rows.data(), static_cast<uint32_t>(rows.size()), text);
    return text;
}

}  // namespace zoradevotest
