// The plug-in in a host that draws as Winamp does, straight onto its window from timers
// and commands without any paint: after each of the host's drawings, one display tick of
// the plug-in later, the window shows the plug-in's title and info fields exactly as a
// full repaint leaves them, and the TimePanel keeps the time its own. Only while the
// volume slider is held does the host's temporary text show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

constexpr UINT_PTR kPluginDisplayTick = 1040;
constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";
constexpr const char* kSkin = "Direct";
constexpr COLORREF kDigitInk = RGB(0xE0, 0xE0, 0x40);

// A skin whose picture under the info fields differs from the text background, so that
// the plug-in's transparent fields differ from the host's.
skingen::SkinDesign design() {
    skingen::SkinDesign d = skingen::builtInSkin();
    d.name = kSkin;
    d.text.background = skingen::rgb(0x08, 0x08, 0x10);
    d.digits.lit = skingen::rgb(0xE0, 0xE0, 0x40);
    d.writeMain = d.writeText = d.writeNumbers = true;
    d.ini.clear();
    return d;
}

// What a step leaves on screen after the plug-in's tick.
enum class Shows {
    PluginAreas,  // the plug-in's title and info fields, as a repaint gives them
    HostTitle,    // the host's own title display (its slider text)
};

struct Step {
    const char* label;
    std::function<void(standin::StandInHost&)> act;
    Shows shows;
};

struct Script {
    const char* label;
    bool scroll;
    bool doubleSize;
    std::string title;
    std::function<void(standin::StandInHost&)> before;  // after the song started
    std::vector<Step> steps;
    bool transparentTitle = true;  // else the title is the strip itself, opaque
};

void timer(standin::StandInHost& host, UINT_PTR id, int times = 1) {
    for (int i = 0; i < times; ++i) SendMessageA(host.mainWindow(), WM_TIMER, id, 0);
}

