/*
 * Turns an image in memory into the bytes of a BMP file and can save them to disk. The encoder
 * first refuses combinations the format cannot hold, then, for 8 bits or fewer, reduces the pixels
 * to palette indices. Pixel data is built next, either as padded plain rows or as run-length
 * codes, because its length goes into the header. Headers, palette and pixel data are then joined
 * in that order, and the file size is patched in last.
 */
#include "host/skingen/bmp_writer.h"

#include <fstream>
#include <unordered_map>

namespace skingen {
namespace {

const uint32_t kCompressionRgb = 0;
const uint32_t kCompressionRle8 = 1;
const uint32_t kCompressionRle4 = 2;

void putU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    putU16(out, value & 0xFFFFu);
    putU16(out, value >> 16);
}

// Overwrites four bytes that must already exist in out, unlike the put functions, which append.
void setU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Red is the lowest byte of a pixel: 0x00FF8000 has red 0, green 0x80 and blue 0xFF. The file
// stores them the other way round, blue first.
uint8_t redOf(uint32_t colour) { return static_cast<uint8_t>(colour); }
uint8_t greenOf(uint32_t colour) { return static_cast<uint8_t>(colour >> 8); }
uint8_t blueOf(uint32_t colour) { return static_cast<uint8_t>(colour >> 16); }

int bitsPerPixel(BmpEncoding encoding) {
    switch (encoding) {
    case BmpEncoding::Rgb24:
        return 24;
    case BmpEncoding::Rgb32:
        return 32;
    case BmpEncoding::Rgb16:
        return 16;
    case BmpEncoding::Indexed8:
    case BmpEncoding::Rle8:
        return 8;
    case BmpEncoding::Indexed4:
    case BmpEncoding::Rle4:
        return 4;
    case BmpEncoding::Indexed1:
        return 1;
    }
    return 0;
}

bool isRle(BmpEncoding encoding) { return encoding == BmpEncoding::Rle8 || encoding == BmpEncoding::Rle4; }

// Palette in order of first appearance, and every pixel as an index into it.
bool buildPalette(const RgbImage& image, size_t maxColours, std::vector<uint32_t>& palette,
                  std::vector<uint8_t>& indices) {
    std::unordered_map<uint32_t, uint8_t> lookup;
    indices.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // The top byte is dropped so that pixels differing only there share one palette entry.
        uint32_t colour = image.pixels[i] & 0x00FFFFFFu;
        auto found = lookup.find(colour);
        if (found == lookup.end()) {
            // Checked before the new index is made. With at most 256 colours the highest index is
            // 255, which still fits in uint8_t.
            if (palette.size() == maxColours) return false;
            found = lookup.emplace(colour, static_cast<uint8_t>(palette.size())).first;
            palette.push_back(colour);
        }
        indices[i] = found->second;
    }
    return true;
}

// Row bytes of an uncompressed image, padded to whole 32-bit words.
std::vector<uint8_t> packRow(const RgbImage& image, const std::vector<uint8_t>& indices, int row, int bits) {
    // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes with one of padding. The zero fill covers the padding and the unused
    // fourth byte of 32-bit pixels, and the |= steps below depend on it.
    size_t rowBytes = ((static_cast<size_t>(image.width) * bits + 31) / 32) * 4;
    std::vector<uint8_t> out(rowBytes, 0);
    size_t first = static_cast<size_t>(row) * image.width;
    for (int x = 0; x < image.width; ++x) {
        uint32_t colour = image.pixels[first + x];
        switch (bits) {
        case 32:
            out[4 * x] = blueOf(colour);
            out[4 * x + 1] = greenOf(colour);
            out[4 * x + 2] = redOf(colour);
            break;
        case 24:
            out[3 * x] = blueOf(colour);
            out[3 * x + 1] = greenOf(colour);
            out[3 * x + 2] = redOf(colour);
            break;
        case 16: {
            // Each channel keeps its top 5 bits, with red highest and blue lowest. White gives 31
            // in all three, or 0x7FFF.
            uint32_t packed = ((redOf(colour) >> 3) << 10) | ((greenOf(colour) >> 3) << 5) | (blueOf(colour) >> 3);
            out[2 * x] = static_cast<uint8_t>(packed);
            out[2 * x + 1] = static_cast<uint8_t>(packed >> 8);
            break;
        }
        case 8:
            out[x] = indices[first + x];
            break;
        case 4:
            // The left pixel of a pair takes the high nibble: indices 0xA and 3 make the byte
            // 0xA3.
            out[x / 2] |= static_cast<uint8_t>(indices[first + x] << (x % 2 == 0 ? 4 : 0));
            break;
        case 1:
            // The leftmost of eight pixels goes into bit 7.
            out[x / 8] |= static_cast<uint8_t>(indices[first + x] << (7 - x % 8));
            break;
        }
    }
    return out;
}

