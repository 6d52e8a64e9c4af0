// The TimePanel, the time step and the transparent info fields against a window of the
// tests' own whose time grids and main.bmp are synthetic.
#include <cstring>
#include <vector>

#include "common/win32/rect.h"
#include "host/skingen/bmp_writer.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/time_display.h"
#include "plugin/display/title_line.h"
#include "tests/support/win_test_support.h"
#include "tests/display/title_fixture.h"

namespace titletest {
namespace {

// Drives the time panel and the info fields on real windows and judges them by the pixels read
// back. A test sets the state in s() and the host's answers in script(), calls the plug-in's step
// or drawing function directly, then compares captured pixels with colours computed from the
// synthetic skin. A mark painted over a panel or title beforehand shows whether a tick drew there
// at all: it survives only where nothing was drawn. The panel class is registered during set-up,
// before createTimePanel can be called. Tests that need a second panel destroy the first and clear
// its handle before creating another.
class TimeDisplayTest : public TitleFixture {
protected:
    void SetUp() override {
        // The base set-up runs first because the registration works on s().
        TitleFixture::SetUp();
        ASSERT_EQ(app::registerTimePanelClass(s()), 1);
    }
    // Reads the handle afresh on each call, so the helpers follow a panel that was destroyed and
    // created again within one test.
    HWND panel() { return s().display.timePanel; }
    testsupport::WindowPixels panelPixels() { return testsupport::captureClient(panel()); }
    // Ticks the time step once at the given position.
    int tickAt(int positionMs) {
        // The host's answer is set before the step that asks for it. The result starts at -99, a
        // value no position here gives, so a step that leaves it unwritten shows up in the
        // caller's comparison. The caller gets whole elapsed seconds, for example 61 for 61999 ms.
        script().positionMs = positionMs;
        int seconds = -99;
        EXPECT_TRUE(app::timeStep(s(), seconds));
        return seconds;
    }
    void expectDigits(const int (&digits)[4]) {
        const display::SizeGeometry& g = s().display.geometry.forSize(s().display.doubleSize);
        // The digits run from tens of minutes to single seconds, so 2:19 is {0, 2, 1, 9}. The
        // expected colour depends on both the digit and its place, so a right digit copied from
        // the wrong place's cell fails too. Every pixel of the four cells is compared; the gaps
        // between them are not.
        testsupport::WindowPixels p = panelPixels();
        for (int i = 0; i < 4; ++i) {
            for (int y = 0; y < g.digitCellHeight; ++y)
                for (int x = 0; x < g.digitCellWidth; ++x)
                    ASSERT_EQ(p.at(g.timeDigitX[i] + x, y), gridCell(digits[i], i))
                        << "digit " << i << " at (" << x << ", " << y << ")";
        }
    }
    void expectBackground() {
        const display::SizeGeometry& g = s().display.geometry.forSize(s().display.doubleSize);
        // The panel shows main.bmp from (48, 26), with each picture pixel covering m by m panel
        // pixels. At double size panel columns 0 and 1 both divide down to picture column 48, and
        // column 103 to 99. The size is checked first so that a panel of the wrong size cannot
        // pass on a part of the picture.
        int m = s().display.doubleSize ? 2 : 1;
        testsupport::WindowPixels p = panelPixels();
        ASSERT_EQ(p.width, g.timePanel.width);
        ASSERT_EQ(p.height, g.timePanel.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                ASSERT_EQ(p.at(x, y), mainPicture(48 + x / m, 26 + y / m)) << "(" << x << ", " << y << ")";
    }
    void markPanel() {
        // Paints straight onto the window without invalidating it, so the mark itself causes no
        // repaint. The rectangle exceeds the panel even at double size, 104 by 28, and the device
        // context clips the rest.
        HDC dc = GetDC(panel());
        HBRUSH brush = CreateSolidBrush(kMark);
        RECT r = {0, 0, 200, 100};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(panel(), dc);
    }
    // One pixel near the corner is enough here, because blanking the panel paints the picture over
    // its whole area.
    bool panelMarked() { return panelPixels().at(1, 1) == kMark; }
};

TEST_F(TimeDisplayTest, PanelCoversTheHostTimeDisplayWithTheSkinPicture) {
    for (bool doubleSize : {false, true}) {
        SCOPED_TRACE(doubleSize ? "double" : "normal");
        setDoubleSize(doubleSize);
        ASSERT_EQ(app::createTimePanel(s()), 1);
        RECT r;
        GetWindowRect(panel(), &r);
        int m = doubleSize ? 2 : 1;
        // The offsets scale with the size but the 40 does not: at double size the left edge is 40
        // + 96 = 136 and the width 104.
        EXPECT_EQ(r.left, 40 + 48 * m);
        EXPECT_EQ(r.top, 40 + 26 * m);
        EXPECT_EQ(win32::widthOf(r), 52 * m);
        EXPECT_EQ(win32::heightOf(r), 14 * m);
        EXPECT_TRUE(IsWindowVisible(panel()));
        // An owner is reported only for a top-level window, so this also shows that the panel is
        // not a child of the host window.
        EXPECT_EQ(GetWindow(panel(), GW_OWNER), window());
        EXPECT_TRUE(GetWindowLongPtrA(panel(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        char className[64] = "";
        GetClassNameA(panel(), className, sizeof className);
        EXPECT_STREQ(className, "Kestovan Glyphora Plug-In TimePanel");
        // Lets the messages queued by the creation run, paints included, before the pixels are
        // read.
        testsupport::pumpMessages(50);
        {
            SCOPED_TRACE("after creation");
            expectBackground();
        }

        // The panel's own paint brings the picture back.
        markPanel();
        // UpdateWindow sends the paint message at once, so the picture can be checked without
        // pumping messages.
        InvalidateRect(panel(), nullptr, TRUE);
        UpdateWindow(panel());
        {
            SCOPED_TRACE("after the panel's own paint");
            expectBackground();
        }
        // The handle is cleared along with the window, so the next pass starts with no stale
        // handle in the state.
        DestroyWindow(panel());
        s().display.timePanel = nullptr;
    }
}

TEST_F(TimeDisplayTest, PanelIsCreatedHiddenInWindowShadeMode) {
    // A height of 14 is what puts the window in this mode; the position arguments are ignored
    // because of SWP_NOMOVE. Creation still succeeds, and only the panel's visibility differs.
    SetWindowPos(window(), nullptr, 0, 0, 275, 14, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(app::createTimePanel(s()), 1);
    EXPECT_FALSE(IsWindowVisible(panel()));
}

TEST_F(TimeDisplayTest, NoPanelSkipsTheTimeStep) {
    int seconds = -99;
    // Without a panel the step returns false and leaves the caller's variable untouched, so a
    // caller must check the result before using the seconds.
    EXPECT_FALSE(app::timeStep(s(), seconds));
    EXPECT_EQ(seconds, -99);
    EXPECT_EQ(app::paintTimePanelBackground(s()), 0);
}

TEST_F(TimeDisplayTest, ShowsElapsedOrRemainingTime) {
    // Remaining time is the length less the elapsed seconds: 200 - 61 = 139 s, shown as 02:19.
    // When the position lies past the length the sign is dropped: 50 - 61 = -11 shows as 00:11.
    // Minutes wrap at 100, so 7425 s, which is 123:45, shows as 23:45.
    struct Case {
        const char* label;
        bool doubleSize;
        int positionMs;
        int timeLeftMode;
        int lengthSeconds;
        int digits[4];
    } cases[] = {
        {"61 s elapsed", false, 61000, 0, 200, {0, 1, 0, 1}},
        {"61 s remaining of 200", false, 61000, 1, 200, {0, 2, 1, 9}},
        // From 100 minutes on the host draws the hundreds left of the panel: the panel
        // shows the minutes modulo 100.
        {"100:00", false, 6000000, 0, 7000, {0, 0, 0, 0}},
        {"123:45", false, 7425000, 0, 9000, {2, 3, 4, 5}},
        {"123:45 remaining of 250:00", false, 7575000, 1, 15000, {2, 3, 4, 5}},
        {"61 s remaining, position past a length that was short", false, 61000, 1, 50, {0, 0, 1, 1}},
        {"61 s elapsed, double", true, 61999, 0, 200, {0, 1, 0, 1}},
        {"61 s remaining, double", true, 61000, 1, 200, {0, 2, 1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setDoubleSize(c.doubleSize);
        ASSERT_EQ(app::createTimePanel(s()), 1);
        // A fresh state keeps the second shown in the previous case from influencing this one.
        s().time = display::TimeState();
        s().settings.timeLeftMode = c.timeLeftMode;
        showWithLength(c.lengthSeconds);
        // The step reports elapsed seconds even when the panel shows the remaining time: 61, not
        // 139, in the second case.
        EXPECT_EQ(tickAt(c.positionMs), c.positionMs / 1000);
        expectDigits(c.digits);
        DestroyWindow(panel());
        s().display.timePanel = nullptr;
    }
}

TEST_F(TimeDisplayTest, BelowOneSecondBlanksThePanelOnce) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    tickAt(5000);
    expectDigits({0, 0, 0, 5});
    // 999 ms is still second 0, which is shown as an empty panel rather than as 00:00.
    EXPECT_EQ(tickAt(999), 0);
    expectBackground();
    // -1 stands for no second on show, so the next full second counts as new and is drawn.
    EXPECT_EQ(s().time.lastShownSecond, -1);
    markPanel();
    tickAt(400);
    EXPECT_TRUE(panelMarked()) << "blanked only once";
    tickAt(1000);
    expectDigits({0, 0, 0, 1});
}

// Each new second shows all four digits of the time whatever the panel showed before:
// the digits that stay the same may stay on the panel, but after the panel's own paint,
// on a new panel, in the other size and after the time grids were drawn anew, all four
// are drawn.
TEST_F(TimeDisplayTest, EachNewSecondShowsAllFourDigits) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    struct Step {
        int positionMs;
        int digits[4];
    } steps[] = {{61000, {0, 1, 0, 1}}, {62000, {0, 1, 0, 2}}, {70000, {0, 1, 1, 0}}, {600000, {1, 0, 0, 0}}};
    // The steps change one digit, then two, then three: 01:01 to 01:02, 01:10 and 10:00. A digit
    // wrongly taken as unchanged would leave an old cell behind.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.positionMs);
        tickAt(step.positionMs);
        expectDigits(step.digits);
    }
    // The panel's own paint wipes the digits. 10:01 differs from 10:00 only in its last digit, so
    // drawing just the changed one would leave three cells empty.
    InvalidateRect(panel(), nullptr, TRUE);
    UpdateWindow(panel());
    expectBackground();
    tickAt(601000);
    expectDigits({1, 0, 0, 1});

    DestroyWindow(panel());
    s().display.timePanel = nullptr;
    // A new window has none of the old one's digits, though the time state is carried over and
    // three of the four digits stay the same.
    ASSERT_EQ(app::createTimePanel(s()), 1);
    tickAt(602000);
    expectDigits({1, 0, 0, 2});

    // The other size's digits on the same panel, grown without a paint.
    for (bool doubleSize : {true, false}) {
        SCOPED_TRACE(doubleSize ? "double" : "normal");
        setDoubleSize(doubleSize);
        const display::DisplayArea& area = s().display.geometry.forSize(doubleSize).timePanel;
        // SWP_NOREDRAW keeps the resize from causing a paint that would wipe the digits. The size
        // change alone must therefore lead to all four being drawn, since 10:03 and 10:04 share
        // their first three digits with the time before.
        SetWindowPos(panel(), nullptr, 0, 0, area.width, area.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
        tickAt(doubleSize ? 603000 : 604000);
        expectDigits({1, 0, 0, doubleSize ? 3 : 4});
    }

    // The grids take their cells from main.bmp: one colour everywhere.
    const COLORREF plain = RGB(0x21, 0x43, 0x65);
    std::string path = testsupport::tempPath("glyphora_plain_main.bmp");
    skingen::RgbImage picture;
    picture.width = 275;
    picture.height = 116;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, plain);
    ASSERT_TRUE(skingen::writeBmpFile(path, picture, skingen::BmpOptions()));
    // Loading the picture renews the grids while the panel still shows cells from the old ones.
    // The file can be deleted straight afterwards, as the later ticks do not need it.
    ASSERT_EQ(1, display::loadMainBitmap(app::displayOf(s()), path.c_str()));
    DeleteFileA(path.c_str());
    // Going from 10:04 to 10:05 changes one digit, yet all four cells must turn to the plain
    // colour.
    tickAt(605000);
    const display::SizeGeometry& g = s().display.geometry.forSize(false);
    testsupport::WindowPixels p = panelPixels();
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < g.digitCellHeight; ++y)
            for (int x = 0; x < g.digitCellWidth; ++x)
                ASSERT_EQ(plain, p.at(g.timeDigitX[i] + x, y)) << "digit " << i << " at (" << x << ", " << y << ")";
}

// A stream has no length: remaining-time mode shows the elapsed time, as the host does.
// A length that changes while playing (a decoder refining a VBR file's) is read on
// every tick, not only with the title.
TEST_F(TimeDisplayTest, RemainingTimeFollowsTheLengthTheHostGivesNow) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    s().settings.timeLeftMode = 1;
    // A length of -1 is the host's answer for a stream.
    showWithLength(-1);
    markPanel();
    tickAt(3000);
    expectDigits({0, 0, 0, 3});

    showWithLength(200);
    tickAt(61000);
    expectDigits({0, 2, 1, 9});
    script().lengthSeconds = 210;  // the host knows better now; the title is the same
    // The position is still within second 61, so elapsed time alone gives no reason to draw. The
    // shown time does change: 210 - 61 = 149 s, which is 02:29.
    tickAt(61400);
    expectDigits({0, 2, 2, 9});
}

// Whatever paints the panel's background (a window passing over it, a restore, its own
// click) the next tick brings the digits back, though the second has not changed; while
// paused they blink as the host's own: shown and blanked by turns, six ticks each.
TEST_F(TimeDisplayTest, DigitsComeBackAfterARepaintAndBlinkWhilePaused) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    // The playing pass comes first, so the count of paused ticks begins with the second pass,
    // whose two ticks are numbers 1 and 2.
    for (int playingState : {1, 3}) {
        SCOPED_TRACE(playingState == 3 ? "paused" : "playing");
        script().playingState = playingState;
        tickAt(61000);
        expectDigits({0, 1, 0, 1});
        InvalidateRect(panel(), nullptr, TRUE);
        UpdateWindow(panel());
        expectBackground();
        // Still second 61: the digits return because the panel was repainted, not because the time
        // moved on.
        tickAt(61500);
        expectDigits({0, 1, 0, 1});
    }
    // Paused for two ticks so far; the third to the fifth still show the time.
    for (int tick = 3; tick <= 5; ++tick) tickAt(61500);
    expectDigits({0, 1, 0, 1});
    // Counting from the first paused tick, the time shows for ticks 1 to 5, is blanked for 6 to 11
    // and shows again from 12.
    for (int tick = 6; tick <= 11; ++tick) {
        SCOPED_TRACE(tick);
        tickAt(61500);
        expectBackground();
    }
    tickAt(61500);
    expectDigits({0, 1, 0, 1});
    // Play again: the time shows at once, whatever the blink's phase.
    for (int tick = 13; tick <= 18; ++tick) tickAt(61500);
    expectBackground();
    script().playingState = 1;
    tickAt(61500);
    expectDigits({0, 1, 0, 1});
}

TEST_F(TimeDisplayTest, SeekRedrawsTheTitleOnce) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    // The redraw after a seek does not depend on this setting being on; the tests of the redraw
    // near the end set it to 1.
    s().settings.ForceRedrawDisplay = 0;
    strcpy(s().titleText, "Song");
    // The strips are built from the text beforehand, so that a redraw has a title to put over the
    // mark.
    display::buildTitleStrips(app::titleOf(s()));
    tickAt(30000);
    markTitleArea();
    tickAt(31000);
    EXPECT_TRUE(titleAreaMarked()) << "30 to 31 is no seek";
    tickAt(90000);
    EXPECT_FALSE(titleAreaMarked()) << "30 to 90 redraws";
    markTitleArea();
    // The first tick stays within second 90 and the second is an ordinary step of one second, so
    // the redraw after the seek must not repeat.
    tickAt(90200);
    tickAt(91000);
    EXPECT_TRUE(titleAreaMarked());
    tickAt(20000);
    EXPECT_FALSE(titleAreaMarked()) << "a jump back redraws too";
}

TEST_F(TimeDisplayTest, NearEndRedrawsTheTitleOnceUnlessScrolling) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    strcpy(s().titleText, "Song");
    showWithLength(200);
    s().settings.ForceRedrawDisplay = 1;
    // In milliseconds: with a length of 200 s the redraw falls due once less than 1700 ms remain,
    // so between the ticks at 198200 and 198400.
    s().settings.outputBufferThreshold = 1700;

