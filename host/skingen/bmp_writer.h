#ifndef GLYPHORA_HOST_SKINGEN_BMP_WRITER_H
#define GLYPHORA_HOST_SKINGEN_BMP_WRITER_H

#include <stdint.h>

#include <string>
#include <vector>

// Writes Windows/OS2 BMP files for generated test skins. Portable: no platform headers.
namespace skingen {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top row first, each 0x00BBGGRR like COLORREF
};

enum class BmpEncoding { Rgb24, Rgb32, Rgb16, Indexed8, Indexed4, Indexed1, Rle8, Rle4 };

struct BmpOptions {
    BmpEncoding encoding = BmpEncoding::Rgb24;
    bool os2Header = false;  // 12-byte core header with 3-byte colour entries
    bool topDown = false;    // negative height, top row first in the file
};

// The whole file. Indexed encodings get a colour table of 2^bits entries, the image's
// colours in order of first appearance (top-left first), the rest zero. Rgb16 is 5-5-5.
// Empty when the image has too many colours for the encoding, when its size does not
// match its pixels, or when the format cannot express the combination: the core header
// carries only uncompressed 1/4/8/24-bit bottom-up images, and RLE images are bottom-up.
std::vector<uint8_t> encodeBmp(const RgbImage& image, const BmpOptions& options);

bool writeBmpFile(const std::string& path, const RgbImage& image, const BmpOptions& options);

}  // namespace skingen

#endif