// Length of the encoded run that can start at `at`: equal bytes for RLE8, and for
// RLE4 any two alternating nibbles (a solid run is the case a == b).
size_t runLength(const uint8_t* row, size_t at, size_t width, bool nibbles) {
    size_t n = 1;
    while (at + n < width && n < 255) {
        // In nibble mode pixel n must equal the one at the same even or odd place in the first
        // pair, so 1 2 1 2 1 3 gives a run of 5. Any two pixels therefore count as a run of at
        // least 2. The limit of 255 is what the one-byte count can hold.
        uint8_t expected = nibbles ? row[at + (n % 2)] : row[at];
        if (row[at + n] != expected) break;
        ++n;
    }
    return n;
}

// Encodes one row as a mix of runs (count, value) and literals (0, count, data). In RLE8 the row 1
// 2 3 4 4 4 becomes 00 03 01 02 03 00 for the literal and its padding, then 03 04. The caller adds
// the end-of-line code.
void encodeRleRow(const uint8_t* row, size_t width, bool nibbles, std::vector<uint8_t>& out) {
    const size_t kMinRun = 3;
    // 254, not 255: some decoders keep a literal's padded length in a byte, and 255 bytes
    // padded to 256 wraps to 0 there (Wine's GDI does this for RLE8).
    const size_t kMaxLiteral = 254;
    size_t x = 0;
    while (x < width) {
        size_t run = runLength(row, x, width, nibbles);
        // A run shorter than 3 is also taken when it reaches the end of the row, since no pixels
        // remain to join it in a literal.
        if (run >= kMinRun || x + run == width) {
            uint8_t value = row[x];
            if (nibbles) {
                // A run of one pixel has no second value, and reading row[x + 1] could pass the
                // end of the row.
                uint8_t second = run > 1 ? row[x + 1] : 0;
                value = static_cast<uint8_t>((row[x] << 4) | second);
            }
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(value);
            x += run;
            continue;
        }
        // Gather pixels until a run worth encoding starts; literal counts below 3 are
        // escape codes, so short stretches are written as runs of one or two instead.
        size_t end = x;
        while (end < width && end - x < kMaxLiteral && runLength(row, end, width, nibbles) < kMinRun) ++end;
        size_t count = end - x;
        if (count < 3) {
            for (size_t i = x; i < end; ++i) {
                out.push_back(1);
                out.push_back(static_cast<uint8_t>(nibbles ? row[i] << 4 : row[i]));
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(count));
            // The literal's count is in pixels, but padding depends on bytes: 5 nibble pixels take
            // 3 bytes and need one more, because literal data must end on a 16-bit boundary.
            size_t bytes = 0;
            if (nibbles) {
                for (size_t i = x; i < end; i += 2) {
                    uint8_t low = i + 1 < end ? row[i + 1] : 0;
                    out.push_back(static_cast<uint8_t>((row[i] << 4) | low));
                    ++bytes;
                }
            } else {
                out.insert(out.end(), row + x, row + end);
                bytes = count;
            }
            if (bytes % 2 != 0) out.push_back(0);
        }
        x = end;
    }
}

