// readBmpFile under Wine: the DIB section it makes shows the same pixels as the system's
// own loader shows for the same file, the before-pixels action runs exactly when it
// should, and no GDI object is left behind.
#include "plugin/display/bmp_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/win32/dib.h"
#include "tests/bmp/bmp_test_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_test_support.h"

namespace {

using namespace bmptest;
using skingen::BmpEncoding;

// Pixels of a bitmap as COLORREFs, top row first, read through a 32-bit top-down DIB.
std::vector<COLORREF> pixelsOf(HBITMAP bitmap, int width, int height) {
    // Asking for 32 bits lets GDI do the conversion from any source format, and rows of four-byte
    // pixels need no padding, so width times height values hold the result exactly. The bitmap
    // must not be selected into a DC while GetDIBits reads it.
    BITMAPINFO info = win32::topDownBitmapInfo(width, height);
    std::vector<uint32_t> raw(static_cast<size_t>(width) * height, 0xDEADBEEF);
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, height, raw.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(height, lines);
    std::vector<COLORREF> out;
    // The DIB holds 0xRRGGBB while a COLORREF has red in the low byte, so red and blue trade
    // places here.
    for (uint32_t v : raw) out.push_back(RGB((v >> 16) & 255, (v >> 8) & 255, v & 255));
    return out;
}

// Counts the live GDI objects around each test. Images are locals of the test bodies and are gone
// before TearDown runs, so a bitmap or DC that is not released shows up as a difference.
class BmpFileTest : public ::testing::Test {
protected:
    void SetUp() override { gdiAtStart_ = handles::liveGdiObjects(); }
    void TearDown() override { EXPECT_EQ(gdiAtStart_, handles::liveGdiObjects()) << "GDI objects left behind"; }

    // Writes a file and closes it before returning; it is opened without sharing, so a reader
    // could not open it while the handle lives. An existing file of that name is replaced. The
    // checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = directory_.file(name);
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, file) << path;
        DWORD written = 0;
        if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        EXPECT_EQ(bytes.size(), written);
        return path;
    }

    TempDir directory_{"bmp"};  // removed with the files written into it
    long gdiAtStart_ = 0;
};

// What GDI shows for a colour stored with the given bits per component (each widened by
// repeating its top bits).
skingen::RgbImage quantised(const skingen::RgbImage& picture, int redBits, int greenBits, int blueBits) {
    skingen::RgbImage out = picture;
    // Cuts to the stored bits and fills the gap from the top: 200 at 5 bits becomes 25, then 200 |
    // 6 = 206; at 6 bits it becomes 50, then 200 | 3 = 203.
    auto widen = [](uint32_t v, int bits) {
        v >>= 8 - bits;
        uint32_t w = v << (8 - bits);
        return w | (w >> bits);
    };
    for (uint32_t& c : out.pixels) {
        c = RGB(widen(GetRValue(c), redBits), widen(GetGValue(c), greenBits), widen(GetBValue(c), blueBits));
    }
    return out;
}

// One file and the image it must become. The picture is not owned: it points at a local of the
// test, which has to outlive the case table.
struct FileCase {
    const char* label;
    std::vector<uint8_t> file;
    int width;
    int height;    // as the header of the image says it
    int bitCount;  // of the image made
    size_t colours;
    const skingen::RgbImage* picture;  // the pixels expected
    // Whether LoadImageA is a fair reference here. Wine's loader fills a top-down file
    // wrongly, reads OS/2 3-byte colour entries as 4-byte ones, and drops 5-6-5 to 5-5-5.
    bool compareWithSystem;
};

