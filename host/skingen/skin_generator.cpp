/*
 * Paints skin pictures pixel by pixel in memory and writes them as files. The helpers of the
 * unnamed namespace draw into an RgbImage that blankImage has filled with one colour, and each
 * later write passes through setPixel, which clips. The make functions compose one picture each
 * from the colours and the code of a design; writeSkin then encodes the pictures the design asks
 * for into a folder of its name. The skins themselves are plain data, so a further skin is another
 * SkinDesign and no further drawing code. Write failures add up to one false result and do not
 * stop the files that follow.
 */
#include "host/skingen/skin_generator.h"

#include <stdio.h>

#include <filesystem>
#include <system_error>

#include "host/skingen/glyph_font.h"

namespace skingen {

namespace {

// The cast stands before the multiplication, so the pixel count is computed in size_t and not in
// int. A 99 x 13 digit picture gets 1287 pixels, each with a defined colour before anything is
// drawn.
RgbImage blankImage(int width, int height, uint32_t colour) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, colour);
    return image;
}

// Pixels lie row by row, (x, y) at y * width + x: in a picture 275 wide, (1, 2) is element 551.
// Points outside are dropped, so a shape may overhang the edge; without the test, x = -1 would
// paint the end of the row above.
void setPixel(RgbImage& image, int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}

// Fills [left, right) x [top, bottom).
void fillRect(RgbImage& image, int left, int top, int right, int bottom, uint32_t colour) {
    // With half-open bounds the size is right - left by bottom - top, rectangles that share a
    // bound do not overlap, and an empty or reversed range paints nothing.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) setPixel(image, x, y, colour);
}

// The border is one pixel wide and lies inside the rectangle, so the caller fills the face first
// and bevels it afterwards.
void bevel(RgbImage& image, int left, int top, int right, int bottom, uint32_t light, uint32_t dark) {
    fillRect(image, left, top, right, top + 1, light);
    fillRect(image, left, top, left + 1, bottom, light);
    // The dark edges come after the light ones and so take the two shared corners, top right and
    // bottom left.
    fillRect(image, left, bottom - 1, right, bottom, dark);
    fillRect(image, right - 1, top, right, bottom, dark);
}

// Draws text with the glyph shapes in one colour, 5 pixels per character.
void drawLabel(RgbImage& image, int x, int y, const std::string& text, uint32_t colour) {
    // Only set bits are painted, so the panel or title bar behind the label stays visible between
    // the strokes.
    for (char c : text) {
        for (int row = 0; row < 5; ++row) {
            uint8_t bits = glyphRowBits(c, row);
            // Bit 3 is the leftmost column: bits 1001 paint columns 0 and 3.
            for (int column = 0; column < 4; ++column)
                if (bits & (8 >> column)) setPixel(image, x + column, y + row, colour);
        }
        // The advance does not depend on the shape, so a space or a character without a glyph
        // still takes its five pixels.
        x += kGlyphCellWidth;
    }
}

// Seven segments a-g of a 9 x 13 digit cell, each as [left, right) x [top, bottom).
struct Segment {
    int left, top, right, bottom;
};
// The position in this table is the segment's bit number in kDigitSegments, so the two tables must
// keep the same order: 0x06 has bits 1 and 2 set and lights b and c, the digit 1. The rectangles
// do not overlap and leave the cell's columns 0 and 8 and rows 0 and 12 free, so neighbouring
// digits do not touch.
const Segment kSegments[7] = {
    {2, 1, 7, 3},    // a: top
    {6, 3, 8, 6},    // b: top right
    {6, 7, 8, 10},   // c: bottom right
    {2, 10, 7, 12},  // d: bottom
    {1, 7, 3, 10},   // e: bottom left
    {1, 3, 3, 6},    // f: top left
    {2, 6, 7, 7},    // g: middle
};
// Bit s set: segment s lit, for the digits 0 to 9.
const uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Only x is shifted by the cell, since a digit bitmap is a single row of cells.
void drawDigitCell(RgbImage& image, int cellX, uint8_t litSegments, const DigitColours& colours) {
    for (int s = 0; s < 7; ++s) {
        const Segment& g = kSegments[s];
        // Unlit segments are painted too, as on a real display; a design hides them by making
        // unlit equal to background.
        fillRect(image, cellX + g.left, g.top, cellX + g.right, g.bottom,
                 (litSegments & (1 << s)) ? colours.lit : colours.unlit);
    }
}

