// Transparent composition, the title's drawing and the paint handling, read back as
// pixels; no GDI object outlives its use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "plugin/core/handles.h"
#include "plugin/display/compositor.h"
#include "plugin/display/pixel_pass.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/skin_display.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using display::Background;
using display::BackgroundArea;

using displaytest::DibSurface;
using displaytest::Harness;
using displaytest::MainWindow;
using displaytest::SkinsFolder;

// The colours of this group differ from one another, so a pixel read back tells which input it
// came from: ink, key, shadow or untouched destination.
constexpr COLORREF kInk = RGB(0xC8, 0x37, 0x91);
// Passed as the key argument where a test does not use the fonts' own KeyColour: the key belongs
// to the call, not to the skin.
constexpr COLORREF kFieldKey = RGB(1, 2, 3);
// Goes into text.bmp and comes back as TextBackground; a shadow over the bit rate and sample rate
// backgrounds has this colour.
constexpr COLORREF kTextBackground = RGB(0x0A, 0x0B, 0x0C);
// Goes into nums_ex.bmp and comes back as NumbersBackground, the shadow colour over the time
// backgrounds.
constexpr COLORREF kNumbersBackground = RGB(0x15, 0x16, 0x17);
// Destinations start filled with it, so a pixel that still has it was not drawn.
constexpr COLORREF kGrey = RGB(0x77, 0x77, 0x77);

// Both calls do nothing, so whatever a test reads back was drawn by the display code itself and
// not by a time panel.
struct RecordingOwner : display::TimePanelOwner {
    void createTimePanel() override {}
    void paintTimePanelBackground() override {}
};

// Each test starts with a generated skin written to disk and loaded through the normal reload, so
// surfaces, geometry and effective fonts come from the code under test and not from values set by
// hand.
class Compositor : public ::testing::Test {
protected:
    // Also called in the middle of a test, once per case of the cached backgrounds, so it must
    // stay repeatable: it overwrites settings and files and relies on no earlier state.
    void SetUp() override {
        snprintf(h.settings.skinsDirectory, sizeof h.settings.skinsDirectory, "%s", skins.directory().c_str());
        snprintf(h.settings.skinName, sizeof h.settings.skinName, "%s", "Generated");
        const COLORREF text[6] = {0x102030, 0x203040, 0x304050, 0x405060, 0x506070, 0x607080};
        skins.writeBmp("Generated", "text.bmp", displaytest::textImage(text, kTextBackground));
        skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
        skins.writeBmp("Generated", "nums_ex.bmp", displaytest::digitImage(RGB(0, 0xC0, 0), kNumbersBackground));
        // Set before the reload, since the tests work with the effective fonts as the reload
        // leaves them.
        h.settings.registryFonts.TransparentTime = 1;
        display::reloadSkinDisplay(h.context(), false);
        // These three prove that the skin was really read. If one fails, the test body is not run,
        // instead of comparing shadows with colours that were never loaded.
        ASSERT_EQ(1, f().Transparent);
        ASSERT_EQ(kTextBackground, f().TextBackground);
        ASSERT_EQ(kNumbersBackground, f().NumbersBackground);
        h.state.timePanelOwner = &owner;
    }
    // A reference to the live settings: a test switches Transparent or changes a colour through
    // it, and the next drawing call sees that without a reload.
    settings::FontSettings& f() { return h.settings.effectiveFonts; }
    // Holds main.bmp's picture; tests copy or stretch from it to build the background they expect.
    HDC main() { return h.state.surfaces.mainSurface.dc(); }

    // Declared before the harness, so it is destroyed after it: the skin folder outlasts the
    // settings that name it.
    SkinsFolder skins;
    Harness h{MainWindow::shared()};
    RecordingOwner owner;
};

// The composition writes to the middle of a larger destination from an offset into a larger
// source, so a wrong offset on either side, or a write past the edge, shows up as a wrong pixel.
TEST_F(Compositor, KeyPixelsShowTheBackgroundAndEveryOtherPixelShowsUnchanged) {
    const COLORREF key = f().KeyColour;
    DibSurface source(200, 12, key);
    // One pixel in five of a row is opaque, shifted from row to row: x = 0, 5, 10 in row 0 and x =
    // 3, 8, 13 in row 1. Its colour holds its own x and y, so a pixel taken from the wrong place
    // is noticed.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x * 3 + y) % 5 == 0) source.set(x, y, RGB(200, x, y * 10));
    DibSurface destination(300, 50, kGrey);
    ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 10, 5, 157, 12, source.dc(), 20, 0, key,
                                             Background{BackgroundArea::Title}));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 300; ++x) {
            // The right and bottom edges are exclusive: 10 + 157 = 167 and 5 + 12 = 17.
            bool inside = x >= 10 && x < 167 && y >= 5 && y < 17;
            COLORREF expected = kGrey;
            if (inside) {
                // Destination (12, 6) reads source (22, 1). There 22 * 3 + 1 = 67 is no multiple
                // of 5, so the source holds the key, and main.bmp's pixel (111, 25) is expected.
                int sx = x - 10 + 20, sy = y - 5;
                COLORREF s = source.at(sx, sy);
                expected = s == key ? displaytest::mainPattern(109 + x - 10, 24 + sy) : s;
            }
            // Outside the rectangle the grey must survive, so this also checks that nothing is
            // written beyond the 157 x 12 area.
            ASSERT_EQ(expected, destination.at(x, y)) << x << "," << y;
        }
}