    for (int scroll : {1, 0}) {
        SCOPED_TRACE(scroll ? "scrolling" : "not scrolling");
        s().settings.Scroll = scroll;
        // The flag is what limits the redraw to one, so each pass must start with it cleared.
        s().nearEndRedrawn = false;
        // This tick comes before the mark, so anything the jump to this position redraws is
        // already done. All later ticks stay within second 198 and cannot count as a seek.
        tickAt(198000);
        markTitleArea();
        tickAt(198200);  // 1800 ms before the end: not yet
        EXPECT_TRUE(titleAreaMarked());
        tickAt(198400);  // 1600 ms before the end
        EXPECT_EQ(titleAreaMarked(), scroll == 1);
        markTitleArea();
        tickAt(198600);
        tickAt(198800);
        EXPECT_TRUE(titleAreaMarked()) << "only once";
        // While the title scrolls the redraw is skipped and the flag stays clear.
        EXPECT_EQ(s().nearEndRedrawn, scroll == 0);
    }
}

TEST_F(TimeDisplayTest, UnknownLengthRedrawsRightAfterTheStart) {
    ASSERT_EQ(app::createTimePanel(s()), 1);
    showWithLength(-1);
    s().settings.ForceRedrawDisplay = 1;
    s().settings.Scroll = 0;
    markTitleArea();
    // With no known length there is no end to wait for, so the first tick already redraws and uses
    // up the single redraw.
    tickAt(1000);
    EXPECT_FALSE(titleAreaMarked());
    EXPECT_TRUE(s().nearEndRedrawn);
}

TEST_F(TimeDisplayTest, ClickOnThePanelReachesTheHostTimeDisplay) {
    for (bool doubleSize : {false, true}) {
        SCOPED_TRACE(doubleSize ? "double" : "normal");
        setDoubleSize(doubleSize);
        ASSERT_EQ(app::createTimePanel(s()), 1);
        script().clicks.clear();
        SendMessageA(panel(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 5));
        SendMessageA(panel(), WM_LBUTTONUP, 0, MAKELPARAM(7, 5));
        // The clicks reach the host window through its message queue, so they are awaited for up
        // to two seconds instead of being checked at once.
        testsupport::pumpUntil([] { return script().clicks.size() >= 2; }, 2000);
        int m = doubleSize ? 2 : 1;
        ASSERT_EQ(script().clicks.size(), 2u);
        EXPECT_EQ(script().clicks[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(script().clicks[1].message, static_cast<UINT>(WM_LBUTTONUP));
        for (const PostedClick& c : script().clicks) {
            // The host gets a fixed point, not the (7, 5) clicked on the panel: (36, 26), or (72,
            // 52) at double size. Its column lies left of the panel, which begins at 48.
            EXPECT_EQ(c.x, 36 * m);
            EXPECT_EQ(c.y, 26 * m);
        }
        DestroyWindow(panel());
        s().display.timePanel = nullptr;
    }
}

TEST_F(TimeDisplayTest, CompatibleModeComposesDigitGlyphsOverThePicture) {
    settings::FontSettings& f = s().settings.effectiveFonts;
    display::DisplayState& d = s().display;
    d.compatible = true;
    // A digit bitmap as the Compatible loader leaves it: key background, one marked
    // pixel per glyph.
    HDC screen = GetDC(window());
    d.surfaces.digitGrid.setBitmap(CreateCompatibleBitmap(screen, 99, 13));
    ReleaseDC(window(), screen);
    // The header has to agree with the bitmap just put in place: 99 by 13 pixels, with glyph cells
    // 9 pixels wide.
    d.digitBitmapHeader.biWidth = 99;
    d.digitBitmapHeader.biHeight = 13;
    HBRUSH key = CreateSolidBrush(f.KeyColour);
    RECT all = {0, 0, 99, 13};
    FillRect(d.surfaces.digitGrid.dc(), &all, key);
    DeleteObject(key);
    // The mark sits in the middle of each cell, for digit 5 at column 9 * 5 + 4 = 49. One glyph
    // serves all four places here, so the colour is taken for place 0 whatever the digit's
    // position.
    for (int digit = 0; digit < 10; ++digit) SetPixel(d.surfaces.digitGrid.dc(), 9 * digit + 4, 6, gridCell(digit, 0));

    for (bool doubleSize : {false, true}) {
        SCOPED_TRACE(doubleSize ? "double" : "normal");
        setDoubleSize(doubleSize);
        ASSERT_EQ(app::createTimePanel(s()), 1);
        // Both passes show the same time, so the state is reset to make the second one draw on its
        // new panel.
        s().time = display::TimeState();
        tickAt(125000);  // 02:05
        const int digits[4] = {0, 2, 0, 5};
        const display::SizeGeometry& g = d.geometry.forSize(doubleSize);
        int m = doubleSize ? 2 : 1;
        testsupport::WindowPixels p = panelPixels();
        for (int i = 0; i < 4; ++i) {
            // Checks the first and last pixel of the enlarged mark: at double size (8, 12) and (9,
            // 13) within the digit, at normal size the same pixel twice.
            EXPECT_EQ(p.at(g.timeDigitX[i] + 4 * m, 6 * m), gridCell(digits[i], 0)) << "digit " << i;
            EXPECT_EQ(p.at(g.timeDigitX[i] + 4 * m + m - 1, 6 * m + m - 1), gridCell(digits[i], 0));
            int bx = g.timeDigitX[i] + 1;
            // This pixel holds the key colour in the digit bitmap, so finding the picture here
            // proves that the key was left out when the glyph was copied.
            EXPECT_EQ(p.at(bx, 1), mainPicture(48 + bx / m, 26 + 1 / m)) << "background of digit " << i;
        }
        DestroyWindow(panel());
        s().display.timePanel = nullptr;
    }
}

// --- Info fields ------------------------------------------------------------------------

class InfoFieldsTest : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        // Transparency and active playback are both needed for the info fields to be drawn;
        // drawInfo makes the test's window supply fields to work on.
        s().settings.effectiveFonts.Transparent = 1;
        s().display.playbackActive = true;
        script().drawInfo = true;
    }
    // main.bmp's area (left, top, w, h) stretched to the composed size, as GDI stretches it.
    std::vector<COLORREF> stretched(int left, int top, int w, int h, int toW, int toH) {
        // GDI makes the expected pixels itself, because the source area and the field need not be
        // in a whole-number ratio, and which columns are then dropped or repeated is GDI's choice.
        HDC screen = GetDC(window());
        HDC from = CreateCompatibleDC(screen);
        HDC to = CreateCompatibleDC(screen);
        HBITMAP fromBitmap = CreateCompatibleBitmap(screen, w, h);
        HBITMAP toBitmap = CreateCompatibleBitmap(screen, toW, toH);
        HGDIOBJ oldFrom = SelectObject(from, fromBitmap);
        HGDIOBJ oldTo = SelectObject(to, toBitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(from, x, y, mainPicture(left + x, top + y));
        // This mode drops or repeats whole lines instead of blending them, so each result is an
        // exact colour of the picture.
        SetStretchBltMode(to, COLORONCOLOR);
        StretchBlt(to, 0, 0, toW, toH, from, 0, 0, w, h, SRCCOPY);
        // Row by row from the top, the order in which expectTransparent indexes it as y * w + x.
        std::vector<COLORREF> out;
        for (int y = 0; y < toH; ++y)
            for (int x = 0; x < toW; ++x) out.push_back(GetPixel(to, x, y));
        // The old bitmaps go back first, since a bitmap cannot be deleted while it is selected
        // into a device context.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        DeleteObject(fromBitmap);
        DeleteObject(toBitmap);
        DeleteDC(from);
        DeleteDC(to);
        ReleaseDC(window(), screen);
        return out;
    }
    // The field after the plug-in's drawing: background pixels show main.bmp's area
    // (with one pixel more to the right and below) stretched to the field and its margin,
    // the stroke stays.
    void expectTransparent(const display::DisplayArea& field, int margin, int mainLeft, int mainTop, int mainW) {
        int m = s().display.doubleSize ? 2 : 1;
        int w = field.width + margin;
        int h = field.height + margin;
        std::vector<COLORREF> background = stretched(mainLeft, mainTop, mainW, 7, w, h);
        testsupport::WindowPixels p = capture();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The stroke is one column at x = 2 * m and stops m pixels short of the field's
                // top and bottom. Everything else, the margin included, must show the picture.
                bool stroke = x == 2 * m && y >= m && y < field.height - m;
                COLORREF expected = stroke ? script().infoGlyph : background[static_cast<size_t>(y) * w + x];
                ASSERT_EQ(p.at(field.left + x, field.top + y), expected) << "(" << x << ", " << y << ")";
            }
        }
    }
};