TEST_F(BmpFileTest, SamePixelsAsTheSystemLoader) {
    const skingen::RgbImage indexed = skinPicture(275, 116, 200);
    const skingen::RgbImage sixteen = skinPicture(275, 116, 16);
    const skingen::RgbImage two = skinPicture(37, 11, 2);
    const skingen::RgbImage rgb = trueColourPicture(275, 116);
    // 16-bit files cannot give back the original colours, so those cases are compared with a
    // picture already reduced to the stored precision.
    const skingen::RgbImage rgb555 = quantised(rgb, 5, 5, 5);
    const skingen::RgbImage rgb565 = quantised(rgb, 5, 6, 5);
    const uint32_t masks565[3] = {0xF800, 0x07E0, 0x001F};
    const uint32_t masks888[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const FileCase cases[] = {
        {"24-bit", encode(rgb, BmpEncoding::Rgb24), 275, 116, 24, 0, &rgb, true},
        {"24-bit top-down", encode(rgb, BmpEncoding::Rgb24, false, true), 275, -116, 24, 0, &rgb, false},
        {"24-bit OS/2", encode(rgb, BmpEncoding::Rgb24, true), 275, 116, 24, 0, &rgb, true},
        {"32-bit", encode(rgb, BmpEncoding::Rgb32), 275, 116, 32, 0, &rgb, true},
        {"16-bit", encode(rgb, BmpEncoding::Rgb16), 275, 116, 16, 0, &rgb555, true},
        {"8-bit", encode(indexed, BmpEncoding::Indexed8), 275, 116, 8, 256, &indexed, true},
        {"8-bit top-down", encode(indexed, BmpEncoding::Indexed8, false, true), 275, -116, 8, 256, &indexed, false},
        {"8-bit OS/2", encode(indexed, BmpEncoding::Indexed8, true), 275, 116, 8, 256, &indexed, false},
        {"4-bit", encode(sixteen, BmpEncoding::Indexed4), 275, 116, 4, 16, &sixteen, true},
        {"1-bit", encode(two, BmpEncoding::Indexed1), 37, 11, 1, 2, &two, true},
        {"1-bit OS/2", encode(two, BmpEncoding::Indexed1, true), 37, 11, 1, 2, &two, false},
        {"RLE8", encode(indexed, BmpEncoding::Rle8), 275, 116, 8, 256, &indexed, true},
        {"RLE4", encode(sixteen, BmpEncoding::Rle4), 275, 116, 8, 16, &sixteen, true},
        {"8-bit, V5 header", withHeaderSize(encode(indexed, BmpEncoding::Indexed8), 124, 0), 275, 116, 8, 256, &indexed,
         true},
        {"RLE8, V4 header", withHeaderSize(encode(indexed, BmpEncoding::Rle8), 108, 0), 275, 116, 8, 256, &indexed,
         true},
        {"16-bit 5-6-5 bit fields", bitFieldsFile(rgb, 16, masks565, false), 275, 116, 16, 0, &rgb565, false},
        {"32-bit bit fields, V5 header", bitFieldsFile(rgb, 32, masks888, true), 275, 116, 32, 0, &rgb, true},
    };
    // Each file goes through up to four checks: the header returned, the format of the GDI object,
    // the pixels against the system loader and the picture, and single pixels through a DC. The
    // same file name serves all passes.
    for (const FileCase& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.label;
        std::string path = writeFile("case.bmp", c.file);
        bmp::BmpImage image;
        bmp::Status status = bmp::Status::Ok;
        ASSERT_TRUE(bmp::readBmpFile(path.c_str(), nullptr, image, &status)) << c.label << " status " << int(status);
        ASSERT_TRUE(image.bitmap) << c.label;
        EXPECT_EQ(40u, image.header.biSize) << c.label;
        EXPECT_EQ(c.width, image.header.biWidth) << c.label;
        EXPECT_EQ(c.height, image.header.biHeight) << c.label;
        EXPECT_EQ(c.bitCount, image.header.biBitCount) << c.label;
        EXPECT_EQ(c.colours, image.colours.size()) << c.label;

        // The image really is a DIB section of that format.
        DIBSECTION section = {};
        // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap
        // it returns the smaller size of a BITMAP, so the returned size tells them apart.
        ASSERT_EQ(static_cast<int>(sizeof section), GetObjectA(image.bitmap.get(), sizeof section, &section))
            << c.label;
        EXPECT_EQ(c.bitCount, section.dsBmih.biBitCount) << c.label;
        ASSERT_NE(nullptr, section.dsBm.bmBits) << c.label;

        // The header height is negative for top-down files, while reading and indexing need the
        // plain row count.
        const int rows = c.height < 0 ? -c.height : c.height;
        std::vector<COLORREF> ours = pixelsOf(image.bitmap.get(), c.width, rows);
        std::vector<COLORREF> reference;
        if (c.compareWithSystem) {
            // The caller owns this bitmap, so it is deleted as soon as its pixels are copied;
            // otherwise the object count in TearDown would be off.
            HBITMAP system = static_cast<HBITMAP>(
                LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
            ASSERT_NE(nullptr, system) << c.label << ": the system loader refused the file";
            reference = pixelsOf(system, c.width, rows);
            DeleteObject(system);
        }
        int wrong = 0;
        // The picture is checked for every case, the system loader only when a reference was read.
        // Using both tells a decoding error from a difference between the two loaders. The loop
        // ends once five mismatches are counted.
        for (size_t i = 0; i < ours.size() && wrong < 5; ++i) {
            if (!reference.empty() && ours[i] != reference[i]) {
                ++wrong;
                ADD_FAILURE() << c.label << ": pixel (" << i % c.width << ", " << i / c.width << ") ours " << std::hex
                              << ours[i] << " system " << reference[i];
            }
            if (ours[i] != c.picture->pixels[i]) {
                ++wrong;
                ADD_FAILURE() << c.label << ": pixel (" << i % c.width << ", " << i / c.width << ") ours " << std::hex
                              << ours[i] << " picture " << c.picture->pixels[i];
            }
        }
        // The loaders sample single pixels through a DC: the same colours there.
        HDC dc = CreateCompatibleDC(nullptr);
        // The former bitmap has to go back before the DC is deleted, and the image must not stay
        // selected when its owner releases it at the end of the pass.
        HGDIOBJ old = SelectObject(dc, image.bitmap.get());
        // First, inner and last column and row. The smallest picture is 37 x 11, so 5 is inside
        // all of them.
        const int xs[] = {0, 5, c.width - 1};
        const int ys[] = {0, 5, rows - 1};
        for (int x : xs)
            for (int y : ys)
                EXPECT_EQ(ours[static_cast<size_t>(y) * c.width + x], GetPixel(dc, x, y))
                    << c.label << " at " << x << "," << y;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteFileA(path.c_str());
    }
}

TEST_F(BmpFileTest, RleFourImageHoldsIndicesAndItsTable) {
    const skingen::RgbImage picture = skinPicture(275, 116, 16);
    std::string path = writeFile("rle4.bmp", encode(picture, BmpEncoding::Rle4));
    bmp::BmpImage image;
    ASSERT_TRUE(bmp::readBmpFile(path.c_str(), nullptr, image));
    EXPECT_EQ(0u, image.header.biCompression);
    EXPECT_EQ(8, image.header.biBitCount);
    EXPECT_EQ(16u, image.header.biClrUsed);
    DIBSECTION section = {};
    ASSERT_EQ(static_cast<int>(sizeof section), GetObjectA(image.bitmap.get(), sizeof section, &section));
    // Rows are bottom-up: picture row y is memory row 115 - y.
    const uint8_t* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) {
            // Rows are 276 bytes long, 275 indices and one of padding. The index is checked
            // against 16 before it is used, so a bad pixel ends the test instead of reading past
            // the table.
            uint8_t index = bits[static_cast<size_t>(115 - y) * 276 + x];
            ASSERT_LT(index, 16) << x << "," << y;
            const RGBQUAD& q = image.colours[index];
            ASSERT_EQ(picture.pixels[static_cast<size_t>(y) * 275 + x], RGB(q.rgbRed, q.rgbGreen, q.rgbBlue))
                << x << "," << y;
        }
}

TEST_F(BmpFileTest, CutShortFileLoadsWithMissingRowsBlack) {
    const skingen::RgbImage picture = trueColourPicture(275, 116);
    std::vector<uint8_t> file = encode(picture, BmpEncoding::Rgb24);
    const size_t rowBytes = 828;
    // 275 pixels of three bytes are 825, padded to 828. The first rows in the file are the lowest
    // of the picture, so 30 of them cover y = 86 to 115 and all rows above stay black.
    file.resize(54 + 30 * rowBytes);  // the bottom 30 rows
    std::string path = writeFile("short.bmp", file);
    bmp::BmpImage image;
    ASSERT_TRUE(bmp::readBmpFile(path.c_str(), nullptr, image));
    std::vector<COLORREF> pixels = pixelsOf(image.bitmap.get(), 275, 116);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) {
            COLORREF expected = y >= 86 ? picture.pixels[static_cast<size_t>(y) * 275 + x] : RGB(0, 0, 0);
            ASSERT_EQ(expected, pixels[static_cast<size_t>(y) * 275 + x]) << x << "," << y;
        }
}

