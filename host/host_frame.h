// The picture of the stand-in host's main window, composed in memory at normal size
// from the current skin's bitmaps: main.bmp as background, the title line and the
// stream-info fields in text.bmp glyphs, the time in the digit bitmap's glyphs.
// Portable: no platform headers.
#ifndef GLYPHORA_HOST_HOST_FRAME_H
#define GLYPHORA_HOST_HOST_FRAME_H

#include <string>

#include "host/skingen/bmp_writer.h"

namespace standin {

using skingen::RgbImage;

// Positions of the host's displays at normal size (double size doubles every value).
constexpr int kTitleX = 111, kTitleY = 27, kTitleRight = 265;  // one line of 5 x 6 glyphs
constexpr int kTitleChars = 31;
constexpr int kTimeX = 48, kTimeY = 26;  // four 9 x 13 digits
constexpr int kTimeDigitOffsets[4] = {0, 12, 30, 42};
// The minus of remaining time: nums_ex.bmp's twelfth cell at (36, 26); a skin with only
// numbers.bmp gets the middle bar of its "2", 5 x 1 from (20, 6), at (38, 32) (Winamp's
// draw_time in its published sources).
constexpr int kTimeMinusX = 36;
constexpr int kTimeBarMinusX = 38, kTimeBarMinusY = 32;
constexpr int kNumbersBarX = 20, kNumbersBarY = 6, kNumbersBarWidth = 5;
constexpr int kBitrateX = 111, kInfoY = 43;  // three glyphs, 15 x 6
constexpr int kSampleRateX = 156;            // two glyphs, 10 x 6
// The time display answers clicks in these rectangles, every edge inclusive: normal size,
// and double size (whose bottom edge reaches one row below the doubled one).
struct ClickArea {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr ClickArea kTimeClickArea = {36, 26, 96, 39};
constexpr ClickArea kTimeClickAreaDouble = {72, 52, 192, 79};

struct SkinPictures {
    RgbImage main;     // 275 x 116
    RgbImage text;     // 155 x 74 or larger
    RgbImage numbers;  // nums_ex.bmp or numbers.bmp, at least 99 x 13
};

struct DisplayContent {
    std::string titleLine;  // the text of the title display, already scrolled
    bool showTime = false;
    int timeSeconds = 0;        // shown as mm:ss (minutes above 99 keep their last two digits)
    bool timeNegative = false;  // remaining-time mode: a minus in front of the digits
    bool showInfo = false;
    int kbps = 0;  // at most three digits
    int khz = 0;   // at most two digits
};

// Colour of the skin's text background: the text bitmap's pixel (154, 17).
uint32_t textBackground(const SkinPictures& skin);

RgbImage renderMainWindow(const SkinPictures& skin, const DisplayContent& content);

}  // namespace standin

#endif
