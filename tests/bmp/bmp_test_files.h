// Pictures and file surgery shared by the BMP tests: images are made by the skin
// generator's encoder, then patched where a test needs a file no encoder would write.
#ifndef GLYPHORA_TESTS_BMP_BMP_TEST_FILES_H
#define GLYPHORA_TESTS_BMP_BMP_TEST_FILES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "host/skingen/bmp_writer.h"

namespace bmptest {

// Offsets in a file with the 40-byte header.
constexpr size_t kPixelOffsetField = 10;
constexpr size_t kHeaderSizeField = 14;
constexpr size_t kWidthField = 18;
constexpr size_t kHeightField = 22;
constexpr size_t kPlanesField = 26;
constexpr size_t kBitCountField = 28;
constexpr size_t kCompressionField = 30;
constexpr size_t kSizeImageField = 34;
constexpr size_t kClrUsedField = 46;
constexpr size_t kInfoHeaderEnd = 54;

inline uint32_t colourRef(int red, int green, int blue) {
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

// A picture with `colours` distinct colours (at most 256) laid out in bands, blocks and
// single-pixel speckles, so that RLE encoders meet long runs, short runs and literals.
inline skingen::RgbImage skinPicture(int width, int height, int colours) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < colours; ++i) {
        palette.push_back(colourRef((i * 53 + 17) & 255, (i * 97 + 5) & 255, (i * 29 + 200) & 255));
    }
    skingen::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int index;
            if (y < height / 3)
                index = (x / 20 + y / 8) % colours;  // wide runs
            else if (y < 2 * height / 3)
                index = (x * 7 + y * 3) % colours;  // no runs at all
            else
                index = ((x / 3) % 2 == 0) ? (y % colours) : ((x + y) % colours);  // short runs
            image.pixels.push_back(palette[index]);
        }
    }
    return image;
}

inline skingen::RgbImage trueColourPicture(int width, int height) {
    skingen::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(colourRef((x * 5) & 255, (y * 9) & 255, (x * y) & 255));
    return image;
}

inline std::vector<uint8_t> encode(const skingen::RgbImage& image, skingen::BmpEncoding encoding, bool os2 = false,
                                   bool topDown = false) {
    skingen::BmpOptions options;
    options.encoding = encoding;
    options.os2Header = os2;
    options.topDown = topDown;
    return skingen::encodeBmp(image, options);
}

inline uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

inline void setU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void setU16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void insertAt(std::vector<uint8_t>& bytes, size_t at, const std::vector<uint8_t>& extra) {
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
    setU32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    setU32(bytes, kPixelOffsetField, u32At(bytes, kPixelOffsetField) + static_cast<uint32_t>(extra.size()));
}

// The same file with a larger Windows header (52, 56, 108, 124 bytes): the extra fields
// (masks, colour space, gamma...) are filled with `filler` so misreading them would show.
inline std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> file, uint32_t size, uint8_t filler = 0xA5) {
    insertAt(file, kInfoHeaderEnd, std::vector<uint8_t>(size - 40, filler));
    setU32(file, kHeaderSizeField, size);
    return file;
}

// A 32-bit or 16-bit file turned into bit fields with the given masks, the pixel data
// re-packed to them; `inHeader` puts the masks inside a 124-byte header instead of after a 40-byte one.
inline std::vector<uint8_t> bitFieldsFile(const skingen::RgbImage& image, int bits, const uint32_t masks[3],
                                          bool inHeader) {
    const uint32_t headerSize = inHeader ? 124 : 40;
    const size_t rowBytes = ((static_cast<size_t>(image.width) * bits + 31) / 32) * 4;
    std::vector<uint8_t> file(14 + headerSize + (inHeader ? 0 : 12), 0);
    file[0] = 'B';
    file[1] = 'M';
    setU32(file, kPixelOffsetField, static_cast<uint32_t>(file.size()));
    setU32(file, kHeaderSizeField, headerSize);
    setU32(file, kWidthField, static_cast<uint32_t>(image.width));
    setU32(file, kHeightField, static_cast<uint32_t>(image.height));
    setU16(file, kPlanesField, 1);
    setU16(file, kBitCountField, static_cast<uint32_t>(bits));
    setU32(file, kCompressionField, 3);
    setU32(file, kSizeImageField, static_cast<uint32_t>(rowBytes * image.height));
    for (int i = 0; i < 3; ++i) setU32(file, kInfoHeaderEnd + 4 * i, masks[i]);
    if (inHeader) setU32(file, kInfoHeaderEnd + 12, 0xFF000000u);  // alpha mask of V4/V5
    // Each 8-bit component scaled into its mask.
    auto pack = [](uint32_t component, uint32_t mask) {
        int shift = 0;
        while (shift < 32 && !(mask & (1u << shift))) ++shift;
        uint32_t width = 0;
        while (shift + width < 32 && (mask & (1u << (shift + width)))) ++width;
        return ((component >> (8 - width)) << shift) & mask;
    };
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            uint32_t c = image.pixels[static_cast<size_t>(y) * image.width + x];
            uint32_t v = pack(c & 255, masks[0]) | pack((c >> 8) & 255, masks[1]) | pack((c >> 16) & 255, masks[2]);
            for (int b = 0; b < bits / 8; ++b) row[x * (bits / 8) + b] = static_cast<uint8_t>(v >> (8 * b));
        }
        file.insert(file.end(), row.begin(), row.end());
    }
    setU32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

// An 8-bit or 4-bit RLE file around a hand-written stream, with a grey-ramp colour table.
inline std::vector<uint8_t> rleFile(int width, int height, int bits, const std::vector<uint8_t>& stream,
                                    uint32_t sizeImage) {
    const uint32_t entries = 1u << bits;
    std::vector<uint8_t> file(14 + 40, 0);
    file[0] = 'B';
    file[1] = 'M';
    setU32(file, kHeaderSizeField, 40);
    setU32(file, kWidthField, static_cast<uint32_t>(width));
    setU32(file, kHeightField, static_cast<uint32_t>(height));
    setU16(file, kPlanesField, 1);
    setU16(file, kBitCountField, static_cast<uint32_t>(bits));
    setU32(file, kCompressionField, bits == 8 ? 1 : 2);
    setU32(file, kSizeImageField, sizeImage);
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t level = static_cast<uint8_t>(i * (bits == 8 ? 1 : 17));
        file.insert(file.end(), {level, level, level, 0});
    }
    setU32(file, kPixelOffsetField, static_cast<uint32_t>(file.size()));
    file.insert(file.end(), stream.begin(), stream.end());
    setU32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

}  // namespace bmptest

#endif