void mouse(standin::StandInHost& host, UINT message, int x, int y) {
    SendMessageA(host.mainWindow(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

HWND findTimePanel(HWND owner) {
    HWND panel = nullptr;
    while ((panel = FindWindowExA(nullptr, panel, kTimePanelClass, nullptr)) != nullptr)
        if (GetWindow(panel, GW_OWNER) == owner) return panel;
    return nullptr;
}

// The panel's rectangle in the main window's client coordinates.
RECT panelInClient(HWND panel, HWND main) {
    RECT r;
    GetWindowRect(panel, &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int differences(const testsupport::WindowPixels& a, const testsupport::WindowPixels& b, const RECT& skip) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool hidden = x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom;
            if (!hidden && a.at(x, y) != b.at(x, y)) ++count;
        }
    return count;
}

// Pixels of the host's title display that differ from the host's own picture of it.
int hostTitleDifferences(standin::StandInHost& host, const testsupport::WindowPixels& shown) {
    skingen::RgbImage frame = host.renderFrame();
    int scale = host.doubleSize() ? 2 : 1;
    int count = 0;
    for (int y = standin::kTitleY; y < standin::kTitleY + 6; ++y)
        for (int x = standin::kTitleX; x < standin::kTitleRight; ++x) {
            if (shown.at(x * scale, y * scale) != frame.pixels[static_cast<size_t>(y) * frame.width + x]) ++count;
        }
    return count;
}

int digitInk(HWND panel) {
    testsupport::WindowPixels p = testsupport::captureClient(panel);
    int count = 0;
    for (COLORREF c : p.pixels) count += c == kDigitInk;
    return count;
}

class DirectDrawing : public ::testing::TestWithParam<Script> {
protected:
    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    displaytest::SkinsFolder skins;
};

TEST_P(DirectDrawing, PluginAreasReturnWithinOneTickOfEveryHostDrawing) {
    const Script& script = GetParam();
    ASSERT_TRUE(skingen::writeSkin(skins.directory(), design()));
    testsupport::setDword(settings::kSettingsKey, "Scroll", script.scroll ? 1 : 0);
    testsupport::setDword(settings::kSettingsKey, "TransparentTime", 1);
    testsupport::setDword(settings::kSettingsKey, "Transparent", script.transparentTitle ? 1 : 0);
    standin::HostOptions options;
    options.playlist = {{script.title, "C:\\Music\\song.mp3", 200}, {"Next Song", "C:\\Music\\next.mp3", 180}};
    options.skin = kSkin;
    options.skinDir = skins.directory();
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    ASSERT_EQ(1u, host.plugins().size());
    ASSERT_EQ(0, host.plugins()[0].initResult);
    HWND main = host.mainWindow();
    if (script.doubleSize) host.setDoubleSize(true);
    host.sendCommand(winamp::kCommandPlay);
    host.setPositionMs(30500);
    // Timer 38 draws the time and the info fields after the song start.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kDisplayTimer) > 2; }, 3000));
    testsupport::pumpMessages(300);
    if (script.before) script.before(host);

    HWND panel = findTimePanel(main);
    RECT hidden = {};
    if (!script.transparentTitle) {
        EXPECT_EQ(nullptr, panel) << "an opaque display leaves the time to the host";
    } else {
        ASSERT_NE(nullptr, panel) << "the TimePanel lies over the time display";
        hidden = panelInClient(panel, main);
        EXPECT_EQ(script.doubleSize ? 96 : 48, hidden.left);
        EXPECT_EQ(script.doubleSize ? 52 : 26, hidden.top);
        // The panel is a window of its own above the main window (owned, not a child):
        // what the host draws on its window's context under it cannot show on screen.
        HWND above = main;
        while (above && above != panel) above = GetWindow(above, GW_HWNDPREV);
        EXPECT_EQ(panel, above) << "the TimePanel lies above the main window";
    }

    for (const Step& step : script.steps) {
        SCOPED_TRACE(step.label);
        step.act(host);
        // What the plug-in invalidated itself is painted before any timer comes.
        UpdateWindow(main);
        SendMessageA(main, WM_TIMER, kPluginDisplayTick, 0);
        testsupport::WindowPixels shown = testsupport::captureClient(main);
        if (step.shows == Shows::HostTitle) {
            EXPECT_EQ(0, hostTitleDifferences(host, shown)) << "the host's temporary text shows";
            continue;
        }
        InvalidateRect(main, nullptr, FALSE);
        UpdateWindow(main);
        testsupport::WindowPixels repainted = testsupport::captureClient(main);
        EXPECT_EQ(0, differences(shown, repainted, hidden)) << "the window as a repaint leaves it";
        if (!panel) continue;
        if (host.state() == standin::PlayState::Stopped)
            EXPECT_EQ(0, digitInk(panel)) << "the TimePanel is blank";
        else
            EXPECT_GT(digitInk(panel), 0) << "the TimePanel shows the time";
    }
    EXPECT_TRUE(boxes.seen().empty());
    host.shutdown();
}

void secondOn(standin::StandInHost& host) {
    host.setPositionMs(host.positionMs() + 1000);
    timer(host, standin::kDisplayTimer);
}

const std::vector<Step> kTimerSteps = {
    {"timer 38 draws the next second", secondOn, Shows::PluginAreas},
    {"a volume command's temporary text", [](standin::StandInHost& h) { h.sendCommand(winamp::kCommandVolumeUp); },
     Shows::PluginAreas},
    {"timer 40 after it", [](standin::StandInHost& h) { timer(h, standin::kTitleRestoreTimer); }, Shows::PluginAreas},
    {"timer 38 again", secondOn, Shows::PluginAreas},
    {"the next song: timer 38 draws the info fields",
     [](standin::StandInHost& h) {
         h.sendCommand(standin::kCommandNext);
         UpdateWindow(h.mainWindow());
         secondOn(h);
     },
     Shows::PluginAreas},
};

const Script kScripts[] = {
    {"playing", false, false, "Short Song", nullptr, kTimerSteps},
    {"scrolling", true, false, "A Song Title Long Enough To Scroll Through The Display Twice Over", nullptr,
     kTimerSteps},
    {"volume_slider",
     false,
     false,
     "Short Song",
     nullptr,
     {
         {"slider pressed", [](standin::StandInHost& h) { mouse(h, WM_LBUTTONDOWN, 150, 62); }, Shows::HostTitle},
         {"slider dragged", [](standin::StandInHost& h) { mouse(h, WM_MOUSEMOVE, 120, 62); }, Shows::HostTitle},
         {"slider released", [](standin::StandInHost& h) { mouse(h, WM_LBUTTONUP, 120, 62); }, Shows::PluginAreas},
         {"timer 40 draws the song name", [](standin::StandInHost& h) { timer(h, standin::kTitleRestoreTimer); },
          Shows::PluginAreas},
     }},
    {"paused",
     false,
     false,
     "Short Song",
     [](standin::StandInHost& h) { h.sendCommand(winamp::kCommandPause); },
     {
         {"timer 38 blinks the time", [](standin::StandInHost& h) { timer(h, standin::kDisplayTimer, 12); },
          Shows::PluginAreas},
         {"a volume command's temporary text",
          [](standin::StandInHost& h) { h.sendCommand(winamp::kCommandVolumeDown); }, Shows::PluginAreas},
         {"timer 40 after it", [](standin::StandInHost& h) { timer(h, standin::kTitleRestoreTimer); },
          Shows::PluginAreas},
     }},
    {"stopped",
     false,
     false,
     "Short Song",
     nullptr,
     {
         {"stop", [](standin::StandInHost& h) { h.sendCommand(winamp::kCommandStop); }, Shows::PluginAreas},
         {"a volume command's temporary text", [](standin::StandInHost& h) { h.sendCommand(winamp::kCommandVolumeUp); },
          Shows::PluginAreas},
         {"timer 40 after it", [](standin::StandInHost& h) { timer(h, standin::kTitleRestoreTimer); },
          Shows::PluginAreas},
     }},
    {"double_size", false, true, "Short Song", nullptr, kTimerSteps},
    {"opaque_title", false, false, "Short Song", nullptr, kTimerSteps, false},
};

INSTANTIATE_TEST_SUITE_P(HostScripts, DirectDrawing, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.label); });

}  // namespace
