// Test skins made from scratch: a main picture, a text bitmap, digit bitmaps and an
// optional per-skin ini, written as BMP files in a chosen encoding each. Portable C++.
#ifndef GLYPHORA_HOST_SKINGEN_SKIN_GENERATOR_H
#define GLYPHORA_HOST_SKINGEN_SKIN_GENERATOR_H

#include <stdint.h>

#include <string>
#include <vector>

#include "host/skingen/bmp_writer.h"

namespace skingen {

constexpr int kMainWidth = 275;
constexpr int kMainHeight = 116;
constexpr int kDigitWidth = 9;
constexpr int kDigitHeight = 13;
constexpr int kNumbersWidth = 99;  // digits 0-9 and a blank cell
constexpr int kNumsExWidth = 108;  // digits 0-9, a blank cell and a minus sign

// Colours as COLORREF values (0x00BBGGRR).
constexpr uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

struct TextColours {
    uint32_t title[6] = {};   // pixels (5, 0) to (5, 5); glyph row r is drawn in title[r]
    uint32_t background = 0;  // every pixel that is not a glyph, (154, 17) included
};

struct DigitColours {
    uint32_t lit = 0;         // segments of the digit
    uint32_t unlit = 0;       // the other segments; equal to background for two colours
    uint32_t background = 0;  // pixel (10, 1) and everything else
};

// The roles of the main picture; a monochrome skin gives them two colours only.
struct MainColours {
    uint32_t body = 0, light = 0, dark = 0;  // window face and its bevel
    uint32_t titleBar = 0, titleInk = 0;     // the top 14 rows and their stripes
    uint32_t display = 0, displayInk = 0;    // the display panels and their dots and labels
    uint32_t accent = 0;                     // position knob and the code bars
    uint32_t button = 0;
};

struct SkinDesign {
    std::string name;  // the skin's folder name
    int code = 0;      // 0-255: the bars drawn in the rectangle (16, 82)-(128, 88)
    MainColours main;
    TextColours text;
    DigitColours digits;
    bool writeMain = true;
    bool writeText = true;
    bool writeNumbers = true;  // numbers.bmp
    bool writeNumsEx = false;  // nums_ex.bmp
    BmpOptions mainEncoding;
    BmpOptions textEncoding;
    BmpOptions numbersEncoding;
    std::string ini;  // glyphora.ini contents; empty: no file
};

RgbImage makeMainBitmap(const SkinDesign& design);
RgbImage makeTextBitmap(const TextColours& colours);                     // 155 x 74
RgbImage makeNumbersBitmap(const DigitColours& colours, bool extended);  // 99 or 108 x 13

// Writes the design's files into skinsDirectory\name (created when missing; existing
// files are replaced). False when a directory or file could not be written or an image
// has too many colours for its encoding.
bool writeSkin(const std::string& skinsDirectory, const SkinDesign& design);

// The standard set used by the demo and the host's tests: six skins in different
// encodings, each with its own code, so that no two look alike in the code rectangle.
std::vector<SkinDesign> standardSkins();

// Writes every design of standardSkins(); false when any of them failed.
bool writeStandardSkins(const std::string& skinsDirectory);

// The stand-in host's own text bitmap (its bitmap resource 134) and, for the built-in
// skin, its main picture and digits.
TextColours builtInTextColours();
SkinDesign builtInSkin();

}  // namespace skingen

#endif
