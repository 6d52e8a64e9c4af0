/*
 * Creates a small host window that answers position, length and state requests from a shared
 * script and paints plain colours, then builds a plug-in state around it. Tests change the script
 * and the window procedure reads it on its next message, so no pointer has to be passed to the
 * window. Surfaces are filled by pure functions of the coordinates, which lets a test compute the
 * colour it expects at a pixel. SetUp counts GDI objects before it creates the window and the
 * state, and TearDown frees both before it compares the count again.
 */
#include "tests/display/title_fixture.h"

#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/time_display.h"
#include "tests/support/standalone_display.h"

namespace titletest {

namespace {

const char kHostClass[] = "GlyphoraTitleTestHost";

// At scale 1 the 15 x 6 field gets a stroke in column 2 over rows 1 to 4; at scale 2 the stroke,
// still one pixel wide, runs down column 4 from row 2 to row 9.
void paintInfoField(HDC dc, int left, int top, int width, int height, int scale) {
    HostScript& h = script();
    HBRUSH background = CreateSolidBrush(h.infoBackground);
    RECT r = {left, top, left + width, top + height};
    FillRect(dc, &r, background);
    DeleteObject(background);
    // A glyph-like stroke inside the field, away from its last column.
    for (int y = 1 * scale; y < height - scale; ++y) SetPixel(dc, left + 2 * scale, top + y, h.infoGlyph);
}

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HostScript& h = script();
    switch (message) {
    case WM_USER:
        if (lParam == winamp::kRequestPosition) return wParam == 0 ? h.positionMs : h.lengthSeconds;
        if (lParam == winamp::kRequestPlayingState) return h.playingState;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The casts to short keep the sign, so a click left of or above the client area is
        // recorded with negative coordinates.
        h.clicks.push_back({message, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH face = CreateSolidBrush(h.face);
        FillRect(dc, &client, face);
        DeleteObject(face);
        if (h.drawInfo) {
            int scale = client.right >= 550 ? 2 : 1;
            paintInfoField(dc, 111 * scale, 43 * scale, 15 * scale, 6 * scale, scale);
            paintInfoField(dc, 156 * scale, 43 * scale, 10 * scale, 6 * scale, scale);
            // Drawn after the fields so their fill cannot cover it: column 125, row 46 at normal
            // size, column 251, row 92 at double size.
            if (h.infoOddPixel) SetPixel(dc, (111 + 15) * scale - 1, (43 + 3) * scale, RGB(0x90, 0x00, 0x00));
        }
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void registerHostClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProcedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kHostClass;
    // The flag stays false when registration fails, so the next SetUp tries again; once it is true
    // the class is not registered a second time.
    registered = RegisterClassA(&wc) != 0;
}

COLORREF normalGridPixel(int x, int y) { return gridCell(x / 10, y / 14); }
COLORREF doubleGridPixel(int x, int y) { return gridCell(x / 20, y / 28); }

}  // namespace

HostScript& script() {
    static HostScript h;
    return h;
}

// Red repeats after 256 columns, so blue carries the ninth bit of x: column 4 gives blue 0x60, and
// column 260 the same red with blue 0x61.
COLORREF mainPicture(int x, int y) { return RGB(x & 0xFF, (y * 2) & 0xFF, 0x60 + (x >> 8)); }
COLORREF gridCell(int d, int i) { return RGB(0x80 + d * 8, 0x10 + i * 0x20, 0xC0); }

void TitleFixture::SetUp() {
    script() = HostScript();
    registerHostClass();
    gdiBaseline_ = handles::liveGdiObjects();
    window_ = CreateWindowExA(0, kHostClass, "Test - Winamp", WS_POPUP | WS_VISIBLE, 40, 40, 275, 116, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    state_.reset(new app::PluginState);
    app::PluginState& st = *state_;
    st.mainWindow = window_;
    st.pluginInstance = GetModuleHandleA(nullptr);
    st.display.timePanelOwner = &st.timePanelOwner;
    ASSERT_TRUE(display::createDisplaySurfaces(st.display, window_, false));

    // A main.bmp of 275 x 116 and time grids whose cells are told apart by colour.
    HDC screen = GetDC(window_);
    st.display.surfaces.mainSurface.setBitmap(CreateCompatibleBitmap(screen, 275, 116));
    ReleaseDC(window_, screen);
    testsupport::fillSurface(st.display.surfaces.mainSurface, 275, 116, mainPicture);
    testsupport::fillSurface(st.display.surfaces.timeGrid, 100, 56, normalGridPixel);
    testsupport::fillSurface(st.display.surfaces.timeGridDouble, 200, 112, doubleGridPixel);

    settings::FontSettings& f = st.settings.effectiveFonts;
    f.FontSize = 12;
    f.FontSizeDouble = 24;
    f.Shadow = 0;
    f.Transparent = 0;
    f.TransparentInfo = 1;
    f.TextBackground = RGB(0, 0, 0);
    const COLORREF bands[6] = {RGB(0xFF, 0, 0), RGB(0xFF, 0x80, 0), RGB(0xFF, 0xFF, 0),
                               RGB(0, 0xFF, 0), RGB(0, 0xFF, 0xFF), RGB(0x80, 0x80, 0xFF)};
    for (int i = 0; i < 6; ++i) f.TextColours[i] = bands[i];
    f.KeyColour = RGB(0x80, 0, 0x80);
    f.NumbersBackground = RGB(0, 0, 0);
    st.settings.Scroll = 1;
    st.settings.ScrollSpan = 1;
    st.settings.scrollStep = 2;
    hostRepaint();
}

void TitleFixture::TearDown() {
    // A failed assertion in SetUp still leads here, so state and window may be missing. The panel
    // window goes before its class, since Windows refuses to unregister a class that still has
    // windows.
    if (state_) {
        if (state_->display.timePanel) DestroyWindow(state_->display.timePanel);
        state_->display.timePanel = nullptr;
        if (state_->display.timePanelClassRegistered) app::unregisterTimePanelClass(*state_);
    }
    state_.reset();
    if (window_) DestroyWindow(window_);
    testsupport::pumpMessages(10);
    EXPECT_EQ(handles::liveGdiObjects(), gdiBaseline_) << "GDI objects left behind";
}

void TitleFixture::setDoubleSize(bool on) {
    // The size comes first because the host's paint code takes its scale from the client width.
    SetWindowPos(window_, nullptr, 0, 0, on ? 550 : 275, on ? 232 : 116, SWP_NOMOVE | SWP_NOZORDER);
    state_->display.doubleSize = on;
    hostRepaint();
}

void TitleFixture::hostRepaint() {
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

void TitleFixture::markTitleArea() {
    const display::DisplayArea& t = state_->display.geometry.forSize(state_->display.doubleSize).title;
    HDC dc = GetDC(window_);
    HBRUSH brush = CreateSolidBrush(kMark);
    RECT r = {t.left, t.top, t.left + t.width, t.top + t.height};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
}

bool TitleFixture::titleAreaMarked() {
    const display::DisplayArea& t = state_->display.geometry.forSize(state_->display.doubleSize).title;
    testsupport::WindowPixels p = capture();
    // Two opposite corners stand for the area: a title drawn over either one clears the mark.
    return p.at(t.left, t.top) == kMark && p.at(t.left + t.width - 1, t.top + t.height - 1) == kMark;
}

}  // namespace titletest
