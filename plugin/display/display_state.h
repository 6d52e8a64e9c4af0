// plugin/display, a feature: BMP reader, skin bitmaps, per-skin ini and geometry,
// compositor, title line and time display. It includes plugin/core and common/ only,
// and works on the narrow contexts (DisplayContext, TitleContext, TimeContext) that
// plugin/app hands it.
//
// Display state shared by the skin loaders, the geometry, the title, the compositor
// and the time display. Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_DISPLAY_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_DISPLAY_STATE_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include "common/memory/buffer.h"

#include "plugin/core/handles.h"
#include "plugin/display/display_geometry.h"
#include "plugin/display/pixel_pass.h"

namespace display {

// The title's scroll position: the strip column shown at the title area's left edge.
struct ScrollState {
    int offset = 0;
    bool forward = true;
    int tickCounter = 0;
};

// The TimePanel is a window of the plug-in's own class, which the top layer registers and
// owns; skin changes ask it for the panel through DisplayState::timePanelOwner. Without
// an owner the calls are skipped.
class TimePanelOwner {
public:
    // A skin wants the time digits over its picture and there is no TimePanel yet.
    virtual void createTimePanel() = 0;
    // The TimePanel was shown or moved to a new size: paint its background.
    virtual void paintTimePanelBackground() = 0;

protected:
    ~TimePanelOwner() = default;
};

// The off-screen surfaces, created once at start-up. Loaders replace the bitmaps
// inside them, never the surfaces themselves.
struct DisplaySurfaces {
    handles::Surface mainSurface;  // the skin's main.bmp
    handles::Surface digitGrid;    // digit glyphs (Compatible: the digit bitmap as read)
    handles::Surface digitGridDouble;
    handles::Surface timeGrid;  // time digits over main.bmp, one row per position
    handles::Surface timeGridDouble;
    handles::Surface infoScratch;  // bitrate and sample-rate work area
    handles::Surface titleStrip;   // pre-rendered title
    handles::Surface titleStripDouble;
};

// What a background of the compositor shows: its BackgroundArea, the part of the surface it
// comes from, the size it is stretched to, that surface's picture and, in Compatible
// mode, the display depth. A cached background is used only while all of these match.
struct BackgroundKey {
    int area = -1;                                 // BackgroundArea
    int left = 0, top = 0, width = 0, height = 0;  // area of the picture
    int w = 0, h = 0;                              // size laid under the image
    unsigned long pictureStamp = 0;
    int compatibleDepth = 0;
    bool operator==(const BackgroundKey& o) const {
        return area == o.area && left == o.left && top == o.top && width == o.width && height == o.height && w == o.w &&
               h == o.h && pictureStamp == o.pictureStamp && compatibleDepth == o.compatibleDepth;
    }
};

// One stretched background as 32-bit pixels, w x h, top row first.
struct CachedBackground {
    BackgroundKey key;
    memory::Buffer<uint32_t> pixels;
};

// The backgrounds taken from main.bmp: the two titles and the info and time fields.
constexpr int kCachedBackgrounds = 5;

// A title strip composed once by its key colour, with or without the shadow, for given
// colours of the shadow and of the key after it: per pixel 0 where the background shows,
// else the colour shown with kShown; per row the spans of the columns shown (short gaps
// included, as in StripCoverage). Made on the first such composition of each picture:
// the strips are drawn only while a new bitmap goes in (buildTitleStrips), so their
// picture stamp tells when the pixels may differ. Where the strip's pixels lie (a 32-bit
// section, read bottom-up) is kept for the pixels at the area's edges; a strip of any
// other kind has none and is composed as any other source.
struct KeyedStrip {
    bool known = false;
    unsigned long stripStamp = 0;
    uint32_t key = 0, keyAfter = 0, shadowColour = 0;  // as pixels (0x00RRGGBB)
    bool shadow = false;
    const uint32_t* top = nullptr;  // the top row's pixels; null: not read in place
    ptrdiff_t stride = 0;           // from one row to the next one down, in pixels
    int width = 0, height = 0;
    memory::Buffer<uint32_t> shown;      // top row first
    memory::Buffer<CoverageSpan> spans;  // row j's are spans[rowSpans[j]] to spans[rowSpans[j + 1] - 1]
    memory::Buffer<uint32_t> rowSpans;
};

// The compositor's 32-bit work image, kept from one composition to the next and grown
// when a larger one comes: under Wine, making a context and a section costs some 150 us,
// many times the composition itself, and compositions run on every paint and scroll step.
// The backgrounds from main.bmp are kept too: stretching one costs more than the rest of
// a composition.
struct CompositorScratch {
    handles::Surface surface;
    uint32_t* pixels = nullptr;  // top row first, 0x00RRGGBB
    int width = 0, height = 0;
    CachedBackground backgrounds[kCachedBackgrounds];
    KeyedStrip keyedStrips[2];  // the normal and the double title strip
};

// A title strip as the transparent title is composed from it: per pixel the colour the
// text and its shadow layers put there, premultiplied by how much they cover it, and that
// coverage per colour channel (255: covered, 0: the skin's picture shows). Both rendered
// with the strip, valid while the strip holds the picture stamped stripStamp and the
// key colour it was drawn on is still the key.
struct StripCoverage {
    unsigned long stripStamp = 0;
    COLORREF key = 0;
    int width = 0, height = 0;
    memory::Buffer<uint32_t> colour;    // 0x00RRGGBB, top row first
    memory::Buffer<uint32_t> coverage;  // one byte per channel; the top byte 0xFF
    // Per row, left to right: the spans of columns a glyph covers (short gaps between
    // glyphs included), so that a composition copies the rest of the row from the
    // background, and the columns of the pixels covered in part, the only ones to blend.
    // Row j's spans are spans[rowSpans[j]] to spans[rowSpans[j + 1] - 1], its columns
    // blended[rowBlended[j]] to blended[rowBlended[j + 1] - 1]. With them, the strip
    // composed in advance (ShownSpanRow): the colour of every pixel a glyph covers at
    // all. Empty until found.
    memory::Buffer<uint32_t> shown;
    memory::Buffer<CoverageSpan> spans;
    memory::Buffer<uint32_t> rowSpans;
    memory::Buffer<int> blended;
    memory::Buffer<uint32_t> blendedColour, blendedCoverage;  // theirs, in the same order
    memory::Buffer<uint32_t> rowBlended;
};

// An area of the host's window as the plug-in last left it: when the window shows
// something else there, the host has drawn over it.
struct ShownArea {
    bool valid = false;
    RECT area = {};
    memory::Buffer<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// Reads areas of the window back, through a 32-bit image grown to the largest area
// (twice the title's height: the title is compared with a fresh composition below it).
struct ShownAreaReader {
    handles::Surface surface;
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

struct DisplayState {
    bool doubleSize = false;
    bool windowShaded = false;
    bool displayActive = true;
    // A song plays (or is paused): the bitrate and sample-rate fields are drawn only then.
    // Set by the title flow from the host's titles and position.
    bool playbackActive = false;
    int displayBitsPerPixel = 0;
    bool timePanelClassRegistered = false;
    HWND timePanel = nullptr;
    // The part of the main window's shape last given to the panel; empty while the panel
    // is a plain rectangle.
    handles::Region timePanelShape;
    RECT mainWindowRect = {};