// A 32-bit source (a title strip) is read in place, the right way up, at its offset.
TEST_F(Compositor, A32BitSourceIsReadInPlaceTheRightWayUp) {
    const COLORREF key = f().KeyColour;
    handles::Surface source;
    ASSERT_TRUE(source.create(nullptr));
    // The bitmap has to be in the surface before the fill and the SetPixel calls below, which draw
    // through the surface's context.
    source.setBitmap(display::createSourceImage32(60, 12));
    RECT all = {0, 0, 60, 12};
    handles::Brush keyBrush(CreateSolidBrush(key));
    FillRect(source.dc(), &all, keyBrush.get());
    // SetPixel counts rows from the top whatever the order of the rows in memory, so a source read
    // upside down gives other rows than these. Opaque pixels are at x = 0, 7, 14 in row 0 and x =
    // 5, 12, 19 in row 1.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 60; ++x)
            if ((x + 2 * y) % 7 == 0) SetPixel(source.dc(), x, y, RGB(200, x, y * 10));
    DibSurface destination(60, 12, kGrey);
    // Takes columns 7 to 56 and rows 2 to 11. The last of these is the strip's bottom row, so an
    // offset counted from the wrong end would not match.
    ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 1, 50, 10, source.dc(), 7, 2, key,
                                             Background{BackgroundArea::Title}));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 50; ++x) {
            // Read through GDI and not from memory, which makes the expectation independent of how
            // the composition finds the rows. Destination (0, 1) comes from source (7, 2).
            COLORREF s = GetPixel(source.dc(), x + 7, y + 2);
            COLORREF expected = s == key ? displaytest::mainPattern(109 + x, 24 + y) : s;
            ASSERT_EQ(expected, destination.at(x, y + 1)) << x << "," << y;
        }
}

// The shadow is in the result only: the source stays as it was, so composing it again,
// with the field's own key or with the key colour, gives the same picture rather than a
// shadow one pixel longer each time.
TEST_F(Compositor, ShadowCodeGivesTheOpaquePixelItsShadowAndLeavesTheSourceAlone) {
    // The expected background is made by the same shrink from 16 x 7 to 15 x 6, so the test need
    // not work out which column and row the stretch drops.
    DibSurface background(15, 6, kGrey);
    StretchBlt(background.dc(), 0, 0, 15, 6, main(), 111, 43, 16, 7, SRCCOPY);
    for (COLORREF key : {kFieldKey, f().KeyColour}) {
        DibSurface source(15, 6, key);
        source.set(3, 2, kInk);
        // The same source serves all three rounds. A shadow written into it in the first round
        // would cast its own shadow at (5, 4) in the second.
        for (int round = 0; round < 3; ++round) {
            DibSurface destination(15, 6, kGrey);
            ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, 15, 6, source.dc(), 0, 0, key,
                                                     Background{BackgroundArea::Bitrate, true}));
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 15; ++x) {
                    // The shadow falls one pixel right and one down: ink at (3, 2) shades (4, 3).
                    bool ink = x == 3 && y == 2, shade = x == 4 && y == 3;
                    // Checked after the composition, so a shadow pixel left in the source fails
                    // here at once, before it can change the next round.
                    ASSERT_EQ(ink ? kInk : key, source.at(x, y)) << "source " << x << "," << y;
                    ASSERT_EQ(ink     ? kInk
                              : shade ? kTextBackground
                                      : background.at(x, y),
                              destination.at(x, y))
                        << "key " << key << " round " << round << " at " << x << "," << y;
                }
        }
    }
    // The stretched background is main.bmp's (111, 43) 16 x 7 area.
    EXPECT_EQ(displaytest::mainPattern(111, 43), background.at(0, 0));
    // The last pixel of the shrunk picture is the last of the area, 111 + 15 = 126 and 43 + 6 =
    // 49. The dropped column and row therefore come from inside the area and not from its edge.
    EXPECT_EQ(displaytest::mainPattern(126, 49), background.at(14, 5));
}

// One ink pixel stands in the last column and one in the last row, so their shadows would fall at
// (15, 3) and (6, 6), outside the 15 x 6 area.
TEST_F(Compositor, AShadowBeyondTheAreaIsLost) {
    DibSurface source(15, 6, kFieldKey);
    source.set(14, 2, kInk);
    source.set(5, 5, kInk);
    // One column and one row larger than the composed area, so the places where the lost shadows
    // would fall exist and can be read.
    DibSurface destination(16, 7, kGrey);
    ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, 15, 6, source.dc(), 0, 0, kFieldKey,
                                             Background{BackgroundArea::Bitrate, true}));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 15; ++x) {
            // Ink is expected at exactly these two places, and the shadow colour nowhere in the
            // area: a shadow must not wrap round to the next row or the first column.
            bool ink = (x == 14 && y == 2) || (x == 5 && y == 5);
            EXPECT_EQ(ink, destination.at(x, y) == kInk) << x << "," << y;
            EXPECT_NE(kTextBackground, destination.at(x, y)) << x << "," << y;
        }
    EXPECT_EQ(kGrey, destination.at(15, 3));
    EXPECT_EQ(kGrey, destination.at(6, 6));
}

