// Per-skin ini, geometry, skin reloads and the reactions to moving and resizing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/win32/rect.h"
#include "plugin/display/skin_display.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using displaytest::Harness;
using displaytest::MainWindow;
using displaytest::SkinsFolder;

// Checks what the plug-in does when a skin is loaded and when the host's window moves or changes
// size. A reload combines the registry copy with the skin's ini and bitmaps into effectiveFonts
// and the geometry, then has the time panel created or removed to match. The move and size
// handlers place the panel on the screen from that geometry. The recording owner takes the place
// of the code that makes and paints the panel: it counts calls and does not set state.timePanel,
// so tests that need a panel window create one themselves.
struct RecordingOwner : display::TimePanelOwner {
    void createTimePanel() override { ++created; }
    void paintTimePanelBackground() override { ++painted; }
    int created = 0, painted = 0;
};

void expectArea(const display::DisplayArea& a, int left, int top, int right, int bottom, int width, int height,
                const char* label) {
    EXPECT_EQ(left, a.left) << label;
    EXPECT_EQ(top, a.top) << label;
    EXPECT_EQ(right, a.right()) << label;
    EXPECT_EQ(bottom, a.bottom()) << label;
    EXPECT_EQ(width, a.width) << label;
    EXPECT_EQ(height, a.height) << label;
}

// DisplayArea gives right and bottom through methods, but this type has edges and size as six
// fields that must agree: by default left 16, right 128 and width 112.
void expectZoraDevo(const display::ZoraDevoRect& z, int left, int top, int right, int bottom, int width, int height,
                    const char* label) {
    EXPECT_EQ(left, z.left) << label;
    EXPECT_EQ(top, z.top) << label;
    EXPECT_EQ(right, z.right) << label;
    EXPECT_EQ(bottom, z.bottom) << label;
    EXPECT_EQ(width, z.width) << label;
    EXPECT_EQ(height, z.height) << label;
}

TEST(DisplayGeometry, FixedAreasOfBothSizes) {
    display::DisplayGeometry g;
    // A doubled area is twice the normal one. The repaint area reaches one pixel further right and
    // down than the field, two in double size: 15 x 6 becomes 16 x 7, and 30 x 12 becomes 32 x 14.
    expectArea(g.normal.bitrateField, 111, 43, 126, 49, 15, 6, "bitrate");
    expectArea(g.doubled.bitrateField, 222, 86, 252, 98, 30, 12, "bitrate double");
    expectArea(g.normal.bitrateRepaint, 111, 43, 127, 50, 16, 7, "bitrate repaint");
    expectArea(g.doubled.bitrateRepaint, 222, 86, 254, 100, 32, 14, "bitrate repaint double");
    expectArea(g.normal.sampleRateField, 156, 43, 166, 49, 10, 6, "sample rate");
    expectArea(g.doubled.sampleRateField, 312, 86, 332, 98, 20, 12, "sample rate double");
    expectArea(g.normal.sampleRateRepaint, 156, 43, 167, 50, 11, 7, "sample rate repaint");
    expectArea(g.doubled.sampleRateRepaint, 312, 86, 334, 100, 22, 14, "sample rate repaint double");
    expectArea(g.normal.timePanel, 48, 26, 100, 40, 52, 14, "time panel");
    expectArea(g.doubled.timePanel, 96, 52, 200, 80, 104, 28, "time panel double");
    // Offsets inside the panel. The last digit starts at 42 and its cell is 10 wide, which ends
    // exactly at the panel's width of 52; doubled, 84 + 20 = 104.
    const int x[4] = {0, 12, 30, 42}, x2[4] = {0, 24, 60, 84};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(x[i], g.normal.timeDigitX[i]);
        EXPECT_EQ(x2[i], g.doubled.timeDigitX[i]);
    }
    EXPECT_EQ(9, g.normal.digitGlyphWidth);
    EXPECT_EQ(26, g.doubled.digitGlyphHeight);
    EXPECT_EQ(20, g.doubled.digitCellWidth);
    EXPECT_EQ(14, g.normal.digitCellHeight);
    EXPECT_EQ(36, g.normal.timeClick.left);
    // An odd edge, so the doubled click area is not simply twice the normal one.
    EXPECT_EQ(79, g.doubled.timeClick.bottom());
}

