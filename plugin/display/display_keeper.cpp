#include "plugin/display/display_keeper.h"

#include <algorithm>

#include "common/win32/rect.h"
#include "plugin/core/handles.h"
#include "plugin/display/compositor.h"
#include "plugin/display/time_display.h"

namespace display {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;  // what a read-back pixel's top byte may not decide

// The reader image at least width x height (grown as needed); false without one.
bool readerHolds(ShownAreaReader& reader, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!reader.surface && !reader.surface.create(nullptr)) return false;
    if (width <= reader.width && height <= reader.height) return true;
    const int grownWidth = std::max(width, reader.width), grownHeight = std::max(height, reader.height);
    uint32_t* bits = nullptr;
    HBITMAP image = createImage32(grownWidth, grownHeight, &bits);
    if (!image || !bits) {
        if (image) DeleteObject(image);
        return false;
    }
    reader.surface.setBitmap(image);
    if (reader.surface.bitmap() != image) return false;
    reader.pixels = bits;
    reader.width = grownWidth;
    reader.height = grownHeight;
    return true;
}

// The window's pixels of the area into the reader's top rows.
bool readArea(ShownAreaReader& reader, HDC window, const RECT& area) {
    return readerHolds(reader, win32::widthOf(area), win32::heightOf(area)) &&
           BitBlt(reader.surface.dc(), 0, 0, win32::widthOf(area), win32::heightOf(area), window, area.left, area.top,
                  SRCCOPY);
}

// Whether w x h pixels of two images with the given row lengths show the same colours.
// A row is compared whole, without a branch per pixel, so that it runs vectorised.
bool sameColours(const uint32_t* a, int strideA, const uint32_t* b, int strideB, int w, int h) {
    for (int y = 0; y < h; ++y, a += strideA, b += strideB) {
        uint32_t difference = 0;
        for (int x = 0; x < w; ++x) difference |= a[x] ^ b[x];
        if (difference & kColourBits) return false;
    }
    return true;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether the area still shows what was remembered of it.
bool unchanged(ShownAreaReader& reader, HDC window, const RECT& area, const ShownArea& shown) {
    if (!shown.valid || !sameRect(area, shown.area)) return false;
    if (!readArea(reader, window, area)) return true;  // nothing to compare: leave it
    GdiFlush();
    return sameColours(reader.pixels, reader.width, shown.pixels.data(), win32::widthOf(area), win32::widthOf(area),
                       win32::heightOf(area));
}

void remember(ShownAreaReader& reader, HDC window, const RECT& area, ShownArea& shown) {
    shown.area = area;
    shown.valid = readArea(reader, window, area);
    if (!shown.valid) return;
    GdiFlush();
    const int w = win32::widthOf(area);
    // Without memory for the copy the area is not watched.
    if (!shown.pixels.resize(static_cast<size_t>(w) * win32::heightOf(area))) {
        shown.valid = false;
        return;
    }
    for (int y = 0; y < win32::heightOf(area); ++y)
        for (int x = 0; x < w; ++x)
            shown.pixels[static_cast<size_t>(y) * w + x] =
                reader.pixels[static_cast<size_t>(y) * reader.width + x] & kColourBits;
}

RECT titleRect(const DisplayContext& c) {
    const DisplayArea& t = c.currentGeometry().title;
    return toRect(t);
}

// Both fields with the margin their shadow takes.
RECT infoRect(const DisplayContext& c) {
    const SizeGeometry& g = c.currentGeometry();
    return RECT{g.bitrateRepaint.left, g.bitrateRepaint.top, g.sampleRateRepaint.right(), g.sampleRateRepaint.bottom()};
}

// Whether the window's title area shows the title image: the window's pixels are read
// into the reader and compared with the work image, or with the strip copied below them.
// The title is composed again each time rather than remembered, so the tick that scrolls
// reads nothing back.
bool titleShows(const DisplayContext& c, HDC window, TitleImage image, int offset) {
    ShownAreaReader& reader = c.state.shownAreaReader;
    const RECT area = titleRect(c);
    const int w = win32::widthOf(area), h = win32::heightOf(area);
    if (!readerHolds(reader, w, 2 * h)) return true;  // nothing to compare: leave it
    HDC memory = reader.surface.dc();
    if (!BitBlt(memory, 0, 0, w, h, window, area.left, area.top, SRCCOPY)) return true;
    const CompositorScratch& work = c.state.compositorScratch;
    const uint32_t* expected = work.pixels;
    int stride = work.width;
    if (image != TitleImage::Composed) {
        if (!BitBlt(memory, 0, h, w, h, currentTitleStrip(c).dc(), offset, 0, SRCCOPY)) return true;
        expected = reader.pixels + static_cast<ptrdiff_t>(h) * reader.width;
        stride = reader.width;
    }
    GdiFlush();
    return sameColours(reader.pixels, reader.width, expected, stride, w, h);
}

}  // namespace

void keepDisplays(const DisplayContext& c, bool titleMoved, bool buttonHeld) {
    DisplayState& d = c.state;
    if (!d.displayActive || d.windowShaded) return;
    const settings::FontSettings& f = c.effective();
    const bool keepInfo = f.Transparent && f.TransparentInfo && d.playbackActive;
    if (buttonHeld && !keepInfo) return;
    const int offset = d.scroll.offset;
    // Composed before the window's context is taken: it is held only for the copies.
    const TitleImage title = buttonHeld ? TitleImage::None : composeTitleImage(c, offset);
    bool infoDrawnOver = false;
    {
        handles::WindowDc window(c.mainWindow);
        if (!window) return;
        if (title != TitleImage::None && (titleMoved || !titleShows(c, window.get(), title, offset)))
            copyTitle(c, window.get(), title, offset);
        infoDrawnOver = keepInfo && !unchanged(d.shownAreaReader, window.get(), infoRect(c), d.infoShown);
    }
    if (infoDrawnOver) drawInfoFields(c);
}

void rememberInfoFields(const DisplayContext& c, HDC window) {
    remember(c.state.shownAreaReader, window, infoRect(c), c.state.infoShown);
}

}  // namespace display