// Every background, with and without the shadow where it takes one, with one opaque
// pixel at (2, 1): the pixel, its shadow, and elsewhere the background's picture.
TEST_F(Compositor, EveryBackground) {
    // No field has this size, so the backgrounds with a source size are really scaled, for example
    // 16 x 7 to 20 x 10, while the others are copied 1:1.
    const int w = 20, hgt = 10;
    // One row per background, giving the picture it should equal. Rows without a shadow have
    // shadowColour 0, which is not compared. The two titles have no shadowed row, as they refuse a
    // shadow.
    struct Code {
        Background background;
        COLORREF shadowColour;
        const char* source;  // "main" or a grid
        int sx, sy, sw, sh;  // source area of the background (sw 0: 1:1 copy)
    } codes[] = {
        {{BackgroundArea::Title}, 0, "main", 109, 24, 0, 0},
        {{BackgroundArea::Bitrate}, 0, "main", 111, 43, 16, 7},
        {{BackgroundArea::Bitrate, true}, kTextBackground, "main", 111, 43, 16, 7},
        {{BackgroundArea::SampleRate}, 0, "main", 156, 43, 11, 7},
        {{BackgroundArea::SampleRate, true}, kTextBackground, "main", 156, 43, 11, 7},
        {{BackgroundArea::TimeGrid}, 0, "timeGrid", 0, 0, 0, 0},
        {{BackgroundArea::TimeGrid, true}, kNumbersBackground, "timeGrid", 0, 0, 0, 0},
        {{BackgroundArea::TitleDouble}, 0, "main", 109, 24, 157, 12},
        {{BackgroundArea::TimeDisplay}, 0, "main", 48, 26, 52, 14},
        {{BackgroundArea::TimeDisplay, true}, kNumbersBackground, "main", 48, 26, 52, 14},
        {{BackgroundArea::TimeGridDouble}, 0, "timeGridDouble", 0, 0, 0, 0},
        {{BackgroundArea::TimeGridDouble, true}, kNumbersBackground, "timeGridDouble", 0, 0, 0, 0},
    };
    for (const Code& c : codes) {
        HDC from = std::string(c.source) == "main"       ? main()
                   : std::string(c.source) == "timeGrid" ? h.state.surfaces.timeGrid.dc()
                                                         : h.state.surfaces.timeGridDouble.dc();
        // Built with plain GDI from the row's source area, as a reference that does not go through
        // the compositor.
        DibSurface background(w, hgt, kGrey);
        if (c.sw)
            StretchBlt(background.dc(), 0, 0, w, hgt, from, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
        else
            BitBlt(background.dc(), 0, 0, w, hgt, from, c.sx, c.sy, SRCCOPY);
        DibSurface source(w, hgt, kFieldKey);
        source.set(2, 1, kInk);
        DibSurface destination(w, hgt, kGrey);
        ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, w, hgt, source.dc(), 0, 0,
                                                 kFieldKey, c.background))
            << static_cast<int>(c.background.area) << " shadow " << c.background.shadow;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) {
                // The pixel at (3, 2) has the shadow colour only when the row asks for a shadow;
                // without one it must be background like its neighbours.
                COLORREF expected = x == 2 && y == 1                          ? kInk
                                    : c.background.shadow && x == 3 && y == 2 ? c.shadowColour
                                                                              : background.at(x, y);
                ASSERT_EQ(expected, destination.at(x, y))
                    << "background " << static_cast<int>(c.background.area) << " shadow " << c.background.shadow
                    << " at " << x << "," << y;
            }
    }
}

// Refusal is reported by a result of 0 and must come before any drawing, as the destination is
// still grey after all the calls.
TEST_F(Compositor, AShadowedTitleAndMissingContextsDrawNothing) {
    DibSurface source(10, 10, kFieldKey);
    DibSurface destination(10, 10, kGrey);
    for (BackgroundArea area : {BackgroundArea::Title, BackgroundArea::TitleDouble})
        EXPECT_EQ(0, display::composeTransparent(h.context(), destination.dc(), 0, 0, 10, 10, source.dc(), 0, 0,
                                                 kFieldKey, Background{area, true}))
            << static_cast<int>(area);
    EXPECT_EQ(
        0, display::composeTransparent(h.context(), nullptr, 0, 0, 10, 10, source.dc(), 0, 0, kFieldKey, Background{}));
    EXPECT_EQ(0, display::composeTransparent(h.context(), destination.dc(), 0, 0, 10, 10, nullptr, 0, 0, kFieldKey,
                                             Background{}));
    EXPECT_EQ(kGrey, destination.at(5, 5));
}

// The double title's background is the normal-size title area of main.bmp doubled,
// pixel for pixel.
TEST_F(Compositor, DoubleTitleTakesTheNormalAreaStretchedTwice) {
    const COLORREF key = f().KeyColour;
    DibSurface source(314, 24, key);
    // A single pixel of ink: the source is taken 1:1 even for the double title, so it must not
    // appear as a 2 x 2 block.
    source.set(100, 10, kInk);
    DibSurface destination(314, 24, kGrey);
    ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, 314, 24, source.dc(), 0, 0, key,
                                             Background{BackgroundArea::TitleDouble}));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 314; ++x) {
            // The division drops the remainder, so destination columns 0 and 1 both show column
            // 109, and the last, 313, shows 109 + 156 = 265.
            COLORREF expected = x == 100 && y == 10 ? kInk : displaytest::mainPattern(109 + x / 2, 24 + y / 2);
            ASSERT_EQ(expected, destination.at(x, y)) << x << "," << y;
        }
}

// A title strip of the tests' own: key everywhere but one column band of ink.
void setStrip(handles::Surface& strip, HWND window, int width, int height, COLORREF key) {
    HBITMAP bitmap;
    {
        // Compatible with the window and not with a memory context: a new memory context holds a
        // monochrome bitmap, and one made compatible with it would have no colours. The block
        // gives the window's context back before the drawing starts.
        handles::WindowDc screen(window);
        bitmap = CreateCompatibleBitmap(screen.get(), width, height);
    }
    // The surface gets the bitmap first, as both fills below draw through its context.
    strip.setBitmap(bitmap);
    RECT all = {0, 0, width, height};
    handles::Brush brush(CreateSolidBrush(key));
    FillRect(strip.dc(), &all, brush.get());
    // Ink covers columns 40 to 43, since a rectangle's right edge is exclusive. The tests work out
    // from these columns where the band must appear on the window.
    RECT band = {40, 0, 44, height};
    handles::Brush ink(CreateSolidBrush(kInk));
    FillRect(strip.dc(), &band, ink.get());
}