// Fixture for reloads with the recording owner attached. Changing the skin's name or files has no
// effect on the state until reload() runs.
class SkinReload : public ::testing::Test {
protected:
    void SetUp() override {
        snprintf(h.settings.skinsDirectory, sizeof h.settings.skinsDirectory, "%s", skins.directory().c_str());
        useSkin("Generated");
        h.state.timePanelOwner = &owner;
    }
    void useSkin(const std::string& name) {
        snprintf(h.settings.skinName, sizeof h.settings.skinName, "%s", name.c_str());
    }
    void writeFullSkin(const std::string& name) {
        const COLORREF text[6] = {0x102030, 0x203040, 0x304050, 0x405060, 0x506070, 0x607080};
        skins.writeBmp(name, "text.bmp", displaytest::textImage(text, 0x0A0B0C));
        skins.writeBmp(name, "main.bmp", displaytest::mainImage());
        skins.writeBmp(name, "nums_ex.bmp", displaytest::digitImage(RGB(0, 0xC0, 0), RGB(5, 5, 5)));
    }
    // By default the registry is not read again, so what a test puts into registryFonts directly
    // serves as the registry's side of the merge.
    void reload(bool reread = false) { display::reloadSkinDisplay(h.context(), reread); }
    const settings::FontSettings& effective() const { return h.settings.effectiveFonts; }

    SkinsFolder skins;
    Harness h{MainWindow::shared()};
    RecordingOwner owner;
};

TEST_F(SkinReload, WithoutAnIniTheDefaultAreas) {
    writeFullSkin("Generated");
    reload();
    // The default offsets are 3 left, 3 top, 1 right and 3 bottom, laid around the base area 112,
    // 27, 265, 33 that the next test gets with offsets of 0.
    expectArea(h.state.geometry.normal.title, 109, 24, 266, 36, 157, 12, "title");
    expectArea(h.state.geometry.doubled.title, 218, 48, 532, 72, 314, 24, "title double");
    expectZoraDevo(h.state.zoraDevoRect, 16, 82, 128, 88, 112, 6, "ZoraDevo");
    expectZoraDevo(h.state.zoraDevoRectDouble, 32, 164, 256, 176, 224, 12, "ZoraDevo double");
}

TEST_F(SkinReload, OffsetsAndFingerprintRectangleFromTheIni) {
    struct Case {
        const char* label;
        const char* ini;
        // Each array holds left, top, right, bottom, width and height, in the order the helpers
        // take them.
        int title[6], titleDouble[6], zoraDevo[6], zoraDevoDouble[6];
    } cases[] = {
        {"all offsets 0",
         "OffsetLeft=0\r\nOffsetTop=0\r\nOffsetRight=0\r\nOffsetBottom=0\r\n",
         {112, 27, 265, 33, 153, 6},
         {224, 54, 530, 66, 306, 12},
         {16, 82, 128, 88, 112, 6},
         {32, 164, 256, 176, 224, 12}},
        {"custom",
         "OffsetTop=5\r\nOffsetRight=10\r\nOffsetBottom=0\r\nOffsetLeft=2\r\nZoraDevoLeft=0\r\n"
         "ZoraDevoTop=0\r\nZoraDevoRight=275\r\nZoraDevoBottom=14\r\n",
         {110, 22, 275, 33, 165, 11},
         {220, 44, 550, 66, 330, 22},
         {0, 0, 275, 14, 275, 14},
         {0, 0, 550, 28, 550, 28}},
        {"crossing edges give an empty area",
         "OffsetLeft=-100\r\nOffsetRight=-100\r\n",
         {212, 24, 212, 36, 0, 12},
         {424, 48, 424, 72, 0, 24},
         {16, 82, 128, 88, 112, 6},
         {32, 164, 256, 176, 224, 12}},
    };
    for (const Case& c : cases) {
        // Keys the new ini leaves out go back to their defaults: the third case has no OffsetTop,
        // and its top is 24 again, not the 22 of the second.
        skins.writeIni("Generated", c.ini);
        reload();
        const int* t = c.title;
        const int* d = c.titleDouble;
        // Offsets push the edges outwards: OffsetTop=5 gives 27 - 5 = 22 and OffsetRight=10 gives
        // 265 + 10 = 275. With -100 the left edge goes to 212 and the right one to 165; they have
        // crossed, so the right edge is set to 212 and the width is 0, not negative.
        expectArea(h.state.geometry.normal.title, t[0], t[1], t[2], t[3], t[4], t[5], c.label);
        expectArea(h.state.geometry.doubled.title, d[0], d[1], d[2], d[3], d[4], d[5], c.label);
        const int* z = c.zoraDevo;
        const int* z2 = c.zoraDevoDouble;
        expectZoraDevo(h.state.zoraDevoRect, z[0], z[1], z[2], z[3], z[4], z[5], c.label);
        expectZoraDevo(h.state.zoraDevoRectDouble, z2[0], z2[1], z2[2], z2[3], z2[4], z2[5], c.label);
    }
    // The next skin without an ini is back at the defaults.
    useSkin("Plain");
    writeFullSkin("Plain");
    reload();
    expectArea(h.state.geometry.normal.title, 109, 24, 266, 36, 157, 12, "next skin");
}