// Loading and running the action are separate expectations: a file can fail after the action has
// run. An empty byte vector stands for a file that is never written, so a file of zero length
// cannot be expressed here.
struct ActionCase {
    const char* label;
    std::vector<uint8_t> file;  // empty: no file at all
    bool loads;
    bool actionRuns;
};

TEST_F(BmpFileTest, BeforePixelsActionRunsOnlyPastTheHeadersAndTable) {
    std::vector<uint8_t> good = encode(skinPicture(20, 10, 200), BmpEncoding::Rle8);
    std::vector<uint8_t> notBm = good;
    notBm[1] = 'A';
    // Stops 24 bytes short of the 1024-byte table.
    std::vector<uint8_t> shortTable(good.begin(), good.begin() + 54 + 1000);
    std::vector<uint8_t> badBits = good;
    setU16(badBits, kBitCountField, 24);  // RLE8 on a 24-bit image
    std::vector<uint8_t> huge = good;
    // Wider than the decoder's limit of 16384, but this is refused only after the headers and
    // table have been read, so the action still runs.
    setU32(huge, kWidthField, 100000);
    std::vector<uint8_t> zeroFill(good.begin(), good.begin() + 54 + 1024);  // no pixel data at all

    const ActionCase cases[] = {
        {"missing file", {}, false, false},
        {"not BM", notBm, false, false},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30), false, false},
        {"table cut", shortTable, false, false},
        {"RLE8 on a 24-bit image", badBits, false, true},
        {"too wide", huge, false, true},
        {"headers and table only", zeroFill, true, true},
        {"whole file", good, true, true},
    };
    for (const ActionCase& c : cases) {
        std::string path = c.file.empty() ? directory_.file("missing.bmp") : writeFile("action.bmp", c.file);
        bmp::BmpImage image;
        int runs = 0;
        bool imageExistedInAction = false;
        // The action looks at the very image being filled, which shows the order: it has to run
        // before the new bitmap is stored there.
        bool loaded = bmp::readBmpFile(
            path.c_str(),
            [&] {
                ++runs;
                imageExistedInAction = static_cast<bool>(image.bitmap);
            },
            image);
        EXPECT_EQ(c.loads, loaded) << c.label;
        EXPECT_EQ(c.actionRuns ? 1 : 0, runs) << c.label;
        EXPECT_FALSE(imageExistedInAction) << c.label;
        EXPECT_EQ(c.loads, static_cast<bool>(image.bitmap)) << c.label;
        // A failed read leaves the header cleared as well as the bitmap, so no stale size remains
        // next to an empty image.
        if (!c.loads) {
            EXPECT_EQ(0, image.header.biWidth) << c.label;
        }
        if (!c.file.empty()) DeleteFileA(path.c_str());
    }
}

