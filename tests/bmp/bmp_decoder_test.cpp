// The portable BMP decoder, natively (with sanitizers in CI): files written by the skin
// generator's encoder, hand-written RLE streams, and hostile headers.
#include "plugin/display/bmp_decoder.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

#include "tests/bmp/bmp_test_files.h"

namespace {

using bmp::DecodedBmp;
using bmp::Status;
using namespace bmptest;
using skingen::BmpEncoding;

// Feeds the failure messages of the tests. The switch has no default, so a value outside the
// listed enumerators drops out of it and gives "?" instead of reading as some other status.
const char* statusName(Status s) {
    switch (s) {
    case Status::Ok:
        return "Ok";
    case Status::OpenFailed:
        return "OpenFailed";
    case Status::NotBmp:
        return "NotBmp";
    case Status::ShortHeader:
        return "ShortHeader";
    case Status::BadHeaderSize:
        return "BadHeaderSize";
    case Status::ShortColourTable:
        return "ShortColourTable";
    case Status::Unsupported:
        return "Unsupported";
    case Status::TooLarge:
        return "TooLarge";
    case Status::NoImage:
        return "NoImage";
    case Status::ReadFailed:
        return "ReadFailed";
    }
    return "?";
}

// What one run of the decoder produced. The status starts as Ok, but decode() overwrites it with
// the returned value, so an Ok seen by a test comes from the decoder and not from the initialiser.
struct Decoded {
    Status status = Status::Ok;
    bool beforePixelsRan = false;
    DecodedBmp image;
};

// The callback holds d by reference and sets the flag while decodeBmpBytes is still running. A
// second run of the callback fails the test right here, so callers need only compare the flag with
// what they expect.
Decoded decode(const std::vector<uint8_t>& file) {
    Decoded d;
    d.status = bmp::decodeBmpBytes(file.data(), file.size(), d.image, [&d] {
        EXPECT_FALSE(d.beforePixelsRan) << "before-pixels action ran twice";
        d.beforePixelsRan = true;
    });
    return d;
}

// The raw value of pixel (x, y), y counted from the top whatever the row order.
uint32_t rawAt(const DecodedBmp& image, int x, int y) {
    // A positive height means rows stored bottom-up: with 116 rows, y = 0 is file row 115 and y =
    // 115 is file row 0. A negative height stores the top row first, so y is used as it is.
    // Neither x nor y is checked; callers must stay inside the image.
    const bmp::ImageLayout& l = image.layout;
    const uint32_t fileRow = l.header.height > 0 ? l.rows - 1 - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(fileRow) * l.rowBytes;
    switch (l.header.bitCount) {
    case 1:
        // The leftmost pixel is the highest bit of its byte: x = 9 is byte 1 shifted right by 6.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        // The left pixel of a pair is the high nibble: x = 4 is the upper half of byte 2, x = 5
        // the lower half.
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | (row[2 * x + 1] << 8);
    case 24:
        // Bytes are stored lowest first with blue leading, so the pixel reads as 0xRRGGBB.
        return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<uint32_t>(row[3 * x + 2]) << 16);
    case 32:
        // A byte is promoted to int before it is shifted; the cast keeps a top byte of 0x80 or
        // more from being shifted into the sign bit.
        return row[4 * x] | (row[4 * x + 1] << 8) | (static_cast<uint32_t>(row[4 * x + 2]) << 16) |
               (static_cast<uint32_t>(row[4 * x + 3]) << 24);
    }
    return 0xDEADBEEF;
}

// Component `mask` of `value` widened to 8 bits by repeating its top bits, as GDI does.
uint32_t component(uint32_t value, uint32_t mask) {
    // The mask must have at least one set bit, because the loop below walks upwards until it meets
    // the lowest one. For 0x07E0 it stops at 5.
    int shift = 0;
    while (!(mask & (1u << shift))) ++shift;
    // Counts the unbroken ones from that bit on, 6 for 0x07E0. The test against 32 comes first so
    // that a mask reaching bit 31 does not lead to a shift by 32.
    int width = 0;
    while (shift + width < 32 && (mask & (1u << (shift + width)))) ++width;
    uint32_t v = (value & mask) >> shift;
    // A component wider than a byte loses its low bits. Leaving here also keeps the shift count
    // below from going negative.
    if (width >= 8) return v >> (width - 8);
    // A 5-bit 16 becomes 128, then 128 | 4 = 132; a full 31 becomes 248 | 7 = 255, so full
    // intensity stays full. One repetition fills all eight bits when the component has at least
    // four.
    uint32_t widened = v << (8 - width);
    return widened | (widened >> width);
}