// Draws a strip wider than the title area at a scroll offset, then with transparency off, then
// with the display inactive, each time reading back the window itself.
TEST_F(Compositor, DrawTitleComposesTheVisibleWindowOfTheStrip) {
    setStrip(h.state.surfaces.titleStrip, h.window, 400, 12, f().KeyColour);
    display::drawTitle(h.context(), 30);
    testsupport::WindowPixels screen = testsupport::captureClient(h.window);
    // The coordinates below are those of the normal size, so the window must be 275 wide first.
    ASSERT_EQ(275, screen.width);
    for (int y = 24; y < 36; ++y)
        for (int x = 109; x < 266; ++x) {
            // Strip column 30 lands on window column 109, so the band at 40 to 43 appears at x =
            // 119 to 122.
            bool ink = x - 109 + 30 >= 40 && x - 109 + 30 < 44;
            ASSERT_EQ(ink ? kInk : displaytest::mainPattern(x, y), screen.at(x, y)) << x << "," << y;
        }

    // Opaque when Transparent is off: the strip's own background shows.
    f().Transparent = 0;
    display::drawTitle(h.context(), 0);
    screen = testsupport::captureClient(h.window);
    EXPECT_EQ(f().KeyColour, screen.at(109, 24));
    // At offset 0 the band starts at 109 + 40 = 149.
    EXPECT_EQ(kInk, screen.at(149, 30));

    // Nothing while the display is inactive.
    HDC dc = GetDC(h.window);
    // A mark inside the title area, written straight to the window. Any drawing of the title would
    // cover it.
    SetPixel(dc, 120, 30, kGrey);
    ReleaseDC(h.window, dc);
    h.state.displayActive = false;
    display::drawTitle(h.context(), 0);
    EXPECT_EQ(kGrey, testsupport::captureClient(h.window).at(120, 30));
}

TEST_F(Compositor, DrawTitleInDoubleSize) {
    // Twice 275 x 116. The double title reaches to x = 532, which a window of normal size would
    // cut off.
    SetWindowPos(h.window, nullptr, 0, 0, 550, 232, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    h.state.doubleSize = true;
    // As wide as the double title area, 314, so at offset 0 the whole strip shows.
    setStrip(h.state.surfaces.titleStripDouble, h.window, 314, 24, f().KeyColour);
    display::drawTitle(h.context(), 0);
    testsupport::WindowPixels screen = testsupport::captureClient(h.window);
    for (int y = 48; y < 72; ++y)
        for (int x = 218; x < 532; ++x) {
            // The double strip is not stretched: its band stays 4 columns wide, at x = 258 to 261.
            // Only the background behind it is doubled.
            bool ink = x - 218 >= 40 && x - 218 < 44;
            ASSERT_EQ(ink ? kInk : displaytest::mainPattern(109 + (x - 218) / 2, 24 + (y - 48) / 2), screen.at(x, y))
                << x << "," << y;
        }
}

// Erasing has two ways, the skin's picture when Transparent is on and a plain fill when it is off,
// and the first is checked in both window sizes.
TEST_F(Compositor, EraseTitleAreaShowsTheBackgroundWithoutText) {
    display::eraseTitleArea(h.context());
    testsupport::WindowPixels screen = testsupport::captureClient(h.window);
    for (int y = 24; y < 36; ++y)
        for (int x = 109; x < 266; ++x) ASSERT_EQ(displaytest::mainPattern(x, y), screen.at(x, y)) << x << "," << y;
    // The column just left of the title does not show the picture, so the match above comes from
    // the erase and not from a window that already held main.bmp.
    EXPECT_NE(displaytest::mainPattern(108, 30), screen.at(108, 30));

    f().Transparent = 0;
    display::eraseTitleArea(h.context());
    screen = testsupport::captureClient(h.window);
    // The first and last pixels of the 157 x 12 area, so a fill one pixel short on any side is
    // noticed.
    EXPECT_EQ(kTextBackground, screen.at(109, 24));
    EXPECT_EQ(kTextBackground, screen.at(265, 35));

    SetWindowPos(h.window, nullptr, 0, 0, 550, 232, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    h.state.doubleSize = true;
    f().Transparent = 1;
    display::eraseTitleArea(h.context());
    screen = testsupport::captureClient(h.window);
    // A sample of the area. The odd steps reach both halves of the doubled pixels: x - 218 is 0,
    // 3, 6, 9 and y - 48 is 0, 5, 10, 15.
    for (int y = 48; y < 72; y += 5)
        for (int x = 218; x < 532; x += 3)
            ASSERT_EQ(displaytest::mainPattern(109 + (x - 218) / 2, 24 + (y - 48) / 2), screen.at(x, y))
                << x << "," << y;
}

// The info fields are expected as one rectangle round both: from the bit rate's left edge, 111, to
// the sample rate's right edge, 156 + 11 = 167. In double size every edge is twice its normal
// value.
TEST_F(Compositor, InvalidationCoversTheAreasOfTheCurrentSize) {
    struct Case {
        bool doubleSize;
        bool title;
        RECT expected;
    } cases[] = {
        {false, true, {109, 24, 266, 36}},
        {false, false, {111, 43, 167, 50}},
        {true, true, {218, 48, 532, 72}},
        {true, false, {222, 86, 334, 100}},
    };
    // Large enough for all cases: Windows clips the update region to the client area, so a
    // normal-size window would cut the double rectangles short.
    SetWindowPos(h.window, nullptr, 0, 0, 550, 232, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Case& c : cases) {
        h.state.doubleSize = c.doubleSize;
        // Empties the update region, so that GetUpdateRect reports this case's invalidation and
        // not the sum of the earlier ones.
        ValidateRect(h.window, nullptr);
        if (c.title)
            display::invalidateTitle(h.context());
        else
            display::invalidateInfoFields(h.context());
        RECT update = {};
        // FALSE keeps the call from sending an erase message. The result is the bounding rectangle
        // of the whole update region.
        GetUpdateRect(h.window, &update, FALSE);
        EXPECT_TRUE(EqualRect(&c.expected, &update)) << c.doubleSize << c.title << ": " << update.left << ","
                                                     << update.top << "," << update.right << "," << update.bottom;
    }
    ValidateRect(h.window, nullptr);
}

// The main window's procedure as the hook makes it: the plug-in's paint handling in
// front of the host's.
display::DisplayContext* paintContext = nullptr;

// A window procedure has no parameter for the display context, so it comes through paintContext.
// While that is null, WM_PAINT goes to the host like every other message.
LRESULT CALLBACK hookedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && paintContext)
        return display::onMainWindowPaint(*paintContext, MainWindow::hostProcedure, window, message, wParam, lParam);
    return MainWindow::hostProcedure(window, message, wParam, lParam);
}