bool writeTextFile(const std::string& path, const std::string& contents) {
    // Binary mode keeps the \r\n in the ini texts as it is; text mode on Windows would turn each
    // \n into another \r\n.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // fclose stands first so that the file is closed even after a short write, and a failure to
    // flush the last buffered bytes counts as well.
    return fclose(file) == 0 && ok;
}

// The two flags are positional: encoding(kind, false, true) asks for top-down rows without the
// OS/2 header, encoding(kind, true) for the OS/2 header alone.
BmpOptions encoding(BmpEncoding kind, bool os2Header = false, bool topDown = false) {
    BmpOptions options;
    options.encoding = kind;
    options.os2Header = os2Header;
    options.topDown = topDown;
    return options;
}

// Components are multiples of 8 so that the 5-5-5 encoding keeps every colour exactly.
TextColours textColours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                        uint32_t background) {
    TextColours colours;
    const uint32_t title[6] = {c0, c1, c2, c3, c4, c5};
    for (int i = 0; i < 6; ++i) colours.title[i] = title[i];
    colours.background = background;
    return colours;
}

}  // namespace

// Painted from back to front: each part overwrites what lies below it, so the body and panels must
// come before their dots, labels and knob. Coordinates are fixed pixels of the 275 x 116 picture.
RgbImage makeMainBitmap(const SkinDesign& design) {
    const MainColours& c = design.main;
    RgbImage image = blankImage(kMainWidth, kMainHeight, c.body);
    bevel(image, 0, 0, kMainWidth, kMainHeight, c.light, c.dark);

    // Title bar with stripes either side of the skin's name.
    fillRect(image, 1, 1, kMainWidth - 1, 14, c.titleBar);
    for (int y = 4; y < 11; y += 2) {
        fillRect(image, 8, y, 100, y + 1, c.titleInk);
        fillRect(image, 176, y, 267, y + 1, c.titleInk);
    }
    // The stripes leave columns 100 to 175 free. Fourteen characters take 70 pixels, and centred
    // on 138 they run from 103 to 172, so a longer name is cut to stay between the stripes.
    // "Aurora" takes 30 pixels and starts at 123.
    std::string label = design.name.substr(0, 14);
    drawLabel(image, 138 - static_cast<int>(label.size()) * kGlyphCellWidth / 2, 5, label, c.titleInk);

    // Display panels: the visualiser and time panel, the title line, the stream info.
    fillRect(image, 9, 21, 105, 61, c.display);
    // Integer division shifts every other dot row by two pixels: y = 23 gives 23 / 4 = 5, odd, and
    // starts at x = 13; y = 27 gives 6, even, and starts at 11.
    for (int y = 23; y < 60; y += 4)
        for (int x = 11 + (y / 4) % 2 * 2; x < 104; x += 4) setPixel(image, x, y, c.displayInk);
    fillRect(image, 108, 22, 268, 38, c.display);
    for (int x = 109; x < 267; x += 3) setPixel(image, x, 36, c.displayInk);
    fillRect(image, 108, 40, 268, 53, c.display);
    drawLabel(image, 129, 43, "KBPS", c.displayInk);
    drawLabel(image, 169, 43, "KHZ", c.displayInk);
    for (int x = 210; x < 266; x += 6) fillRect(image, x, 44, x + 3, 49, c.displayInk);

    // Volume and balance grooves, position bar with its knob.
    fillRect(image, 107, 57, 175, 62, c.dark);
    fillRect(image, 178, 57, 215, 62, c.dark);
    fillRect(image, 16, 72, 265, 82, c.dark);
    // The remainder keeps the knob's left edge between 16 and 235, so its 29 pixels end before the
    // groove does at 265. Code 0x35 is 53: 371 % 220 = 151 puts it at 167.
    int knob = 16 + (design.code * 7) % 220;
    fillRect(image, knob, 73, knob + 29, 81, c.accent);

    // The code rectangle: 14 bars of 8 pixels whose colours spell the skin's code.
    for (int bar = 0; bar < 14; ++bar) {
        // Bars 0 to 7 show bits 0 to 7 of the code, lowest first; bars 8 to 13 repeat bits 0 to 5
        // inverted. For 0x35 (bits 0, 2, 4 and 5) bars 0, 2, 4, 5, 9 and 11 are lit. Two different
        // codes from 0 to 255 thus differ in at least one bar, provided accent and dark are
        // different colours.
        bool on = ((design.code >> (bar % 8)) & 1) != (bar >= 8);
        fillRect(image, 16 + 8 * bar, 82, 24 + 8 * bar, 88, on ? c.accent : c.dark);
        // One pixel of the opposite colour at each bar's left edge keeps the bars countable where
        // neighbours have the same colour.
        setPixel(image, 16 + 8 * bar, 84, on ? c.dark : c.accent);
    }

    // Transport buttons.
    for (int button = 0; button < 5; ++button) {
        // Buttons are 22 pixels wide at a pitch of 23, which leaves one column of the body between
        // them.
        int left = 16 + 23 * button;
        fillRect(image, left, 89, left + 22, 107, c.button);
        bevel(image, left, 89, left + 22, 107, c.light, c.dark);
    }
    return image;
}