TEST_F(SkinReload, IniSizesShadowsAndFaces) {
    struct Case {
        const char* label;
        const char* ini;
        // These two go into registryFonts before the reload; the fields after them are expected in
        // effectiveFonts.
        int registrySize, registryLogical;
        int fontSize, fontSizeDouble, shadow, shadowInfo;
        const char* face;
    } cases[] = {
        {"9 points at 120 dpi", "FontSize=9\r\nDPI=120\r\nFontSizeLogical=0\r\n", 7, 0, 15, 14, 1, 0, "MS UI Gothic"},
        {"9 pixels when logical", "FontSize=9\r\nDPI=120\r\nFontSizeLogical=1\r\n", 7, 0, 9, 14, 1, 0, "MS UI Gothic"},
        {"0 keeps the registry size", "FontSize=0\r\nFontSizeLogical=1\r\n", 12, 0, 12, 14, 1, 0, "MS UI Gothic"},
        {"double size at the registry dpi", "FontSizeDouble=14\r\n", 7, 0, 7, 19, 1, 0, "MS UI Gothic"},
        {"Shade over Shadow", "Shadow=2\r\nShade=0\r\n", 7, 0, 7, 14, 0, 0, "MS UI Gothic"},
        {"Shade alone", "Shade=3\r\n", 7, 0, 7, 14, 3, 0, "MS UI Gothic"},
        {"Shadow above 3", "Shadow=7\r\n", 7, 0, 7, 14, 3, 0, "MS UI Gothic"},
        {"ShadeInfo over ShadowInfo", "ShadowInfo=1\r\nShadeInfo=0\r\n", 7, 0, 7, 14, 1, 0, "MS UI Gothic"},
        {"ShadeInfo alone", "ShadeInfo=1\r\n", 7, 0, 7, 14, 1, 1, "MS UI Gothic"},
        {"face cut to 39", "FontFace=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\r\n", 7, 0, 7, 14, 1, 0,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm"},
        {"cut before a double-byte character", "FontFace=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkl\x83\x5Cxyz\r\n", 7, 0,
         7, 14, 1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkl"},
    };
    writeFullSkin("Generated");
    for (const Case& c : cases) {
        h.settings.registryFonts.FontSize = c.registrySize;
        h.settings.registryFonts.FontSizeLogical = c.registryLogical;
        // Fixed, so that the cases without a DPI line do not depend on the screen.
        h.settings.registryFonts.DPI = 96;
        skins.writeIni("Generated", c.ini);
        reload();
        // Points become pixels as size * dpi / 72, rounded: 9 at 120 dpi is 15, and 14 at 96 dpi
        // is 18.67, so 19. With FontSizeLogical=1 the ini's 9 is already in pixels. A size from
        // the registry copy is passed on unchanged, as the 7 shows.
        EXPECT_EQ(c.fontSize, effective().FontSize) << c.label;
        EXPECT_EQ(c.fontSizeDouble, effective().FontSizeDouble) << c.label;
        // Shade wins where both keys are present, even with 0, and a value above 3 is cut to 3.
        EXPECT_EQ(c.shadow, effective().Shadow) << c.label;
        EXPECT_EQ(c.shadowInfo, effective().ShadowInfo) << c.label;
        // A face takes at most 39 bytes. In the last case 38 are used when a two-byte character
        // follows; just half of it would fit, so the whole character is left out.
        EXPECT_STREQ(c.face, effective().FontFace) << c.label;
        // FontFace does not carry over to double size, which has a key of its own.
        EXPECT_STREQ("MS UI Gothic", effective().FontFaceDouble) << c.label;
    }
}

TEST_F(SkinReload, IniFlagsReplaceTheRegistryAndDoNotLeakIntoTheNextSkin) {
    writeFullSkin("Generated");
    skins.writeIni("Generated",
                   "FontBold=1\r\nFontItalicDouble=1\r\nAutoAdjust=1\r\nTransparentInfo=0\r\n"
                   "FontFaceDouble=Other Face\r\n");
    reload();
    EXPECT_EQ(1, effective().FontBold);
    EXPECT_EQ(1, effective().FontItalicDouble);
    EXPECT_EQ(1, effective().AutoAdjust);
    EXPECT_EQ(0, effective().TransparentInfo);
    EXPECT_STREQ("Other Face", effective().FontFaceDouble);
    // Ini values go into the effective copy alone. In the registry copy, this skin's bold would
    // still be there after the switch to Plain.
    EXPECT_EQ(0, h.settings.registryFonts.FontBold);

    useSkin("Plain");
    writeFullSkin("Plain");
    reload();
    EXPECT_EQ(0, effective().FontBold);
    EXPECT_EQ(0, effective().FontItalicDouble);
    EXPECT_EQ(0, effective().AutoAdjust);
    EXPECT_EQ(1, effective().TransparentInfo);
    EXPECT_STREQ("MS UI Gothic", effective().FontFaceDouble);
}

TEST_F(SkinReload, TransparentOffInTheIniLoadsNoPicture) {
    writeFullSkin("Generated");
    h.settings.registryFonts.TransparentTime = 1;
    skins.writeIni("Generated", "Transparent=0\r\n");
    reload();
    // Transparent=0 also clears time transparency, although the registry copy asks for it and the
    // pictures are present. The text colours do not depend on it.
    EXPECT_EQ(0, effective().Transparent);
    EXPECT_EQ(0, effective().TransparentTime);
    EXPECT_EQ(1, effective().TextBitmapLoaded);
}

TEST_F(SkinReload, BuiltInSkinHasNoTransparencyAndNoTimePanel) {
    writeFullSkin("Generated");
    skins.writeIni("Generated", "OffsetTop=9\r\n");
    reload();
    // 27 - 9 = 18 shows that the ini was in force, so the default area at the end is a real
    // change.
    ASSERT_EQ(18, h.state.geometry.normal.title.top);
    h.state.timePanelClassRegistered = true;
    h.state.timePanel = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 52, 14, nullptr, nullptr, nullptr, nullptr);
    // Kept aside because the reload clears state.timePanel; IsWindow then shows that the window
    // was destroyed and not just forgotten.
    HWND panel = h.state.timePanel;
    // An empty name stands for the built-in skin. Generated's files are still on disk but must not
    // be used.
    useSkin("");
    reload();
    EXPECT_EQ(0, effective().TextBitmapLoaded);
    EXPECT_EQ(0, effective().Transparent);
    EXPECT_EQ(0, effective().TransparentInfo);
    EXPECT_EQ(0, effective().TransparentTime);
    EXPECT_EQ(nullptr, h.state.timePanel);
    EXPECT_FALSE(IsWindow(panel));
    expectArea(h.state.geometry.normal.title, 109, 24, 266, 36, 157, 12, "built-in skin");
}

// A name that is not a plain folder directly inside the skins directory reads nothing,
// even when it leads to a complete skin elsewhere.
TEST_F(SkinReload, ANameLeadingOutOfTheSkinsDirectoryReadsNoFiles) {
    std::string outside = skins.root() + "\\Outside";
    CreateDirectoryA(outside.c_str(), nullptr);
    const COLORREF text[6] = {0x010101, 0x010101, 0x010101, 0x010101, 0x010101, 0x010101};
    skingen::writeBmpFile(outside + "\\text.bmp", displaytest::textImage(text, 0x020202), skingen::BmpOptions{});
    skingen::writeBmpFile(outside + "\\main.bmp", displaytest::mainImage(), skingen::BmpOptions{});
    FILE* ini = fopen((outside + "\\glyphora.ini").c_str(), "wb");
    // A read of this ini would leave a trace: the title's top would move to 27 - 10 = 17 and
    // FontBold would become 1.
    fputs("[Kestovan Glyphora Plug-In]\r\nOffsetTop=10\r\nFontBold=1\r\n", ini);
    fclose(ini);
    // Called for the folder, not the result: some names below lead through Inside, and the copy at
    // the end goes into it.
    skins.skin("Inside");

    // A leading "..", a detour through a folder inside, an absolute path, forward slashes, which
    // Windows also accepts as separators, and the parent folder itself.
    const std::string names[] = {"..\\Outside", "Inside\\..\\..\\Outside", outside, "Inside/../../Outside", ".."};
    for (const std::string& name : names) {
        useSkin(name);
        reload();
        EXPECT_EQ(0, effective().TextBitmapLoaded) << name;
        EXPECT_EQ(0, effective().Transparent) << name;
        EXPECT_EQ(0, effective().FontBold) << name;
        EXPECT_EQ(24, h.state.geometry.normal.title.top) << name;
    }
    // The same files inside the skins directory are read.
    CopyFileA((outside + "\\text.bmp").c_str(), (skins.skin("Inside") + "\\text.bmp").c_str(), FALSE);
    useSkin("Inside");
    reload();
    // The bitmap itself is readable, so the zeros above come from the names and not from a bad
    // file.
    EXPECT_EQ(1, effective().TextBitmapLoaded);
}

TEST_F(SkinReload, TimePanelFollowsTransparentTime) {
    h.state.timePanelClassRegistered = true;
    h.settings.registryFonts.TransparentTime = 1;
    writeFullSkin("Generated");
    reload();
    EXPECT_EQ(1, effective().TransparentTime);
    // Creation needs time transparency, a registered class, an active display and no panel yet.
    // The recording owner leaves state.timePanel null, so the next step supplies a window before
    // it reloads again.
    EXPECT_EQ(1, owner.created);

    // With a panel present nothing more is created.
    h.state.timePanel = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 52, 14, nullptr, nullptr, nullptr, nullptr);
    reload();
    EXPECT_EQ(1, owner.created);

    // A skin without main.bmp: no time transparency, the panel goes.
    skins.remove("Generated", "main.bmp");
    reload();
    EXPECT_EQ(0, effective().TransparentTime);
    EXPECT_EQ(1, owner.created);
    EXPECT_EQ(nullptr, h.state.timePanel);

    // While the display is inactive the panel is neither made nor destroyed.
    writeFullSkin("Generated");
    // Transparency is wanted again and there is no panel, so the inactive display is the one
    // condition that holds creation back. In the last step it is the unregistered class.
    h.state.displayActive = false;
    reload();
    EXPECT_EQ(1, owner.created);
    h.state.displayActive = true;
    h.state.timePanelClassRegistered = false;
    reload();
    EXPECT_EQ(1, owner.created);
}