    // Compatible mode as the surfaces were created: screen-compatible work surfaces.
    bool compatible = false;
    bool surfacesCreated = false;
    DisplaySurfaces surfaces;
    // Header of the digit bitmap last read (its width and height size the glyphs).
    BITMAPINFOHEADER digitBitmapHeader = {};

    TitleOffsets titleOffsets;
    ZoraDevoRect zoraDevoSource;  // as the skin's ini gives it
    ZoraDevoRect zoraDevoRect;    // normal size, with width and height
    ZoraDevoRect zoraDevoRectDouble;
    DisplayGeometry geometry;

    ScrollState scroll;

    // The digit the TimePanel shows at each position, drawn from the time grid of the
    // size timePanelDigitsDouble (-1: none known), so that a new second draws only the
    // digits that changed. Forgotten whenever the panel's picture or a time grid is
    // drawn anew (forgetTimePanelDigits).
    int timePanelDigits[4] = {-1, -1, -1, -1};
    bool timePanelDigitsDouble = false;
    // The panel shows digits, not only its background: any repaint of the background
    // clears it, so that the next tick draws the time again even while it stands still
    // (paused, or the same second).
    bool timePanelShowsDigits = false;

    // A failed composition is reported once per plug-in run: it runs on every paint
    // and timer tick, and under GDI exhaustion boxes would otherwise pile up.
    bool compositionFailureReported = false;
    CompositorScratch compositorScratch;
    StripCoverage titleCoverage;
    StripCoverage titleCoverageDouble;

    ShownArea infoShown;
    ShownAreaReader shownAreaReader;

    TimePanelOwner* timePanelOwner = nullptr;
};

inline void forgetTimePanelDigits(DisplayState& d) {
    for (int& digit : d.timePanelDigits) digit = -1;
}

}  // namespace display

#endif
