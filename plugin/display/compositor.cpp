#include "plugin/display/compositor.h"

#include <cstddef>
#include <cstdint>

#include "plugin/core/handles.h"
#include "plugin/core/plugin_state.h"

namespace display {

namespace {

constexpr int kLargestSide = 1 << 14;

bool isShadowCode(int code) { return code == 2 || code == 4 || code == 6 || code == 10 || code == 14; }

bool hasBackground(int code) {
    switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 13: case 14:
        return true;
    default:
        return false;
    }
}

// Once per plug-in run. The flag is set before the box opens: its message loop runs
// the display timer and paints, which compose again.
void reportCreationFailure(const DisplayContext& c) {
    if (c.state.compositionFailureReported) return;
    c.state.compositionFailureReported = true;
    core::showPluginMessage(c.mainWindow, "failed", MB_OK | MB_ICONWARNING);
}

// A colour as a pixel of a 32-bit top-down DIB section (0x00RRGGBB).
uint32_t pixelOf(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

constexpr uint32_t kColourBits = 0xFFFFFF;

HBITMAP createWorkImage(int width, int height, uint32_t** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<uint32_t*>(pixels);
    return image;
}

// The background of an odd code into (left, top, w, h) of dc.
void drawBackground(const DisplayContext& c, HDC dc, int left, int top, int w, int h, int code) {
    const DisplaySurfaces& s = c.state.surfaces;
    const DisplayArea& title = c.state.geometry.normal.title;
    HDC main = s.mainSurface.dc();
    switch (code) {
    case kBackgroundTitle:
        BitBlt(dc, left, top, w, h, main, title.left, title.top, SRCCOPY);
        break;
    case kBackgroundBitrate:
        StretchBlt(dc, left, top, w, h, main, 111, 43, 16, 7, SRCCOPY);
        break;
    case kBackgroundSampleRate:
        StretchBlt(dc, left, top, w, h, main, 156, 43, 11, 7, SRCCOPY);
        break;
    case kBackgroundTimeGrid:
        BitBlt(dc, left, top, w, h, s.timeGrid.dc(), 0, 0, SRCCOPY);
        break;
    case kBackgroundTitleDouble:
        StretchBlt(dc, left, top, w, h, main, title.left, title.top, title.width,
                   c.state.geometry.doubled.title.height / 2, SRCCOPY);
        break;
    case kBackgroundTimeDisplay:
        StretchBlt(dc, left, top, w, h, main, 48, 26, 52, 14, SRCCOPY);
        break;
    case kBackgroundTimeGridDouble:
        BitBlt(dc, left, top, w, h, s.timeGridDouble.dc(), 0, 0, SRCCOPY);
        break;
    default:
        break;
    }
}

// The work image with room for w x h pixels, grown when needed; null when it cannot be
// made (the image already there stays for smaller compositions).
uint32_t* workImage(CompositorScratch& scratch, int w, int h) {
    if (w > kLargestSide || h > 2 * kLargestSide) return nullptr;
    if (scratch.surface && scratch.pixels && scratch.width >= w && scratch.height >= h) return scratch.pixels;
    if (!scratch.surface && !scratch.surface.create(nullptr)) return nullptr;
    int width = w > scratch.width ? w : scratch.width;
    int height = h > scratch.height ? h : scratch.height;
    uint32_t* pixels = nullptr;
    handles::Bitmap image(createWorkImage(width, height, &pixels));
    if (!image || !pixels) return nullptr;
    scratch.surface.setBitmap(image.detach());
    SetStretchBltMode(scratch.surface.dc(), COLORONCOLOR);
    scratch.pixels = pixels;
    scratch.width = width;
    scratch.height = height;
    return pixels;
}

// Gives the opaque pixels (those not equal to key) a one-pixel shadow below and to the
// right; every other pixel becomes keyColour. A pixel in row 0 or column 0 has no
// upper-left neighbour and takes no shadow. Walking from the last pixel backwards, each
// pixel reads its upper-left neighbour before that one is rewritten.
void addShadow(uint32_t* image, int w, int h, int stride, uint32_t key, uint32_t shadow, uint32_t keyColour) {
    for (int j = h - 1; j >= 0; --j) {
        uint32_t* row = image + static_cast<size_t>(j) * stride;
        const uint32_t* above = j > 0 ? row - stride : nullptr;
        for (int i = w - 1; i >= 0; --i) {
            if ((row[i] & kColourBits) != key) continue;
            bool shaded = above && i > 0 && (above[i - 1] & kColourBits) != key;
            row[i] = shaded ? shadow : keyColour;
        }
    }
}

}  // namespace

int composeTransparent(const DisplayContext& c, HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy,
                       COLORREF key, int code) {
    if (!dst || !src || !hasBackground(code)) return 0;
    if (w <= 0 || h <= 0) return 1;
    const settings::FontSettings& f = c.effective();

    // The work image holds the source area at (0, 0) and the background below it at (0, h).
    CompositorScratch& scratch = c.state.compositorScratch;
    uint32_t* pixels = workImage(scratch, w, 2 * h);
    if (!pixels) {
        reportCreationFailure(c);
        // Without its work image the composition cannot mix; the image itself still shows.
        BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
        return 1;
    }
    HDC dc = scratch.surface.dc();
    const int stride = scratch.width;

    BitBlt(dc, 0, 0, w, h, src, sx, sy, SRCCOPY);
    GdiFlush();
    uint32_t keyPixel = pixelOf(key);

    if (isShadowCode(code)) {
        COLORREF shadowColour = code <= 4 ? f.TextBackground : f.NumbersBackground;
        addShadow(pixels, w, h, stride, keyPixel, pixelOf(shadowColour), pixelOf(f.KeyColour));
        BitBlt(src, sx, sy, w, h, dc, 0, 0, SRCCOPY);
        keyPixel = pixelOf(f.KeyColour);
        code -= 1;
    }

    drawBackground(c, dc, 0, h, w, h, code);
    GdiFlush();
    // The source where it is opaque, the background where it equals the key.
    for (int j = 0; j < h; ++j) {
        uint32_t* source = pixels + static_cast<size_t>(j) * stride;
        const uint32_t* background = pixels + static_cast<size_t>(h + j) * stride;
        for (int i = 0; i < w; ++i)
            if ((source[i] & kColourBits) == keyPixel) source[i] = background[i];
    }
    BitBlt(dst, x, y, w, h, dc, 0, 0, SRCCOPY);
    return 1;
}

void drawTitle(const DisplayContext& c, int offset) {
    if (!c.state.displayActive) return;
    handles::WindowDc dc(c.mainWindow);
    if (!dc) return;
    bool doubleSize = c.state.doubleSize;
    const DisplayArea& title = c.currentGeometry().title;
    const handles::Surface& strip = doubleSize ? c.state.surfaces.titleStripDouble : c.state.surfaces.titleStrip;
    const settings::FontSettings& f = c.effective();
    if (f.Transparent)
        composeTransparent(c, dc.get(), title.left, title.top, title.width, title.height, strip.dc(), offset, 0,
                           f.KeyColour, doubleSize ? kBackgroundTitleDouble : kBackgroundTitle);
    else
        BitBlt(dc.get(), title.left, title.top, title.width, title.height, strip.dc(), offset, 0, SRCCOPY);
}

LRESULT onMainWindowPaint(const DisplayContext& c, WNDPROC hostProcedure, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    RECT update = {};
    GetUpdateRect(window, &update, FALSE);
    LRESULT result = CallWindowProcA(hostProcedure, window, message, wParam, lParam);

    const SizeGeometry& g = c.currentGeometry();
    const DisplayArea& t = g.title;
    const DisplayArea& b = g.bitrateRepaint;
    const DisplayArea& s = g.sampleRateRepaint;
    // Every comparison includes equality: touching an area's edge redraws it.
    if (update.right < t.left) return result;
    if (update.left <= t.right && update.top <= t.bottom && update.bottom >= t.top) drawTitle(c, c.state.scroll.offset);
    if (update.left <= s.right && update.top <= b.bottom && update.bottom >= b.top && c.state.hooks)
        c.state.hooks->drawInfoFields();
    return result;
}

void invalidateTitle(const DisplayContext& c) {
    const DisplayArea& t = c.currentGeometry().title;
    RECT r = {t.left, t.top, t.right, t.bottom};
    InvalidateRect(c.mainWindow, &r, FALSE);
}

void invalidateInfoFields(const DisplayContext& c) {
    const SizeGeometry& g = c.currentGeometry();
    RECT bitrate = {g.bitrateRepaint.left, g.bitrateRepaint.top, g.bitrateRepaint.right, g.bitrateRepaint.bottom};
    RECT sampleRate = {g.sampleRateRepaint.left, g.sampleRateRepaint.top, g.sampleRateRepaint.right,
                       g.sampleRateRepaint.bottom};
    InvalidateRect(c.mainWindow, &bitrate, FALSE);
    InvalidateRect(c.mainWindow, &sampleRate, FALSE);
}

void eraseTitleArea(const DisplayContext& c) {
    handles::WindowDc dc(c.mainWindow);
    if (!dc) return;
    SetStretchBltMode(dc.get(), COLORONCOLOR);
    const DisplayArea& t = c.currentGeometry().title;
    const settings::FontSettings& f = c.effective();
    if (f.Transparent) {
        // The title's background drawn straight to the screen, without any text.
        drawBackground(c, dc.get(), t.left, t.top, t.width, t.height,
                       c.state.doubleSize ? kBackgroundTitleDouble : kBackgroundTitle);
    } else {
        RECT r = {t.left, t.top, t.left + t.width, t.top + t.height};
        handles::Brush brush(CreateSolidBrush(f.TextBackground));
        FillRect(dc.get(), &r, brush.get());
    }
}

}  // namespace display