// Each case paints the window in one marker colour, invalidates a rectangle, and looks at a few
// points to see whether the title or the info fields were drawn again.
TEST_F(Compositor, PaintRedrawsWhatTheUpdateRectangleTouches) {
    const COLORREF strip = RGB(0xEE, 0x11, 0x22);
    constexpr COLORREF kMarker = RGB(3, 3, 3);
    f().Transparent = 0;
    setStrip(h.state.surfaces.titleStrip, h.window, 157, 12, strip);
    // A local that the hooked procedure reaches by pointer, so the hook must be gone before the
    // test returns.
    display::DisplayContext context = h.context();
    paintContext = &context;
    // Installed after paintContext is set, and the previous procedure is kept so that the end of
    // the test can put it back.
    LONG_PTR previous = SetWindowLongPtrA(h.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hookedProcedure));

    // Touching an edge counts as a hit. {0, 0, 109, 24} only meets the title's corner at (109, 24)
    // and redraws it, while a bottom of 23 does not. In the same way a top of 36 redraws the title
    // and 37 does not, and (167, 50) meets the corner of the info fields. The empty rectangle
    // redraws nothing.
    struct Case {
        RECT update;
        bool title, info;
    } cases[] = {
        {{0, 0, 0, 0}, false, false},        {{266, 0, 300, 24}, true, false},  {{0, 0, 108, 116}, false, false},
        {{0, 0, 109, 24}, true, false},      {{0, 0, 109, 23}, false, false},   {{0, 0, 275, 116}, true, true},
        {{100, 40, 120, 45}, false, true},   {{167, 50, 200, 60}, false, true}, {{168, 36, 275, 116}, true, false},
        {{168, 37, 275, 116}, false, false}, {{109, 36, 110, 37}, true, false},
    };
    // The host's paint leaves the whole window in one colour; what the plug-in redraws
    // differs from it. The info fields are composed only while a song plays, over the
    // picture: the second pass shows them.
    auto paint = [&](const Case& c) {
        // Drops what is still pending, or the next WM_PAINT would cover more than the case's
        // rectangle.
        ValidateRect(h.window, nullptr);
        HDC dc = GetDC(h.window);
        RECT all = {0, 0, 275, 116};
        handles::Brush marker(CreateSolidBrush(kMarker));
        FillRect(dc, &all, marker.get());
        ReleaseDC(h.window, dc);
        // An empty rectangle adds nothing to the update region, and UpdateWindow sends no WM_PAINT
        // for an empty region. This case therefore sends the message itself.
        if (IsRectEmpty(&c.update)) {
            SendMessageA(h.window, WM_PAINT, 0, 0);
        } else {
            InvalidateRect(h.window, &c.update, FALSE);
            // Sends WM_PAINT straight to the window procedure without the message queue, so the
            // painting is complete when the capture is taken.
            UpdateWindow(h.window);
        }
        return testsupport::captureClient(h.window);
    };
    auto labelOf = [](const Case& c) {
        return std::to_string(c.update.left) + "," + std::to_string(c.update.top) + "," +
               std::to_string(c.update.right) + "," + std::to_string(c.update.bottom);
    };
    for (const Case& c : cases) {
        testsupport::WindowPixels screen = paint(c);
        // Both points lie in the title area. With Transparent off, x = 200 shows the strip's plain
        // colour and x = 150 its ink band, which covers 149 to 152.
        EXPECT_EQ(c.title ? strip : kMarker, screen.at(200, 30)) << labelOf(c);
        EXPECT_EQ(c.title ? kInk : kMarker, screen.at(150, 30)) << labelOf(c);
    }
    f().Transparent = 1;
    f().TransparentInfo = 1;
    h.state.playbackActive = true;
    // The position is taken from the loaded geometry. The point read lies one pixel inside the
    // field, away from its border.
    const display::DisplayArea& bitrate = h.state.geometry.normal.bitrateField;
    for (const Case& c : cases) {
        testsupport::WindowPixels screen = paint(c);
        EXPECT_EQ(c.info, screen.at(bitrate.left + 1, bitrate.top + 1) != kMarker) << labelOf(c) << ": info fields";
    }
    h.state.playbackActive = false;
    // The old procedure returns before the local context ends, so no later WM_PAINT can reach it
    // through the pointer.
    SetWindowLongPtrA(h.window, GWLP_WNDPROC, previous);
    paintContext = nullptr;
}

// Counts live GDI objects before and after many rounds of the same work. A single object left
// behind per round would add up to 40.
TEST_F(Compositor, RepeatedReloadsAndCompositionsLeaveNoGdiObjectBehind) {
    h.settings.registryFonts.ShadowInfo = 1;
    setStrip(h.state.surfaces.titleStrip, h.window, 400, 12, f().KeyColour);
    DibSurface source(30, 12, kFieldKey);
    DibSurface destination(30, 12, kGrey);
    // Taken once the fixture's surfaces, the strip and both test surfaces exist, so that only
    // growth during the loop counts.
    long before = handles::liveGdiObjects();
    for (int i = 0; i < 40; ++i) {
        display::reloadSkinDisplay(h.context(), false);
        // Columns 0 to 28 of the 30, so the shadow one column to the right still falls inside the
        // area.
        source.set(i % 29, 3, kInk);
        // Runs over the enum by number and ends at TimeGridDouble; an area added after that one
        // would not be covered. The shadowed titles return 0 here, so the result is not checked: a
        // refusal must leave nothing behind either.
        for (int area = 0; area <= static_cast<int>(BackgroundArea::TimeGridDouble); ++area)
            for (bool shadow : {false, true})
                display::composeTransparent(h.context(), destination.dc(), 0, 0, 30, 12, source.dc(), 0, 0, kFieldKey,
                                            Background{static_cast<BackgroundArea>(area), shadow});
        display::drawTitle(h.context(), i);
        display::eraseTitleArea(h.context());
        // Alternates between the plain fill and the picture, so both ways of erasing are part of
        // the count.
        f().Transparent = i % 2;
        display::eraseTitleArea(h.context());
    }
    EXPECT_EQ(before, handles::liveGdiObjects());

    // The same in Compatible mode, including building and tearing down its surfaces.
    long start = handles::liveGdiObjects();
    for (int i = 0; i < 5; ++i) {
        // Built and destroyed within each round, so its surfaces must be gone again when the
        // objects are counted after the loop.
        Harness compatible(h.window, true);
        snprintf(compatible.settings.skinsDirectory, sizeof compatible.settings.skinsDirectory, "%s",
                 skins.directory().c_str());
        snprintf(compatible.settings.skinName, sizeof compatible.settings.skinName, "%s", "Generated");
        compatible.settings.registryFonts.TransparentTime = 1;
        compatible.settings.registryFonts.ShadowInfo = 1;
        for (int j = 0; j < 4; ++j) display::reloadSkinDisplay(compatible.context(), false);
        // Shows that the reloads really took the settings, so the count does not rest on reloads
        // that did nothing.
        EXPECT_EQ(1, compatible.settings.effectiveFonts.TransparentTime);
    }
    EXPECT_EQ(start, handles::liveGdiObjects());
}