TEST_F(SkinReload, RegistryIsReadOnlyWhenAsked) {
    testsupport::CleanRegistry clean;
    writeFullSkin("Generated");
    testsupport::setDword(settings::kSettingsKey, "Shadow", 2);
    testsupport::setDword(settings::kSettingsKey, "FontSizeLogical", 1);
    // With FontSizeLogical 1 the size counts as pixels, so 11 comes out as 11 without a conversion
    // by dpi.
    testsupport::setDword(settings::kSettingsKey, "FontSize", 11);
    reload(true);
    EXPECT_EQ(2, h.settings.registryFonts.Shadow);
    EXPECT_EQ(2, effective().Shadow);
    EXPECT_EQ(11, effective().FontSize);
    // The registry now says 3, but without a reread the 2 in registryFonts remains the source.
    testsupport::setDword(settings::kSettingsKey, "Shadow", 3);
    reload(false);
    EXPECT_EQ(2, effective().Shadow);
}

// The TimePanel stand-in records whether drawing was allowed while it was moved.
display::DisplayState* observedState = nullptr;
int movesWhileActive = 0, movesWhileInactive = 0;

// WM_WINDOWPOSCHANGING arrives while the call that moves the window is still running, so
// displayActive is read in the middle of the plug-in's move. A window procedure gets no pointer to
// the fixture, hence the global; while it is null nothing is counted.
LRESULT CALLBACK panelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING && observedState)
        ++(observedState->displayActive ? movesWhileActive : movesWhileInactive);
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowReactions : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA panelClass = {};
        panelClass.lpfnWndProc = panelProcedure;
        panelClass.hInstance = GetModuleHandleA(nullptr);
        panelClass.lpszClassName = "Glyphora display test panel";
        // The class outlives a test, so later registrations fail. The result is ignored because
        // the class from the first one still serves.
        RegisterClassA(&panelClass);
        // 148, 126 is the main window's position 100, 100 plus the panel's offset 48, 26.
        h.state.timePanel = CreateWindowExA(WS_EX_TOOLWINDOW, panelClass.lpszClassName, "", WS_POPUP | WS_VISIBLE, 148,
                                            126, 52, 14, h.window, nullptr, GetModuleHandleA(nullptr), nullptr);
        h.state.timePanelOwner = &owner;
        // Set after the panel exists, so messages from its creation are not counted.
        observedState = &h.state;
        movesWhileActive = movesWhileInactive = 0;
    }
    void TearDown() override {
        // Cleared first, so that destroying the panel adds no counts and the pointer does not
        // outlive h.
        observedState = nullptr;
        display::destroyTimePanel(h.state);
    }
    RECT panelRect() const {
        RECT r = {};
        GetWindowRect(h.state.timePanel, &r);
        return r;
    }
    Harness h{MainWindow::shared()};
    RecordingOwner owner;
};

