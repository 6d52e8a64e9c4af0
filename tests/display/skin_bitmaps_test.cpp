// Skin bitmaps: surfaces, colour sampling, the key choice, the time and digit grids.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "plugin/display/compositor.h"
#include "plugin/display/key_colour.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/skin_display.h"
#include "tests/display/display_fixture.h"

namespace {

using displaytest::Harness;
using displaytest::MainWindow;
using displaytest::SkinsFolder;

// Checks how a skin's bitmaps become the plug-in's drawing surfaces and colours. The key colour
// tests hand font settings straight to the chooser; the surface and skin tests build a Harness,
// write generated bitmaps into a SkinsFolder, run a load and read the result back with GetPixel
// and GetObject. A reload starts from registryFonts and leaves its outcome in effectiveFonts, so
// tests set the first before the call and read the second after it. Expected pixels come from the
// pattern functions that also describe the generated bitmaps.
constexpr COLORREF kInk = RGB(0x10, 0xE0, 0x30);
constexpr COLORREF kDigitBackground = RGB(0x22, 0x11, 0x05);
// Left edges of the four time digits, counted from x 48 of main.bmp. The steps are uneven, 12, 18
// and 12 pixels, so a cell's background cannot be found with one fixed step.
constexpr int kTimeDigitX[4] = {0, 12, 30, 42};

// Colours written BBGGRR in the tables below, as COLORREF values.
struct KeyCase {
    const char* label;
    COLORREF text[6];
    COLORREF background;
    // The first candidate in table order that no text colour and not the background is near.
    COLORREF expected;
};

TEST(KeyColour, CandidatesAreTheTwentySixColoursOfZeroHalfAndFullComponentsWithoutFFFF00) {
    // A set drops duplicates, so a size of 26 means 26 different colours. Three levels in three
    // components give 27 combinations; with FFFF00 absent and the component check below passed,
    // the other 26 must all be there.
    std::set<uint32_t> seen(display::KeyCandidates, display::KeyCandidates + display::kKeyCandidateCount);
    EXPECT_EQ(26u, seen.size());
    EXPECT_EQ(0u, seen.count(0xFFFF00));
    for (uint32_t c : seen)
        for (int shift = 0; shift <= 16; shift += 8) {
            uint32_t component = (c >> shift) & 0xFF;
            EXPECT_TRUE(component == 0 || component == 0x80 || component == 0xFF) << std::hex << c;
        }
    // Positions matter as well as contents: candidates are tried in table order, and the keys
    // expected further down depend on it.
    EXPECT_EQ(0x000000u, display::KeyCandidates[0]);
    EXPECT_EQ(0xFFFF80u, display::KeyCandidates[24]);
}

TEST(KeyColour, NearMeansEveryComponentWithinTwelveAboveTheCandidate) {
    struct Row {
        uint32_t colour, candidate;
        bool isNear;
    } rows[] = {
        {0x7F7F7F, 0x808080, false}, {0x8B8B8B, 0x808080, true},  {0x8C8C8C, 0x808080, false},
        {0x00000A, 0x000000, true},  {0x0B0B0B, 0x000000, true},  {0x0C0000, 0x000000, false},
        {0xFFFFFF, 0xFFFFFF, true},  {0xFEFFFF, 0xFFFFFF, false}, {0x808B80, 0x808080, true},
    };
    // A component is near from the candidate's value up to 11 above it: 8B is 80 plus 11 and
    // passes, 8C is 80 plus 12 and fails, and 7F fails because nothing below the candidate counts.
    // One component out of range is enough to reject, as 0C0000 against 000000 shows.
    for (const Row& r : rows)
        EXPECT_EQ(r.isNear, display::isNearCandidate(r.colour, r.candidate))
            << std::hex << r.colour << " vs " << r.candidate;
}

TEST(KeyColour, ChooseSkipsEveryCandidateATextColourIsNear) {
    const KeyCase cases[] = {
        {"00000A and 00FF00 on FFFFFF",
         {0x00000A, 0x00FF00, 0x00000A, 0x00FF00, 0x00000A, 0x00FF00},
         0xFFFFFF,
         0x000080},
        {"background near 000000 only",
         {0x000080, 0x000080, 0x000080, 0x000080, 0x000080, 0x000080},
         0x050505,
         0x0000FF},
        {"nothing near", {0x123456, 0x123456, 0x123456, 0x123456, 0x123456, 0x123456}, 0x654321, 0x000000},
    };
    // In the first case 00000A takes 000000, so the next candidate, 000080, wins. In the second
    // the background 050505 takes 000000 and the text takes 000080, which leaves 0000FF. With
    // nothing near, the first candidate stands.
    for (const KeyCase& k : cases) {
        settings::FontSettings f;
        memcpy(f.TextColours, k.text, sizeof k.text);
        f.TextBackground = k.background;
        display::chooseKeyColour(f, false);
        EXPECT_EQ(k.expected, f.KeyColour) << k.label;
    }
}

// Compatible mode compares 21 colours: enough to exclude the first thirteen candidates
// and reach 808080 with the fourteenth.
TEST(KeyColour, CompatibleModeAlsoComparesTheDigitColours) {
    struct Row {
        const char* label;
        COLORREF probe;
        COLORREF expected;
    } rows[] = {
        {"7F7F7F leaves 808080", 0x7F7F7F, 0x808080},
        {"8B8B8B takes 808080", 0x8B8B8B, 0x8080FF},
        {"8C8C8C leaves 808080", 0x8C8C8C, 0x808080},
    };
    for (const Row& r : rows) {
        settings::FontSettings f;
        // Thirteen candidates are used up in table order: 0 to 5 by the text, 6 by the background
        // and 7 to 12 by the first six digit colours. The other seven digit colours and the digit
        // background carry the probe, so the probe alone decides about candidate 13.
        for (int i = 0; i < 6; ++i) f.TextColours[i] = display::KeyCandidates[i];
        f.TextBackground = display::KeyCandidates[6];
        for (int i = 0; i < 6; ++i) f.NumbersColours[i] = display::KeyCandidates[7 + i];
        for (int i = 6; i < 13; ++i) f.NumbersColours[i] = r.probe;
        f.NumbersBackground = r.probe;
        display::chooseKeyColour(f, true);
        EXPECT_EQ(r.expected, f.KeyColour) << r.label;
        // The same settings in normal mode: the text colours and their background exclude
        // candidates 0 to 6, and number 7 is free although a digit colour equals it.
        display::chooseKeyColour(f, false);
        EXPECT_EQ(display::KeyCandidates[7], f.KeyColour) << r.label << ": normal mode ignores the digits";
    }
}

// GetObject returns the number of bytes it filled in. A DIB section fills the whole DIBSECTION, an
// ordinary bitmap just the BITMAP part, so the returned length tells the two kinds apart.
BITMAP bitmapOf(const handles::Surface& surface, DIBSECTION* dib, bool* isDib) {
    BITMAP info = {};
    GetObjectA(surface.bitmap(), sizeof info, &info);
    *isDib = GetObjectA(surface.bitmap(), sizeof *dib, dib) == sizeof *dib;
    return info;
}

TEST(DisplaySurfaces, SizesAndFormatsFollowTheMode) {
    HWND window = MainWindow::shared();
    struct Expect {
        const char* name;
        handles::Surface display::DisplaySurfaces::*surface;
        int width, height;  // normal mode, 24-bit device-independent unless 1 x 1
    } table[] = {
        {"digitGrid", &display::DisplaySurfaces::digitGrid, 100, 56},
        {"digitGridDouble", &display::DisplaySurfaces::digitGridDouble, 200, 112},
        {"timeGrid", &display::DisplaySurfaces::timeGrid, 100, 56},
        {"timeGridDouble", &display::DisplaySurfaces::timeGridDouble, 200, 112},
        {"infoScratch", &display::DisplaySurfaces::infoScratch, 54, 14},
        {"mainSurface", &display::DisplaySurfaces::mainSurface, 1, 1},
        {"titleStrip", &display::DisplaySurfaces::titleStrip, 1, 1},
        {"titleStripDouble", &display::DisplaySurfaces::titleStripDouble, 1, 1},
    };
    for (bool compatible : {false, true}) {
        Harness h(window, compatible);
        ASSERT_TRUE(h.state.surfacesCreated);
        for (const Expect& e : table) {
            const handles::Surface& surface = h.state.surfaces.*e.surface;
            ASSERT_TRUE(static_cast<bool>(surface)) << e.name;
            DIBSECTION dib = {};
            bool isDib = false;
            BITMAP info = bitmapOf(surface, &dib, &isDib);
            // Compatible mode expects 1 x 1 for each entry, whatever size the table gives. The
            // digit grid, for one, gets its real size there when a skin's digit bitmap is loaded.
            bool large = e.width > 1 && !compatible;
            EXPECT_EQ(large ? e.width : 1, info.bmWidth) << e.name << " compatible " << compatible;
            EXPECT_EQ(large ? e.height : 1, info.bmHeight) << e.name << " compatible " << compatible;
            if (large) {
                EXPECT_TRUE(isDib) << e.name;
                EXPECT_EQ(24, dib.dsBmih.biBitCount) << e.name;
                EXPECT_GT(dib.dsBmih.biHeight, 0) << e.name << ": bottom-up rows";
                // GetPixel returns CLR_INVALID outside the bitmap, so black in the far corner
                // shows both that the surface reaches its full size and that it starts out
                // cleared.
                EXPECT_EQ(RGB(0, 0, 0), GetPixel(surface.dc(), e.width - 1, e.height - 1)) << e.name;
            }
            // COLORONCOLOR drops or repeats pixels without mixing them. Blended pixels would no
            // longer equal the key or the sampled colours.
            EXPECT_EQ(COLORONCOLOR, GetStretchBltMode(surface.dc())) << e.name;
        }
    }
}

TEST(DefaultTextColours, SampledFromTheHostTextBitmapWithAnExactKey) {
    const COLORREF text[6] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x000080};
    displaytest::HostResourceModule host(displaytest::textImage(text, 0x0000FF));
    ASSERT_NE(nullptr, host.get());
    MainWindow window(275, 116, host.get());
    Harness h(window.get());
    // Building the harness has already loaded the defaults into the registry copy. The explicit
    // call at the end repeats the load for its return value, 1 when the bitmap was found.
    const settings::FontSettings& f = h.settings.registryFonts;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text[i], f.TextColours[i]) << i;
    EXPECT_EQ(0x0000FFu, f.TextBackground);
    EXPECT_EQ(0x0000FFu, f.NumbersBackground);
    for (COLORREF c : f.NumbersColours) EXPECT_EQ(0x000000u, c);
    // 000000 and 000080 are taken exactly; 0000FF is the background: 008000 is next.
    EXPECT_EQ(0x008000u, f.KeyColour);
    EXPECT_EQ(1, display::loadDefaultTextColours(h.context()));
}

