/*
 * Brings the displays in line with the current skin and with what happens to the main window. A
 * reload starts from a fresh copy of the registry's fonts, lays the skin's ini over it, then runs
 * the bitmap loaders; their results are stored in the effective settings, so a missing main or
 * digit bitmap switches its effect off. Those results decide whether the TimePanel is created or
 * destroyed, and the geometry is computed last. The move and size handlers keep the panel over its
 * place in the host window, hide it while the window is shaded and follow the switch to double
 * size.
 */
#include "plugin/display/skin_display.h"

#include "plugin/display/compositor.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/skin_ini.h"
#include "plugin/display/skin_path.h"
#include "plugin/core/plugin_message.h"

#include <utility>

namespace display {

namespace {

// Client width above which the window counts as double size: 275 is still normal, 276 is double.
constexpr int kNormalWidthMax = 275;
// Up to these client heights, for normal and double size, the window counts as shaded.
constexpr int kShadeHeight = 14;
constexpr int kShadeHeightDouble = 28;

// The folder the current skin's files are read from: its folder inside the skins
// directory, or for a zipped skin or one named by a full path the folder the host reads
// it from. Empty when there is none: every file then counts as missing.
struct SkinFolder {
    // buildSkinFolderPath refuses a zipped skin or a full path; then, or for a skin without a
    // name, the host is asked instead.
    explicit SkinFolder(const DisplayContext& c) {
        const settings::PluginSettings& s = c.settings;
        if (s.skinWithoutName || !buildSkinFolderPath(path, sizeof path, s.skinsDirectory, s.skinName))
            core::askHostSkinDirectory(c.mainWindow, path);
    }
    char path[settings::kPathText];
};

struct SkinFile {
    SkinFile(const SkinFolder& folder, const char* name) { buildSkinFilePath(path, sizeof path, folder.path, name); }
    char path[settings::kPathText];
};

// An empty path never reaches the loader and gives 0, which the caller treats like a bitmap that
// did not load.
int loadFromSkin(const DisplayContext& c, const SkinFolder& folder, int (*loader)(const DisplayContext&, const char*),
                 const char* name) {
    SkinFile file(folder, name);
    return file.path[0] ? loader(c, file.path) : 0;
}

// The TimePanel goes back over the host's time display and shows; its background is
// painted again for the new place and size.
void showTimePanel(const DisplayContext& c) {
    DisplayState& state = c.state;
    state.windowShaded = false;
    GetWindowRect(c.mainWindow, &state.mainWindowRect);
    if (state.timePanel) {
        const DisplayArea& panel = c.currentGeometry().timePanel;
        SetWindowPos(state.timePanel, nullptr, state.mainWindowRect.left + panel.left,
                     state.mainWindowRect.top + panel.top, panel.width, panel.height,
                     SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        if (state.timePanelOwner) state.timePanelOwner->paintTimePanelBackground();
    }
}

}  // namespace

void destroyTimePanel(DisplayState& state) {
    if (!state.timePanel) return;
    DestroyWindow(state.timePanel);
    state.timePanel = nullptr;
    // A new panel window starts without a region; a shape kept from the old one could make
    // shapeTimePanel take it for already shaped.
    state.timePanelShape.reset();
}

void shapeTimePanel(const DisplayContext& c) {
    DisplayState& state = c.state;
    if (!state.timePanel) return;
    handles::Region shape(CreateRectRgn(0, 0, 0, 0));
    if (!shape) return;
    // GetWindowRgn fills an existing region, hence the empty one above, and returns ERROR when the
    // window has none. The panel then loses its shape too; the stored shape is dropped only if
    // that worked, so a failure is tried again on the next call.
    if (GetWindowRgn(c.mainWindow, shape.get()) == ERROR) {
        if (state.timePanelShape && SetWindowRgn(state.timePanel, nullptr, TRUE)) state.timePanelShape.reset();
        return;
    }
    // The shape counts from the main window's corner and is shifted to the panel's: with area.left
    // 36, an edge at x = 40 moves to 4. Cutting it to the panel keeps changes elsewhere in the
    // window from counting as a new shape.
    const DisplayArea& area = c.currentGeometry().timePanel;
    handles::Region panel(CreateRectRgn(0, 0, area.width, area.height));
    if (!panel || OffsetRgn(shape.get(), -area.left, -area.top) == ERROR ||
        CombineRgn(shape.get(), shape.get(), panel.get(), RGN_AND) == ERROR)
        return;
    if (state.timePanelShape && EqualRgn(shape.get(), state.timePanelShape.get())) return;
    // The window owns the region it is given: it gets a copy, this one is kept to compare.
    handles::Region given(CreateRectRgn(0, 0, 0, 0));
    if (!given || CombineRgn(given.get(), shape.get(), nullptr, RGN_COPY) == ERROR) return;
    if (!SetWindowRgn(state.timePanel, given.get(), TRUE)) return;
    // Only after a successful SetWindowRgn does the system own the region, so the wrapper lets go
    // of it here and not earlier.
    given.detach();
    state.timePanelShape = std::move(shape);
}

void reloadSkinDisplay(const DisplayContext& c, bool reread) {
    DisplayState& state = c.state;
    settings::PluginSettings& s = c.settings;
    if (reread) settings::readFontSettings(s);
    // Starting from the registry's values each time keeps the previous skin's ini from leaking
    // into this one.
    s.effectiveFonts = s.registryFonts;
    settings::FontSettings& f = s.effectiveFonts;

    TitleOffsets offsets;
    ZoraDevoRect zoraDevo;
    if (!s.skinName[0] && !s.skinWithoutName) {
        // The host's built-in skin: no files of its own, no transparency.
        f.TextBitmapLoaded = 0;
        f.Transparent = 0;
        f.TransparentInfo = 0;
        f.TransparentTime = 0;
        destroyTimePanel(state);
    } else {
        SkinFolder folder(c);
        SkinFile ini(folder, kSkinIniName);
        readSkinIni(ini.path, s.registryFonts, f, offsets, zoraDevo);
        f.TextBitmapLoaded = loadFromSkin(c, folder, loadTextColours, "text.bmp");
        // main.bmp comes before the digits, because in normal mode it supplies the backgrounds
        // they are composed over.
        if (f.Transparent) f.Transparent = loadFromSkin(c, folder, loadMainBitmap, "main.bmp");
        if (f.Transparent == 1) {
            if (f.TransparentTime) {
                f.TransparentTime = loadFromSkin(c, folder, loadDigitBitmap, "nums_ex.bmp");
                // numbers.bmp is tried only when nums_ex.bmp gave 0.
                if (!f.TransparentTime) f.TransparentTime = loadFromSkin(c, folder, loadDigitBitmap, "numbers.bmp");
            }
            if (f.TextBitmapLoaded) {
                chooseKeyColour(f, state.compatible);
                if (state.compatible && f.TransparentTime == 1) {
                    // drawTimeComposed treats KeyColour as transparent, so the digits' own
                    // background takes that colour here, once the key is chosen. A top-down bitmap
                    // has a negative height: -13 becomes 13.
                    const BITMAPINFOHEADER& h = state.digitBitmapHeader;
                    RECT whole = {0, 0, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight};
                    replaceColourInRect(state.surfaces.digitGrid.dc(), f.NumbersBackground, whole, f.KeyColour);
                }
            }
        }
        if (f.Transparent == 0) f.TransparentTime = 0;
        // 1 creates a missing panel and 0 removes an existing one; another value leaves it as it
        // is.
        if (state.displayActive && state.timePanelClassRegistered) {
            if (f.TransparentTime == 1) {
                if (!state.timePanel && state.timePanelOwner) state.timePanelOwner->createTimePanel();
            } else if (f.TransparentTime == 0) {
                destroyTimePanel(state);
            }
        }
    }
    computeDisplayGeometry(state.geometry, state.zoraDevoRect, state.zoraDevoRectDouble, offsets, zoraDevo);
    state.titleOffsets = offsets;
    state.zoraDevoSource = zoraDevo;
}

void onMainWindowMove(const DisplayContext& c, int x, int y) {
    DisplayState& state = c.state;
    if (!state.timePanel) return;
    // Drawing requests that arrive during the move do nothing.
    state.displayActive = false;
    const DisplayArea& panel = c.currentGeometry().timePanel;
    SetWindowPos(state.timePanel, nullptr, x + panel.left, y + panel.top, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    state.displayActive = true;
}

void onMainWindowSize(const DisplayContext& c, int width, int height) {
    DisplayState& state = c.state;
    settings::PluginSettings& s = c.settings;
    bool doubleSize = width > kNormalWidthMax;
    // Only a real change of size resets the scrolling. The flag is set before showTimePanel runs,
    // because the panel's background is painted for the size it names.
    if (doubleSize != state.doubleSize) {
        state.doubleSize = doubleSize;
        state.scroll.offset = 0;
        settings::updateScrollStep(s, doubleSize);
    }
    if (height > (doubleSize ? kShadeHeightDouble : kShadeHeight)) {
        showTimePanel(c);
    } else if (state.timePanel) {
        // The panel is hidden, not destroyed, so showTimePanel can bring it back with the same
        // handle.
        SetWindowPos(state.timePanel, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        state.windowShaded = true;
    }
    invalidateTitle(c);
    invalidateInfoFields(c);
}

void onDisplayChange(DisplayState& state, WPARAM bitsPerPixel) {
    if (bitsPerPixel) state.displayBitsPerPixel = static_cast<int>(bitsPerPixel);
}

}  // namespace display