// The colour of pixel (x, y) as a COLORREF.
uint32_t colourAt(const DecodedBmp& image, int x, int y) {
    const bmp::ImageLayout& l = image.layout;
    const uint32_t raw = rawAt(image, x, y);
    if (l.header.bitCount <= 8) {
        // The table can be shorter than the pixel size allows: a decoded RLE4 image has 8-bit
        // pixels but 16 entries. The value returned for an index past the table has a non-zero top
        // byte, which a colour made of three bytes lacks, so the comparison with the picture fails
        // instead of reading out of range.
        if (raw >= l.colours.size()) return 0xDEADBEEF;
        const bmp::Colour& c = l.colours[raw];
        return colourRef(c.red, c.green, c.blue);
    }
    // Has to be asked before the 16-bit default below, since a 16-bit image with bit fields may be
    // 5-6-5. The masks are held in the order red, green, blue.
    if (l.header.compression == bmp::kCompressionBitFields) {
        return colourRef(component(raw, l.masks[0]), component(raw, l.masks[1]), component(raw, l.masks[2]));
    }
    // Without masks a 16-bit pixel is 5-5-5 and its top bit plays no part.
    if (l.header.bitCount == 16)
        return colourRef(component(raw, 0x7C00), component(raw, 0x03E0), component(raw, 0x001F));
    // 24-bit and 32-bit pixels share this layout; the fourth byte of a 32-bit pixel is ignored.
    return colourRef((raw >> 16) & 255, (raw >> 8) & 255, raw & 255);
}

// What a 5-bit-per-component store keeps of a colour.
uint32_t quantised555(uint32_t c) {
    // Treats the three bytes alike: 200 loses three bits and becomes 25, then 200 | 6 = 206.
    // component() widens a 5-bit value to the same result, so a 16-bit image can be compared
    // exactly with the quantised picture.
    uint32_t q = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t v = ((c >> shift) & 255) >> 3;
        q |= ((v << 3) | (v >> 2)) << shift;
    }
    return q;
}

// Compares a decoded image with the picture it was encoded from, whatever its row order or bit
// count, because colourAt() hides both. The ASSERTs leave this helper only; the calling test
// carries on after a size mismatch.
void expectPicture(const skingen::RgbImage& picture, const DecodedBmp& image, const char* label,
                   bool quantise = false) {
    ASSERT_EQ(picture.width, image.layout.header.width) << label;
    ASSERT_EQ(static_cast<uint32_t>(picture.height), image.layout.rows) << label;
    int wrong = 0;
    // Both loops stop at five wrong pixels, so a decoder that gets a whole image wrong does not
    // flood the log with tens of thousands of lines.
    for (int y = 0; y < picture.height && wrong < 5; ++y) {
        for (int x = 0; x < picture.width && wrong < 5; ++x) {
            uint32_t expected = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            if (quantise) expected = quantised555(expected);
            uint32_t got = colourAt(image, x, y);
            if (got != expected) {
                ++wrong;
                ADD_FAILURE() << label << ": pixel (" << x << ", " << y << ") expected " << std::hex << expected
                              << " got " << got;
            }
        }
    }
}

// One way of encoding a picture and what the decoded layout must look like. The expected bit count
// and table size describe the result, not the file: RLE4 goes in with 4-bit codes and comes out
// with 8-bit pixels and 16 entries.
struct EncodingCase {
    const char* label;
    BmpEncoding encoding;
    int colours;  // 0: true colour
    bool os2;
    bool topDown;
    int expectedBitCount;
    size_t expectedColours;
};

TEST(BmpDecoder, EveryEncodingReadsBackThePicture) {
    // A picture of 200 colours still expects 256 entries at 8 bits, since the table is written at
    // full size for the bit depth. OS/2 cases are bottom-up here because the encoder refuses that
    // header together with top-down rows.
    const EncodingCase cases[] = {
        {"24-bit", BmpEncoding::Rgb24, 0, false, false, 24, 0},
        {"24-bit top-down", BmpEncoding::Rgb24, 0, false, true, 24, 0},
        {"24-bit OS/2", BmpEncoding::Rgb24, 0, true, false, 24, 0},
        {"32-bit", BmpEncoding::Rgb32, 0, false, false, 32, 0},
        {"16-bit", BmpEncoding::Rgb16, 0, false, false, 16, 0},
        {"8-bit", BmpEncoding::Indexed8, 200, false, false, 8, 256},
        {"8-bit top-down", BmpEncoding::Indexed8, 200, false, true, 8, 256},
        {"8-bit OS/2", BmpEncoding::Indexed8, 256, true, false, 8, 256},
        {"4-bit", BmpEncoding::Indexed4, 16, false, false, 4, 16},
        {"4-bit OS/2", BmpEncoding::Indexed4, 16, true, false, 4, 16},
        {"1-bit", BmpEncoding::Indexed1, 2, false, false, 1, 2},
        {"1-bit OS/2", BmpEncoding::Indexed1, 2, true, false, 1, 2},
        {"RLE8", BmpEncoding::Rle8, 200, false, false, 8, 256},
        {"RLE4", BmpEncoding::Rle4, 16, false, false, 8, 16},
    };
    // Odd widths exercise row padding and half-filled bytes.
    const int widths[] = {275, 1, 7, 33};
    // At width 275 a 4-bit row takes 138 bytes and is padded to 140; at width 33 a 1-bit row takes
    // 5 bytes and is padded to 8. Width 1 leaves most of its row as padding at every depth.
    for (const EncodingCase& c : cases) {
        for (int width : widths) {
            skingen::RgbImage picture = c.colours ? skinPicture(width, 116, c.colours) : trueColourPicture(width, 116);
            std::vector<uint8_t> file = encode(picture, c.encoding, c.os2, c.topDown);
            // The encoder reports a combination it cannot write by returning no bytes, which would
            // otherwise surface below as a puzzling NotBmp.
            ASSERT_FALSE(file.empty()) << c.label;
            Decoded d = decode(file);
            std::string label = std::string(c.label) + " width " + std::to_string(width);
            ASSERT_EQ(Status::Ok, d.status) << label << ": " << statusName(d.status);
            EXPECT_TRUE(d.beforePixelsRan) << label;
            // The decoded header is normalised: its size is 40 even for a 12-byte OS/2 header, and
            // compression is 0 even for an RLE file because the runs have been expanded. The sign
            // of the height survives, so top-down files keep their row order.
            EXPECT_EQ(40u, d.image.layout.header.size) << label;
            EXPECT_EQ(c.expectedBitCount, d.image.layout.header.bitCount) << label;
            EXPECT_EQ(0u, d.image.layout.header.compression) << label;
            EXPECT_EQ(c.expectedColours, d.image.layout.colours.size()) << label;
            EXPECT_EQ(c.topDown ? -116 : 116, d.image.layout.header.height) << label;
            // 16-bit is the one encoding in the table that loses colour precision; the others must
            // match bit for bit.
            expectPicture(picture, d.image, label.c_str(), c.encoding == BmpEncoding::Rgb16);
        }
    }
}

