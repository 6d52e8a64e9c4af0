// Pictures for the README: a Japanese title in double size over the bright display panel
// of a generated skin, with smoothed glyph edges. Once composed by the strip's key colour
// (the edge pixels keep the colour they were smoothed towards, a fringe around every
// glyph) and once by the glyphs' coverage (the edges blend with the picture). Each is
// written as a BMP of the title area and its surroundings, enlarged three times.
// Usage: title_edge_pictures <output folder>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "plugin/app/plugin_state.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/handles.h"
#include "plugin/display/compositor.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/title_line.h"
#include "tests/support/standalone_display.h"

namespace {

constexpr int kMargin = 10;
constexpr int kZoom = 3;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 245;  // the song length
    return DefWindowProcA(window, message, wParam, lParam);
}

// Frost with its display panel in the paper colour: dark text over a bright picture. Its
// text background (the shadow's colour) near black moves the key colour to dark red,
// which the fringes then show.
skingen::SkinDesign brightPanelSkin() {
    for (skingen::SkinDesign design : skingen::standardSkins()) {
        if (design.name != "Frost") continue;
        design.main.display = design.main.body;
        design.main.displayInk = skingen::rgb(0xA0, 0xB8, 0xD0);
        design.text.background = skingen::rgb(0x04, 0x04, 0x04);
        return design;
    }
    return skingen::builtInSkin();
}

// The area around the title of a 32-bit window picture, enlarged, as a BMP file.
bool saveArea(const uint32_t* window, int windowWidth, const display::DisplayArea& t, const std::string& path) {
    skingen::RgbImage image;
    image.width = (t.width + 2 * kMargin) * kZoom;
    image.height = (t.height + 2 * kMargin) * kZoom;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = window[(t.top - kMargin + y / kZoom) * windowWidth + t.left - kMargin + x / kZoom];
            image.pixels.push_back(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
        }
    return skingen::writeBmpFile(path, image, skingen::BmpOptions());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: title_edge_pictures <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::unique_ptr<app::PluginState> state =
        testsupport::standaloneDisplay(windowProcedure, "Glyphora edge pictures", 0);
    if (!state) return 1;
    app::PluginState& s = *state;
    HWND window = s.mainWindow;
    display::DisplayContext c{s.display, s.settings, window};
    const skingen::SkinDesign skin = brightPanelSkin();
    s.settings.effectiveFonts = s.settings.registryFonts;
    settings::FontSettings& f = s.settings.effectiveFonts;
    for (int i = 0; i < 6; ++i) f.TextColours[i] = skin.text.title[i];
    f.TextBackground = skin.text.background;
    display::chooseKeyColour(f, false);
    f.Transparent = 1;
    f.FontSizeDouble = 18;  // a cell the Japanese face comes smoothed at
    {
        handles::WindowDc screen(window);
        s.display.surfaces.mainSurface.setBitmap(
            CreateCompatibleBitmap(screen.get(), skingen::kMainWidth, skingen::kMainHeight));
    }
    const skingen::RgbImage main = skingen::makeMainBitmap(skin);
    testsupport::fillSurface(s.display.surfaces.mainSurface, main.width, main.height, main.pixels);
    strcpy(s.titleText, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x5e\x83\x43\x83\x67\x83\x8b - \x89\xc4\x82\xcc\x89\xb9");
    display::buildTitleStrips(app::titleOf(s));

    // The main window in double size, then its title by the key colour and by coverage.
    handles::Surface picture;
    uint32_t* pixels = nullptr;
    if (!picture.create(nullptr)) return 1;
    picture.setBitmap(display::createImage32(550, 232, &pixels));
    if (!pixels) return 1;
    SetStretchBltMode(picture.dc(), COLORONCOLOR);
    const display::DisplayArea& t = s.display.geometry.doubled.title;
    HDC strip = s.display.surfaces.titleStripDouble.dc();
    bool ok = true;
    for (bool keyed : {true, false}) {
        StretchBlt(picture.dc(), 0, 0, 550, 232, s.display.surfaces.mainSurface.dc(), 0, 0, 275, 116, SRCCOPY);
        if (keyed)
            display::composeTransparent(c, picture.dc(), t.left, t.top, t.width, t.height, strip, 0, 0, f.KeyColour,
                                        display::Background{display::BackgroundArea::TitleDouble});
        else
            display::composeTitle(c, picture.dc(), 0);
        GdiFlush();
        ok &= saveArea(pixels, 550, t, folder + (keyed ? "\\title-edges-keyed.bmp" : "\\title-edges-blended.bmp"));
    }
    picture.destroy();
    state.reset();
    DestroyWindow(window);
    return ok ? 0 : 1;
}