// Every pixel of a w x h area of a surface, row by row.
std::vector<COLORREF> pixelsOf(const DibSurface& surface, int w, int h) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(surface.at(x, y));
    return pixels;
}

// The same inputs through each pass give the same pixels: sources mixing the key, the
// key colour, the shadow colour and other colours, with and without the shadow; and
// coverage of every level, per channel and grey, saturating included, in runs of none
// and of full coverage, with and without the strip's spans. Widths leave a tail after the wide steps.
TEST_F(Compositor, EveryPixelPassGivesTheSamePixels) {
#if defined(__x86_64__)
    // Every x86-64 processor has SSE2, so the detection can give no other answer there.
    EXPECT_EQ(display::PixelPass::Sse2, display::detectedPixelPass());
#endif
    // Scalar comes first, so its result is the reference that the other two are compared with.
    const display::PixelPass passes[] = {display::PixelPass::Scalar, display::PixelPass::Mmx, display::PixelPass::Sse2};
    // The key is there three times, so about three pixels in seven are transparent.
    const COLORREF palette[] = {kFieldKey, kFieldKey, kFieldKey, f().KeyColour, kTextBackground, kInk, kGrey};
    // A fixed start value gives the same pictures on every run, so a failure can be repeated.
    unsigned seed = 12345;
    // The shift drops the low bits, which repeat after very few steps in a generator of this kind.
    // The overflow is intended: unsigned arithmetic wraps.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int w : {1, 2, 5, 37, 157}) {
        const int hgt = 9;
        DibSurface source(w, hgt, kFieldKey);
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) source.set(x, y, palette[next() % 7]);
        display::StripCoverage strip;
        strip.width = w;
        strip.height = hgt;
        // Runs of uncovered and wholly covered pixels (the passes' shortcuts) between
        // pixels of any coverage; an uncovered pixel has no colour of its own.
        uint32_t kind = 0;
        for (int i = 0; i < w * hgt; ++i) {
            // A new kind every six pixels, counted through the whole strip and not per row, so
            // runs also cross the ends of rows.
            if (i % 6 == 0) kind = next() % 4;
            uint32_t grey = next() & 0xFF;
            // Kind 2 spreads one level over the three channels, so 0x80 gives 0xFF808080. Kind 3
            // gives each channel a level of its own.
            uint32_t coverage = kind == 0   ? display::kUncovered
                                : kind == 1 ? display::kFullyCovered
                                : kind == 2 ? 0xFF000000 | grey * 0x010101
                                            : 0xFF000000 | (next() & 0xFFFFFF);
            ASSERT_TRUE(strip.colour.push_back(coverage == display::kUncovered ? 0 : next() & 0xFFFFFF));
            ASSERT_TRUE(strip.coverage.push_back(coverage));
        }
        // The same strip with its spans found: the passes copy what lies outside them and
        // blend only the listed pixels, from any column on.
        display::StripCoverage spanned;
        // Copied field by field, so that the search for spans fills in this copy alone and the
        // first strip stays without them.
        spanned.width = strip.width;
        spanned.height = strip.height;
        ASSERT_TRUE(spanned.colour.assign(strip.colour.begin(), strip.colour.end()));
        ASSERT_TRUE(spanned.coverage.assign(strip.coverage.begin(), strip.coverage.end()));
        display::findCoverageSpans(spanned);
        struct Way {
            Background background;
            bool byCoverage;
        };
        for (Way way : {Way{{BackgroundArea::Title}, false}, Way{{BackgroundArea::Bitrate, true}, false},
                        Way{{BackgroundArea::TitleDouble}, false}, Way{{BackgroundArea::TimeDisplay, true}, false},
                        Way{{BackgroundArea::TitleDouble}, true}}) {
            // A second start column makes the passes begin inside a row. For width 157 it is 52,
            // and 157 - 52 = 105 columns are drawn, up to the strip's end. For widths 1 and 2 it
            // is 0 again.
            for (int sx : {0, w / 3}) {
                // Only the coverage strip is drawn from a start column; the keyed source would
                // repeat the same composition.
                if (!way.byCoverage && sx > 0) continue;
                // New for each way and start column: the first result, scalar and without spans,
                // fills it, and the other five are compared with it.
                std::vector<COLORREF> reference;
                for (display::PixelPass pass : passes) {
                    display::forcePixelPass(pass);
                    for (const display::StripCoverage* coverage : {&strip, &spanned}) {
                        DibSurface destination(w, hgt, kGrey);
                        if (way.byCoverage)
                            ASSERT_EQ(1, display::composeCoverage(h.context(), destination.dc(), 0, 0, w - sx, hgt,
                                                                  *coverage, sx, way.background));
                        else
                            ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, w, hgt,
                                                                     source.dc(), 0, 0, kFieldKey, way.background));
                        std::vector<COLORREF> pixels = pixelsOf(destination, w, hgt);
                        if (reference.empty()) reference = pixels;
                        EXPECT_EQ(reference, pixels)
                            << "width " << w << " column " << sx << " background "
                            << static_cast<int>(way.background.area) << " coverage " << way.byCoverage << " pass "
                            << static_cast<int>(pass) << " spans " << (coverage == &spanned);
                    }
                }
            }
        }
    }
    // The forced pass is not part of the fixture's state, so it would carry over into the tests
    // that follow.
    display::unforcePixelPass();
}

