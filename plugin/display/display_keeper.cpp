#include "plugin/display/display_keeper.h"

#include <cstring>

#include "plugin/core/handles.h"
#include "plugin/display/compositor.h"
#include "plugin/display/time_display.h"

namespace display {

namespace {

// The window's pixels of the area, through the reader surface (grown as needed).
bool readArea(DisplayState& d, HDC window, const RECT& area, std::vector<uint32_t>& pixels) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    ShownAreaReader& reader = d.shownAreaReader;
    if (!reader.surface && !reader.surface.create(nullptr)) return false;
    if (width > reader.width || height > reader.height) {
        uint32_t* bits = nullptr;
        HBITMAP image = createImage32(width, height, &bits);
        if (!image || !bits) {
            if (image) DeleteObject(image);
            return false;
        }
        reader.surface.setBitmap(image);
        if (reader.surface.bitmap() != image) return false;
        reader.pixels = bits;
        reader.width = width;
        reader.height = height;
    }
    if (!BitBlt(reader.surface.dc(), 0, 0, width, height, window, area.left, area.top, SRCCOPY)) return false;
    GdiFlush();
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        memcpy(&pixels[static_cast<size_t>(y) * width], reader.pixels + static_cast<size_t>(y) * reader.width,
               static_cast<size_t>(width) * sizeof(uint32_t));
    return true;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether the area still shows what was remembered of it.
bool unchanged(DisplayState& d, HDC window, const RECT& area, const ShownArea& shown) {
    if (!shown.valid || !sameRect(area, shown.area)) return false;
    std::vector<uint32_t>& now = d.shownAreaReader.probe;
    if (!readArea(d, window, area, now)) return true;  // nothing to compare: leave it
    return now == shown.pixels;
}

void remember(DisplayState& d, HDC window, const RECT& area, ShownArea& shown) {
    shown.area = area;
    shown.valid = readArea(d, window, area, shown.pixels);
}

RECT titleRect(const DisplayContext& c) {
    const DisplayArea& t = c.currentGeometry().title;
    return RECT{t.left, t.top, t.right, t.bottom};
}

// Both fields with the margin their shadow takes.
RECT infoRect(const DisplayContext& c) {
    const SizeGeometry& g = c.currentGeometry();
    return RECT{g.bitrateRepaint.left, g.bitrateRepaint.top, g.sampleRateRepaint.right, g.sampleRateRepaint.bottom};
}

}  // namespace

void keepDisplays(const DisplayContext& c, bool titleDrawn, bool buttonHeld, bool playbackActive) {
    DisplayState& d = c.state;
    if (!d.displayActive || d.windowShaded) return;
    const settings::FontSettings& f = c.effective();
    const bool keepInfo = f.Transparent && f.TransparentInfo && playbackActive;
    if (buttonHeld && !keepInfo) return;
    bool infoDrawnOver = false;
    {
        handles::WindowDc window(c.mainWindow);
        if (!window) return;
        if (!buttonHeld) {
            RECT area = titleRect(c);
            if (titleDrawn || !unchanged(d, window.get(), area, d.titleShown)) {
                if (!titleDrawn) composeTitle(c, window.get(), d.scroll.offset);
                remember(d, window.get(), area, d.titleShown);
            }
        }
        infoDrawnOver = keepInfo && !unchanged(d, window.get(), infoRect(c), d.infoShown);
    }
    if (infoDrawnOver) drawInfoFields(c, playbackActive);
}

void rememberInfoFields(const DisplayContext& c) {
    handles::WindowDc window(c.mainWindow);
    if (window) remember(c.state, window.get(), infoRect(c), c.state.infoShown);
}

}  // namespace display