TEST(DefaultTextColours, AHostWithoutItsTextBitmapGivesWhiteOnBlack) {
    Harness h(MainWindow::shared());
    // The return value is 0, yet the settings are filled in. The black background takes candidate
    // 000000, so the key is the next one, 000080.
    EXPECT_EQ(0, display::loadDefaultTextColours(h.context()));
    const settings::FontSettings& f = h.settings.registryFonts;
    for (COLORREF c : f.TextColours) EXPECT_EQ(0xFFFFFFu, c);
    EXPECT_EQ(0x000000u, f.TextBackground);
    EXPECT_EQ(0x000080u, f.KeyColour);
}

// Fixture for skin loads in normal mode. The settings name a skin whose files are not written
// here, so each test decides which bitmaps exist. The shared window supplies no text bitmap, so
// the registry copy starts as white on black.
class SkinLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Asked for in the registry copy, so that a test can see a load switch it off in the
        // effective copy when a picture is missing.
        h.settings.registryFonts.TransparentTime = 1;
        snprintf(h.settings.skinsDirectory, sizeof h.settings.skinsDirectory, "%s", skins.directory().c_str());
        snprintf(h.settings.skinName, sizeof h.settings.skinName, "%s", "Generated");
    }
    void writeFullSkin() {
        skins.writeBmp("Generated", "text.bmp", displaytest::textImage(kText, kTextBackground));
        skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
        skins.writeBmp("Generated", "nums_ex.bmp", displaytest::digitImage(kInk, kDigitBackground));
    }
    static constexpr COLORREF kText[6] = {0x00000A, 0x00FF00, 0x00000A, 0x00FF00, 0x00000A, 0x00FF00};
    static constexpr COLORREF kTextBackground = 0xFFFFFF;

    SkinsFolder skins;
    Harness h{MainWindow::shared()};
};