// A title strip of 32-bit pixels (a section read in place), drawn as buildTitleStrips
// draws one: a new bitmap, then its pixels. Runs of the key, long and short, between
// runs of other colours, the key colour after the shadow and the shadow colour among them.
void drawKeyedStrip(handles::Surface& strip, int width, int height, const std::vector<COLORREF>& palette,
                    unsigned seed) {
    uint32_t* bits = nullptr;
    // The pixels are written through the returned pointer after the bitmap is already in the
    // surface.
    strip.setBitmap(display::createDib32(width, height, &bits));
    ASSERT_NE(nullptr, bits);
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int y = 0; y < height; ++y) {
        COLORREF colour = palette[0];
        for (int x = 0, run = 0; x < width; ++x, --run) {
            if (run <= 0) {
                // Three runs in five are key, of 1 to 40 pixels; the others have 1 to 12. An
                // other-coloured run may also draw palette[0], so two key runs can adjoin.
                bool key = next() % 5 < 3;
                run = key ? 1 + next() % 40 : 1 + next() % 12;
                colour = key ? palette[0] : palette[next() % palette.size()];
            }
            // Bottom-up, 0x00RRGGBB.
            bits[(height - 1 - y) * width + x] = GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
        }
    }
}

// A title strip is composed once for its key, shadow and colours and then from its spans:
// at every scroll offset, from the first row or below it, with and without the shadow,
// in every pass, the pixels are those of the same source composed pixel by pixel (a
// source that is no title strip). New colours, and a new picture in the strip with the
// colours last used, are followed.
TEST_F(Compositor, ATitleStripFromItsSpansGivesThePixelsOfAnyOtherSource) {
    const COLORREF key = kFieldKey;
    // The key must come first, as drawKeyedStrip takes palette[0] for its key runs.
    const std::vector<COLORREF> palette = {key, kInk, f().KeyColour, kTextBackground, kNumbersBackground, kGrey};
    const int width = 260, height = 14, w = 157;
    handles::Surface& strip = h.state.surfaces.titleStripDouble;
    const display::PixelPass passes[] = {display::PixelPass::Scalar, display::PixelPass::Mmx, display::PixelPass::Sse2};
    // Composes the strip's picture twice, once from a copy in an ordinary surface and once from
    // the strip itself in every pass, and requires equal pixels.
    auto check = [&](int sx, int sy, Background background) {
        // From row sy down to the strip's bottom: 14 rows, or 11 when sy is 3.
        const int hgt = height - sy;
        DibSurface plain(width, height, kGrey);
        BitBlt(plain.dc(), 0, 0, width, height, strip.dc(), 0, 0, SRCCOPY);
        DibSurface expected(w, hgt, kGrey);
        // The reference uses the pass the program would choose by itself and not one left forced.
        display::unforcePixelPass();
        ASSERT_EQ(1, display::composeTransparent(h.context(), expected.dc(), 0, 0, w, hgt, plain.dc(), sx, sy, key,
                                                 background));
        const std::vector<COLORREF> reference = pixelsOf(expected, w, hgt);
        for (display::PixelPass pass : passes) {
            display::forcePixelPass(pass);
            DibSurface destination(w, hgt, kGrey);
            ASSERT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, w, hgt, strip.dc(), sx, sy,
                                                     key, background));
            ASSERT_EQ(reference, pixelsOf(destination, w, hgt))
                << "background " << static_cast<int>(background.area) << " at " << sx << "," << sy << " pass "
                << static_cast<int>(pass);
        }
        display::unforcePixelPass();
    };
    drawKeyedStrip(strip, width, height, palette, 7919u);
    for (COLORREF shadowColour : {kTextBackground, kInk}) {
        // Changed with the strip's picture left as it is, so spans found for the former shadow
        // colour must not be used again. kInk is also a colour in the strip, so here a shadow
        // looks like ordinary ink.
        f().TextBackground = shadowColour;
        for (Background background :
             {Background{BackgroundArea::TitleDouble}, Background{BackgroundArea::Bitrate, true},
              Background{BackgroundArea::TimeDisplay, true}})
            for (int sy : {0, 3})
                for (int sx : {0, 1, 2, 5, 38, 103}) {
                    SCOPED_TRACE("shadow colour " + std::to_string(shadowColour));
                    // The largest offset, 103, ends exactly at the strip's last column: 103 + 157
                    // = 260.
                    check(sx, sy, background);
                }
    }
    // The strip was composed from its spans, not pixel by pixel.
    const display::KeyedStrip& keyed = h.state.compositorScratch.keyedStrips[1];
    // The kept entry carries the stamp of the strip's present picture, and the next line finds one
    // element for each of its 260 * 14 = 3640 pixels.
    EXPECT_EQ(strip.pictureStamp(), keyed.stripStamp);
    EXPECT_EQ(static_cast<size_t>(width) * height, keyed.shown.size());

    // Only the picture changes. The check after it repeats the arguments of the last one in the
    // loops, so spans kept from the old picture would fit the call in all else and show as wrong
    // pixels.
    drawKeyedStrip(strip, width, height, palette, 104729u);
    SCOPED_TRACE("a new picture");
    check(103, 3, Background{BackgroundArea::TimeDisplay, true});
}

