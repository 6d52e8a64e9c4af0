#include "plugin/zoradevo/skin_fingerprint.h"

#include <cstring>

#include "common/md5/md5.h"
#include "common/win32/dib.h"
#include "common/win32/rect.h"
#include "plugin/core/handles.h"

namespace zoradevo {

namespace {

int failed(char* fingerprintText) {
    fingerprintText[0] = '\0';
    return kFingerprintFailed;
}

// Paints black the part of the copy that the window's shape leaves out, so that what
// lies behind a shaped window never enters the fingerprint. A window without a region
// keeps every pixel.
bool blackOutsideWindowRegion(HWND window, HDC copy, int width, int height) {
    handles::Region windowRegion(CreateRectRgn(0, 0, 0, 0));
    if (!windowRegion) return false;
    if (GetWindowRgn(window, windowRegion.get()) == ERROR) return true;
    handles::Region outside(CreateRectRgn(0, 0, width, height));
    handles::Brush black(CreateSolidBrush(RGB(0, 0, 0)));
    if (!outside || !black) return false;
    if (CombineRgn(outside.get(), outside.get(), windowRegion.get(), RGN_DIFF) == ERROR) return false;
    return FillRgn(copy, outside.get(), black.get()) != 0;
}

// The area in the window's coordinates, at the size shown.
RECT shownFingerprintArea(const display::DisplayState& display) {
    const display::ZoraDevoRect& area = display.zoraDevoRect;
    const int scale = display.doubleSize ? 2 : 1;
    return RECT{scale * area.left, scale * area.top, scale * area.right, scale * area.bottom};
}

bool onScreens(HWND window, RECT area) {
    POINT origin = {0, 0};
    if (!ClientToScreen(window, &origin)) return false;
    OffsetRect(&area, origin.x, origin.y);
    return win32::whollyOnScreens(area);
}

}  // namespace

bool fingerprintAreaVisible(HWND mainWindow, const display::DisplayState& display) {
    if (IsIconic(mainWindow)) return false;
    RECT area = shownFingerprintArea(display);
    RECT window;
    // A rolled-up window is only its title bar's height: the rectangle lies below it.
    if (!GetClientRect(mainWindow, &window) || !win32::containsRect(window, area)) return false;
    if (!onScreens(mainWindow, area)) return false;
    handles::WindowDc dc(mainWindow);
    handles::Region shape(CreateRectRgn(0, 0, 0, 0));
    if (!dc || !shape) return false;
    bool shaped = GetWindowRgn(mainWindow, shape.get()) != ERROR;
    // Point by point: a covering window or a shaped skin makes the visible part any shape.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((!shaped || PtInRegion(shape.get(), x, y)) && !PtVisible(dc.get(), x, y)) return false;
    return true;
}

bool isFingerprintText(const char* text) {
    if (strlen(text) != 32) return false;
    for (const char* p = text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f'))) return false;
    return true;
}

int computeSkinFingerprint(HWND mainWindow, const display::DisplayState& display, char* fingerprintText) {
    const display::ZoraDevoRect& area = display.zoraDevoRect;
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    const int windowWidth = win32::widthOf(display.mainWindowRect);
    const int windowHeight = win32::heightOf(display.mainWindowRect);
    if (w <= 0 || h <= 0 || windowWidth <= 0 || windowHeight <= 0) return failed(fingerprintText);

    handles::WindowDc screen(mainWindow);
    if (!screen) return failed(fingerprintText);

    handles::MemoryDc copyDc(screen.get());
    handles::Bitmap copy(CreateCompatibleBitmap(screen.get(), windowWidth, windowHeight));
    if (!copyDc || !copy) return failed(fingerprintText);
    handles::SelectGuard copySelected(copyDc.get(), copy.get());
    if (!BitBlt(copyDc.get(), 0, 0, windowWidth, windowHeight, screen.get(), 0, 0, SRCCOPY))
        return failed(fingerprintText);
    if (!blackOutsideWindowRegion(mainWindow, copyDc.get(), windowWidth, windowHeight)) return failed(fingerprintText);

    // Positive height: bottom-up, the bottom row first in memory.
    BITMAPINFO info = win32::bitmapInfo(w, h, 24);
    void* bits = nullptr;
    handles::MemoryDc dibDc(screen.get());
    handles::Bitmap dib(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dibDc || !dib || !bits) return failed(fingerprintText);
    handles::SelectGuard dibSelected(dibDc.get(), dib.get());

    // Double size shows every skin pixel as a 2 x 2 block: taking the doubled rectangle
    // and dropping every other row and column gives back the normal-size picture.
    const int scale = display.doubleSize ? 2 : 1;
    SetStretchBltMode(dibDc.get(), COLORONCOLOR);
    if (!StretchBlt(dibDc.get(), 0, 0, w, h, copyDc.get(), scale * area.left, scale * area.top, scale * w, scale * h,
                    SRCCOPY))
        return failed(fingerprintText);
    GdiFlush();

    DIBSECTION section = {};
    if (GetObjectA(dib.get(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits)
        return failed(fingerprintText);
    const uint32_t length = static_cast<uint32_t>(section.dsBm.bmWidthBytes) * static_cast<uint32_t>(h);
    return md5HexIfChanged(section.dsBm.bmBits, length, fingerprintText);
}

}  // namespace zoradevo