constexpr COLORREF SkinLoad::kText[6];

TEST_F(SkinLoad, TextColoursAndKeyComeFromTheSkin) {
    writeFullSkin();
    // With false the registry is not read again, so the values SetUp put into registryFonts stay
    // in force.
    display::reloadSkinDisplay(h.context(), false);
    const settings::FontSettings& f = h.settings.effectiveFonts;
    EXPECT_EQ(1, f.TextBitmapLoaded);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(kText[i], f.TextColours[i]) << i;
    EXPECT_EQ(kTextBackground, f.TextBackground);
    // 00000A excludes candidate 000000. White on black gives the same key, so it is the colour
    // checks above that show the skin was used.
    EXPECT_EQ(0x000080u, f.KeyColour);
    // The registry copy keeps the host's colours.
    EXPECT_EQ(0xFFFFFFu, h.settings.registryFonts.TextColours[1]);
}

TEST_F(SkinLoad, MissingTextBitmapKeepsTheDefaultColoursAndKey) {
    writeFullSkin();
    skins.remove("Generated", "text.bmp");
    display::reloadSkinDisplay(h.context(), false);
    const settings::FontSettings& f = h.settings.effectiveFonts;
    // A missing text.bmp costs just the colours, which stay at the defaults with the key chosen
    // for them. Transparency depends on main.bmp and stays on.
    EXPECT_EQ(0, f.TextBitmapLoaded);
    EXPECT_EQ(1, f.Transparent);
    for (COLORREF c : f.TextColours) EXPECT_EQ(0xFFFFFFu, c);
    EXPECT_EQ(0x000000u, f.TextBackground);
    EXPECT_EQ(0x000080u, f.KeyColour);
}

