// One composeTransparent of the double-size title area (314 x 24) against one plain
// BitBlt of the same area, both measured in this run: many short trials alternate
// between the two and each keeps its best, so that other work on a busy machine does
// not decide the ratio. The destination is the main window, as when the title is
// drawn, and, as a harder case, a 24-bit memory surface.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/win_timing.h"
#include "host/skingen/bmp_writer.h"
#include "plugin/core/handles.h"
#include "plugin/core/settings.h"
#include "plugin/display/compositor.h"
#include "plugin/display/display_context.h"
#include "plugin/display/skin_bitmaps.h"

namespace {

constexpr int kWidth = 314, kHeight = 24;
constexpr int kLeft = 218, kTop = 48;
constexpr double kGoal = 4.0;
constexpr int kTrials = 25;
constexpr int kOperationsPerTrial = 100;

using benchtiming::now;

template <typename Operation>
double trial(Operation operation) {
    return benchtiming::trial(kOperationsPerTrial, operation);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A generated main.bmp, written to a temporary file and loaded as a skin's would be.
bool loadGeneratedMain(const display::DisplayContext& c) {
    skingen::RgbImage image;
    image.width = 275;
    image.height = 116;
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) image.pixels.push_back(RGB(10 + x % 230, 10 + y % 110, 60 + (x + y) % 90));
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string path = std::string(temp) + "glyphora-compose-bench-main.bmp";
    bool written = skingen::writeBmpFile(path, image, skingen::BmpOptions{});
    int loaded = written ? display::loadMainBitmap(c, path.c_str()) : 0;
    DeleteFileA(path.c_str());
    return loaded == 1;
}

// A title strip like a rendered one: the key with text-like strokes.
void fillStrip(handles::Surface& strip, HDC screen, COLORREF key) {
    strip.setBitmap(CreateCompatibleBitmap(screen, kWidth + 100, kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth + 100; ++x)
            SetPixel(strip.dc(), x, y, (x % 7 < 2 && y > 3 && y < 20) ? RGB(0xE0, 0xE0, 0x40) : key);
}

struct Result {
    double plain = 1e9, composed = 1e9;
};

void report(const char* what, const Result& r) {
    double ratio = r.composed / r.plain;
    printf("%s: BitBlt %.2f us, composeTransparent %.2f us\n", what, r.plain * 1e6, r.composed * 1e6);
    printf("ratio: %s = %.2f (goal %.0f) %s\n", what, ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
}

}  // namespace

int main() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Glyphora compose bench";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 550, 232, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;

    display::DisplayState state;
    settings::PluginSettings settings;
    display::DisplayContext c{state, settings, window};
    state.doubleSize = true;
    if (!display::createDisplaySurfaces(state, window, false)) return 1;
    display::loadDefaultTextColours(c);
    settings.effectiveFonts = settings.registryFonts;
    if (!loadGeneratedMain(c)) return 1;
    const COLORREF key = settings.effectiveFonts.KeyColour;

    handles::WindowDc windowDc(window);
    fillStrip(state.surfaces.titleStripDouble, windowDc.get(), key);
    HDC strip = state.surfaces.titleStripDouble.dc();

    handles::Surface memory;
    memory.create(windowDc.get());
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 550;
        info.bmiHeader.biHeight = 232;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        memory.setBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    }

    struct Case {
        const char* what;
        HDC destination;
        int code;  // 7: the double title; 10: a stretched background with the shadow pass
    } cases[] = {
        {"double title to the window, shadow off", windowDc.get(), display::kBackgroundTitleDouble},
        {"double title to the window, shadow on", windowDc.get(), display::kBackgroundTimeDisplay + 1},
        {"double title to a memory surface, shadow off", memory.dc(), display::kBackgroundTitleDouble},
        {"double title to a memory surface, shadow on", memory.dc(), display::kBackgroundTimeDisplay + 1},
    };
    for (const Case& k : cases) {
        Result r;
        for (int t = 0; t < kTrials; ++t) {
            double plain = trial([&](int i) {
                BitBlt(k.destination, kLeft, kTop, kWidth, kHeight, strip, i % 50, 0, SRCCOPY);
            });
            double composed = trial([&](int i) {
                display::composeTransparent(c, k.destination, kLeft, kTop, kWidth, kHeight, strip, i % 50, 0, key,
                                            k.code);
            });
            if (plain < r.plain) r.plain = plain;
            if (composed < r.composed) r.composed = composed;
        }
        report(k.what, r);
    }

    memory.destroy();
    display::destroyDisplaySurfaces(state);
    DestroyWindow(window);
    return 0;
}