TEST(BmpDecoder, Rle8GivesTheSamePixelsAsUncompressed) {
    skingen::RgbImage picture = skinPicture(275, 116, 120);
    Decoded plain = decode(encode(picture, BmpEncoding::Indexed8));
    std::vector<uint8_t> rleBytes = encode(picture, BmpEncoding::Rle8);
    Decoded rle = decode(rleBytes);
    ASSERT_EQ(Status::Ok, plain.status);
    ASSERT_EQ(Status::Ok, rle.status);
    // Shows that the input really is RLE8; an encoder that fell back to plain pixels would make
    // the comparison below prove nothing.
    EXPECT_EQ(1u, u32At(rleBytes, kCompressionField));
    // The bound is the size of the uncompressed file: 54 bytes of headers, 1024 of table and 116
    // rows of 275 pixels padded to 276, 33094 in all.
    EXPECT_LT(rleBytes.size(), 54u + 1024u + 276u * 116u) << "the picture should compress";
    // Compares whole buffers, so the padding byte at the end of each 276-byte row has to agree as
    // well as the pixels.
    EXPECT_EQ(plain.image.pixels, rle.image.pixels);
    EXPECT_EQ(0u, rle.image.layout.header.sizeImage);
    EXPECT_EQ(8, rle.image.layout.header.bitCount);
    // Must stop the test on a mismatch, because the memcmp below reads the length of the plain
    // table from both vectors.
    ASSERT_EQ(plain.image.layout.colours.size(), rle.image.layout.colours.size());
    EXPECT_EQ(0, memcmp(plain.image.layout.colours.data(), rle.image.layout.colours.data(),
                        plain.image.layout.colours.size() * sizeof(bmp::Colour)));
}

TEST(BmpDecoder, Rle4ComesBackAsEightBitIndicesWithItsTable) {
    skingen::RgbImage picture = skinPicture(275, 116, 16);
    Decoded plain = decode(encode(picture, BmpEncoding::Indexed4));
    Decoded rle = decode(encode(picture, BmpEncoding::Rle4));
    ASSERT_EQ(Status::Ok, rle.status);
    EXPECT_EQ(8, rle.image.layout.header.bitCount);
    EXPECT_EQ(16u, rle.image.layout.header.clrUsed);
    EXPECT_EQ(16u, rle.image.layout.colours.size());
    // One byte per pixel, 275 rounded up to a multiple of four; rows kept at 4 bits would take 140
    // bytes.
    EXPECT_EQ(276u, rle.image.layout.rowBytes);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) {
            // The two images differ in pixel size, so their buffers cannot be compared directly;
            // rawAt() reads a nibble from one and a byte from the other, and the indices must be
            // equal.
            ASSERT_EQ(rawAt(plain.image, x, y), rawAt(rle.image, x, y)) << x << ", " << y;
            ASSERT_LT(rawAt(rle.image, x, y), 16u);
        }
    // Every index of the table appears, and the table gives the picture's colours.
    expectPicture(picture, rle.image, "RLE4");
}