TEST_F(WindowReactions, SizeThresholdsForDoubleSizeAndWindowShade) {
    struct Step {
        int width, height;
        bool doubleSize, shaded, visible;
        int left, top, w, hgt;  // panel screen rectangle when visible
    } steps[] = {
        {275, 116, false, false, true, 148, 126, 52, 14}, {275, 14, false, true, false, 0, 0, 0, 0},
        {275, 15, false, false, true, 148, 126, 52, 14},  {276, 28, true, true, false, 0, 0, 0, 0},
        {276, 29, true, false, true, 196, 152, 104, 28},  {550, 232, true, false, true, 196, 152, 104, 28},
        {275, 116, false, false, true, 148, 126, 52, 14},
    };
    h.settings.DotScroll = 3;
    h.settings.AccelerateDotScroll = 1;
    // Gives a step of 3 for normal size. With AccelerateDotScroll on, the size handler makes it 6
    // in double size.
    settings::updateScrollStep(h.settings, false);
    // A width above 275 means double size; a height up to 14, or up to 28 in double size, means
    // window shade. The steps lie on both sides of these limits. Their order matters, because the
    // scroll offset is reset when the size mode differs from the step before.
    for (const Step& s : steps) {
        h.state.scroll.offset = 40;
        bool wasDouble = h.state.doubleSize;
        int painted = owner.painted;
        SetWindowPos(h.window, nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The window is really resized because its client area limits what can be invalidated.
        // Validating it afterwards drops the repaint request of the resize itself, so what is
        // found later comes from the handler.
        ValidateRect(h.window, nullptr);
        display::onMainWindowSize(h.context(), s.width, s.height);
        std::string label = std::to_string(s.width) + " x " + std::to_string(s.height);
        EXPECT_EQ(s.doubleSize, h.state.doubleSize) << label;
        EXPECT_EQ(s.shaded, h.state.windowShaded) << label;
        EXPECT_EQ(s.visible, IsWindowVisible(h.state.timePanel) != FALSE) << label;
        // Going from 275 x 15 to 276 x 28 switches to double size and resets the offset; from 276
        // x 28 to 276 x 29 the mode stays and so does the 40.
        EXPECT_EQ(wasDouble != s.doubleSize ? 0 : 40, h.state.scroll.offset) << label;
        EXPECT_EQ(s.doubleSize ? 6 : 3, h.settings.scrollStep) << label;
        // A visible panel gets its background painted once per size change, a hidden one not at
        // all.
        EXPECT_EQ(painted + (s.visible ? 1 : 0), owner.painted) << label;
        if (s.visible) {
            RECT r = panelRect();
            EXPECT_EQ(s.left, r.left) << label;
            EXPECT_EQ(s.top, r.top) << label;
            EXPECT_EQ(s.w, win32::widthOf(r)) << label;
            EXPECT_EQ(s.hgt, win32::heightOf(r)) << label;
        }
        // Title and both info fields are invalidated in every case (as far as they lie
        // inside the window).
        RECT update = {};
        GetUpdateRect(h.window, &update, FALSE);
        int m = s.doubleSize ? 2 : 1;
        // GetUpdateRect gives the box around what was invalidated: the title from (109, 24) to
        // (266, 36) and the info fields' repaint areas down to 50. At heights of 14, 15, 28 and 29
        // this box lies below the client area, so the expected rectangle is empty.
        RECT areas = {109 * m, 24 * m, 266 * m, 50 * m};
        RECT client = {}, expected = {};
        GetClientRect(h.window, &client);
        IntersectRect(&expected, &areas, &client);
        EXPECT_TRUE(EqualRect(&expected, &update))
            << label << ": " << update.left << "," << update.top << "," << update.right << "," << update.bottom;
    }
    // The window is shared between tests, so no repaint request is left pending.
    ValidateRect(h.window, nullptr);
    EXPECT_EQ(100, h.state.mainWindowRect.left);
    EXPECT_EQ(100, h.state.mainWindowRect.top);
}

TEST_F(WindowReactions, PanelFollowsMovesIncludingOffTheScreenEdge) {
    struct Step {
        bool doubleSize;
        int x, y, left, top;
    } steps[] = {
        {false, 10, 20, 58, 46},   {false, -30, -10, 18, 16}, {false, -60, -40, -12, -14},
        {true, -100, -40, -4, 12}, {true, 5, 7, 101, 59},
    };
    for (const Step& s : steps) {
        // Set without the size handler, so the move uses the doubled offsets 96 and 52 while the
        // panel keeps its normal size: -100 + 96 = -4 and -40 + 52 = 12.
        h.state.doubleSize = s.doubleSize;
        display::onMainWindowMove(h.context(), s.x, s.y);
        RECT r = panelRect();
        EXPECT_EQ(s.left, r.left) << s.x << "," << s.y;
        EXPECT_EQ(s.top, r.top) << s.x << "," << s.y;
        EXPECT_EQ(52, win32::widthOf(r)) << "the size stays";
        EXPECT_TRUE(h.state.displayActive);
    }
    EXPECT_EQ(0, movesWhileActive);
    // One message for each step, sent while displayActive was false. The handler turns drawing off
    // for the move and must turn it on again, or the display would stay inactive.
    EXPECT_EQ(5, movesWhileInactive);
}

TEST_F(WindowReactions, WithoutAPanelAMoveChangesNothing) {
    display::destroyTimePanel(h.state);
    display::onMainWindowMove(h.context(), -5, -5);
    EXPECT_TRUE(h.state.displayActive);
    display::onMainWindowSize(h.context(), 275, 14);
    // A height of 14 counts as window shade in the steps above, but without a panel the handler
    // leaves the flag alone.
    EXPECT_FALSE(h.state.windowShaded);
}

TEST(DisplayChange, ZeroKeepsTheLastDepth) {
    display::DisplayState state;
    state.displayBitsPerPixel = 24;
    display::onDisplayChange(state, 16);
    EXPECT_EQ(16, state.displayBitsPerPixel);
    // A depth of 0 says nothing about the screen, so the last known value stays.
    display::onDisplayChange(state, 0);
    EXPECT_EQ(16, state.displayBitsPerPixel);
}

}  // namespace