// Glyph rows 0 to 4 use the first five title colours; the sixth appears only in the strip at x =
// 5, which is painted last so that the glyph of that cell cannot cover it. Everything below the
// three cell rows stays background.
RgbImage makeTextBitmap(const TextColours& colours) {
    RgbImage image = blankImage(kTextBitmapWidth, kTextBitmapHeight, colours.background);
    for (int row = 0; row < kGlyphRows; ++row) {
        for (int column = 0; column < kGlyphColumns; ++column) {
            int cellX = column * kGlyphCellWidth, cellY = row * kGlyphCellHeight;
            for (int c = 32; c < 127; ++c) {
                GlyphCell cell = glyphCellOf(static_cast<char>(c));
                // Several characters can share a cell. The first in code order that is not a
                // lower-case letter draws it, and the break below keeps the others from painting
                // over it.
                if (cell.x != cellX || cell.y != cellY || (c >= 'a' && c <= 'z')) continue;
                for (int y = 0; y < 5; ++y) {
                    uint8_t bits = glyphRowBits(static_cast<char>(c), y);
                    for (int x = 0; x < 4; ++x)
                        if (bits & (8 >> x)) setPixel(image, cellX + x, cellY + y, colours.title[y]);
                }
                break;
            }
        }
    }
    // The six title colours, top band first, over the first column of the 'B' cell.
    for (int i = 0; i < 6; ++i) setPixel(image, 5, i, colours.title[i]);
    // The last pixel of the last cell, its column 4 and row 5, which no glyph shape reaches.
    setPixel(image, 154, 17, colours.background);
    return image;
}

RgbImage makeNumbersBitmap(const DigitColours& colours, bool extended) {
    RgbImage image = blankImage(extended ? kNumsExWidth : kNumbersWidth, kDigitHeight, colours.background);
    // Cell 10 is skipped and stays blank. Pixel (10, 1) is column 1, row 1 of the cell of digit 1,
    // left of segment a, and therefore shows the background.
    for (int d = 0; d < 10; ++d) drawDigitCell(image, d * kDigitWidth, kDigitSegments[d], colours);
    if (extended) drawDigitCell(image, 11 * kDigitWidth, 0x40, colours);  // minus: segment g
    return image;
}

