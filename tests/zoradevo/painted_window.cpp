/*
 * Shows a computed picture in a real window and routes that window's messages to a C++ object. The
 * picture is rendered once into a pixel buffer, from which every paint is served. The object's
 * address is kept in the window's user data, where the static procedure finds it; commands are
 * recorded there, and timers reach the plug-in only after a state has been attached.
 */
#include "tests/zoradevo/painted_window.h"

#include "common/win32/dib.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/core/winamp_interface.h"

namespace zoradevotest {

namespace {

const char* kClassName = "ZoraDevo Test Main Window";

// A failed registration leaves the flag false, so the next window tries again. The class starts
// with DefWindowProcA because no object is tied to the window during its creation.
void registerClassOnce() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    registered = RegisterClassA(&windowClass) != 0;
}

}  // namespace

PaintedWindow::PaintedWindow(const Picture& picture, int width, int height, int scale, int left, int top)
    : width_(width), height_(height), scale_(scale) {
    registerClassOnce();
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "test", WS_POPUP, left, top, width * scale,
                              height * scale, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The address is stored before the procedure is replaced, so that the procedure finds its
    // object from its first message on.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    // Fills the pixel buffer while the window is still hidden, so its first paint already has the
    // picture.
    show(picture);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
}

PaintedWindow::~PaintedWindow() { DestroyWindow(window_); }

void PaintedWindow::show(const Picture& picture) {
    int w = width_ * scale_, h = height_ * scale_;
    pixels_.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each pixel: at scale 2, columns 0 and 1 both show picture
            // column 0.
            COLORREF c = picture(x / scale_, y / scale_);
            // Swaps red and blue, from a COLORREF's 0x00BBGGRR to the 0x00RRGGBB of a 32-bit
            // bitmap.
            pixels_[static_cast<size_t>(y) * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    if (window_) {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
}

RECT PaintedWindow::rect() const {
    RECT r = {};
    GetWindowRect(window_, &r);
    return r;
}

void PaintedWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    BITMAPINFO info = win32::topDownBitmapInfo(width_ * scale_, height_ * scale_);
    SetDIBitsToDevice(dc, 0, 0, width_ * scale_, height_ * scale_, 0, 0, 0, height_ * scale_, pixels_.data(), &info,
                      DIB_RGB_COLORS);
    EndPaint(window_, &ps);
}

LRESULT CALLBACK PaintedWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PaintedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        self->paint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint() covers the whole client area anyway.
        return 1;
    case WM_COMMAND:
        // Recorded before onPlay_ runs, so the callback already finds the play command in the
        // list.
        self->commands_.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == winamp::kCommandPlay && self->onPlay_) self->onPlay_();
        return 0;
    case WM_TIMER:
        if (self->state_ && wParam == app::kTimerStartupLookUp) app::onStartupLookUpTimer(*self->state_);
        if (self->state_ && wParam == app::kTimerVorizEzove) app::onVorizEzoveTimer(*self->state_);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace zoradevotest
