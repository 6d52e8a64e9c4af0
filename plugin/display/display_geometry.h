// Rectangles of the host main window's displays in normal and double size, the title
// area's offsets from a skin's ini, and the rectangle the skin fingerprint is taken
// from. Client coordinates; right and bottom exclusive unless stated. Portable.
#ifndef GLYPHORA_PLUGIN_DISPLAY_DISPLAY_GEOMETRY_H
#define GLYPHORA_PLUGIN_DISPLAY_DISPLAY_GEOMETRY_H

namespace display {

// A display's rectangle: where it starts and how large it is. Its right and bottom edges
// (exclusive) follow from these, so that what is invalidated, erased and drawn is always
// the same rectangle, also after the title area grows to fit its font.
struct DisplayArea {
    int left = 0, top = 0;
    int width = 0, height = 0;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

constexpr DisplayArea makeArea(int left, int top, int right, int bottom) {
    return DisplayArea{left, top, right - left, bottom - top};
}

// How far the title area grows beyond its base rectangle (112, 27, 265, 33).
struct TitleOffsets {
    int left = 3, top = 3, right = 1, bottom = 3;
};

struct ZoraDevoRect {
    int left = 16, top = 82, right = 128, bottom = 88;
    int width = 112, height = 6;
};

// Everything of one size; the fixed items never change.
struct SizeGeometry {
    DisplayArea title;
    DisplayArea bitrateField;
    DisplayArea bitrateRepaint;  // the field plus room for its shadow
    DisplayArea sampleRateField;
    DisplayArea sampleRateRepaint;
    DisplayArea timePanel;  // offset from the main window's origin, and size
    int timeDigitX[4];      // digit positions inside the time panel
    int digitGlyphWidth, digitGlyphHeight;
    int digitCellWidth, digitCellHeight;  // glyph plus shadow room
    DisplayArea timeClick;                // all four edges inclusive
};

struct DisplayGeometry {
    SizeGeometry normal = {makeArea(109, 24, 266, 36),
                           makeArea(111, 43, 126, 49),
                           makeArea(111, 43, 127, 50),
                           makeArea(156, 43, 166, 49),
                           makeArea(156, 43, 167, 50),
                           makeArea(48, 26, 100, 40),
                           {0, 12, 30, 42},
                           9,
                           13,
                           10,
                           14,
                           makeArea(36, 26, 96, 39)};
    SizeGeometry doubled = {makeArea(218, 48, 532, 72),
                            makeArea(222, 86, 252, 98),
                            makeArea(222, 86, 254, 100),
                            makeArea(312, 86, 332, 98),
                            makeArea(312, 86, 334, 100),
                            makeArea(96, 52, 200, 80),
                            {0, 24, 60, 84},
                            18,
                            26,
                            20,
                            28,
                            makeArea(72, 52, 192, 79)};

    const SizeGeometry& forSize(bool doubleSize) const { return doubleSize ? doubled : normal; }
};

// Title areas of both sizes from the offsets (discarding any growth made to fit a
// font), and the fingerprint rectangle with its double-size copy.
void computeDisplayGeometry(DisplayGeometry& geometry, ZoraDevoRect& zoraDevo, ZoraDevoRect& zoraDevoDouble,
                            const TitleOffsets& offsets, const ZoraDevoRect& zoraDevoSource);

}  // namespace display

#endif