TEST_F(SkinLoad, MissingMainBitmapTurnsTransparencyOff) {
    writeFullSkin();
    skins.remove("Generated", "main.bmp");
    display::reloadSkinDisplay(h.context(), false);
    // Without main.bmp there is no picture to show through, so both flags are cleared although
    // nums_ex.bmp is present and the registry copy asks for time transparency.
    EXPECT_EQ(0, h.settings.effectiveFonts.Transparent);
    EXPECT_EQ(0, h.settings.effectiveFonts.TransparentTime);
    EXPECT_EQ(1, h.settings.effectiveFonts.TextBitmapLoaded);
}

TEST_F(SkinLoad, MainBitmapGivesTheTimeGridBackgrounds) {
    skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
    ASSERT_EQ(1, display::loadMainBitmap(h.context(), (skins.skin("Generated") + "\\main.bmp").c_str()));
    HDC grid = h.state.surfaces.timeGrid.dc();
    HDC gridDouble = h.state.surfaces.timeGridDouble.dc();
    // Each row belongs to one digit position, and its ten cells repeat that position's background.
    // Row 2, cell 3, x 9, y 13 comes from (87, 39) of main.bmp and lands at (39, 41), or at (79,
    // 83) in the double grid, the last pixel of its 2 x 2 block.
    for (int row = 0; row < 4; ++row)
        for (int cell = 0; cell < 10; ++cell)
            for (int y = 0; y < 14; y += 13)
                for (int x = 0; x < 10; x += 9) {
                    COLORREF expected = displaytest::mainPattern(48 + kTimeDigitX[row] + x, 26 + y);
                    ASSERT_EQ(expected, GetPixel(grid, 10 * cell + x, 14 * row + y)) << row << "," << cell;
                    ASSERT_EQ(expected, GetPixel(gridDouble, 20 * cell + 2 * x + 1, 28 * row + 2 * y + 1));
                }
    EXPECT_EQ(displaytest::mainPattern(200, 100), GetPixel(h.state.surfaces.mainSurface.dc(), 200, 100));
}