std::vector<uint8_t> encodeRle(const RgbImage& image, const std::vector<uint8_t>& indices, bool nibbles) {
    std::vector<uint8_t> out;
    // Rows go bottom first. The pair 0 0 ends a line and is written only between rows; after the
    // last one, 0 1 ends the bitmap.
    for (int row = image.height - 1; row >= 0; --row) {
        encodeRleRow(indices.data() + static_cast<size_t>(row) * image.width, static_cast<size_t>(image.width), nibbles,
                     out);
        if (row > 0) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace

std::vector<uint8_t> encodeBmp(const RgbImage& image, const BmpOptions& options) {
    const int bits = bitsPerPixel(options.encoding);
    const bool rle = isRle(options.encoding);
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        return {};
    }
    // The core header has 16-bit width and height fields and no compression field, so larger or
    // run-length images cannot be described in it.
    if (options.os2Header &&
        (rle || bits == 16 || bits == 32 || options.topDown || image.width > 0xFFFF || image.height > 0xFFFF)) {
        return {};
    }
    if (rle && options.topDown) return {};

    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    if (bits <= 8) {
        if (!buildPalette(image, size_t(1) << bits, palette, indices)) return {};
        // The palette is filled up to 2^bits entries because the pixel offset counts them all, and
        // the colours-used field, written as 0 below, means a full table.
        palette.resize(size_t(1) << bits, 0);
    }

    std::vector<uint8_t> pixelData;
    if (rle) {
        pixelData = encodeRle(image, indices, bits == 4);
    } else {
        for (int i = 0; i < image.height; ++i) {
            int row = options.topDown ? i : image.height - 1 - i;
            std::vector<uint8_t> packed = packRow(image, indices, row, bits);
            pixelData.insert(pixelData.end(), packed.begin(), packed.end());
        }
    }

    const uint32_t headerSize = options.os2Header ? 12 : 40;
    const uint32_t entrySize = options.os2Header ? 3 : 4;
    // The file header takes 14 bytes. An 8-bit image gives 14 + 40 + 256 * 4 = 1078; a 4-bit one
    // with the core header gives 14 + 12 + 16 * 3 = 74.
    const uint32_t pixelOffset = 14 + headerSize + static_cast<uint32_t>(palette.size()) * entrySize;

    std::vector<uint8_t> out;
    out.reserve(pixelOffset + pixelData.size());
    out.push_back('B');
    out.push_back('M');
    putU32(out, 0);  // file size, filled in below
    putU32(out, 0);
    putU32(out, pixelOffset);
    putU32(out, headerSize);
    if (options.os2Header) {
        putU16(out, static_cast<uint32_t>(image.width));
        putU16(out, static_cast<uint32_t>(image.height));
        putU16(out, 1);
        putU16(out, static_cast<uint32_t>(bits));
    } else {
        putU32(out, static_cast<uint32_t>(image.width));
        // A negative height marks top-down rows and is stored in two's complement: 16 rows become
        // 0xFFFFFFF0.
        putU32(out, static_cast<uint32_t>(options.topDown ? -image.height : image.height));
        putU16(out, 1);
        putU16(out, static_cast<uint32_t>(bits));
        putU32(out, rle ? (bits == 8 ? kCompressionRle8 : kCompressionRle4) : kCompressionRgb);
        putU32(out, static_cast<uint32_t>(pixelData.size()));
        putU32(out, 2835);  // 72 dots per inch
        putU32(out, 2835);
        putU32(out, 0);
        putU32(out, 0);
    }
    for (uint32_t colour : palette) {
        out.push_back(blueOf(colour));
        out.push_back(greenOf(colour));
        out.push_back(redOf(colour));
        if (entrySize == 4) out.push_back(0);
    }
    out.insert(out.end(), pixelData.begin(), pixelData.end());
    // Offset 2 is the size field just after "BM", written as 0 above.
    setU32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

// Encoding comes before opening, so a refused image does not truncate an existing file.
bool writeBmpFile(const std::string& path, const RgbImage& image, const BmpOptions& options) {
    std::vector<uint8_t> bytes = encodeBmp(image, options);
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here lets errors on data still in the buffer show in the result; the destructor
    // would not report them.
    return static_cast<bool>(file.flush());
}

}  // namespace skingen
