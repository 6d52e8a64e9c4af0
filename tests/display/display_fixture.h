// A stand-in for the host's main window and a generated skins folder, for the display
// tests: the plug-in's display functions run against them directly.
#ifndef GLYPHORA_TESTS_DISPLAY_DISPLAY_FIXTURE_H
#define GLYPHORA_TESTS_DISPLAY_DISPLAY_FIXTURE_H

#include <windows.h>

#include <string>
#include <vector>

#include "host/skingen/bmp_writer.h"
#include "plugin/core/settings.h"
#include "plugin/display/display_context.h"
#include "plugin/display/display_state.h"
#include "tests/support/temp_dir.h"

namespace displaytest {

// Colour of a main.bmp pixel in the generated pattern: different at every position
// that the tests read, and never one of the key candidates.
COLORREF mainPattern(int x, int y);
skingen::RgbImage mainImage();
// A main.bmp with at most 256 colours, for the RLE8 comparison.
skingen::RgbImage indexedMainImage();
// text.bmp: 6 title colours down column 5, the background at (154, 17).
skingen::RgbImage textImage(const COLORREF (&colours)[6], COLORREF background);
// A digit bitmap 99 x 13: digit d's glyph at x = 9 d, ink in ink colour on background,
// a vertical bar at glyph column 4 of rows 2 to 10 plus a dot at (d % 9, 0).
skingen::RgbImage digitImage(COLORREF ink, COLORREF background);
bool isDigitInk(int glyphX, int glyphY, int digit);

// A folder "Skins" in a fresh temporary directory, removed with everything in it.
class SkinsFolder {
public:
    SkinsFolder();
    SkinsFolder(const SkinsFolder&) = delete;
    SkinsFolder& operator=(const SkinsFolder&) = delete;

    const std::string& directory() const { return skins_; }
    const std::string& root() const { return root_; }
    // Creates the skin's folder (and any file written into it).
    std::string skin(const std::string& name);
    void writeBmp(const std::string& skinName, const std::string& file, const skingen::RgbImage& image,
                  skingen::BmpEncoding encoding = skingen::BmpEncoding::Rgb24);
    void writeIni(const std::string& skinName, const std::string& lines);
    void remove(const std::string& skinName, const std::string& file);

private:
    TempDir temp_;  // removed with everything in it
    std::string root_;
    std::string skins_;
};

// A visible popup window of the host's size that paints itself in one colour, as the
// host's procedure would paint its window.
class MainWindow {
public:
    explicit MainWindow(int width = 275, int height = 116, HINSTANCE resourceModule = nullptr);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND get() const { return window_; }
    // One window for a whole test program, back at (100, 100) and 275 x 116 on every
    // call: under Wine without a window manager each destruction waits about 2 s.
    static HWND shared();
    static constexpr COLORREF kHostPaint = RGB(0x20, 0x40, 0x60);
    static LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND window_ = nullptr;
};

// The display state and settings of one plug-in run, with surfaces created.
struct Harness {
    explicit Harness(HWND mainWindow, bool compatible = false);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    display::DisplayContext context() { return display::DisplayContext{state, settings, window}; }

    HWND window;
    display::DisplayState state;
    settings::PluginSettings settings;
};

// A 24-bit DIB in a memory DC, for sources and destinations of compositions.
class DibSurface {
public:
    DibSurface(int width, int height, COLORREF fill);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;
    HDC dc() const { return dc_; }
    void set(int x, int y, COLORREF colour) { SetPixel(dc_, x, y, colour); }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// A copy of this test program carrying the given image as bitmap resource 134, loaded
// as a data file: a host module for loadDefaultTextColours.
class HostResourceModule {
public:
    explicit HostResourceModule(const skingen::RgbImage& textBitmap);
    ~HostResourceModule();
    HostResourceModule(const HostResourceModule&) = delete;
    HostResourceModule& operator=(const HostResourceModule&) = delete;
    HINSTANCE get() const { return module_; }

private:
    std::string path_;
    HINSTANCE module_ = nullptr;
};

}  // namespace displaytest

#endif