TEST(BmpDecoder, Os2HeaderWidensItsThreeByteEntries) {
    skingen::RgbImage picture = skinPicture(40, 30, 256);
    std::vector<uint8_t> file = encode(picture, BmpEncoding::Indexed8, true);
    ASSERT_EQ(12u, u32At(file, kHeaderSizeField));
    // Three bytes per table entry instead of four. Width 40 is already a multiple of four, so the
    // rows add no padding and the size can be written out exactly: 1994 bytes.
    ASSERT_EQ(14u + 12u + 256u * 3u + 40u * 30u, file.size());
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    ASSERT_EQ(256u, d.image.layout.colours.size());
    // The 12-byte header has no fields for compression, image size or colours used, so these must
    // read as zero and not as bytes of the table that follows. The reserved byte of an entry is
    // likewise absent from the file and must be zero.
    const bmp::InfoHeader& h = d.image.layout.header;
    EXPECT_EQ(40, h.width);
    EXPECT_EQ(30, h.height);
    EXPECT_EQ(1, h.planes);
    EXPECT_EQ(0u, h.compression);
    EXPECT_EQ(0u, h.sizeImage);
    EXPECT_EQ(0u, h.clrUsed);
    for (const bmp::Colour& c : d.image.layout.colours) EXPECT_EQ(0, c.reserved);
    // Entry i of the file at 26 + 3 i.
    for (int i = 0; i < 256; ++i) {
        // The table starts at 14 + 12 = 26 and stores blue, green, red. Reading it as four-byte
        // entries would already be one byte off at entry 1.
        EXPECT_EQ(file[26 + 3 * i], d.image.layout.colours[i].blue) << i;
        EXPECT_EQ(file[26 + 3 * i + 2], d.image.layout.colours[i].red) << i;
    }
    expectPicture(picture, d.image, "OS/2 8-bit");
}

TEST(BmpDecoder, TwentyFourBitPixelsStartRightAfterTheHeader) {
    skingen::RgbImage picture = trueColourPicture(3, 2);
    std::vector<uint8_t> file = encode(picture, BmpEncoding::Rgb24);
    // 14 bytes of file header plus 40 of image header, with no table in between.
    ASSERT_EQ(54u, u32At(file, kPixelOffsetField));
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    EXPECT_TRUE(d.image.layout.colours.empty());
    // A row of three pixels takes 9 bytes and is padded to 12, and there are two rows. The check
    // has to pass before memcmp reads 24 bytes from the buffer.
    ASSERT_EQ(24u, d.image.pixels.size());
    EXPECT_EQ(0, memcmp(file.data() + 54, d.image.pixels.data(), 24));
}

// The file header's pixel offset is not consulted: pixels follow the table.
TEST(BmpDecoder, PixelOffsetOfTheFileHeaderIsIgnored) {
    skingen::RgbImage picture = trueColourPicture(5, 4);
    std::vector<uint8_t> file = encode(picture, BmpEncoding::Rgb24);
    // Far beyond the end of this small file, so a decoder that followed the offset would find no
    // pixel data and return a black image.
    setU32(file, kPixelOffsetField, 0x7FFFFFF0u);
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    expectPicture(picture, d.image, "offset ignored");
}

TEST(BmpDecoder, ShortUncompressedDataLeavesMissingRowsZero) {
    skingen::RgbImage picture = skinPicture(275, 116, 200);
    std::vector<uint8_t> file = encode(picture, BmpEncoding::Indexed8);
    const size_t pixelStart = 54 + 1024;
    const size_t rowBytes = 276;
    // 40 whole rows and half of the next one arrive: the bottom 40 rows of the picture.
    file.resize(pixelStart + 40 * rowBytes + 100);
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    ASSERT_EQ(116u * rowBytes, d.image.pixels.size());
    EXPECT_EQ(0, memcmp(file.data() + pixelStart, d.image.pixels.data(), 40 * rowBytes + 100));
    // The buffer keeps its full size of 32016 bytes; from byte 11140 on nothing came from the file
    // and it must be zero. ASSERT stops at the first stray byte instead of reporting thousands.
    for (size_t i = 40 * rowBytes + 100; i < d.image.pixels.size(); ++i) ASSERT_EQ(0, d.image.pixels[i]) << i;
}

// A damaged file with the status it must give and whether the callback must have run by then. For
// all of them the test also requires that no pixels are returned.
struct FailureCase {
    const char* label;
    std::vector<uint8_t> file;
    Status expected;
    bool beforePixelsRuns;
};

