#include "plugin/display/compositor.h"

#include "plugin/core/handles.h"
#include "plugin/core/plugin_state.h"

namespace display {

namespace {

// Ternary raster operation: the brush where the (expanded) source is all zeros, the
// destination where it is all ones.
constexpr DWORD kBrushWhereSourceClear = 0x00B8074A;

constexpr COLORREF kAllZeros = 0x000000;
constexpr COLORREF kAllOnes = 0xFFFFFF;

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

void fillSolid(HDC dc, int w, int h, COLORREF colour) {
    RECT r = {0, 0, w, h};
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    SetBkColor(dc, previous);
}

// The background of an odd code into (0, 0, w, h) of dc.
void drawBackground(const DisplayContext& c, HDC dc, int w, int h, int code) {
    const DisplaySurfaces& s = c.state.surfaces;
    const DisplayArea& title = c.state.geometry.normal.title;
    HDC main = s.mainSurface.dc();
    switch (code) {
    case kBackgroundTitle:
        BitBlt(dc, 0, 0, w, h, main, title.left, title.top, SRCCOPY);
        break;
    case kBackgroundBitrate:
        StretchBlt(dc, 0, 0, w, h, main, 111, 43, 16, 7, SRCCOPY);
        break;
    case kBackgroundSampleRate:
        StretchBlt(dc, 0, 0, w, h, main, 156, 43, 11, 7, SRCCOPY);
        break;
    case kBackgroundTimeGrid:
        BitBlt(dc, 0, 0, w, h, s.timeGrid.dc(), 0, 0, SRCCOPY);
        break;
    case kBackgroundTitleDouble:
        StretchBlt(dc, 0, 0, w, h, main, title.left, title.top, title.width,
                   c.state.geometry.doubled.title.height / 2, SRCCOPY);
        break;
    case kBackgroundTimeDisplay:
        StretchBlt(dc, 0, 0, w, h, main, 48, 26, 52, 14, SRCCOPY);
        break;
    case kBackgroundTimeGridDouble:
        BitBlt(dc, 0, 0, w, h, s.timeGridDouble.dc(), 0, 0, SRCCOPY);
        break;
    default:
        break;
    }
}

// Gives the opaque pixels of the source area a one-pixel shadow below and to the
// right, in place; every other pixel of the area becomes the effective KeyColour.
// mask holds 1 for transparent source pixels.
bool addShadow(const DisplayContext& c, HDC src, int sx, int sy, int w, int h, HDC mask, COLORREF shadowColour) {
    const settings::FontSettings& f = c.effective();
    handles::MemoryDc shadowDc(src);
    handles::Bitmap shadow(CreateCompatibleBitmap(src, w, h));
    handles::Brush brush(CreateSolidBrush(shadowColour));
    if (!shadowDc || !shadow || !brush) return false;
    handles::SelectGuard selectShadow(shadowDc.get(), shadow.get());
    handles::SelectGuard selectBrush(shadowDc.get(), brush.get());
    HDC dc = shadowDc.get();

    // The shadow image: shadow colour under every opaque pixel, at (0, 0) and (1, 1).
    fillSolid(dc, w, h, f.KeyColour);
    SetTextColor(dc, kAllZeros);
    SetBkColor(dc, kAllOnes);
    BitBlt(dc, 0, 0, w, h, mask, 0, 0, kBrushWhereSourceClear);
    if (w > 1 && h > 1) BitBlt(dc, 1, 1, w - 1, h - 1, mask, 0, 0, kBrushWhereSourceClear);

    // Transparent source pixels take the shadow image's pixel, opaque ones stay.
    BitBlt(dc, 0, 0, w, h, src, sx, sy, SRCINVERT);
    BitBlt(dc, 0, 0, w, h, mask, 0, 0, SRCAND);
    BitBlt(dc, 0, 0, w, h, src, sx, sy, SRCINVERT);
    BitBlt(src, sx, sy, w, h, dc, 0, 0, SRCCOPY);
    return true;
}

}  // namespace

int composeTransparent(const DisplayContext& c, HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy,
                       COLORREF key, int code) {
    if (!dst || !src || !hasBackground(code)) return 0;
    if (w <= 0 || h <= 0) return 1;
    const settings::FontSettings& f = c.effective();

    handles::MemoryDc maskDc(dst);
    handles::MemoryDc workDc(src);
    handles::Bitmap mask(CreateBitmap(w, h, 1, 1, nullptr));
    handles::Bitmap work(CreateCompatibleBitmap(dst, w, h));
    if (!maskDc || !workDc || !mask || !work) {
        reportCreationFailure(c);
        // Without its work objects the composition cannot mix; the image itself still shows.
        BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
        return 1;
    }
    handles::SelectGuard selectMask(maskDc.get(), mask.get());
    handles::SelectGuard selectWork(workDc.get(), work.get());
    int savedSource = SaveDC(src);

    // 1 where the source pixel equals the key.
    SetBkColor(src, key);
    BitBlt(maskDc.get(), 0, 0, w, h, src, sx, sy, SRCCOPY);

    if (isShadowCode(code)) {
        COLORREF shadowColour = code <= 4 ? f.TextBackground : f.NumbersBackground;
        if (!addShadow(c, src, sx, sy, w, h, maskDc.get(), shadowColour)) reportCreationFailure(c);
        SetBkColor(src, f.KeyColour);
        BitBlt(maskDc.get(), 0, 0, w, h, src, sx, sy, SRCCOPY);
        code -= 1;
    }

    HDC work_ = workDc.get();
    SetStretchBltMode(work_, COLORONCOLOR);
    drawBackground(c, work_, w, h, code);

    // ((background XOR source) AND mask) XOR source: the source where it is opaque,
    // the background where it is transparent.
    SetTextColor(work_, kAllZeros);
    SetBkColor(work_, kAllOnes);
    BitBlt(work_, 0, 0, w, h, src, sx, sy, SRCINVERT);
    BitBlt(work_, 0, 0, w, h, maskDc.get(), 0, 0, SRCAND);
    BitBlt(work_, 0, 0, w, h, src, sx, sy, SRCINVERT);
    BitBlt(dst, x, y, w, h, work_, 0, 0, SRCCOPY);

    RestoreDC(src, savedSource);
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
        POINT origin = {};
        SetViewportOrgEx(dc.get(), t.left, t.top, &origin);
        drawBackground(c, dc.get(), t.width, t.height, c.state.doubleSize ? kBackgroundTitleDouble : kBackgroundTitle);
        SetViewportOrgEx(dc.get(), origin.x, origin.y, nullptr);
    } else {
        RECT r = {t.left, t.top, t.left + t.width, t.top + t.height};
        handles::Brush brush(CreateSolidBrush(f.TextBackground));
        FillRect(dc.get(), &r, brush.get());
    }
}

}  // namespace display
