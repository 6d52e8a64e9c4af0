/*
 * Saves pictures of windows as 24-bit BMP files. writeSheetPages selects each tab in turn, forces
 * a repaint, keeps messages flowing for a while and then hands the sheet to writeWindowBitmap.
 * That function copies the window's device context into a DIB section and writes two headers
 * followed by the DIB's memory, unchanged. The helper classes tie the surface and the window DC to
 * the length of one copy, so early returns need no clean-up.
 */
#include "controlpanel/screenshots.h"
#include "common/text/bounded_format.h"

#include "common/win32/dib.h"
#include "common/win32/rect.h"
#include "controlpanel/panel_support.h"

#include <commctrl.h>
#include <stdio.h>

#include <vector>

namespace panel {

namespace {

// A surface holding a 24-bit DIB whose bits are written to the file as they are.
class DibPicture {
public:
    DibPicture(HDC reference, int width, int height) {
        // Positive height: the bottom row first, as the file stores it.
        BITMAPINFO info = win32::bitmapInfo(width, height, 24);
        // Without a surface no DIB is made and bits_ stays null, which isValid() reports.
        if (surface_.create(reference))
            surface_.setBitmap(CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    }

    bool isValid() const { return surface_.bitmap() != nullptr && bits_ != nullptr; }
    HDC dc() const { return surface_.dc(); }
    const void* bits() const { return bits_; }

private:
    Surface surface_;
    void* bits_ = nullptr;
};

// Dispatches the thread's messages for about this long, so that windows can paint meanwhile. The
// unsigned subtraction stays right when GetTickCount wraps round to 0.
void pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// Keeps a window DC from GetWindowDC for the length of a copy.
class WholeWindowDc {
public:
    // GetWindowDC has its origin at the window's corner, not the client area's, so copying from
    // (0, 0) takes in the frame.
    explicit WholeWindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~WholeWindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WholeWindowDc(const WholeWindowDc&) = delete;
    WholeWindowDc& operator=(const WholeWindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace

bool writeWindowBitmap(HWND window, const std::string& path) {
    RECT frame;
    if (!GetWindowRect(window, &frame)) return false;
    const int width = win32::widthOf(frame);
    const int height = win32::heightOf(frame);
    if (width <= 0 || height <= 0) return false;

    WholeWindowDc windowDc(window);
    if (!windowDc.get()) return false;
    DibPicture surface(windowDc.get(), width, height);
    if (!surface.isValid()) return false;
    BitBlt(surface.dc(), 0, 0, width, height, windowDc.get(), 0, 0, SRCCOPY);
    // GDI may batch the copy; it must be finished before the bits are read straight from memory.
    GdiFlush();

    // Rows are padded to a multiple of 4 bytes, in the DIB as in the file: a width of 5 needs 15
    // bytes and takes 16.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER fileHeader = {};
    BITMAPINFOHEADER infoHeader = {};
    fileHeader.bfType = 0x4D42;  // "BM"
    // The pixels follow the headers directly, since 24-bit pictures have no colour table here: 14
    // + 40 = 54.
    fileHeader.bfOffBits = sizeof fileHeader + sizeof infoHeader;
    fileHeader.bfSize = fileHeader.bfOffBits + imageSize;
    infoHeader.biSize = sizeof infoHeader;
    infoHeader.biWidth = width;
    infoHeader.biHeight = height;
    infoHeader.biPlanes = 1;
    infoHeader.biBitCount = 24;
    infoHeader.biSizeImage = imageSize;

    File file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    bool ok = WriteFile(file.get(), &fileHeader, sizeof fileHeader, &written, nullptr) &&
              WriteFile(file.get(), &infoHeader, sizeof infoHeader, &written, nullptr) &&
              WriteFile(file.get(), surface.bits(), imageSize, &written, nullptr) && written == imageSize;
    return ok;
}

int writeSheetPages(HWND sheet, const std::string& folder) {
    HWND tabs = PropSheet_GetTabControl(sheet);
    const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    ShowWindow(sheet, SW_SHOW);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        PropSheet_SetCurSel(sheet, nullptr, i);
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(400);
        char name[32];
        // Numbering starts at 0. A tab that fails is left out of the count but does not stop the
        // others.
        text::formatInto(name, sizeof name, "page-%d.bmp", i);
        if (writeWindowBitmap(sheet, folder + "\\" + name)) ++written;
    }
    return written;
}

}  // namespace panel