TEST_F(SkinLoad, Rle8MainBitmapGivesTheSameTimeGridAsUncompressed) {
    skins.writeBmp("Plain", "main.bmp", displaytest::indexedMainImage(), skingen::BmpEncoding::Rgb24);
    skins.writeBmp("Packed", "main.bmp", displaytest::indexedMainImage(), skingen::BmpEncoding::Rle8);
    std::vector<COLORREF> grids[2];
    const char* names[2] = {"Plain", "Packed"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(1, display::loadMainBitmap(h.context(), (skins.skin(names[i]) + "\\main.bmp").c_str())) << names[i];
        // The normal grid is covered by the upper left 100 x 56 of the same loop, so pixels of
        // both grids are mixed in one list. The order is the same in both rounds, which is what
        // the comparison needs.
        for (int y = 0; y < 112; ++y)
            for (int x = 0; x < 200; ++x) {
                if (x < 100 && y < 56) grids[i].push_back(GetPixel(h.state.surfaces.timeGrid.dc(), x, y));
                grids[i].push_back(GetPixel(h.state.surfaces.timeGridDouble.dc(), x, y));
            }
    }
    EXPECT_EQ(grids[0], grids[1]);
    // Two equally empty grids would also compare equal, so the first pixel must be main.bmp's (48,
    // 26), index 26 * 275 + 48 = 7198.
    EXPECT_EQ(displaytest::indexedMainImage().pixels[26 * 275 + 48], grids[0][0]);
}

TEST_F(SkinLoad, AFailedMainBitmapAfterItsHeadersLeavesTheSurfaceEmpty) {
    skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
    std::string path = skins.skin("Generated") + "\\main.bmp";
    ASSERT_EQ(1, display::loadMainBitmap(h.context(), path.c_str()));
    // Headers of a huge image: the reader gets past them, then cannot create it.
    std::vector<uint8_t> bad = skingen::encodeBmp(displaytest::mainImage(), skingen::BmpOptions{});
    int32_t huge = 1 << 30;
    // Offset 18 is the width in a BMP: 14 bytes of file header and the 4-byte size field of the
    // info header come before it.
    memcpy(&bad[18], &huge, 4);
    FILE* file = fopen(path.c_str(), "wb");
    // 54 bytes are the two headers, 14 and 40, with no pixel data after them.
    fwrite(bad.data(), 1, 54, file);
    fclose(file);
    EXPECT_EQ(0, display::loadMainBitmap(h.context(), path.c_str()));
    // The earlier picture is given up here, not kept. The DC is asked for the bitmap selected into
    // it, since that is what drawing from the surface would use.
    BITMAP info = {};
    GetObjectA(GetCurrentObject(h.state.surfaces.mainSurface.dc(), OBJ_BITMAP), sizeof info, &info);
    EXPECT_EQ(1, info.bmWidth);
    EXPECT_EQ(1, info.bmHeight);

    // A file that is not there at all leaves the picture as it was.
    skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
    ASSERT_EQ(1, display::loadMainBitmap(h.context(), path.c_str()));
    // Both kinds of failure return 0, so the return value does not tell whether the old picture
    // survived.
    EXPECT_EQ(0, display::loadMainBitmap(h.context(), (skins.skin("Generated") + "\\absent.bmp").c_str()));
    EXPECT_EQ(displaytest::mainPattern(200, 100), GetPixel(h.state.surfaces.mainSurface.dc(), 200, 100));
}

