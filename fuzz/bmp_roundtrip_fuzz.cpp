// Pictures chosen by the input, written by the skin generator's encoder in the encoding
// the input chooses and read back by the decoder: every pixel must come back.
#include <stdint.h>
#include <stdlib.h>

#include "host/skingen/bmp_writer.h"
#include "plugin/display/bmp_decoder.h"

namespace {

// The abort is what makes the fuzzer report the input as a failure.
void require(bool condition) {
    if (!condition) abort();
}

// Widens 5 bits to 8 by repeating the top three below, so that 0 stays 0 and 31 becomes 255; 16
// becomes 132.
uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }

// The pixel at x, y counted from the top left, with red in the low byte as in the source picture.
// It unpacks the decoder's rows itself, independently of the encoder.
uint32_t colourAt(const bmp::DecodedBmp& image, int x, int y) {
    const bmp::ImageLayout& l = image.layout;
    // A positive height means the bottom row comes first: of 10 rows, y = 0 is row 9.
    const uint32_t row = l.header.height > 0 ? l.rows - 1 - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
    const uint8_t* p = image.pixels.data() + static_cast<size_t>(row) * l.rowBytes;
    uint32_t index = 0;
    switch (l.header.bitCount) {
    case 1:
        // The leftmost pixel is in the highest bit: x = 10 is bit 5 of byte 1.
        index = (p[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        index = (p[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
        break;
    case 8:
        index = p[x];
        break;
    case 16: {
        uint32_t v = p[2 * x] | (p[2 * x + 1] << 8);
        return widen5((v >> 10) & 31) | (widen5((v >> 5) & 31) << 8) | (widen5(v & 31) << 16);
    }
    case 24:
        return p[3 * x + 2] | (p[3 * x + 1] << 8) | (static_cast<uint32_t>(p[3 * x]) << 16);
    case 32:
        return p[4 * x + 2] | (p[4 * x + 1] << 8) | (static_cast<uint32_t>(p[4 * x]) << 16);
    default:
        abort();
    }
    require(index < l.colours.size());
    const bmp::Colour& c = l.colours[index];
    return c.red | (c.green << 8) | (static_cast<uint32_t>(c.blue) << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Four bytes choose the options; at least one more is needed for the pixels, or the modulo
    // below would divide by zero.
    if (size < 5) return 0;
    skingen::BmpOptions options;
    // The low three bits choose the encoding, the next two the header and the row order: 0x1A
    // gives encoding 2 with both flags set.
    options.encoding = static_cast<skingen::BmpEncoding>(data[0] % 8);
    options.os2Header = (data[0] & 0x08) != 0;
    options.topDown = (data[0] & 0x10) != 0;
    skingen::RgbImage picture;
    picture.width = 1 + data[1] % 300;
    picture.height = 1 + data[2] % 40;
    const int colours = 1 + data[3];
    const uint8_t* source = data + 4;
    const size_t sourceSize = size - 4;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        // Runs of equal bytes in the input become runs of equal pixels.
        uint32_t v = source[static_cast<size_t>(i) % sourceSize] % colours;
        // An odd multiplier keeps different values different in the low 24 bits, so the picture
        // has no more than the chosen number of colours, 256 at most.
        picture.pixels.push_back((v * 0x9E3779B1u) & 0x00FFFFFFu);
    }

    std::vector<uint8_t> file = skingen::encodeBmp(picture, options);
    // With no file there is nothing to compare, so the input is passed over.
    if (file.empty()) return 0;
    bmp::DecodedBmp image;
    require(bmp::decodeBmpBytes(file.data(), file.size(), image) == bmp::Status::Ok);
    require(image.layout.header.width == picture.width);
    require(image.layout.rows == static_cast<uint32_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t expected = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            // 16-bit pixels keep five bits of each channel, so the expected colour takes the same
            // loss: 200 becomes 25, then 206.
            if (options.encoding == skingen::BmpEncoding::Rgb16) {
                expected = widen5((expected & 255) >> 3) | (widen5(((expected >> 8) & 255) >> 3) << 8) |
                           (widen5(((expected >> 16) & 255) >> 3) << 16);
            }
            require(colourAt(image, x, y) == expected);
        }
    }
    return 0;
}
