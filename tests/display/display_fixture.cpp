/*
 * Builds pictures, windows and files whose contents a test can predict. The image functions
 * compute pixels from their positions, so an expected colour comes from the same formula that made
 * the source. SkinsFolder writes such images out as skin files, while HostResourceModule puts one
 * into a copy of the running program as a resource. Harness prepares the display state for a
 * window that it does not own, and DibSurface gives compositions a bitmap to read or draw on.
 */
#include "tests/display/display_fixture.h"

#include <cstdio>

#include "common/win32/dib.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/skin_bitmaps.h"
#include "tests/support/win_test_support.h"

namespace displaytest {

namespace {

skingen::RgbImage filled(int width, int height, COLORREF colour) {
    skingen::RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, colour);
    return image;
}

// Pixels lie row by row without a range check, so callers must stay inside the image: (154, 17) in
// a picture 160 wide is index 17 * 160 + 154 = 2874.
void put(skingen::RgbImage& image, int x, int y, COLORREF colour) {
    image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}

const char* kWindowClass = "Glyphora display test main window";

}  // namespace

// Red and green wrap at x = 230 and y = 110, and blue tells the wrapped parts apart: (0, 0) gives
// (10, 10, 60), (230, 0) gives (10, 10, 120) and (0, 110) gives (10, 10, 90).
COLORREF mainPattern(int x, int y) { return RGB(10 + x % 230, 10 + y % 110, 60 + (x / 230) * 60 + (y / 110) * 30); }

skingen::RgbImage mainImage() {
    skingen::RgbImage image = filled(275, 116, 0);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) put(image, x, y, mainPattern(x, y));
    return image;
}

skingen::RgbImage indexedMainImage() {
    skingen::RgbImage image = filled(275, 116, 0);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) {
            // The colour depends on k alone, which stays within 0 to 249, so a 256-entry palette
            // suffices. Dividing x by 3 makes runs of three equal pixels: x = 30, y = 4 gives k =
            // 10 + 14 = 24.
            int k = (x / 3 + (y / 2) * 7) % 250;
            put(image, x, y, RGB(5 + k, 250 - k, 90 + k % 7));
        }
    return image;
}

skingen::RgbImage textImage(const COLORREF (&colours)[6], COLORREF background) {
    skingen::RgbImage image = filled(160, 20, RGB(0x33, 0x44, 0x55));
    for (int i = 0; i < 6; ++i) put(image, 5, i, colours[i]);
    put(image, 154, 17, background);
    return image;
}

// Digits 0 and 9 both have their dot in column 0, since 9 % 9 = 0; the extra pixel at (5, 12)
// marks the 0.
bool isDigitInk(int glyphX, int glyphY, int digit) {
    return (glyphX == 4 && glyphY >= 2 && glyphY <= 10) || (glyphY == 0 && glyphX == digit % 9) ||
           (digit == 0 && glyphX == 5 && glyphY == 12);
}

skingen::RgbImage digitImage(COLORREF ink, COLORREF background) {
    // Ten glyphs of 9 columns fill 90 of the 99; the last 9 columns stay background.
    skingen::RgbImage image = filled(99, 13, background);
    for (int d = 0; d < 10 && 9 * d < 99; ++d)
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 9 && 9 * d + x < 99; ++x)
                if (isDigitInk(x, y, d)) put(image, 9 * d + x, y, ink);
    return image;
}

// Each member is built from the one before it, so their declaration order in the class matters.
SkinsFolder::SkinsFolder() : temp_("display"), root_(temp_.path()), skins_(root_ + "\\Skins") {
    CreateDirectoryA(skins_.c_str(), nullptr);
}