TEST_F(SkinLoad, NumbersBitmapStandsInForAMissingNumsEx) {
    writeFullSkin();
    skins.remove("Generated", "nums_ex.bmp");
    skins.writeBmp("Generated", "numbers.bmp", displaytest::digitImage(kInk, kDigitBackground));
    display::reloadSkinDisplay(h.context(), false);
    EXPECT_EQ(1, h.settings.effectiveFonts.TransparentTime);
    EXPECT_EQ(kDigitBackground, h.settings.effectiveFonts.NumbersBackground);
    EXPECT_EQ(kInk, GetPixel(h.state.surfaces.digitGrid.dc(), 10 * 3 + 4, 14 * 2 + 5));

    skins.remove("Generated", "numbers.bmp");
    // Each reload takes TransparentTime from the registry copy as 1 again; with neither digit
    // bitmap present it is cleared.
    display::reloadSkinDisplay(h.context(), false);
    EXPECT_EQ(0, h.settings.effectiveFonts.TransparentTime);
}

// Digits composed over the main.bmp backgrounds of the time grids, with and without
// the one-pixel shadow in the digit background colour.
TEST_F(SkinLoad, DigitsLandOnTheTimeGridWithTheirShadow) {
    for (int shadowInfo : {0, 1}) {
        writeFullSkin();
        h.settings.registryFonts.ShadowInfo = shadowInfo;
        display::reloadSkinDisplay(h.context(), false);
        ASSERT_EQ(1, h.settings.effectiveFonts.TransparentTime);
        HDC grid = h.state.surfaces.timeGrid.dc();
        HDC gridDouble = h.state.surfaces.timeGridDouble.dc();
        for (int row = 0; row < 4; ++row)
            for (int d = 0; d < 10; ++d)
                for (int y = 0; y < 14; ++y)
                    for (int x = 0; x < 10; ++x) {
                        // The glyph is 9 x 13 in a cell of 10 x 14, so column 9 and row 13 hold no
                        // ink.
                        bool ink = x < 9 && y < 13 && displaytest::isDigitInk(x, y, d);
                        // A pixel is shaded when its upper left neighbour is ink and it is not ink
                        // itself. The limits apply to the neighbour, so the shadow may reach
                        // column 9 and row 13: ink at (8, 12) would shade (9, 13).
                        bool shade = !ink && shadowInfo && x >= 1 && y >= 1 && x - 1 < 9 && y - 1 < 13 &&
                                     displaytest::isDigitInk(x - 1, y - 1, d);
                        COLORREF expected = ink     ? kInk
                                            : shade ? kDigitBackground
                                                    : displaytest::mainPattern(48 + kTimeDigitX[row] + x, 26 + y);
                        ASSERT_EQ(expected, GetPixel(grid, 10 * d + x, 14 * row + y))
                            << "shadow " << shadowInfo << " row " << row << " digit " << d << " at " << x << "," << y;
                        if (y == 13 || x == 9) continue;
                        // Double size: glyphs doubled over the doubled background; the
                        // shadow there is one double-size pixel, so only ink and pixels
                        // with no ink next to them are compared.
                        bool nearInk = ink || (x >= 1 && displaytest::isDigitInk(x - 1, y, d)) ||
                                       (y >= 1 && displaytest::isDigitInk(x, y - 1, d)) ||
                                       (x >= 1 && y >= 1 && displaytest::isDigitInk(x - 1, y - 1, d));
                        if (nearInk && !ink) continue;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                ASSERT_EQ(ink ? kInk : displaytest::mainPattern(48 + kTimeDigitX[row] + x, 26 + y),
                                          GetPixel(gridDouble, 20 * d + 2 * x + dx, 28 * row + 2 * y + dy))
                                    << "double, shadow " << shadowInfo << " row " << row << " digit " << d << " at "
                                    << x << "," << y;
                    }
        // Fixed positions that do not rely on isDigitInk: pixel (4, 2) of digit 3 in row 1 becomes
        // the block from (68, 32) to (69, 33), and both corners must be ink.
        EXPECT_EQ(kInk, GetPixel(gridDouble, 20 * 3 + 8, 28 * 1 + 4));
        EXPECT_EQ(kInk, GetPixel(gridDouble, 20 * 3 + 9, 28 * 1 + 5));
    }
}