TEST(BmpDecoder, FailuresBeforeAndAfterTheBeforePixelsAction) {
    std::vector<uint8_t> good = encode(skinPicture(20, 10, 16), BmpEncoding::Indexed4);
    std::vector<uint8_t> os2 = encode(skinPicture(20, 10, 16), BmpEncoding::Indexed4, true);
    // Both helpers take the file by value, so good and os2 stay intact for the other cases.
    auto patched = [](std::vector<uint8_t> f, size_t at, uint32_t v) {
        setU32(f, at, v);
        return f;
    };
    auto cut = [](std::vector<uint8_t> f, size_t n) {
        f.resize(n);
        return f;
    };
    std::vector<uint8_t> notBm = good;
    notBm[0] = 'M';
    notBm[1] = 'B';
    std::vector<uint8_t> bitCount7 = good;
    // The bit count is a 16-bit field; a 32-bit write would run on into the compression field
    // behind it.
    setU16(bitCount7, kBitCountField, 7);

    // Cuts fall one byte short of a boundary: 13 of 14, 53 of 54, 25 of 26, 63 of the 64 table
    // bytes, 47 of 48 for OS/2. 0x40000000 entries of four bytes make 2^32, which wraps to 0 in
    // 32-bit arithmetic and would look like an empty table. A height of INT_MIN has no positive
    // counterpart in an int. 16384 x 16384 at 4 bits respects the side limit but needs 128 MiB.
    // For the bit-field case, 54 + 12 + 64 = 130 bytes fit into the 238 of the file.
    const FailureCase cases[] = {
        {"empty", {}, Status::NotBmp, false},
        {"not BM", notBm, Status::NotBmp, false},
        {"lower-case bm",
         [&] {
             auto f = good;
             f[0] = 'b';
             f[1] = 'm';
             return f;
         }(),
         Status::NotBmp, false},
        {"13 bytes", cut(good, 13), Status::NotBmp, false},
        {"no header size", cut(good, 14), Status::ShortHeader, false},
        {"header cut", cut(good, 53), Status::ShortHeader, false},
        {"OS/2 header cut", cut(os2, 25), Status::ShortHeader, false},
        {"header size 125", patched(good, kHeaderSizeField, 125), Status::BadHeaderSize, false},
        {"header size 0xFFFFFFFF", patched(good, kHeaderSizeField, 0xFFFFFFFFu), Status::BadHeaderSize, false},
        {"table cut", cut(good, 54 + 63), Status::ShortColourTable, false},
        {"OS/2 table cut", cut(os2, 26 + 47), Status::ShortColourTable, false},
        {"colours used 0xFFFFFFFF", patched(good, kClrUsedField, 0xFFFFFFFFu), Status::ShortColourTable, false},
        {"colours used 0x40000000", patched(good, kClrUsedField, 0x40000000u), Status::ShortColourTable, false},
        // Past the table the action has run: the loader's old image is gone even if the values are bad.
        {"bit count 7", bitCount7, Status::Unsupported, true},
        {"width 0", patched(good, kWidthField, 0), Status::Unsupported, true},
        {"width -20", patched(good, kWidthField, static_cast<uint32_t>(-20)), Status::Unsupported, true},
        {"width INT_MIN", patched(good, kWidthField, 0x80000000u), Status::Unsupported, true},
        {"height 0", patched(good, kHeightField, 0), Status::Unsupported, true},
        {"height INT_MIN", patched(good, kHeightField, 0x80000000u), Status::TooLarge, true},
        {"width 16385", patched(good, kWidthField, 16385), Status::TooLarge, true},
        {"height -16385", patched(good, kHeightField, static_cast<uint32_t>(-16385)), Status::TooLarge, true},
        {"width 0x7FFFFFFF", patched(good, kWidthField, 0x7FFFFFFFu), Status::TooLarge, true},
        {"16384 x 16384 4-bit", patched(patched(good, kWidthField, 16384), kHeightField, 16384), Status::TooLarge,
         true},
        {"compression 4 (JPEG)", patched(good, kCompressionField, 4), Status::Unsupported, true},
        {"compression 5 (PNG)", patched(good, kCompressionField, 5), Status::Unsupported, true},
        {"compression 6", patched(good, kCompressionField, 6), Status::Unsupported, true},
        {"compression 0xFFFFFFFF", patched(good, kCompressionField, 0xFFFFFFFFu), Status::Unsupported, true},
        {"RLE8 on a 4-bit image", patched(good, kCompressionField, 1), Status::Unsupported, true},
        {"bit fields on a 4-bit image (masks present)", patched(good, kCompressionField, 3), Status::Unsupported, true},
    };
    for (const FailureCase& c : cases) {
        Decoded d = decode(c.file);
        EXPECT_EQ(c.expected, d.status) << c.label << ": got " << statusName(d.status);
        // Checked apart from the status because Unsupported and TooLarge come after the callback
        // while the header and table failures come before it.
        EXPECT_EQ(c.beforePixelsRuns, d.beforePixelsRan) << c.label;
        EXPECT_TRUE(d.image.pixels.empty()) << c.label;
    }
}