// A cached background is used only while it shows the same: each change of what it
// shows, made after a composition filled the cache, gives the pixels of a composition
// made afresh. Every case first checks that its change shows at all.
TEST_F(Compositor, CachedBackgroundsFollowEveryChangeOfWhatTheyShow) {
    std::string other = skins.skin("Other") + "\\main.bmp";
    skingen::RgbImage picture = displaytest::mainImage();
    // Flipping fixed bits changes every pixel, so the second skin's picture differs from the first
    // everywhere.
    for (auto& pixel : picture.pixels) pixel ^= 0x5A3C1E;
    skins.writeBmp("Other", "main.bmp", picture);
    display::DisplayGeometry& g = h.state.geometry;
    // A background and size to fill the cache with, a change, and the background and size to
    // compose afterwards. Where the change does nothing, the new background or size is itself the
    // change.
    struct Case {
        const char* what;
        Background background;
        int w, hgt;
        std::function<void()> change;
        Background backgroundAfter;
        int wAfter, hAfter;
    } cases[] = {
        {"skin picture",
         Background{BackgroundArea::TitleDouble},
         314,
         24,
         [&] { ASSERT_EQ(1, display::loadMainBitmap(h.context(), other.c_str())); },
         {BackgroundArea::TitleDouble},
         314,
         24},
        {"title left",
         Background{BackgroundArea::Title},
         157,
         12,
         [&] { g.normal.title.left += 3; },
         {BackgroundArea::Title},
         157,
         12},
        {"title top",
         Background{BackgroundArea::Title},
         157,
         12,
         [&] { g.normal.title.top += 2; },
         {BackgroundArea::Title},
         157,
         12},
        {"double title from the normal offsets",
         Background{BackgroundArea::TitleDouble},
         314,
         24,
         [&] { g.normal.title.left += 5; },
         {BackgroundArea::TitleDouble},
         314,
         24},
        {"double title height",
         Background{BackgroundArea::TitleDouble},
         314,
         24,
         [&] { g.doubled.title.height -= 8; },
         {BackgroundArea::TitleDouble},
         314,
         24},
        {"normal to double size",
         Background{BackgroundArea::Title},
         157,
         12,
         [] {},
         {BackgroundArea::TitleDouble},
         314,
         24},
        {"field rectangle", Background{BackgroundArea::Bitrate}, 15, 6, [] {}, {BackgroundArea::Bitrate}, 20, 10},
    };
    for (const Case& c : cases) {
        // Loads the first skin again, as the first case leaves the other skin's picture in the
        // main surface.
        SetUp();
        // Large enough for the compositions before and after the change.
        const int w = std::max(c.w, c.wAfter), hgt = std::max(c.hgt, c.hAfter);
        // Key everywhere, so the composed pixels are the background and nothing else.
        DibSurface source(w, hgt, kFieldKey);
        auto compose = [&](Background background, int cw, int ch) {
            DibSurface destination(cw, ch, kGrey);
            EXPECT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, cw, ch, source.dc(), 0, 0,
                                                     kFieldKey, background));
            return pixelsOf(destination, cw, ch);
        };
        std::vector<COLORREF> stale = compose(c.background, c.w, c.hgt);
        c.change();
        std::vector<COLORREF> cached = compose(c.backgroundAfter, c.wAfter, c.hAfter);
        // Empties every cache entry, so the next composition must make its background anew and can
        // serve as the reference.
        for (display::CachedBackground& b : h.state.compositorScratch.backgrounds) b = display::CachedBackground();
        std::vector<COLORREF> fresh = compose(c.backgroundAfter, c.wAfter, c.hAfter);
        // With different sizes the two results differ in length anyway, and the comparison would
        // prove nothing.
        if (c.w == c.wAfter && c.hgt == c.hAfter) {
            ASSERT_NE(stale, fresh) << c.what << ": the change does not show";
        }
        EXPECT_EQ(fresh, cached) << c.what;
    }
}

// Too large to create: the message comes once per run, and the image still shows.
TEST_F(Compositor, AFailedCreationIsReportedOnceAndDrawingGoesOn) {
    // In place before the first composition, because a message box is modal: the call that shows
    // it does not return until the box is closed.
    testsupport::MessageBoxWatcher watcher;
    DibSurface source(20, 10, kFieldKey);
    source.set(0, 0, kInk);
    DibSurface destination(20, 10, kGrey);
    // 1,048,576 pixels a side: at four bytes each that is 4 TiB, more than any bitmap can have.
    const int huge = 1 << 20;
    long before = handles::liveGdiObjects();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(1, display::composeTransparent(h.context(), destination.dc(), 0, 0, huge, huge, source.dc(), 0, 0,
                                                 kFieldKey, Background{BackgroundArea::Title}));
    // Three failures, one message. It must be an ASSERT, as the next lines read the first entry.
    ASSERT_EQ(1u, watcher.seen().size());
    EXPECT_EQ("failed", watcher.seen()[0].text);
    EXPECT_EQ("Kestovan Glyphora Plug-In v2.99J", watcher.seen()[0].caption);
    EXPECT_EQ(testsupport::MessageBoxIcon::Exclamation, watcher.seen()[0].icon);
    EXPECT_EQ(h.window, watcher.seen()[0].owner);
    // The call returns 1 and the ink arrives although no composition bitmap could be made.
    EXPECT_EQ(kInk, destination.at(0, 0));
    EXPECT_EQ(before, handles::liveGdiObjects());

    // Normal compositions still work afterwards.
    DibSurface small(20, 10, kGrey);
    EXPECT_EQ(1, display::composeTransparent(h.context(), small.dc(), 0, 0, 20, 10, source.dc(), 0, 0, kFieldKey,
                                             Background{BackgroundArea::Title}));
    // Source pixel (1, 0) is key, so the title background shows: 109 + 1 = 110 in row 24. The
    // earlier failures do not keep later calls from composing.
    EXPECT_EQ(displaytest::mainPattern(110, 24), small.at(1, 0));
    EXPECT_EQ(1u, watcher.seen().size());
}

}  // namespace