TEST(SkinLoadCompatible, DigitBitmapKeptWholeWithItsBackgroundKeyed) {
    SkinsFolder skins;
    Harness h(MainWindow::shared(), true);
    h.settings.registryFonts.TransparentTime = 1;
    snprintf(h.settings.skinsDirectory, sizeof h.settings.skinsDirectory, "%s", skins.directory().c_str());
    snprintf(h.settings.skinName, sizeof h.settings.skinName, "%s", "Generated");
    const COLORREF text[6] = {0x101010, 0x202020, 0x303030, 0x404040, 0x505050, 0x606060};
    skins.writeBmp("Generated", "text.bmp", displaytest::textImage(text, 0x707070));
    skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
    skins.writeBmp("Generated", "nums_ex.bmp", displaytest::digitImage(kInk, kDigitBackground));
    display::reloadSkinDisplay(h.context(), false);
    const settings::FontSettings& f = h.settings.effectiveFonts;
    ASSERT_EQ(1, f.TransparentTime);
    // Here the glyphs stay 9 pixels apart as in the file, not 10 as in the normal grid.
    EXPECT_EQ(99, h.state.digitBitmapHeader.biWidth);
    BITMAP info = {};
    GetObjectA(h.state.surfaces.digitGrid.bitmap(), sizeof info, &info);
    EXPECT_EQ(99, info.bmWidth);
    EXPECT_EQ(13, info.bmHeight);
    EXPECT_EQ(kDigitBackground, f.NumbersBackground);
    // Column 5: background everywhere but digit 0's row 12.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(text[0], f.NumbersColours[i]) << i;
    EXPECT_EQ(kInk, f.NumbersColours[12]);
    // 101010 is 16 above 000000 and therefore not near it, and the digit background has components
    // of 11 and 22 hex, so the first candidate stays free.
    EXPECT_EQ(0x000000u, f.KeyColour);
    HDC grid = h.state.surfaces.digitGrid.dc();
    EXPECT_EQ(f.KeyColour, GetPixel(grid, 10, 1));
    EXPECT_EQ(f.KeyColour, GetPixel(grid, 98, 12));
    EXPECT_EQ(kInk, GetPixel(grid, 9 * 7 + 4, 6));
}

TEST(ReplaceColourInRect, OnlyTheRectangleAndOnlyThatColour) {
    displaytest::DibSurface surface(8, 6, RGB(1, 2, 3));
    surface.set(1, 1, RGB(9, 9, 9));
    // Right and bottom are exclusive: columns 2 to 4 and rows 1 to 3 change, nine pixels.
    RECT r = {2, 1, 5, 4};
    display::replaceColourInRect(surface.dc(), RGB(1, 2, 3), r, RGB(0xFF, 0, 0xFF));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
            COLORREF expected = inside ? RGB(0xFF, 0, 0xFF) : (x == 1 && y == 1 ? RGB(9, 9, 9) : RGB(1, 2, 3));
            EXPECT_EQ(expected, surface.at(x, y)) << x << "," << y;
        }
}

}  // namespace
