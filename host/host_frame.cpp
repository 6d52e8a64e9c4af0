/*
 * Builds one frame of the main window as an in-memory pixel array, painting back to front: the
 * background picture, then the title, then the time and stream-info fields if the content asks for
 * them. Text and digits are cells copied out of the skin's bitmaps by one clipped block copy.
 * Nothing is kept between calls, so scrolling, blanking and the choice of elapsed or remaining
 * time must already be settled in the content passed in.
 */
#include "host/host_frame.h"

#include <stdio.h>

#include "host/skingen/glyph_font.h"
#include "host/skingen/skin_generator.h"

namespace standin {

namespace {

// Pixels are stored row by row; a position outside the image, or any position in an empty one,
// reads as 0.
uint32_t pixelAt(const RgbImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// Copies a w x h block; parts outside either image are skipped. Destination columns at
// or beyond clipRight are left alone.
void copyBlock(RgbImage& to, int x, int y, const RgbImage& from, int sx, int sy, int w, int h, int clipRight) {
    for (int row = 0; row < h; ++row) {
        int ty = y + row, fy = sy + row;
        // Both images are checked for each row and pixel, so a bitmap smaller than expected leaves
        // what was already in the frame.
        if (ty < 0 || ty >= to.height || fy < 0 || fy >= from.height) continue;
        for (int column = 0; column < w; ++column) {
            int tx = x + column, fx = sx + column;
            if (tx < 0 || tx >= to.width || tx >= clipRight || fx < 0 || fx >= from.width) continue;
            to.pixels[static_cast<size_t>(ty) * to.width + tx] = from.pixels[static_cast<size_t>(fy) * from.width + fx];
        }
    }
}

// The right and bottom edges are exclusive.
void fill(RgbImage& image, int left, int top, int right, int bottom, uint32_t colour) {
    for (int y = top; y < bottom && y < image.height; ++y)
        for (int x = left; x < right && x < image.width; ++x)
            if (x >= 0 && y >= 0) image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}

// Text in the skin's glyphs on its text background, one 5 x 6 cell per character.
void drawGlyphText(RgbImage& frame, const RgbImage& text, int x, int y, int cells, const std::string& line,
                   int clipRight, uint32_t background) {
    // The whole field is cleared up to clipRight, not just the cells used, so a short line leaves
    // no background picture showing behind it.
    fill(frame, x, y, clipRight, y + skingen::kGlyphCellHeight, background);
    for (int i = 0; i < cells && i < static_cast<int>(line.size()); ++i) {
        skingen::GlyphCell cell = skingen::glyphCellOf(line[static_cast<size_t>(i)]);
        // Clipping matters for the title: its 31 cells of 5 pixels need 155, but 111 to 265 gives
        // 154, so the last cell loses its rightmost column.
        copyBlock(frame, x + i * skingen::kGlyphCellWidth, y, text, cell.x, cell.y, skingen::kGlyphCellWidth,
                  skingen::kGlyphCellHeight, clipRight);
    }
}

void drawDigit(RgbImage& frame, const RgbImage& numbers, int x, int cell) {
    copyBlock(frame, x, kTimeY, numbers, cell * skingen::kDigitWidth, 0, skingen::kDigitWidth, skingen::kDigitHeight,
              frame.width);
}

}  // namespace

uint32_t textBackground(const SkinPictures& skin) { return pixelAt(skin.text, 154, 17); }

RgbImage renderMainWindow(const SkinPictures& skin, const DisplayContent& content) {
    RgbImage frame;
    frame.width = skingen::kMainWidth;
    frame.height = skingen::kMainHeight;
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    // This must come first, as it overwrites the full frame.
    copyBlock(frame, 0, 0, skin.main, 0, 0, frame.width, frame.height, frame.width);

    const uint32_t background = textBackground(skin);
    drawGlyphText(frame, skin.text, kTitleX, kTitleY, kTitleChars, content.titleLine, kTitleRight, background);

    if (content.showTime) {
        // 7530 seconds is 125 minutes 30, drawn as 2, 5, 3, 0. The value must not be negative; the
        // sign travels in timeNegative.
        int minutes = (content.timeSeconds / 60) % 100, seconds = content.timeSeconds % 60;
        const int digits[4] = {minutes / 10, minutes % 10, seconds / 10, seconds % 10};
        for (int i = 0; i < 4; ++i) drawDigit(frame, skin.numbers, kTimeX + kTimeDigitOffsets[i], digits[i]);
        // Cell 11 starts at x = 99, beyond a bitmap 99 pixels wide, where the copy would draw
        // nothing; hence the bar for narrower bitmaps.
        if (content.timeNegative && skin.numbers.width >= skingen::kNumsExWidth)
            drawDigit(frame, skin.numbers, kTimeMinusX, 11);
        else if (content.timeNegative)
            copyBlock(frame, kTimeBarMinusX, kTimeBarMinusY, skin.numbers, kNumbersBarX, kNumbersBarY, kNumbersBarWidth,
                      1, frame.width);
    }
    if (content.showInfo) {
        char kbps[8], khz[8];
        // The remainder keeps the number within its three cells and the padding aligns it right:
        // 56 gives " 56", 1411 gives "411".
        snprintf(kbps, sizeof kbps, "%3d", content.kbps % 1000);
        snprintf(khz, sizeof khz, "%2d", content.khz % 100);
        drawGlyphText(frame, skin.text, kBitrateX, kInfoY, 3, kbps, kBitrateX + 15, background);
        drawGlyphText(frame, skin.text, kSampleRateX, kInfoY, 2, khz, kSampleRateX + 10, background);
    }
    return frame;
}

}  // namespace standin