// Every prefix of a few files: the status says exactly how far the file got, and
// nothing is read past the end (the sanitizers watch).
TEST(BmpDecoder, EveryTruncationFailsOrLoadsCleanly) {
    // A valid file with the two offsets at which the expected status changes. Where there is no
    // colour table both offsets are equal.
    struct Sample {
        const char* label;
        std::vector<uint8_t> file;
        size_t headersEnd;  // header + masks
        size_t tableEnd;
    };
    const uint32_t masks565[3] = {0xF800, 0x07E0, 0x001F};
    // The offsets add up from the layout: 14 + 40 = 54, 14 + 12 = 26 and 14 + 124 = 138; three
    // masks after a 40-byte header add 12 and give 66. The tables hold 256 or 16 entries of four
    // bytes, or two of three bytes for OS/2.
    const Sample samples[] = {
        {"RLE8", encode(skinPicture(30, 9, 40), BmpEncoding::Rle8), 54, 54 + 1024},
        {"RLE4", encode(skinPicture(31, 9, 16), BmpEncoding::Rle4), 54, 54 + 64},
        {"OS/2 1-bit", encode(skinPicture(17, 5, 2), BmpEncoding::Indexed1, true), 26, 26 + 6},
        {"V5 24-bit", withHeaderSize(encode(trueColourPicture(9, 4), BmpEncoding::Rgb24), 124), 138, 138},
        {"bit fields 16-bit", bitFieldsFile(trueColourPicture(9, 4), 16, masks565, false), 66, 66},
    };
    for (const Sample& s : samples) {
        for (size_t n = 0; n <= s.file.size(); ++n) {
            // Copied into a vector of its own so that the allocation ends where the data ends; a
            // read past n inside the full file would go unnoticed by the sanitizer.
            std::vector<uint8_t> prefix(s.file.begin(), s.file.begin() + static_cast<std::ptrdiff_t>(n));
            Decoded d = decode(prefix);
            // Once the table is complete any length loads, because absent pixel data leaves zeros.
            // With headersEnd equal to tableEnd the ShortColourTable branch cannot be reached.
            Status expected = n < 14             ? Status::NotBmp
                              : n < s.headersEnd ? Status::ShortHeader
                              : n < s.tableEnd   ? Status::ShortColourTable
                                                 : Status::Ok;
            ASSERT_EQ(expected, d.status) << s.label << " cut to " << n << ": got " << statusName(d.status);
            ASSERT_EQ(expected == Status::Ok, d.beforePixelsRan) << s.label << " cut to " << n;
        }
    }
}

TEST(BmpDecoder, LargerInfoHeadersSkipTheirExtraFields) {
    skingen::RgbImage indexed = skinPicture(33, 12, 200);
    skingen::RgbImage rgb = trueColourPicture(33, 12);
    const uint32_t sizes[] = {52, 56, 64, 108, 124};
    for (uint32_t size : sizes) {
        for (BmpEncoding encoding : {BmpEncoding::Indexed8, BmpEncoding::Rle8, BmpEncoding::Rgb24}) {
            const skingen::RgbImage& picture = encoding == BmpEncoding::Rgb24 ? rgb : indexed;
            // The extra header bytes stand before the table, or before the pixels for 24-bit. If
            // they were not skipped, they would be taken for colour entries or pixels and the
            // picture would not match. The size reported afterwards is still 40.
            Decoded d = decode(withHeaderSize(encode(picture, encoding), size));
            std::string label =
                "header " + std::to_string(size) + " encoding " + std::to_string(static_cast<int>(encoding));
            ASSERT_EQ(Status::Ok, d.status) << label << ": " << statusName(d.status);
            EXPECT_EQ(40u, d.image.layout.header.size) << label;
            expectPicture(picture, d.image, label.c_str());
        }
    }
    // A header below 40 bytes other than 12 is read as 40 bytes.
    std::vector<uint8_t> file = encode(rgb, BmpEncoding::Rgb24);
    // Only the size field changes; the file still carries the 40-byte header it was encoded with.
    setU32(file, kHeaderSizeField, 16);
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    expectPicture(rgb, d.image, "header size 16");
}

TEST(BmpDecoder, BitFieldsKeepTheirMasks) {
    skingen::RgbImage picture = trueColourPicture(21, 7);
    // inHeader tells whether the masks are fields of the larger header or twelve bytes after a
    // 40-byte one; the decoder must find them in both places.
    struct MaskCase {
        const char* label;
        int bits;
        uint32_t masks[3];
        bool inHeader;
    };
    const MaskCase cases[] = {
        {"16-bit 5-6-5 after a 40-byte header", 16, {0xF800, 0x07E0, 0x001F}, false},
        {"16-bit 5-5-5 in a V5 header", 16, {0x7C00, 0x03E0, 0x001F}, true},
        {"32-bit 8-8-8 after a 40-byte header", 32, {0x00FF0000, 0x0000FF00, 0x000000FF}, false},
        {"32-bit swapped in a V5 header", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, true},
    };
    for (const MaskCase& c : cases) {
        Decoded d = decode(bitFieldsFile(picture, c.bits, c.masks, c.inHeader));
        ASSERT_EQ(Status::Ok, d.status) << c.label << ": " << statusName(d.status);
        const bmp::ImageLayout& l = d.image.layout;
        EXPECT_EQ(bmp::kCompressionBitFields, l.header.compression) << c.label;
        EXPECT_EQ(c.bits, l.header.bitCount) << c.label;
        EXPECT_TRUE(l.colours.empty()) << c.label;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.masks[i], l.masks[i]) << c.label << " mask " << i;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                uint32_t expected = picture.pixels[static_cast<size_t>(y) * picture.width + x];
                uint32_t got = colourAt(d.image, x, y);
                // Shift 0 is the red byte of a COLORREF, so shift / 8 picks the mask of the same
                // component.
                for (int shift = 0; shift < 24; shift += 8) {
                    uint32_t mask = c.masks[shift / 8];
                    int widthBits = 0;
                    for (uint32_t m = mask; m; m >>= 1) widthBits += m & 1;
                    // Keeps the bits that the file can store: 5 bits give 0xF8, 6 give 0xFC and 8
                    // give 0xFF. The low bits that widening fills in are left out of the
                    // comparison.
                    uint32_t keep = (0xFFu << (8 - widthBits)) & 0xFFu;
                    ASSERT_EQ((expected >> shift) & keep, (got >> shift) & keep) << c.label << " at " << x << "," << y;
                }
            }
    }
    std::vector<uint8_t> bad = bitFieldsFile(picture, 16, cases[0].masks, false);
    // Bit fields are accepted for 16 and 32 bits; the same file claiming 24 must be refused
    // although its masks are present.
    setU16(bad, kBitCountField, 24);
    EXPECT_EQ(Status::Unsupported, decode(bad).status);
}