// A loader that replaces its picture: a failed read must not leave the old image behind
// in the result, and reading into an image that holds one replaces it.
TEST_F(BmpFileTest, ReadingIntoAnImageReplacesIt) {
    std::string first = writeFile("first.bmp", encode(trueColourPicture(4, 4), BmpEncoding::Rgb24));
    // The signature is right, but five bytes are fewer than the 14 of a file header, so the read
    // fails at the very start.
    std::string broken = writeFile("broken.bmp", std::vector<uint8_t>{'B', 'M', 1, 2, 3});
    bmp::BmpImage image;
    ASSERT_TRUE(bmp::readBmpFile(first.c_str(), nullptr, image));
    // One object above the start is the bitmap that the image holds. The count must be the same
    // after the second read, which shows that the first bitmap was released and not just
    // overwritten.
    EXPECT_EQ(gdiAtStart_ + 1, handles::liveGdiObjects());
    ASSERT_TRUE(bmp::readBmpFile(first.c_str(), nullptr, image));
    EXPECT_EQ(gdiAtStart_ + 1, handles::liveGdiObjects());
    EXPECT_FALSE(bmp::readBmpFile(broken.c_str(), nullptr, image));
    EXPECT_FALSE(image.bitmap);
    // Checked while image is still in scope, so it is the failed read that released the bitmap and
    // not the destructor.
    EXPECT_EQ(gdiAtStart_, handles::liveGdiObjects());
}

// The file is opened for shared reading: a skin file another program holds open for
// reading still loads, and the reader closes it again (it can be deleted afterwards).
TEST_F(BmpFileTest, FileIsSharedForReadingAndClosed) {
    std::string path = writeFile("shared.bmp", encode(trueColourPicture(4, 4), BmpEncoding::Rgb24));
    // This handle shares reading and nothing else, so an open that asked for write access, or that
    // did not itself allow others to read, would fail with a sharing violation.
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, other);
    bmp::BmpImage image;
    EXPECT_TRUE(bmp::readBmpFile(path.c_str(), nullptr, image));
    // Has to be closed before the deletion: it does not share deletion, so while it is open
    // DeleteFileA would fail for a reason unrelated to the reader.
    CloseHandle(other);
    EXPECT_NE(0, DeleteFileA(path.c_str())) << "the reader left the file open";
}

}  // namespace
