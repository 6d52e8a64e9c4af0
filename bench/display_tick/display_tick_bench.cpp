// The cost of one 200 ms display tick (time step, A-B repeat step, scroll step, and the
// check that the transparent info fields still show on the window) while a song plays
// and its long title scrolls as an endless loop, transparently, in double size with the
// TimePanel up, against the least a tick that draws to the window can cost: GetDC, one
// plain BitBlt of the double title area, ReleaseDC. Both are measured in this run: short
// trials alternate between the two and each keeps its best, so that other work on a busy
// machine does not decide the ratio. The tick's parts are reported beside it, and the
// tick against a reference that also reads the info fields back.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/win_timing.h"
#include "common/win32/rect.h"
#include "plugin/app/main_window_hook.h"
#include "plugin/app/plugin_state.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/handles.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/compositor.h"
#include "plugin/display/display_keeper.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/time_display.h"
#include "plugin/display/title_line.h"
#include "tests/support/standalone_display.h"

namespace {

constexpr double kGoal = 1.3;
constexpr int kTrials = 25;
constexpr int kOperationsPerTrial = 100;

int positionMs = 0;

using benchtiming::now;

template <typename Operation>
double trial(Operation operation) {
    return benchtiming::trial(kOperationsPerTrial, operation);
}

// A host that answers the position and length requests; the position moves on by a
// tick's worth on every request, so the time digits change every fifth tick.
LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER && lParam == winamp::kRequestPosition) {
        if (wParam == 1) return 600;
        positionMs += 200;
        return positionMs;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF picturePixel(int x, int y) { return RGB(10 + x % 230, 10 + y % 110, 60); }

}  // namespace

int main() {
    std::unique_ptr<app::PluginState> state =
        testsupport::standaloneDisplay(hostProcedure, "Glyphora display tick bench", WS_VISIBLE);
    if (!state) return 1;
    app::PluginState& s = *state;
    HWND window = s.mainWindow;
    s.display.timePanelOwner = &s.timePanelOwner;
    display::DisplayContext c{s.display, s.settings, window};
    display::loadDefaultTextColours(c);
    s.settings.effectiveFonts = s.settings.registryFonts;
    settings::FontSettings& f = s.settings.effectiveFonts;
    f.Transparent = 1;
    f.Shadow = 1;
    f.FontSizeDouble = 20;
    f.TransparentInfo = 1;
    s.display.playbackActive = true;
    {
        handles::WindowDc screen(window);
        s.display.surfaces.mainSurface.setBitmap(CreateCompatibleBitmap(screen.get(), 275, 116));
        testsupport::fillSurface(s.display.surfaces.mainSurface, 275, 116, picturePixel);
    }
    s.settings.Scroll = 1;
    s.settings.ScrollSpan = 0;
    s.settings.ScrollType = 1;
    s.settings.scrollStep = 2;
    strcpy(s.titleText, "A long song title that scrolls as an endless loop through the double-size title area");
    display::buildTitleStrips(app::titleOf(s));
    if (!app::registerTimePanelClass(s) || !app::createTimePanel(s)) return 1;

    HDC strip = s.display.surfaces.titleStripDouble.dc();
    const display::DisplayArea& title = s.display.geometry.doubled.title;
    const display::SizeGeometry& doubled = s.display.geometry.doubled;
    const RECT info = {doubled.bitrateRepaint.left, doubled.bitrateRepaint.top, doubled.sampleRateRepaint.right(),
                       doubled.sampleRateRepaint.bottom()};
    handles::Surface reader;
    uint32_t* readerBits = nullptr;
    if (!reader.create(nullptr)) return 1;
    reader.setBitmap(display::createImage32(win32::widthOf(info), win32::heightOf(info), &readerBits));
    const int strokes = s.title.doubled.stripWidth - title.width;
    if (strokes <= 0) return 1;

    double plainBest = 1e9, readBest = 1e9, tickBest = 1e9, composeBest = 1e9, timeBest = 1e9, infoBest = 1e9;
    for (int t = 0; t < kTrials; ++t) {
        double plain = trial([&](int i) {
            handles::WindowDc dc(window);
            BitBlt(dc.get(), title.left, title.top, title.width, title.height, strip, i % 50, 0, SRCCOPY);
        });
        // The same with the info fields read back, as the tick must while a song plays.
        double read = trial([&](int i) {
            handles::WindowDc dc(window);
            BitBlt(dc.get(), title.left, title.top, title.width, title.height, strip, i % 50, 0, SRCCOPY);
            BitBlt(reader.dc(), 0, 0, win32::widthOf(info), win32::heightOf(info), dc.get(), info.left, info.top,
                   SRCCOPY);
        });
        double tick = trial([&](int) { app::onDisplayTick(s); });
        // The composition alone, into memory, at offsets all along the strip.
        double composed = trial([&](int i) { display::composeTitleImage(c, (i * 7) % strokes); });
        double timeOnly = trial([&](int) {
            int seconds = 0;
            app::timeStep(s, seconds);
        });
        // GetDC, the info fields' check, ReleaseDC: what the tick does when the title stands.
        double infoOnly = trial([&](int) { display::keepDisplays(c, false, true); });
        plainBest = std::min(plainBest, plain);
        readBest = std::min(readBest, read);
        tickBest = std::min(tickBest, tick);
        composeBest = std::min(composeBest, composed);
        timeBest = std::min(timeBest, timeOnly);
        infoBest = std::min(infoBest, infoOnly);
    }
    printf(
        "parts: composition of the title area into memory %.2f us, time step %.2f us, GetDC + info check + "
        "ReleaseDC %.2f us\n",
        composeBest * 1e6, timeBest * 1e6, infoBest * 1e6);
    double ratio = tickBest / plainBest;
    printf(
        "double title %d x %d: GetDC + BitBlt + ReleaseDC %.2f us, with the info fields read back %.2f us, display "
        "tick %.2f us\n",
        title.width, title.height, plainBest * 1e6, readBest * 1e6, tickBest * 1e6);
    printf("ratio: display tick / (GetDC + BitBlt of the title area + ReleaseDC) = %.2f (goal %.1f) %s\n", ratio, kGoal,
           ratio <= kGoal ? "met" : "NOT MET");
    printf("ratio: display tick / (the same + one read of the info fields) = %.2f (shown)\n", tickBest / readBest);

    DestroyWindow(s.display.timePanel);
    s.display.timePanel = nullptr;
    app::unregisterTimePanelClass(s);
    state.reset();
    DestroyWindow(window);
    return 0;
}