// An existing folder is left as it is, so the write methods can call this every time.
std::string SkinsFolder::skin(const std::string& name) {
    std::string path = skins_ + "\\" + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

void SkinsFolder::writeBmp(const std::string& skinName, const std::string& file, const skingen::RgbImage& image,
                           skingen::BmpEncoding encoding) {
    skingen::BmpOptions options;
    options.encoding = encoding;
    skingen::writeBmpFile(skin(skinName) + "\\" + file, image, options);
}

void SkinsFolder::writeIni(const std::string& skinName, const std::string& lines) {
    std::string path = skin(skinName) + "\\glyphora.ini";
    // Binary mode keeps line ends as given, so the caller supplies them in lines. Each call
    // replaces the whole file.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    fputs("[Kestovan Glyphora Plug-In]\r\n", file);
    fputs(lines.c_str(), file);
    fclose(file);
}

void SkinsFolder::remove(const std::string& skinName, const std::string& file) {
    DeleteFileA((skins_ + "\\" + skinName + "\\" + file).c_str());
}

LRESULT CALLBACK MainWindow::hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        // Pixels outside that region keep what was drawn there.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(kHostPaint);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

MainWindow::MainWindow(int width, int height, HINSTANCE resourceModule) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = hostProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    // For a second window this call fails because the class exists already, and the window uses
    // the earlier registration.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, kWindowClass, "", WS_POPUP | WS_VISIBLE, 100, 100, width, height, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    // The class belongs to the program's own module, so the window is created with that one and
    // gets the other instance afterwards.
    if (resourceModule) SetWindowLongPtrA(window_, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(resourceModule));
    UpdateWindow(window_);
}

HWND MainWindow::shared() {
    static MainWindow window;
    // Undoes a move or resize by an earlier test; other changes to the window stay.
    SetWindowPos(window.get(), nullptr, 100, 100, 275, 116, SWP_NOZORDER | SWP_NOACTIVATE);
    return window.get();
}

MainWindow::~MainWindow() {
    if (window_) DestroyWindow(window_);
}

Harness::Harness(HWND mainWindow, bool compatible) : window(mainWindow) {
    // As the plug-in's start-up does: surfaces, then the host's default colours.
    settings.Compatible = compatible ? 1 : 0;
    display::createDisplaySurfaces(state, window, compatible);
    display::loadDefaultTextColours(context());
    // Comes last so that the copy includes whatever the calls above left in registryFonts.
    settings.effectiveFonts = settings.registryFonts;
}

Harness::~Harness() { display::destroyDisplaySurfaces(state); }

DibSurface::DibSurface(int width, int height, COLORREF fill) {
    BITMAPINFO info = win32::bitmapInfo(width, height, 24);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    // Shrinking drops pixels instead of mixing them, so exact colours can be compared.
    SetStretchBltMode(dc_, COLORONCOLOR);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

DibSurface::~DibSurface() {
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

HostResourceModule::HostResourceModule(const skingen::RgbImage& textBitmap) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    // The process id keeps test programs running at the same time from sharing one file.
    path_ = testsupport::tempPath(("glyphora-display-host-" + std::to_string(GetCurrentProcessId()) + ".exe").c_str());
    CopyFileA(self, path_.c_str(), FALSE);

    // A bitmap resource is the file without its 14-byte file header.
    skingen::BmpOptions options;
    std::vector<uint8_t> file = skingen::encodeBmp(textBitmap, options);
    if (file.size() > 14) {
        HANDLE update = BeginUpdateResourceA(path_.c_str(), FALSE);
        if (update) {
            UpdateResourceA(update, reinterpret_cast<LPCSTR>(RT_BITMAP), MAKEINTRESOURCEA(winamp::kBitmapText),
                            MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), file.data() + 14,
                            static_cast<DWORD>(file.size() - 14));
            // FALSE writes the changes; the file holds the new resource only after this call, so
            // loading has to follow it.
            EndUpdateResourceA(update, FALSE);
        }
    }
    module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

HostResourceModule::~HostResourceModule() {
    // The file cannot be deleted while it is loaded.
    if (module_) FreeLibrary(module_);
    DeleteFileA(path_.c_str());
}

}  // namespace displaytest
