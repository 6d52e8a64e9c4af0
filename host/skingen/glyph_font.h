// The small pixel font of the stand-in host's text bitmaps: which cell of a 155 x 74
// text bitmap holds which character, and the 4 x 5 shape drawn into each cell.
// Shared by the skin generator (which draws the cells) and the host (which copies them).
#ifndef GLYPHORA_HOST_SKINGEN_GLYPH_FONT_H
#define GLYPHORA_HOST_SKINGEN_GLYPH_FONT_H

#include <stdint.h>

namespace skingen {

// Text bitmap cells: 5 x 6 pixels, 31 per row, rows at y = 0, 6, 12. A glyph uses the
// cell's columns 0-3 and rows 0-4; column 4 and row 5 stay background, so that a line of
// glyphs has a background column after every character.
constexpr int kTextBitmapWidth = 155;
constexpr int kTextBitmapHeight = 74;
constexpr int kGlyphCellWidth = 5;
constexpr int kGlyphCellHeight = 6;
constexpr int kGlyphColumns = 31;
constexpr int kGlyphRows = 3;

struct GlyphCell {
    int x = 0;  // top-left pixel of the cell in the text bitmap
    int y = 0;
};

// Cell of a character; lower-case letters share the upper-case cells, and characters
// without a glyph of their own take the blank cell (the space).
GlyphCell glyphCellOf(char c);

// Row r (0 to 4) of the shape of c: bit 3 is the cell's column 0, bit 0 its column 3.
// Zero for rows outside 0-4 and for characters without a shape.
uint8_t glyphRowBits(char c, int row);

}  // namespace skingen

#endif