// Files the design leaves out are not deleted: one already in the folder stays there.
bool writeSkin(const std::string& skinsDirectory, const SkinDesign& design) {
    const std::filesystem::path folder = std::filesystem::path(skinsDirectory) / design.name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error code is tested and not the return value, because create_directories also returns
    // false when the folder already exists.
    if (error) return false;
    auto file = [&folder](const char* name) { return (folder / name).string(); };
    bool ok = true;
    // The write stands before "&& ok" here and below; the other way round, one failure would skip
    // every later file.
    if (design.writeMain) ok = writeBmpFile(file("main.bmp"), makeMainBitmap(design), design.mainEncoding) && ok;
    if (design.writeText) ok = writeBmpFile(file("text.bmp"), makeTextBitmap(design.text), design.textEncoding) && ok;
    if (design.writeNumbers)
        ok = writeBmpFile(file("numbers.bmp"), makeNumbersBitmap(design.digits, false), design.numbersEncoding) && ok;
    if (design.writeNumsEx)
        ok = writeBmpFile(file("nums_ex.bmp"), makeNumbersBitmap(design.digits, true), design.numbersEncoding) && ok;
    if (!design.ini.empty()) ok = writeTextFile(file("glyphora.ini"), design.ini) && ok;
    return ok;
}

// Each design sets only what differs from SkinDesign's defaults, so Aurora is written with the
// default encodings. A design with a palette encoding must stay within its number of colours, or
// writeSkin fails.
std::vector<SkinDesign> standardSkins() {
    std::vector<SkinDesign> skins;

    SkinDesign aurora;
    aurora.name = "Aurora";
    aurora.code = 0x35;
    // The nine values follow the field order of MainColours: body, light, dark, titleBar,
    // titleInk, display, displayInk, accent, button. All have the same type, so reordering that
    // struct would swap colours without a compile error.
    aurora.main = {rgb(0x30, 0x48, 0x70), rgb(0x68, 0x88, 0xB8), rgb(0x10, 0x18, 0x30),
                   rgb(0x20, 0x28, 0x58), rgb(0xF8, 0xC8, 0x40), rgb(0x08, 0x10, 0x20),
                   rgb(0x28, 0x50, 0x48), rgb(0x40, 0xF0, 0xA0), rgb(0x50, 0x68, 0x98)};
    aurora.text =
        textColours(rgb(0x00, 0xF8, 0x80), rgb(0x20, 0xE0, 0x90), rgb(0x40, 0xC8, 0xA0), rgb(0x60, 0xB0, 0xB0),
                    rgb(0x80, 0x98, 0xC0), rgb(0xA0, 0x80, 0xD0), rgb(0x08, 0x10, 0x20));
    aurora.digits = {rgb(0x40, 0xF0, 0xA0), rgb(0x18, 0x38, 0x30), rgb(0x08, 0x10, 0x20)};
    aurora.writeNumsEx = true;
    aurora.ini = "[Kestovan Glyphora Plug-In]\r\nShadow=2\r\nTransparent=1\r\n";
    skins.push_back(aurora);

    SkinDesign basalt;
    basalt.name = "Basalt";
    basalt.code = 0x9A;
    basalt.main = {rgb(0x48, 0x48, 0x48), rgb(0x88, 0x88, 0x88), rgb(0x18, 0x18, 0x18),
                   rgb(0x28, 0x28, 0x28), rgb(0xE0, 0x60, 0x20), rgb(0x00, 0x00, 0x00),
                   rgb(0x38, 0x30, 0x30), rgb(0xF8, 0x40, 0x10), rgb(0x60, 0x60, 0x60)};
    basalt.text =
        textColours(rgb(0xF8, 0xF8, 0xF8), rgb(0xF0, 0xE0, 0xC0), rgb(0xE8, 0xC8, 0x88), rgb(0xE0, 0xB0, 0x50),
                    rgb(0xD8, 0x98, 0x28), rgb(0xD0, 0x80, 0x00), rgb(0x00, 0x00, 0x00));
    basalt.digits = {rgb(0xF8, 0x90, 0x20), rgb(0x30, 0x20, 0x10), rgb(0x00, 0x00, 0x00)};
    basalt.mainEncoding = encoding(BmpEncoding::Rle8);
    basalt.textEncoding = encoding(BmpEncoding::Indexed8);
    basalt.numbersEncoding = encoding(BmpEncoding::Rle8);
    skins.push_back(basalt);

    SkinDesign cobalt;
    cobalt.name = "Cobalt";
    cobalt.code = 0x63;
    cobalt.main = {rgb(0x10, 0x30, 0x88), rgb(0x40, 0x70, 0xD8), rgb(0x00, 0x08, 0x38),
                   rgb(0x00, 0x20, 0x60), rgb(0xF8, 0xF8, 0xF8), rgb(0x00, 0x00, 0x20),
                   rgb(0x20, 0x30, 0x70), rgb(0xF8, 0xE0, 0x00), rgb(0x28, 0x48, 0xA8)};
    cobalt.text =
        textColours(rgb(0xF8, 0xF8, 0x00), rgb(0xF8, 0xD0, 0x00), rgb(0xF8, 0xA8, 0x00), rgb(0xF8, 0x80, 0x00),
                    rgb(0xF8, 0x58, 0x00), rgb(0xF8, 0x30, 0x00), rgb(0x00, 0x00, 0x20));
    cobalt.digits = {rgb(0xF8, 0xF8, 0x00), rgb(0x20, 0x20, 0x48), rgb(0x00, 0x00, 0x20)};
    // Sixteen palette entries are enough for any of these pictures: the main picture has at most
    // nine colours, the text bitmap seven and the digits three.
    cobalt.mainEncoding = encoding(BmpEncoding::Indexed4, true);
    cobalt.textEncoding = encoding(BmpEncoding::Rle4);
    cobalt.numbersEncoding = encoding(BmpEncoding::Indexed4, true);
    skins.push_back(cobalt);

    SkinDesign dune;
    dune.name = "Dune";
    dune.code = 0xC4;
    dune.main = {rgb(0xC8, 0xA8, 0x70), rgb(0xF0, 0xD8, 0xA8), rgb(0x70, 0x50, 0x28),
                 rgb(0x88, 0x60, 0x30), rgb(0xF8, 0xF0, 0xD0), rgb(0x38, 0x28, 0x18),
                 rgb(0x60, 0x48, 0x30), rgb(0xE8, 0x48, 0x30), rgb(0xB0, 0x90, 0x60)};
    dune.text = textColours(rgb(0xF8, 0xE8, 0xB0), rgb(0xF0, 0xD8, 0x98), rgb(0xE8, 0xC8, 0x80), rgb(0xE0, 0xB8, 0x68),
                            rgb(0xD8, 0xA8, 0x50), rgb(0xD0, 0x98, 0x38), rgb(0x38, 0x28, 0x18));
    dune.digits = {rgb(0xF8, 0xE0, 0xA0), rgb(0x58, 0x40, 0x28), rgb(0x38, 0x28, 0x18)};
    dune.writeNumsEx = true;
    // The main and digit colours do not pass through textColours, but for this 16-bit encoding
    // they keep to multiples of 8 as well.
    dune.mainEncoding = encoding(BmpEncoding::Rgb16, false, true);
    dune.textEncoding = encoding(BmpEncoding::Rgb32);
    dune.numbersEncoding = encoding(BmpEncoding::Rgb16);
    skins.push_back(dune);

    SkinDesign ember;
    ember.name = "Ember";
    ember.code = 0x1F;
    ember.main = {rgb(0x70, 0x18, 0x10), rgb(0xB0, 0x40, 0x20), rgb(0x30, 0x08, 0x00),
                  rgb(0x48, 0x08, 0x08), rgb(0xF8, 0xB0, 0x30), rgb(0x18, 0x00, 0x00),
                  rgb(0x58, 0x20, 0x10), rgb(0xF8, 0xD8, 0x00), rgb(0x90, 0x28, 0x18)};
    ember.text = textColours(rgb(0xF8, 0xF8, 0x80), rgb(0xF8, 0xE0, 0x60), rgb(0xF8, 0xC0, 0x40), rgb(0xF8, 0xA0, 0x20),
                             rgb(0xF8, 0x80, 0x10), rgb(0xF8, 0x60, 0x00), rgb(0x18, 0x00, 0x00));
    // Unlit equals background, which leaves the two colours that the one-bit numbersEncoding below
    // can hold.
    ember.digits = {rgb(0xF8, 0xC0, 0x20), rgb(0x18, 0x00, 0x00), rgb(0x18, 0x00, 0x00)};
    ember.mainEncoding = encoding(BmpEncoding::Indexed8, false, true);
    ember.textEncoding = encoding(BmpEncoding::Indexed4, false, true);
    ember.numbersEncoding = encoding(BmpEncoding::Indexed1);
    ember.ini = "[Kestovan Glyphora Plug-In]\r\nOffsetTop=1\r\nOffsetBottom=1\r\nShadow=0\r\n";
    skins.push_back(ember);

    SkinDesign frost;
    frost.name = "Frost";
    frost.code = 0xE8;
    const uint32_t paper = rgb(0xE0, 0xF0, 0xF8), ink = rgb(0x10, 0x28, 0x48);
    // Two colours only, for the one-bit mainEncoding. Dark and accent must be the opposite ones,
    // or the code bars would vanish.
    frost.main = {paper, paper, ink, ink, paper, ink, paper, paper, paper};
    frost.text = textColours(rgb(0x10, 0x28, 0x48), rgb(0x18, 0x38, 0x60), rgb(0x20, 0x48, 0x78), rgb(0x28, 0x58, 0x90),
                             rgb(0x30, 0x68, 0xA8), rgb(0x38, 0x78, 0xC0), rgb(0xE0, 0xF0, 0xF8));
    frost.digits = {rgb(0x10, 0x28, 0x48), rgb(0xC8, 0xD8, 0xE8), rgb(0xE0, 0xF0, 0xF8)};
    frost.mainEncoding = encoding(BmpEncoding::Indexed1);
    frost.textEncoding = encoding(BmpEncoding::Rgb24, true);
    frost.numbersEncoding = encoding(BmpEncoding::Rle4);
    skins.push_back(frost);

    return skins;
}

