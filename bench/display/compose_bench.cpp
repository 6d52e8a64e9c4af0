// The double-size title (314 x 24) composed over the skin's picture against one plain
// BitBlt of the same area, both measured in this run: many short trials alternate
// between the two and each keeps its best, so that other work on a busy machine does
// not decide the ratio. The strip holds rendered text; the title is composed by its
// glyph coverage, and the same strip by its key colour with the shadow pass (as the
// info fields and the time digits are), in each pixel pass the processor can run. The
// destination is the main window, as when the title is drawn, and a 24-bit memory
// surface; a strip of bars, the old measure, is kept for comparison.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/win_timing.h"
#include "common/win32/dib.h"
#include "plugin/app/plugin_state.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/handles.h"
#include "plugin/display/compositor.h"
#include "plugin/display/pixel_pass.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/title_line.h"
#include "tests/support/standalone_display.h"

namespace {

constexpr int kTrials = 25;
constexpr int kOperationsPerTrial = 100;

template <typename Operation>
double trial(Operation operation) {
    return benchtiming::trial(kOperationsPerTrial, operation);
}

// The goal of a composition to the window, by pass and shadow.
double goalFor(display::PixelPass pass, bool shadow) {
    switch (pass) {
    case display::PixelPass::Sse2:
        return shadow ? 4.0 : 3.0;
    case display::PixelPass::Mmx:
        return 4.5;
    case display::PixelPass::Scalar:
        return 6.0;
    }
    return 0;
}

const char* nameOf(display::PixelPass pass) {
    switch (pass) {
    case display::PixelPass::Sse2:
        return "SSE2";
    case display::PixelPass::Mmx:
        return "MMX";
    case display::PixelPass::Scalar:
        return "scalar";
    }
    return "";
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 245;  // the song length the strips are built with
    return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF picturePixel(int x, int y) { return RGB(10 + x % 230, 10 + y % 110, 60 + (x + y) % 90); }

// The old measure: the key with vertical bars.
void fillBars(handles::Surface& strip, HDC screen, int w, int h, COLORREF key) {
    strip.setBitmap(CreateCompatibleBitmap(screen, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(strip.dc(), x, y, (x % 7 < 2 && y > 3 && y < 20) ? RGB(0xE0, 0xE0, 0x40) : key);
}

struct Measure {
    double plain = 1e9, composed = 1e9;
};

template <typename Plain, typename Composed>
Measure measure(Plain plain, Composed composed) {
    Measure m;
    for (int t = 0; t < kTrials; ++t) {
        double p = trial(plain), c = trial(composed);
        if (p < m.plain) m.plain = p;
        if (c < m.composed) m.composed = c;
    }
    return m;
}

void report(const char* what, const Measure& m, double goal) {
    double ratio = m.composed / m.plain;
    printf("%s: BitBlt %.2f us, composition %.2f us\n", what, m.plain * 1e6, m.composed * 1e6);
    if (goal > 0)
        printf("ratio: composition / BitBlt, %s = %.2f (goal %.1f) %s\n", what, ratio, goal,
               ratio <= goal ? "met" : "NOT MET");
    else
        printf("ratio: composition / BitBlt, %s = %.2f (for comparison)\n", what, ratio);
}

}  // namespace

int main() {
    std::unique_ptr<app::PluginState> state =
        testsupport::standaloneDisplay(windowProcedure, "Glyphora compose bench", WS_VISIBLE);
    if (!state) return 1;
    app::PluginState& s = *state;
    HWND window = s.mainWindow;
    display::DisplayContext c{s.display, s.settings, window};
    display::loadDefaultTextColours(c);
    s.settings.effectiveFonts = s.settings.registryFonts;
    settings::FontSettings& f = s.settings.effectiveFonts;
    f.Transparent = 1;
    f.Shadow = 1;
    f.FontSizeDouble = 18;
    handles::WindowDc windowDc(window);
    s.display.surfaces.mainSurface.setBitmap(CreateCompatibleBitmap(windowDc.get(), 275, 116));
    testsupport::fillSurface(s.display.surfaces.mainSurface, 275, 116, picturePixel);
    strcpy(s.titleText,
           "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x5e\x83\x43\x83\x67\x83\x8b - A song title long "
           "enough to scroll through the double-size title area");
    display::buildTitleStrips(app::titleOf(s));
    const display::DisplayArea& title = s.display.geometry.doubled.title;
    HDC strip = s.display.surfaces.titleStripDouble.dc();
    const int w = title.width, h = title.height, x = title.left, y = title.top;

    handles::Surface memory;
    memory.create(windowDc.get());
    {
        BITMAPINFO info = win32::bitmapInfo(550, 232, 24);
        void* bits = nullptr;
        memory.setBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    const display::Background shadowed{display::BackgroundArea::TimeDisplay, true};
    printf("double title %d x %d of rendered text; pass detected: %s\n", w, h, nameOf(display::detectedPixelPass()));

    const display::PixelPass passes[] = {display::PixelPass::Sse2, display::PixelPass::Mmx, display::PixelPass::Scalar};
    char what[160];
    for (display::PixelPass pass : passes) {
        display::forcePixelPass(pass);
        for (HDC destination : {windowDc.get(), memory.dc()}) {
            const char* where = destination == windowDc.get() ? "the window" : "a memory surface";
            // On the window the goal applies; on memory, where a BitBlt costs more, it is shown.
            double goalOff = destination == windowDc.get() ? goalFor(pass, false) : 0;
            double goalOn = destination == windowDc.get() ? goalFor(pass, true) : 0;
            auto plain = [&](int i) { BitBlt(destination, x, y, w, h, strip, i % 50, 0, SRCCOPY); };
            snprintf(what, sizeof what, "%s, title to %s, shadow off", nameOf(pass), where);
            report(what, measure(plain, [&](int i) { display::composeTitle(c, destination, i % 50); }), goalOff);
            snprintf(what, sizeof what, "%s, strip by its key to %s, shadow on", nameOf(pass), where);
            report(what,
                   measure(plain,
                           [&](int i) {
                               display::composeTransparent(c, destination, x, y, w, h, strip, i % 50, 0, f.KeyColour,
                                                           shadowed);
                           }),
                   goalOn);
        }
    }
    display::unforcePixelPass();

    // Bars, as measured before the strip held text: the key composition of a strip with no coverage.
    fillBars(s.display.surfaces.titleStripDouble, windowDc.get(), w + 100, h, f.KeyColour);
    strip = s.display.surfaces.titleStripDouble.dc();
    report("bars, title to the window, shadow off",
           measure([&](int i) { BitBlt(windowDc.get(), x, y, w, h, strip, i % 50, 0, SRCCOPY); },
                   [&](int i) { display::composeTitle(c, windowDc.get(), i % 50); }),
           0);

    memory.destroy();
    state.reset();
    DestroyWindow(window);
    return 0;
}