// Hand-written streams: the codes of the RLE formats, one at a time.
struct StreamCase {
    const char* label;
    int bits;
    int width;
    int height;  // negative: top-down
    std::vector<uint8_t> stream;
    uint32_t sizeImage;             // 0: derived from width and height
    std::vector<std::string> rows;  // expected pixels top row first, one hex digit each
};

// A value above 15 prints as '*', which no expected row contains, so a stray index fails the
// comparison instead of being shortened to one digit.
std::string rowText(const DecodedBmp& image, int y) {
    std::string text;
    for (int x = 0; x < image.layout.header.width; ++x) {
        uint32_t v = rawAt(image, x, y);
        text += v < 16 ? "0123456789abcdef"[v] : '*';
    }
    return text;
}

TEST(BmpDecoder, RunLengthCodes) {
    // In the first case 3,5 writes 555, 0,0 moves up a row, 2,7 writes 77 and 0,1 ends; the stream
    // starts at the bottom, hence "7700" above "5550". Literals are padded to an even byte count.
    // The delta 0,2,2,1 moves from x = 1 to x = 3 one row up. A run too long for the row is cut,
    // not wrapped. With a derived size, 2 x 2 at 8 bits gives 4 bytes, so the second run of that
    // stream is not read.
    const StreamCase cases[] = {
        {"RLE8 run, end of line, end of bitmap", 8, 4, 2, {3, 5, 0, 0, 2, 7, 0, 1}, 8, {"7700", "5550"}},
        {"RLE8 literal of three, padded", 8, 5, 1, {0, 3, 1, 2, 3, 0, 2, 9, 0, 1}, 10, {"12399"}},
        {"RLE8 literal of four", 8, 5, 1, {0, 4, 1, 2, 3, 4, 1, 9, 0, 1}, 10, {"12349"}},
        {"RLE8 delta right and up", 8, 5, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, 10, {"00000", "00020", "10000"}},
        {"RLE8 run cut at the row end", 8, 3, 2, {9, 4, 0, 0, 1, 5, 0, 1}, 8, {"500", "444"}},
        {"RLE8 delta past the last row stops", 8, 3, 2, {1, 1, 0, 2, 0, 200, 1, 2, 0, 1}, 10, {"000", "100"}},
        {"RLE8 delta past the row end", 8, 3, 2, {0, 2, 255, 0, 0, 2, 255, 0, 2, 3, 0, 1}, 12, {"000", "000"}},
        {"RLE8 end of lines past the last row", 8, 2, 2, {0, 0, 0, 0, 0, 0, 4, 4, 0, 1}, 10, {"00", "00"}},
        {"RLE8 stream ends inside a literal", 8, 6, 1, {0, 6, 1, 2}, 4, {"120000"}},
        {"RLE8 stream ends inside a delta", 8, 3, 1, {1, 3, 0, 2, 1}, 5, {"300"}},
        {"RLE8 odd byte at the end", 8, 3, 1, {2, 3, 0}, 3, {"330"}},
        {"RLE8 nothing after end of bitmap", 8, 3, 1, {1, 3, 0, 1, 2, 4}, 6, {"300"}},
        {"RLE8 image size limits the stream", 8, 4, 1, {1, 3, 1, 4, 1, 5, 0, 1}, 4, {"3400"}},
        {"RLE8 derived stream size is w*h bytes", 8, 2, 2, {1, 3, 0, 0, 1, 4, 0, 1}, 0, {"00", "30"}},
        {"RLE8 top-down keeps file order", 8, 2, -2, {1, 3, 0, 0, 1, 4, 0, 1}, 8, {"30", "40"}},
        {"RLE4 run alternates nibbles", 4, 5, 1, {5, 0x12, 0, 1}, 4, {"12121"}},
        {"RLE4 literal of five nibbles, padded", 4, 6, 1, {0, 5, 0x12, 0x34, 0x50, 0, 1, 0xF0, 0, 1}, 10, {"12345f"}},
        {"RLE4 literal of three", 4, 4, 1, {0, 3, 0xAB, 0xC0, 0, 1}, 6, {"abc0"}},
        {"RLE4 run cut at the row end", 4, 3, 2, {200, 0x9A, 0, 0, 2, 0x12, 0, 1}, 8, {"120", "9a9"}},
        {"RLE4 delta", 4, 4, 2, {0, 2, 3, 1, 1, 0xE0, 0, 1}, 6, {"000e", "0000"}},
        {"RLE4 derived stream size is w*h*4/8", 4, 4, 2, {4, 0x11, 0, 0, 4, 0x22}, 0, {"0000", "1111"}},
    };
    for (const StreamCase& c : cases) {
        Decoded d = decode(rleFile(c.width, c.height, c.bits, c.stream, c.sizeImage));
        ASSERT_EQ(Status::Ok, d.status) << c.label << ": " << statusName(d.status);
        // Must hold before the loop: asking rawAt() for a row that the image lacks would index
        // outside its buffer.
        ASSERT_EQ(c.rows.size(), d.image.layout.rows) << c.label;
        for (size_t y = 0; y < c.rows.size(); ++y)
            EXPECT_EQ(c.rows[y], rowText(d.image, static_cast<int>(y))) << c.label << " row " << y;
    }
}