bool writeStandardSkins(const std::string& skinsDirectory) {
    bool ok = true;
    // As in writeSkin, the call comes first, so a skin that fails does not keep the others from
    // being written.
    for (const SkinDesign& design : standardSkins()) ok = writeSkin(skinsDirectory, design) && ok;
    return ok;
}

// Shared by builtInSkin and the text bitmap that skingen_write produces, so the two have the same
// colours.
TextColours builtInTextColours() {
    return textColours(rgb(0x00, 0xE8, 0x00), rgb(0x18, 0xD8, 0x18), rgb(0x30, 0xC8, 0x30), rgb(0x48, 0xB8, 0x48),
                       rgb(0x60, 0xA8, 0x60), rgb(0x78, 0x98, 0x78), rgb(0x00, 0x00, 0x00));
}

SkinDesign builtInSkin() {
    SkinDesign base;
    base.name = "Stand-in";
    // No standard skin has code 0. It leaves bars 0 to 7 dark, lights bars 8 to 13 and puts the
    // knob at the groove's left end.
    base.code = 0;
    base.main = {rgb(0x38, 0x38, 0x50), rgb(0x70, 0x70, 0x90), rgb(0x10, 0x10, 0x20),
                 rgb(0x18, 0x18, 0x30), rgb(0xC0, 0xC0, 0xD8), rgb(0x00, 0x00, 0x00),
                 rgb(0x20, 0x30, 0x20), rgb(0x00, 0xE8, 0x00), rgb(0x50, 0x50, 0x68)};
    base.text = builtInTextColours();
    base.digits = {rgb(0x00, 0xE8, 0x00), rgb(0x10, 0x28, 0x10), rgb(0x00, 0x00, 0x00)};
    return base;
}

}  // namespace skingen
