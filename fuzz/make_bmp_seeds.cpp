// Writes small BMP files of every kind the reader accepts into the given folder: the
// starting corpus of the BMP fuzzers (fuzz/corpus/bmp holds a checked-in copy).
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "host/skingen/bmp_writer.h"

namespace {

using skingen::BmpEncoding;

// The upper half has runs of four equal pixels, the lower half changes at each pixel, so the
// run-length encodings meet both repeated and differing pixels.
skingen::RgbImage picture(int width, int height, int colours) {
    skingen::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int index = y < height / 2 ? (x / 4) % colours : (x * 3 + y) % colours;
            image.pixels.push_back(static_cast<uint32_t>(index * 0x3F1D07) & 0xFFFFFF);
        }
    return image;
}

// Overwrites four existing bytes, lowest first, as BMP fields are stored; the vector does not
// grow.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// An empty vector writes no file and counts as success. The result of fclose matters too, because
// buffered bytes may reach the disk only then.
bool save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return true;
    FILE* file = fopen((folder + "/" + name).c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

// A larger Windows header (V4: 108, V5: 124 bytes) in front of the same table and pixels.
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> file, uint32_t size) {
    const uint32_t offset = file[10] | (file[11] << 8) | (file[12] << 16) | (static_cast<uint32_t>(file[13]) << 24);
    // Byte 54 is the end of the 14-byte file header and a 40-byte info header, so the input must
    // have that form. For size 124, 84 zero bytes go in, and a pixel offset of 1078 becomes 1162.
    file.insert(file.begin() + 54, size - 40, 0);
    put32(file, 14, size);
    put32(file, 2, static_cast<uint32_t>(file.size()));
    put32(file, 10, offset + size - 40);
    return file;
}

// 32-bit bit fields: the encoder's 32-bit file with compression 3 and masks after the header.
std::vector<uint8_t> bitFields(std::vector<uint8_t> file) {
    put32(file, 30, 3);
    std::vector<uint8_t> masks(12, 0);
    // Red, green and blue in this order. The masks describe the blue, green, red byte order the
    // 32-bit pixels already have, so the pixels stay unchanged.
    put32(masks, 0, 0x00FF0000);
    put32(masks, 4, 0x0000FF00);
    put32(masks, 8, 0x000000FF);
    file.insert(file.begin() + 54, masks.begin(), masks.end());
    put32(file, 2, static_cast<uint32_t>(file.size()));
    // The masks lie between header and pixels, which now start at 66.
    put32(file, 10, 54 + 12);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_bmp_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Kind {
        const char* name;
        BmpEncoding encoding;
        int colours;
        bool os2;
        bool topDown;
    };
    const Kind kinds[] = {
        {"rgb24", BmpEncoding::Rgb24, 40, false, false},      {"rgb24-topdown", BmpEncoding::Rgb24, 40, false, true},
        {"rgb24-os2", BmpEncoding::Rgb24, 40, true, false},   {"rgb32", BmpEncoding::Rgb32, 40, false, false},
        {"rgb16", BmpEncoding::Rgb16, 40, false, false},      {"pal8", BmpEncoding::Indexed8, 40, false, false},
        {"pal8-os2", BmpEncoding::Indexed8, 40, true, false}, {"pal4", BmpEncoding::Indexed4, 16, false, false},
        {"pal4-os2", BmpEncoding::Indexed4, 16, true, false}, {"pal1", BmpEncoding::Indexed1, 2, false, false},
        {"rle8", BmpEncoding::Rle8, 40, false, false},        {"rle4", BmpEncoding::Rle4, 16, false, false},
    };
    bool ok = true;
    for (const Kind& k : kinds) {
        skingen::BmpOptions options;
        options.encoding = k.encoding;
        options.os2Header = k.os2;
        options.topDown = k.topDown;
        // A width of 13 makes row padding necessary: 39 bytes become 40 at 24 bits, 7 become 8 at
        // 4 bits.
        std::vector<uint8_t> file = skingen::encodeBmp(picture(13, 6, k.colours), options);
        // save comes before ok, so one failure does not keep the remaining files from being
        // written.
        ok = save(folder, std::string(k.name) + ".bmp", file) && ok;
        // withHeaderSize needs the 40-byte header, so the OS/2 kinds are left out.
        if (!k.os2 && !k.topDown && (k.encoding == BmpEncoding::Rle8 || k.encoding == BmpEncoding::Indexed8)) {
            ok = save(folder, std::string(k.name) + "-v5.bmp", withHeaderSize(file, 124)) && ok;
        }
        if (k.encoding == BmpEncoding::Rgb32) ok = save(folder, "bitfields32.bmp", bitFields(file)) && ok;
    }
    // A wider RLE8 skin strip with long runs, literal runs and a cut-off tail.
    skingen::BmpOptions rle;
    rle.encoding = BmpEncoding::Rle8;
    std::vector<uint8_t> wide = skingen::encodeBmp(picture(96, 8, 100), rle);
    ok = save(folder, "rle8-wide.bmp", wide) && ok;
    // Only the data is shortened; the header fields keep the values of the whole file, so the
    // decoder runs out of input early.
    wide.resize(wide.size() * 2 / 3);
    ok = save(folder, "rle8-cut.bmp", wide) && ok;
    return ok ? 0 : 1;
}