TEST_F(InfoFieldsTest, UniformFieldsBecomeTransparentInBothSizesAndModes) {
    for (bool compatible : {false, true}) {
        for (bool doubleSize : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (compatible ? "compatible " : "normal mode ") << (doubleSize ? "double" : "normal"));
            s().display.compatible = compatible;
            setDoubleSize(doubleSize);
            display::drawInfoFields(app::displayOf(s()));
            const display::SizeGeometry& g = s().display.geometry.forSize(doubleSize);
            // Normal mode also covers a margin of one skin pixel right of and below the field, so
            // 2 screen pixels at double size; Compatible mode stays within the field. The source
            // area is the same in both, so only the stretching differs.
            int margin = compatible ? 0 : (doubleSize ? 2 : 1);
            expectTransparent(g.bitrateField, margin, 111, 43, 16);
            expectTransparent(g.sampleRateField, margin, 156, 43, 11);
        }
    }
}

TEST_F(InfoFieldsTest, NonUniformLastColumnLeavesBothFieldsAlone) {
    script().infoOddPixel = true;
    for (bool doubleSize : {false, true}) {
        SCOPED_TRACE(doubleSize ? "double" : "normal");
        setDoubleSize(doubleSize);
        // The whole window is compared before and after, so a change to just one of the two fields
        // is caught as well.
        testsupport::WindowPixels before = capture();
        display::drawInfoFields(app::displayOf(s()));
        testsupport::WindowPixels after = capture();
        EXPECT_EQ(before.pixels, after.pixels);
    }
}

TEST_F(InfoFieldsTest, NothingWhileStoppedOrWithoutTransparency) {
    // Each case switches off exactly one of the three conditions, so each is shown to be enough on
    // its own to prevent the drawing.
    struct Case {
        const char* label;
        bool playing;
        int transparent;
        int transparentInfo;
    } cases[] = {{"stopped", false, 1, 1}, {"opaque skin", true, 0, 1}, {"info opaque", true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        s().display.playbackActive = c.playing;
        s().settings.effectiveFonts.Transparent = c.transparent;
        s().settings.effectiveFonts.TransparentInfo = c.transparentInfo;
        testsupport::WindowPixels before = capture();
        display::drawInfoFields(app::displayOf(s()));
        EXPECT_EQ(before.pixels, capture().pixels);
    }
}

}  // namespace
}  // namespace titletest