TEST(BmpDecoder, RleStreamLargerThanTheFileIsNotAllocated) {
    // 0xFFFFFFFF bytes promised, 8 present: the stream is what the file holds.
    Decoded d = decode(rleFile(4, 2, 8, {4, 1, 0, 0, 4, 2, 0, 1}, 0xFFFFFFFFu));
    ASSERT_EQ(Status::Ok, d.status);
    // The second run belongs to the upper row since the image is bottom-up. Both rows complete
    // shows that the whole stream in the file was used despite the false size.
    EXPECT_EQ("2222", rowText(d.image, 0));
    EXPECT_EQ("1111", rowText(d.image, 1));
}

TEST(BmpDecoder, ColourCountsAreCappedButConsumed) {
    // 300 entries declared for an 8-bit image: 256 kept, all 300 skipped before the pixels.
    skingen::RgbImage picture = skinPicture(8, 2, 200);
    std::vector<uint8_t> file = encode(picture, BmpEncoding::Indexed8);
    // Adds 44 entries of filler behind the 256 real ones. A decoder that skipped just the 256 it
    // keeps would take the filler for the 16 bytes of pixels.
    insertAt(file, 54 + 1024, std::vector<uint8_t>(44 * 4, 0x77));
    setU32(file, kClrUsedField, 300);
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    EXPECT_EQ(256u, d.image.layout.colours.size());
    EXPECT_EQ(256u, d.image.layout.header.clrUsed);
    expectPicture(picture, d.image, "300 colours declared");

    // A 24-bit image with a colour table: the table is skipped, the pixels follow it.
    skingen::RgbImage rgb = trueColourPicture(6, 3);
    std::vector<uint8_t> withTable = encode(rgb, BmpEncoding::Rgb24);
    // 4000 bytes of filler, far more than the 60 bytes of pixels. The table is kept up to 256
    // entries although 24-bit pixels do not index it.
    insertAt(withTable, 54, std::vector<uint8_t>(1000 * 4, 0x33));
    setU32(withTable, kClrUsedField, 1000);
    Decoded t = decode(withTable);
    ASSERT_EQ(Status::Ok, t.status);
    EXPECT_EQ(256u, t.image.layout.colours.size());
    expectPicture(rgb, t.image, "24-bit with a table");
}

TEST(BmpDecoder, LargestAcceptedImage) {
    // 16384 x 2048 at 8 bits is exactly the 32 MiB limit; one row more is refused.
    std::vector<uint8_t> file = rleFile(16384, 2048, 8, {0, 1}, 0);
    Decoded d = decode(file);
    ASSERT_EQ(Status::Ok, d.status);
    EXPECT_EQ(bmp::kMaxImageBytes, d.image.pixels.size());
    setU32(file, kHeightField, 2049);
    EXPECT_EQ(Status::TooLarge, decode(file).status);
}

TEST(BmpEncoder, RefusesWhatItCannotExpress) {
    // 17 colours are one too many for a 4-bit table and 3 are one too many for a 1-bit table. The
    // last refusals concern combinations instead of colours: RLE with an OS/2 header, RLE
    // top-down, OS/2 top-down, and a picture with no pixels.
    skingen::RgbImage many = skinPicture(20, 20, 17);
    EXPECT_TRUE(encode(many, BmpEncoding::Indexed4).empty());
    EXPECT_TRUE(encode(many, BmpEncoding::Rle4).empty());
    EXPECT_FALSE(encode(many, BmpEncoding::Indexed8).empty());
    EXPECT_TRUE(encode(skinPicture(20, 20, 3), BmpEncoding::Indexed1).empty());
    EXPECT_TRUE(encode(trueColourPicture(300, 2), BmpEncoding::Indexed8).empty());
    EXPECT_TRUE(encode(many, BmpEncoding::Rle8, true).empty());
    EXPECT_TRUE(encode(many, BmpEncoding::Rle8, false, true).empty());
    EXPECT_TRUE(encode(many, BmpEncoding::Rgb24, true, true).empty());
    EXPECT_TRUE(encode(skingen::RgbImage{}, BmpEncoding::Rgb24).empty());
}

}  // namespace
