// The host's portable parts, natively and under Wine: ID3v1 tags, the generated skins'
// bitmaps and the composed window picture.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "host/host_frame.h"
#include "host/id3v1.h"
#include "host/skingen/glyph_font.h"
#include "host/skingen/skin_generator.h"

namespace {

// Pixels are stored row after row, so a point is found at y * width + x; in the 155-wide text
// bitmap (154, 17) is index 17 * 155 + 154 = 2789. Nothing is range-checked here, so callers keep
// x and y inside the image.
uint32_t at(const skingen::RgbImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// Falls back to the current directory when TEST_TMPDIR is not set.
std::string tempPath(const char* name) {
    const char* dir = getenv("TEST_TMPDIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

// A file that cannot be opened gives an empty vector, just like an empty file, so callers check
// the size before they index into the result.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    // An int holds EOF apart from the byte 0xFF. The tag written below ends in genre 255, and a
    // signed char would take that byte for the end of the file.
    int c;
    while ((c = fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    fclose(file);
    return bytes;
}

TEST(HostId3v1, WriteAppendsThenReplacesTheTagAndReadGivesItBack) {
    const std::string path = tempPath("host_id3.mp3");
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    // Ten bytes are fewer than one 128-byte tag, so this also covers reading a file too short to
    // hold one.
    fputs("0123456789", file);
    fclose(file);
    standin::Id3v1Tag none;
    EXPECT_FALSE(standin::readId3v1(path, &none));

    standin::Id3v1Tag tag;
    // 47 characters against a title field of 30, so the write has to cut it.
    tag.title = "A title that is longer than thirty bytes in all";
    tag.artist = "Artist";
    tag.year = "2001";
    tag.genre = 255;
    ASSERT_TRUE(standin::writeId3v1(path, tag));
    std::vector<unsigned char> bytes = fileBytes(path);
    // The song's own bytes stay in front, which puts the tag at offsets 10 to 137. This is an
    // ASSERT because the next lines index into the vector.
    ASSERT_EQ(10u + 128u, bytes.size());
    EXPECT_EQ('T', bytes[10]);
    // The genre is the tag's last byte, and 255 has to survive as an unsigned value.
    EXPECT_EQ(255, bytes.back());

    tag.genre = 253;
    tag.artist = "Other";
    ASSERT_TRUE(standin::writeId3v1(path, tag));
    // The second write finds the existing tag and overwrites it. Appending again would give 10 + 2
    // * 128 = 266 bytes.
    EXPECT_EQ(10u + 128u, fileBytes(path).size());
    standin::Id3v1Tag read;
    ASSERT_TRUE(standin::readId3v1(path, &read));
    // The first 30 characters of the title, with nothing after them.
    EXPECT_EQ("A title that is longer than th", read.title);
    EXPECT_EQ("Other", read.artist);
    EXPECT_EQ("2001", read.year);
    EXPECT_EQ(253, read.genre);
    remove(path.c_str());
}

// The table holds names for 0 to 79. The indexes just outside it, 80 and -1, give null, so a
// caller must check before using the name as a string.
TEST(HostId3v1, GenreNamesCoverTheStandardRange) {
    EXPECT_STREQ("Blues", standin::id3GenreName(0));
    EXPECT_STREQ("Rock", standin::id3GenreName(17));
    EXPECT_STREQ("Hard Rock", standin::id3GenreName(79));
    EXPECT_EQ(nullptr, standin::id3GenreName(80));
    EXPECT_EQ(nullptr, standin::id3GenreName(-1));
}

TEST(SkinGenerator, TextBitmapCarriesTheTitleColoursAndTheBackgroundWhereTheyAreSampled) {
    for (const skingen::SkinDesign& design : skingen::standardSkins()) {
        skingen::RgbImage text = skingen::makeTextBitmap(design.text);
        ASSERT_EQ(155, text.width);
        ASSERT_EQ(74, text.height);
        // The six title colours lie one per row in column 5, from the top row down.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(design.text.title[i], at(text, 5, i)) << design.name << " " << i;
        EXPECT_EQ(design.text.background, at(text, 154, 17)) << design.name;
    }
}

TEST(SkinGenerator, DigitBitmapsHaveTheirSizeAndBackgroundAtTenOne) {
    // Three different colours, so a sampled pixel can match only one of them.
    skingen::DigitColours colours{skingen::rgb(255, 0, 0), skingen::rgb(64, 0, 0), skingen::rgb(0, 0, 0)};
    skingen::RgbImage numbers = skingen::makeNumbersBitmap(colours, false);
    skingen::RgbImage extended = skingen::makeNumbersBitmap(colours, true);
    // Eleven cells of 9 pixels. Cell n starts at x = 9 * n, so the 8 starts at 72 and its sample
    // below is at x = 75.
    EXPECT_EQ(99, numbers.width);
    EXPECT_EQ(13, numbers.height);
    // The extended bitmap has a twelfth cell, index 11 at x = 99, which holds the minus sign.
    EXPECT_EQ(108, extended.width);
    EXPECT_EQ(colours.background, at(numbers, 10, 1));
    EXPECT_EQ(colours.lit, at(numbers, 9 * 8 + 3, 1));    // the top segment of the 8
    EXPECT_EQ(colours.unlit, at(numbers, 9 * 1 + 3, 1));  // the 1 has no top segment
    EXPECT_EQ(colours.lit, at(extended, 9 * 11 + 3, 6));  // the minus sign
}

TEST(SkinGenerator, StandardSkinsDifferInTheCodeRectangleAndFitTheirEncodings) {
    // A set keeps equal rectangles once, so two skins with the same pixels there would leave it
    // smaller than the list of skins.
    std::set<std::vector<uint32_t>> codes;
    for (const skingen::SkinDesign& design : skingen::standardSkins()) {
        skingen::RgbImage main = skingen::makeMainBitmap(design);
        ASSERT_EQ(275, main.width);
        ASSERT_EQ(116, main.height);
        std::vector<uint32_t> code;
        // The rectangle is 112 by 6 pixels, taken row by row, so each skin gives 672 values in the
        // same order.
        for (int y = 82; y < 88; ++y)
            for (int x = 16; x < 128; ++x) code.push_back(at(main, x, y));
        codes.insert(code);
        // An empty result counts as a failed encoding, so each picture must be one its design's
        // chosen encoding can hold.
        EXPECT_FALSE(skingen::encodeBmp(main, design.mainEncoding).empty()) << design.name;
        EXPECT_FALSE(skingen::encodeBmp(skingen::makeTextBitmap(design.text), design.textEncoding).empty())
            << design.name;
        EXPECT_FALSE(
            skingen::encodeBmp(skingen::makeNumbersBitmap(design.digits, design.writeNumsEx), design.numbersEncoding)
                .empty())
            << design.name;
    }
    EXPECT_EQ(skingen::standardSkins().size(), codes.size());
}

TEST(HostFrame, GlyphsTimeAndInfoLandAtTheirPositions) {
    skingen::SkinDesign design = skingen::standardSkins().front();
    standin::SkinPictures skin{skingen::makeMainBitmap(design), skingen::makeTextBitmap(design.text),
                               skingen::makeNumbersBitmap(design.digits, true)};
    standin::DisplayContent content;
    content.titleLine = "AB";
    content.showTime = true;
    content.timeSeconds = 6000;  // 100 minutes keep their last two digits: 00:00
    content.showInfo = true;
    content.kbps = 128;
    content.khz = 44;
    skingen::RgbImage frame = standin::renderMainWindow(skin, content);
    // The title starts at x = 111 and each glyph is 5 pixels wide, so the second letter, B, covers
    // x = 116 to 120.
    skingen::GlyphCell b = skingen::glyphCellOf('B');
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(at(skin.text, b.x + x, b.y + y), at(frame, 116 + x, 27 + y));
    // The column right after "AB", 111 + 2 * 5 = 121, has the text background, not main.bmp's
    // pixel.
    EXPECT_EQ(design.text.background, at(frame, 121, 27));
    // The leftmost time digit has its top left corner at (48, 26) and the last one starts at x =
    // 90; both are 0 for this time.
    EXPECT_EQ(at(skin.numbers, 0, 0), at(frame, 48, 26));
    EXPECT_EQ(at(skin.numbers, 3, 1), at(frame, 90 + 3, 27));
    EXPECT_EQ(design.text.background, at(frame, 125, 45));
    // Inside the rectangle that tells the skins apart, the window shows main.bmp unchanged.
    EXPECT_EQ(at(skin.main, 20, 84), at(frame, 20, 84));

    // With time and info off, points within both areas show main.bmp again, so nothing of the
    // earlier frame is carried over.
    content.showTime = false;
    content.showInfo = false;
    frame = standin::renderMainWindow(skin, content);
    EXPECT_EQ(at(skin.main, 52, 30), at(frame, 52, 30));
    EXPECT_EQ(at(skin.main, 112, 44), at(frame, 112, 44));
}

// Remaining time carries a minus left of the digits whichever digit bitmap the skin has:
// nums_ex.bmp's own minus cell, or the middle bar of numbers.bmp's "2".
TEST(HostFrame, RemainingTimeHasAMinusWithEitherDigitBitmap) {
    skingen::SkinDesign design = skingen::standardSkins().front();
    standin::DisplayContent content;
    content.showTime = true;
    // The seconds stay positive, 2:19 here; the sign travels separately in timeNegative.
    content.timeSeconds = 139;
    content.timeNegative = true;

    standin::SkinPictures extended{skingen::makeMainBitmap(design), skingen::makeTextBitmap(design.text),
                                   skingen::makeNumbersBitmap(design.digits, true)};
    skingen::RgbImage frame = standin::renderMainWindow(extended, content);
    // The whole 9 by 13 minus cell is copied to (36, 26), twelve pixels left of the first digit.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(at(extended.numbers, 99 + x, y), at(frame, 36 + x, 26 + y));

    standin::SkinPictures plain{skingen::makeMainBitmap(design), skingen::makeTextBitmap(design.text),
                                skingen::makeNumbersBitmap(design.digits, false)};
    // A bitmap of this width ends at x = 98, so it has no minus cell to copy and the other way of
    // drawing the sign is used.
    ASSERT_EQ(skingen::kNumbersWidth, plain.numbers.width);
    frame = standin::renderMainWindow(plain, content);
    // Counts the pixels where the bar differs from main.bmp. Without it, a bar of the same colour
    // as the picture beneath would pass the comparison even if it were not drawn.
    int differing = 0;
    for (int x = 0; x < 5; ++x) {
        // The "2" starts at x = 18, so its middle bar is at 20 to 24 in row 6. It lands at 38 to
        // 42 in row 26 + 6 = 32.
        EXPECT_EQ(at(plain.numbers, 20 + x, 6), at(frame, 38 + x, 32)) << "x " << x;
        if (at(frame, 38 + x, 32) != at(plain.main, 38 + x, 32)) ++differing;
    }
    EXPECT_EQ(5, differing);  // the bar shows over main.bmp
    // The pixels left, right and above the bar keep main.bmp, which shows that just the bar is
    // copied and not the rest of the "2".
    EXPECT_EQ(at(plain.main, 37, 32), at(frame, 37, 32));
    EXPECT_EQ(at(plain.main, 43, 32), at(frame, 43, 32));
    EXPECT_EQ(at(plain.main, 40, 31), at(frame, 40, 31));

    content.timeNegative = false;
    frame = standin::renderMainWindow(plain, content);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(plain.main, 38 + x, 32), at(frame, 38 + x, 32)) << "x " << x;
}

}  // namespace
