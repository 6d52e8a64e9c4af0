// The title line against a window of the tests' own: set-text processing, strips,
// bands, shadows, the length suffix, Japanese titles and scrolling.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/shift_jis.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/display/compositor.h"
#include "plugin/display/display_keeper.h"
#include "plugin/display/title_line.h"
#include "tests/display/japanese_title.h"
#include "tests/display/title_fixture.h"

namespace titletest {
namespace {

using app::onMainWindowSetText;

// Adds the measuring and comparing helpers the title tests share. A usual test stores a title with
// setTitle, builds the strips from the state, then reads the strip's DC or the captured window; a
// changed title or font setting calls for building the strips again.
class TitleLineTest : public TitleFixture {
protected:
    // Extent of a text in the font the title uses for the normal (or double) size.
    SIZE extentOf(const char* text, bool doubleSize = false) {
        const settings::FontSettings& f = s().settings.effectiveFonts;
        HFONT font = CreateFontA(doubleSize ? f.FontSizeDouble : f.FontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                 doubleSize ? f.FontFaceDouble : f.FontFace);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        return size;
    }
    // Changes the stored text alone and cuts it at the buffer's size; no strip is built here.
    void setTitle(const char* title) { text::copyBounded(s().titleText, sizeof s().titleText, title); }
    // The display tick's scroll step and the drawing that follows it (no song playing).
    void scrollTick() {
        s().display.playbackActive = false;
        // The step runs first and reports whether the offset moved; keepDisplays then draws with
        // that answer. Both get the held button, which is how the tests can see scrolling and
        // drawing stop together.
        bool moved = display::scrollTitleStep(app::titleOf(s()), s().buttonHeld);
        display::keepDisplays(app::displayOf(s()), moved, s().buttonHeld);
    }
    HDC strip(bool doubleSize = false) {
        return doubleSize ? s().display.surfaces.titleStripDouble.dc() : s().display.surfaces.titleStrip.dc();
    }
    bool isBandColour(COLORREF colour) {
        for (COLORREF band : s().settings.effectiveFonts.TextColours)
            if (colour == band) return true;
        return false;
    }
    // The title as Windows draws the whole text, white on black, in the title font of the
    // size, where the strip holds it: after the pad, and once more a period later when it
    // scrolls. Top row first, one COLORREF per pixel.
    std::vector<COLORREF> wholeTextStrip(const char* text, bool doubleSize) {
        const settings::FontSettings& f = s().settings.effectiveFonts;
        // Takes width, period and scrolling from the strip already built, so it must run after
        // buildTitleStrips. An empty result means that the DC, bitmap or font could not be made,
        // and the caller has to test for it before indexing.
        const display::StripMetrics& m = s().title.forSize(doubleSize);
        const int pad = doubleSize ? 6 : 3;
        uint32_t* bits = nullptr;
        handles::Surface strip;
        if (!strip.create(nullptr)) return {};
        strip.setBitmap(display::createImage32(m.stripWidth, m.stripHeight, &bits));
        handles::Font font(CreateFontA(doubleSize ? f.FontSizeDouble : f.FontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                       DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                       doubleSize ? f.FontFaceDouble : f.FontFace));
        if (!strip.bitmap() || !font) return {};
        handles::SelectGuard selectFont(strip.dc(), font.get());
        SetBkMode(strip.dc(), TRANSPARENT);
        SetTextColor(strip.dc(), RGB(0xFF, 0xFF, 0xFF));
        const int length = static_cast<int>(strlen(text));
        TextOutA(strip.dc(), pad, 0, text, length);
        if (m.needsScrolling) TextOutA(strip.dc(), pad + m.period, 0, text, length);
        // GDI may hold drawing calls back in a batch. Flushing makes sure the text has reached the
        // bitmap's memory before the loop reads it directly.
        GdiFlush();
        std::vector<COLORREF> pixels(static_cast<size_t>(m.stripWidth) * m.stripHeight);
        // The bitmap keeps blue in the lowest byte and a COLORREF keeps red there, so the bytes
        // change places: 0x00FF8000 in memory becomes RGB(0xFF, 0x80, 0).
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = RGB((bits[i] >> 16) & 0xFF, (bits[i] >> 8) & 0xFF, bits[i] & 0xFF);
        return pixels;
    }
    // The title area on screen shows the whole text's glyphs from the offset on: the same
    // pixels are lit. (Smoothed edges come out brighter on screen, as the title is drawn
    // once per colour band over the same picture.)
    void expectTitleAreaShows(const std::vector<COLORREF>& whole, bool doubleSize, int offset) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        const display::DisplayArea& t = s().display.geometry.forSize(doubleSize).title;
        const int stripWidth = s().title.forSize(doubleSize).stripWidth;
        // Keeps the index below inside the strip: an offset beyond stripWidth - t.width would read
        // on into the next row. A failed ASSERT leaves just this helper, so the test itself goes
        // on.
        ASSERT_LE(offset + t.width, stripWidth);
        testsupport::WindowPixels p = capture();
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                ASSERT_EQ((p.at(t.left + x, t.top + y) & 0xFFFFFF) != 0,
                          whole[static_cast<size_t>(y) * stripWidth + offset + x] != 0)
                    << "(" << x << ", " << y << ")";
    }
};

// --- Set-text processing ---------------------------------------------------------------

// A plain title with a new text is taken at once (a stream sets one per song); the same
// title again, as a song's start sets it twice, is taken every second time, and the host
// gets the title it was given last.
TEST_F(TitleLineTest, PlainTitleIsTakenWhenNewAndEverySecondTimeWhenRepeated) {
    const char* host = "12. Artist - Song - Winamp";
    // A new text is stored without its suffix and sets playbackActive. The pointer check shows
    // that the host gets the plug-in's own copy, while the string check shows that its words are
    // unchanged.
    const char* first = onMainWindowSetText(s(), host);
    EXPECT_NE(first, host) << "the processed title comes from the plug-in's buffer";
    EXPECT_STREQ(first, host);
    EXPECT_STREQ(s().titleText, "12. Artist - Song");
    EXPECT_TRUE(s().display.playbackActive);
    EXPECT_EQ(0, s().setTextCounter);

    // The stored title is the same whether a repeat is taken or not, so the counter tells them
    // apart: 0 after the first call, then 1 (passed over), 0 (taken), 1 again. The last step shows
    // that a new text is taken from count 1 too and sets the count back to 0.
    struct Step {
        const char* label;
        const char* host;
        int counter;  // 0: taken
        const char* title;
    };
    const Step steps[] = {
        {"the same again", host, 1, "12. Artist - Song"},
        {"the same a third time", host, 0, "12. Artist - Song"},
        {"the same a fourth time", host, 1, "12. Artist - Song"},
        {"a new text", "13. Other - Winamp", 0, "13. Other"},
    };
    for (const Step& step : steps) {
        const char* handed = onMainWindowSetText(s(), step.host);
        EXPECT_STREQ(step.host, handed) << step.label;
        EXPECT_EQ(step.counter, s().setTextCounter) << step.label;
        EXPECT_STREQ(step.title, s().titleText) << step.label;
    }
}

TEST_F(TitleLineTest, PausedAndStoppedAreProcessedAtOnce) {
    struct Case {
        const char* label;
        bool activeBefore;
        const char* host;
        const char* title;
        bool activeAfter;
    } cases[] = {
        {"paused keeps playing", true, "Song - Winamp [Paused]", "Song", true},
        {"paused keeps stopped", false, "Song - Winamp [Paused]", "Song", false},
        {"stopped", true, "Song - Winamp [Stopped]", "Song", false},
        {"the marker's words in the title", true, "Live - Winamp Session - Winamp [Stopped]", "Live - Winamp Session",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both fields are set by hand so that no case depends on the one before it. Paused leaves
        // playbackActive as it was, true or false; stopped clears it.
        s().display.playbackActive = c.activeBefore;
        s().setTextCounter = 0;
        const char* returned = onMainWindowSetText(s(), c.host);
        EXPECT_STREQ(s().titleText, c.title);
        EXPECT_STREQ(returned, c.host) << "title followed by the saved suffix";
        EXPECT_EQ(s().display.playbackActive, c.activeAfter);
        EXPECT_EQ(s().setTextCounter, 0);
    }
}

TEST_F(TitleLineTest, TitleWithoutSuffixPassesUnchanged) {
    // Winamp ends its caption with the marker; words after it make a text that is no song.
    for (const char* host : {"Winamp 2.91", "Song - Winamp [Stopped] x", "Song - Winamp Radio"}) {
        strcpy(s().titleText, "before");
        // Compares pointers, not words: a caption that is no song comes back as the very same
        // string. The second call proves that such captions are not counted as repeats.
        EXPECT_EQ(onMainWindowSetText(s(), host), host) << host;
        EXPECT_EQ(onMainWindowSetText(s(), host), host) << host;
        EXPECT_STREQ(s().titleText, "before") << host;
        EXPECT_EQ(s().setTextCounter, 0) << host;
    }
}

// A song or station whose title holds the marker's words is cut only at the marker.
TEST_F(TitleLineTest, TheMarkerIsMatchedAtTheEnd) {
    struct Case {
        const char* host;
        const char* title;
    } cases[] = {
        {"3. Radio - Winamp - Live - Winamp", "3. Radio - Winamp - Live"},
        {"3. Radio - Winamp [Stopped] Live - Winamp [Paused]", "3. Radio - Winamp [Stopped] Live"},
        {"Station - Winamp [Paused] - Winamp [Stopped]", "Station - Winamp [Paused]"},
    };
    for (const Case& c : cases) {
        // From count 1 a plain title is taken even if it is a repeat, so the result depends on the
        // cut alone. In the first case the title keeps its inner marker and loses the last one:
        // "3. Radio - Winamp - Live".
        s().setTextCounter = 1;
        EXPECT_STREQ(onMainWindowSetText(s(), c.host), c.host) << c.host;
        EXPECT_STREQ(s().titleText, c.title) << c.host;
    }
}

// A Shift-JIS title far longer than the buffers: the returned text is a whole-character
// cut of the title followed by the whole suffix, and nothing is written past the buffers.
TEST_F(TitleLineTest, OverlongJapaneseTitleIsCutOnCharacterBoundary) {
    const std::string kana = "\x83\x5e";  // タ, whose trail byte is also a plain '^'
    struct Case {
        const char* label;
        size_t leadingAscii;  // shifts the double-byte characters against the buffer end
        const char* suffix;
    } cases[] = {
        {"even", 0, " - Winamp [Paused]"},
        {"odd", 1, " - Winamp [Stopped]"},
        {"plain", 1, " - Winamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string title(c.leadingAscii, 'a');
        while (title.size() < 3000) title += kana;
        std::string host = title + c.suffix;
        char guard[16];
        memset(guard, 0x5A, sizeof guard);
        const char* returned = onMainWindowSetText(s(), host.c_str());
        size_t length = strlen(returned);
        EXPECT_LE(length, 2047u);
        std::string keptSuffix = std::string(c.suffix).substr(0, 39);
        ASSERT_GE(length, keptSuffix.size());
        EXPECT_EQ(std::string(returned + length - keptSuffix.size()), keptSuffix);
        // If the result used all 2047 bytes, suffixes of 18, 19 and 9 bytes would leave 2029, 2028
        // and 2038 for the title. Less the leading letter that is 2029, 2027 and 2037, odd in all
        // three cases, so a cut by bytes would split a character and the checks below would catch
        // it.
        size_t titleLength = length - keptSuffix.size();
        EXPECT_EQ(text::characterBoundary(returned, titleLength), titleLength);
        EXPECT_EQ((titleLength - c.leadingAscii) % 2, 0u) << "no half character before the suffix";
        EXPECT_EQ(host.compare(0, titleLength, returned, titleLength), 0);
        size_t stored = strlen(s().titleText);
        EXPECT_LE(stored, 2047u);
        EXPECT_EQ((stored - c.leadingAscii) % 2, 0u);
        EXPECT_STREQ(s().titleSuffix, keptSuffix.c_str());
        for (char g : guard) EXPECT_EQ(g, 0x5A);
    }
}

// --- Length suffix ----------------------------------------------------------------------

TEST(TitleDisplayText, LengthSuffix) {
    // Minutes are not turned into hours, so 6000 seconds give 100:00, while 125 give 2 minutes and
    // a rest of 5, padded to 05. Zero still gets its suffix; a length of -1 leaves the title bare.
    struct Case {
        int length;
        const char* expected;
    } cases[] = {{0, "Song <0:00>"}, {125, "Song <2:05>"}, {245, "Song <4:05>"}, {-1, "Song"}, {6000, "Song <100:00>"}};
    for (const Case& c : cases) {
        char out[2048];
        display::formatDisplayText(out, sizeof out, "Song", c.length);
        EXPECT_STREQ(out, c.expected) << c.length;
    }
}

TEST_F(TitleLineTest, StripsCarryTheSongLengthTheyAreGiven) {
    struct Case {
        int length;
        const char* displayed;
    } cases[] = {{0, "Song <0:00>"}, {125, "Song <2:05>"}, {-1, "Song"}};
    setTitle("Song");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayed);
        // Both strip sizes are measured against the text with its suffix, each in its own font.
        // For -1 the millisecond value follows as -1000, not as a special value.
        showWithLength(c.length);
        EXPECT_EQ(s().title.songLengthSeconds, c.length);
        EXPECT_EQ(s().title.songLengthMs, 1000LL * c.length);
        EXPECT_EQ(s().title.normal.cx, extentOf(c.displayed).cx);
        EXPECT_EQ(s().title.doubled.cx, extentOf(c.displayed, true).cx);
    }
}

// --- Strips, bands and shadows ----------------------------------------------------------

TEST(TitleBands, TwelvePixelTextChangesBandEveryTwoRows) {
    // Twelve rows share six bands, two rows to a band: row 5 is in band 2. Rows past the text
    // height stay in the last band, and a height of 1 goes straight from band 0 to band 5.
    for (int y = 0; y < 12; ++y) EXPECT_EQ(display::titleBand(y, 12), y / 2) << "row " << y;
    EXPECT_EQ(display::titleBand(12, 12), 5);
    EXPECT_EQ(display::titleBand(30, 12), 5) << "rows below the text stay in band 5";
    EXPECT_EQ(display::titleBand(0, 1), 0);
    EXPECT_EQ(display::titleBand(1, 1), 5);
}

TEST_F(TitleLineTest, TwelvePixelTextIsDrawnInSixBands) {
    setTitle("\x81\xa1\x81\xa1WMW|||IIIggjj\x81\xa1");  // ■■WMW|||IIIggjj■
    display::buildTitleStrips(app::titleOf(s()));
    const settings::FontSettings& f = s().settings.effectiveFonts;
    ASSERT_EQ(s().title.normal.cy, 12);
    ASSERT_EQ(s().title.normal.stripHeight, 12);
    std::vector<int> textPixelsPerBand(6, 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < s().title.normal.stripWidth; ++x) {
            COLORREF p = GetPixel(strip(), x, y);
            // The fixture leaves Transparent at 0, so empty strip pixels have the text background
            // colour and any other pixel has to be exactly its band's colour; a smoothed edge
            // would fail here too.
            if (p == f.TextBackground) continue;
            ASSERT_EQ(p, f.TextColours[y / 2]) << "pixel (" << x << ", " << y << ")";
            ++textPixelsPerBand[y / 2];
        }
    }
    // Bands 0 and 5 are left out since a font may leave its top and bottom rows empty.
    for (int band = 1; band < 5; ++band) EXPECT_GT(textPixelsPerBand[band], 0) << "band " << band;
}

TEST_F(TitleLineTest, ShadowLayersFallBelowRightInTextBackground) {
    settings::FontSettings& f = s().settings.effectiveFonts;
    // In transparent mode empty pixels carry the key colour. A text background of its own grey can
    // then be told from them, and it is the colour the shadow is drawn in.
    f.Transparent = 1;
    f.TextBackground = RGB(0x40, 0x40, 0x40);
    struct Case {
        bool doubleSize;
        int shadow;
        // Steps down and to the right at which a shadow layer is expected. Double size doubles
        // their number: shadow 2 gives 1 and 2 at normal size, but 1 to 4 at double size.
        std::vector<int> offsets;
    } cases[] = {{false, 1, {1}}, {false, 2, {1, 2}}, {true, 1, {1, 2}}, {true, 2, {1, 2, 3, 4}}};
    setTitle("IWI");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.doubleSize ? "double" : "normal") << " shadow " << c.shadow);
        f.Shadow = c.shadow;
        display::buildTitleStrips(app::titleOf(s()));
        const display::StripMetrics& m = s().title.forSize(c.doubleSize);
        HDC dc = strip(c.doubleSize);
        int pad = c.doubleSize ? 6 : 3;
        int shadowPixels = 0;
        for (int y = 0; y < m.stripHeight; ++y) {
            for (int x = pad; x < pad + m.cx; ++x) {
                // Only solid text pixels: large sizes may come with smoothed edges.
                if (GetPixel(dc, x, y) != f.TextColours[display::titleBand(y, m.cy)]) continue;
                for (int k : c.offsets) {
                    // Layers below the strip's last row are cut off. For the others the pixel may
                    // be text or shadow but never the key colour, and shadowPixels makes sure that
                    // real shadow was met, not just more text.
                    if (y + k >= m.stripHeight) continue;
                    COLORREF below = GetPixel(dc, x + k, y + k);
                    if (below == f.KeyColour) ADD_FAILURE() << "no shadow at (" << x + k << ", " << y + k << ")";
                    if (below == f.TextBackground) ++shadowPixels;
                }
            }
        }
        EXPECT_GT(shadowPixels, 0);
    }
}

TEST_F(TitleLineTest, ScrollingStripHoldsTwoCopiesOnePeriodApart) {
    setTitle("A title long enough to need scrolling in the main window of the host player");
    display::buildTitleStrips(app::titleOf(s()));
    for (bool doubleSize : {false, true}) {
        SCOPED_TRACE(doubleSize ? "double" : "normal");
        const display::StripMetrics& m = s().title.forSize(doubleSize);
        int pad = doubleSize ? 6 : 3;
        const display::DisplayArea& area = s().display.geometry.forSize(doubleSize).title;
        ASSERT_TRUE(m.needsScrolling);
        // pad is the margin on the left of the text. With cx = 200 and pad = 3 the text ends at
        // 203, the copies lie 209 apart and the strip is 415 wide.
        EXPECT_EQ(m.textEnd, m.cx + pad);
        EXPECT_EQ(m.period, m.cx + 3 * pad);
        EXPECT_EQ(m.stripWidth, 2 * m.cx + 5 * pad);
        EXPECT_EQ(m.stripHeight, area.height);
        HDC dc = strip(doubleSize);
        // The compared part runs to column cx + 2 * pad - 1; one period later that is 2 * cx + 5 *
        // pad - 1, the strip's last column, so the loop reads the second copy to its end.
        for (int y = 0; y < m.stripHeight; ++y)
            for (int x = 0; x < m.cx + 2 * pad; ++x)
                ASSERT_EQ(GetPixel(dc, x, y), GetPixel(dc, x + m.period, y)) << "(" << x << ", " << y << ")";
    }
}

TEST_F(TitleLineTest, ShortTitleStripIsTheAreaWidth) {
    setTitle("Hi");
    display::buildTitleStrips(app::titleOf(s()));
    EXPECT_FALSE(s().title.normal.needsScrolling);
    EXPECT_EQ(s().title.normal.stripWidth, 157);
    EXPECT_FALSE(s().title.doubled.needsScrolling);
    EXPECT_EQ(s().title.doubled.stripWidth, 314);
}

TEST(TitleStripMetrics, ScrollingStartsWhenTextEndPassesTheArea) {
    // A text end equal to the area still fits: 154 + 3 = 157 does not scroll, 155 + 3 = 158 does.
    // At double size the pad is 6, so 309 + 6 = 315 passes 314.
    display::StripMetrics fits = display::measureStrip(154, 12, 157, 12, 3);
    EXPECT_FALSE(fits.needsScrolling) << "cx + 3 = W";
    EXPECT_EQ(fits.stripWidth, 157);
    display::StripMetrics scrolls = display::measureStrip(155, 12, 157, 12, 3);
    EXPECT_TRUE(scrolls.needsScrolling);
    EXPECT_EQ(scrolls.stripWidth, 2 * 155 + 15);
    display::StripMetrics doubled = display::measureStrip(309, 24, 314, 24, 6);
    EXPECT_TRUE(doubled.needsScrolling);
    EXPECT_EQ(doubled.stripWidth, 2 * 309 + 30);
    EXPECT_EQ(doubled.textEnd, 315);
    EXPECT_EQ(doubled.period, 327);
}

TEST_F(TitleLineTest, AutoAdjustGrowsTheTitleAreaToTheFont) {
    settings::FontSettings& f = s().settings.effectiveFonts;
    f.AutoAdjust = 1;
    f.Shadow = 1;
    f.FontSize = 16;
    f.FontSizeDouble = 27;
    setTitle("Tall");
    display::buildTitleStrips(app::titleOf(s()));
    const display::DisplayArea& normal = s().display.geometry.normal.title;
    const display::DisplayArea& doubled = s().display.geometry.doubled.title;
    int cy = s().title.normal.cy;
    int cy2 = s().title.doubled.cy;
    // Checks the premise: the text has to pass row 36, the bottom of the normal title area, or
    // nothing would need to grow.
    ASSERT_GT(24 + cy, 36);
    EXPECT_EQ(normal.height, cy + 1) << "the text and its shadow";
    // The double-size bottom is rounded up to an even row before the two shadow rows are added.
    // With cy2 = 27 the text ends at 75, which becomes 76, and the height is 76 + 2 - 48 = 30.
    int bottom2 = 48 + cy2 + ((48 + cy2) % 2);
    EXPECT_EQ(doubled.height, bottom2 + 2 - 48);
    EXPECT_EQ(s().title.normal.stripHeight, normal.height);
    EXPECT_EQ(s().title.doubled.stripHeight, doubled.height);

    // What is invalidated is what the title is drawn into, down to the shadow's row.
    for (bool doubleSize : {false, true}) {
        setDoubleSize(doubleSize);
        const display::DisplayArea& t = doubleSize ? doubled : normal;
        // Emptied first, so that the update rectangle read below comes from invalidateTitle alone;
        // the last call in the loop empties it again for the next size.
        ValidateRect(window(), nullptr);
        display::invalidateTitle(app::displayOf(s()));
        RECT update = {};
        ASSERT_TRUE(GetUpdateRect(window(), &update, FALSE));
        EXPECT_EQ(t.left, update.left) << doubleSize;
        EXPECT_EQ(t.top, update.top) << doubleSize;
        EXPECT_EQ(t.left + t.width, update.right) << doubleSize;
        EXPECT_EQ(t.top + t.height, update.bottom) << doubleSize;
        ValidateRect(window(), nullptr);
    }
}

// --- Japanese titles --------------------------------------------------------------------

TEST_F(TitleLineTest, JapaneseTitleRendersInTheChosenFont) {
    const char* title = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x5e\x83\x43\x83\x67\x83\x8b";  // 日本語のタイトル
    for (const char* face : {"MS UI Gothic", "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"}) {
        SCOPED_TRACE(face);
        settings::FontSettings& f = s().settings.effectiveFonts;
        strcpy(f.FontFace, face);
        strcpy(f.FontFaceDouble, face);
        setTitle(title);
        showWithLength(-1);
        EXPECT_EQ(s().title.normal.cx, extentOf(title).cx);
        EXPECT_EQ(s().title.doubled.cx, extentOf(title, true).cx);

        // Eight characters, not sixteen single bytes: the width matches the wide text.
        HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE wide = {};
        GetTextExtentPoint32W(dc, L"\u65e5\u672c\u8a9e\u306e\u30bf\u30a4\u30c8\u30eb", 8, &wide);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        EXPECT_EQ(s().title.normal.cx, wide.cx);

        // Every character cell of the strip carries text pixels.
        int cell = s().title.normal.cx / 8;
        // Each character gets an equal share of the width, counted from the pad of 3. The strip is
        // opaque here, so a pixel that is not background is ink, and a character that was dropped
        // would leave its share empty.
        for (int ch = 0; ch < 8; ++ch) {
            int inked = 0;
            for (int y = 0; y < s().title.normal.stripHeight; ++y)
                for (int x = 3 + ch * cell; x < 3 + (ch + 1) * cell; ++x)
                    if (GetPixel(strip(), x, y) != f.TextBackground) ++inked;
            EXPECT_GT(inked, 3) << "character " << ch;
        }
    }
}

// --- Scrolling --------------------------------------------------------------------------

// Offsets after each tick for a strip of cx = 200 in a title area of W = 157.
std::vector<int> runScroll(int scrollType, int scrollSpan, int ticks, int step = 2) {
    // No window takes part: cx = 200 gives a text end of 203, a period of 209 and a strip of 415.
    // The state starts at its defaults, and the offset is noted after the step, so the first entry
    // is already the result of tick 1.
    display::StripMetrics strip = display::measureStrip(200, 12, 157, 12, 3);
    display::ScrollState scroll;
    display::ScrollRules rules;
    rules.areaWidth = 157;
    rules.step = step;
    rules.scrollSpan = scrollSpan;
    rules.scrollType = scrollType;
    std::vector<int> offsets;
    for (int i = 0; i < ticks; ++i) {
        display::advanceScroll(scroll, strip, rules);
        offsets.push_back(scroll.offset);
    }
    return offsets;
}

TEST(TitleScroll, BackAndForthClimbsToTextEndRestsAndReturns) {
    std::vector<int> expected;
    // The climb takes 23 ticks to 46, then one tick turns and five rest. The way back takes 23
    // more to 0, with the same turn and rest there, and tick 59 starts the next climb with 2.
    for (int o = 2; o <= 46; o += 2) expected.push_back(o);  // 46 = 203 - 157
    expected.push_back(46);                                  // the turn
    for (int i = 0; i < 5; ++i) expected.push_back(46);      // the rest
    for (int o = 44; o >= 0; o -= 2) expected.push_back(o);
    expected.push_back(0);
    for (int i = 0; i < 5; ++i) expected.push_back(0);
    expected.push_back(2);
    EXPECT_EQ(runScroll(0, 1, static_cast<int>(expected.size())), expected);
}

TEST(TitleScroll, EndlessLoopDropsByOnePeriod) {
    std::vector<int> expected;
    for (int o = 2; o <= 258; o += 2) expected.push_back(o);  // 258 + 157 = 415, the strip width
    // Offset 260 would reach to 417 on a strip of 415, so one period comes off: 260 - 209 = 51.
    // Both places show the same text, which hides the jump.
    for (int o = 260 - 209; o <= 61; o += 2) expected.push_back(o);
    EXPECT_EQ(runScroll(1, 1, static_cast<int>(expected.size())), expected);
}

// Steps longer than a period (209) land where the looping text would be, never past
// the strip's end: each lands on (previous + step) reduced to the strip by whole periods.
TEST(TitleScroll, EndlessLoopStepsLongerThanAPeriodStayOnTheStrip) {
    const int stripWidth = 415, area = 157, period = 209;
    for (int step : {209, 300, 1000, 0x7FFF}) {
        SCOPED_TRACE(step);
        int expected = 0;
        for (int offset : runScroll(1, 1, 50, step)) {
            // Step 1000 shows why one subtraction is not enough: from 0 it takes four periods,
            // 1000 - 836 = 164, to get the 157 columns of the area back inside 415.
            expected += step;
            while (expected + area > stripWidth) expected -= period;
            EXPECT_EQ(offset, expected);
            EXPECT_GE(offset, 0);
            EXPECT_LE(offset + area, stripWidth);
        }
    }
}

TEST(TitleScroll, SpanZeroRestsOneTickLessThanSpanOne) {
    auto restAtEnd = [](const std::vector<int>& offsets) {
        int ticksAt46 = 0;
        for (int o : offsets) ticksAt46 += o == 46;
        return ticksAt46;
    };
    // Forty ticks are enough to pass the first rest and too few to come back to 46 a second time,
    // since span 1 leaves it after tick 29 and is still going down at tick 40.
    std::vector<int> span0 = runScroll(0, 0, 40);
    std::vector<int> span1 = runScroll(0, 1, 40);
    EXPECT_EQ(restAtEnd(span1), 7);  // reached, turn, five rests
    EXPECT_EQ(restAtEnd(span0), 6);
    // Span 3 moves on every third tick, so ticks 3, 6 and 9 give 2, 4 and 6.
    std::vector<int> span3 = runScroll(0, 3, 9);
    EXPECT_EQ(span3, (std::vector<int>{0, 0, 2, 2, 2, 4, 4, 4, 6}));
}

TEST_F(TitleLineTest, ScrollStepDrawsTheStripWindowAndStopsWhileTheButtonIsHeld) {
    setTitle("A title long enough to need scrolling in the main window of the host player");
    display::buildTitleStrips(app::titleOf(s()));
    const display::DisplayArea& t = s().display.geometry.normal.title;
    for (int i = 0; i < 3; ++i) scrollTick();
    ASSERT_EQ(s().display.scroll.offset, 6);
    testsupport::WindowPixels p = capture();
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            ASSERT_EQ(p.at(t.left + x, t.top + y), GetPixel(strip(), 6 + x, y)) << "(" << x << ", " << y << ")";

    s().buttonHeld = true;
    // The mark colour would vanish with the first drawing, so it proves that ten ticks drew
    // nothing, which the unchanged offset alone would not. After the release the scroll goes on
    // from 6 to 8, without making up for the ticks in between.
    markTitleArea();
    for (int i = 0; i < 10; ++i) scrollTick();
    EXPECT_EQ(s().display.scroll.offset, 6);
    EXPECT_TRUE(titleAreaMarked()) << "nothing drawn while the button is held";

    s().buttonHeld = false;
    scrollTick();
    EXPECT_EQ(s().display.scroll.offset, 8);
    EXPECT_FALSE(titleAreaMarked());
}

TEST_F(TitleLineTest, DoubleSizeScrollsTheDoubleStripTransparently) {
    settings::FontSettings& f = s().settings.effectiveFonts;
    f.Transparent = 1;
    setDoubleSize(true);
    setTitle("A title long enough to need scrolling in the main window of the host player, twice");
    display::buildTitleStrips(app::titleOf(s()));
    ASSERT_TRUE(s().title.doubled.needsScrolling);
    s().settings.scrollStep = 4;
    scrollTick();
    ASSERT_EQ(s().display.scroll.offset, 4);
    const display::DisplayArea& t = s().display.geometry.doubled.title;
    const display::DisplayArea& n = s().display.geometry.normal.title;
    testsupport::WindowPixels p = capture();
    int keyed = 0, inked = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            COLORREF source = GetPixel(strip(true), 4 + x, y);
            // Smoothed edge pixels blend with the picture; the smoothing test covers them.
            bool ink = isBandColour(source);
            if (source != f.KeyColour && !ink) continue;
            // Where the strip has the key colour the picture must show through. main.bmp has
            // normal size, so an area pixel maps to half its offset: x = 11 reads n.left + 5.
            COLORREF expected = ink ? source : mainPicture(n.left + x / 2, n.top + y / 2);
            keyed += !ink;
            inked += ink;
            ASSERT_EQ(p.at(t.left + x, t.top + y), expected) << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(keyed, t.width * t.height / 2);
    EXPECT_GT(inked, 0);
}

// A glyph edge that the font smooths lies, channel by channel, between the text colour
// and the skin's picture under it, never towards the key colour the strip was drawn on;
// with the shadow, between the darkest and brightest of text, shadow and picture. Crisp
// glyphs show exactly what keying the strip gives. Under Wine the substitute face is
// smoothed at 9 and 18 pixel cells and crisp at 12, whatever the system's smoothing
// setting says, so the cell size chooses the case; each case first checks its premise.
TEST_F(TitleLineTest, SmoothedGlyphEdgesBlendWithTheSkinPicture) {
    // Chosen so that a blend with the key colour stands out: its green is 0, while green runs from
    // 0x28 in the text to 0xE8 in the picture. The shade lies between the two in each channel, so
    // it does not widen the range.
    constexpr COLORREF kText = RGB(0x20, 0x28, 0x80);
    constexpr COLORREF kShade = RGB(0x60, 0x68, 0xB0);
    constexpr COLORREF kPicture = RGB(0xF0, 0xE8, 0xD0);
    struct Case {
        bool doubleSize;
        int cell;
        int shadow;
        bool smoothed;
    } cases[] = {
        {false, 9, 0, true}, {false, 12, 0, false}, {true, 18, 0, true}, {true, 18, 1, true}, {true, 12, 1, false},
    };
    settings::FontSettings& f = s().settings.effectiveFonts;
    f.Transparent = 1;
    f.TextBackground = kShade;
    for (COLORREF& colour : f.TextColours) colour = kText;
    {
        HDC screen = GetDC(window());
        s().display.surfaces.mainSurface.setBitmap(CreateCompatibleBitmap(screen, 275, 116));
        ReleaseDC(window(), screen);
        RECT all = {0, 0, 275, 116};
        handles::Brush bright(CreateSolidBrush(kPicture));
        FillRect(s().display.surfaces.mainSurface.dc(), &all, bright.get());
    }
    setTitle("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x5e\x83\x43\x83\x67\x83\x8b Wg");  // 日本語のタイトル
    for (const Case& c : cases) {
        setDoubleSize(c.doubleSize);
        (c.doubleSize ? f.FontSizeDouble : f.FontSize) = c.cell;
        f.Shadow = c.shadow;
        // Font size and shadow go into the strips when they are built, so this follows the
        // settings; drawTitle then puts the strip on the window of the size set above.
        display::buildTitleStrips(app::titleOf(s()));
        display::drawTitle(context(), 0);
        const display::DisplayArea& t = s().display.geometry.forSize(c.doubleSize).title;
        testsupport::WindowPixels p = capture();
        int partial = 0;
        std::string label =
            std::to_string(c.cell) + (c.doubleSize ? " double" : " normal") + " shadow " + std::to_string(c.shadow);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                COLORREF source = GetPixel(strip(c.doubleSize), x, y);
                COLORREF shown = p.at(t.left + x, t.top + y);
                // Solid pixels have one right answer: the key colour shows the picture, text and
                // shadow show themselves. What is left is a smoothed edge, counted and then
                // checked by range.
                if (source == f.KeyColour || source == kText || (c.shadow && source == kShade)) {
                    ASSERT_EQ(source == f.KeyColour ? kPicture : source, shown)
                        << label << " (" << x << ", " << y << ")";
                    continue;
                }
                ++partial;
                for (int shift : {0, 8, 16}) {
                    auto channel = [shift](COLORREF colour) { return static_cast<int>((colour >> shift) & 0xFF); };
                    int low = std::min(channel(kText), channel(kPicture));
                    int high = std::max(channel(kText), channel(kPicture));
                    if (c.shadow) low = std::min(low, channel(kShade)), high = std::max(high, channel(kShade));
                    ASSERT_GE(channel(shown), low - 1) << label << " (" << x << ", " << y << ") channel " << shift;
                    ASSERT_LE(channel(shown), high + 1) << label << " (" << x << ", " << y << ") channel " << shift;
                }
            }
        // Both directions matter: a case meant to be smoothed with no partial pixel has tested no
        // blending, and a crisp case must have none.
        EXPECT_EQ(c.smoothed, partial > 0) << label << ": " << partial << " smoothed pixels";
    }
}

// At every step where the text's end is in view, the title area shows exactly what
// Windows draws for the whole title there: a double-byte character split at either end
// of the strip (or at the loop's seam) would show as another glyph or a gap.
TEST_F(TitleLineTest, LongJapaneseTitleScrollsWithWholeCharactersAtBothEnds) {
    struct Case {
        const char* label;
        bool doubleSize;
        int scrollType;  // 0: back and forth, 1: endless loop
    };
    const Case cases[] = {
        {"normal, back and forth", false, 0},
        {"normal, endless loop", false, 1},
        {"double, back and forth", true, 0},
        {"double, endless loop", true, 1},
    };
    // White text on the fixture's black background is what wholeTextStrip draws, so lit pixels can
    // be compared.
    for (COLORREF& band : s().settings.effectiveFonts.TextColours) band = RGB(0xFF, 0xFF, 0xFF);
    script().lengthSeconds = -1;
    s().settings.scrollStep = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setDoubleSize(c.doubleSize);
        s().settings.ScrollType = c.scrollType;
        setTitle(kLongJapaneseTitle);
        display::buildTitleStrips(app::titleOf(s()));
        const display::StripMetrics& m = s().title.forSize(c.doubleSize);
        const int areaWidth = s().display.geometry.forSize(c.doubleSize).title.width;
        ASSERT_TRUE(m.needsScrolling);
        std::vector<COLORREF> whole = wholeTextStrip(kLongJapaneseTitle, c.doubleSize);
        ASSERT_FALSE(whole.empty()) << "the reference strip could not be drawn";

        display::drawTitle(context(), 0);
        expectTitleAreaShows(whole, c.doubleSize, 0);
        // Back and forth turns at the text's end; the loop runs on until it wraps.
        int checkedAtEnd = 0;
        // Ends at the turn in back and forth, or at the first offset smaller than the one before,
        // which means that the loop has wrapped. The limit of 1000 steps stops a scroll that does
        // neither, and checkedAtEnd tells whether the text's end was ever compared.
        for (int previous = 0, step = 0; step < 1000; ++step) {
            scrollTick();
            const int offset = s().display.scroll.offset;
            if (c.scrollType == 0 && !s().display.scroll.forward) {
                // The last step is shortened where needed: with cx = 200 and step 5 the offsets
                // would run 40, 45, 46, since 50 lies past 203 - 157.
                EXPECT_EQ(offset, m.textEnd - areaWidth) << "the last character ends the view";
                expectTitleAreaShows(whole, c.doubleSize, offset);
                ++checkedAtEnd;
                break;
            }
            // The comparison comes before the wrap test so that the first frame after the wrap is
            // checked too, if the text's end is in view there.
            if (offset + areaWidth >= m.textEnd) {
                expectTitleAreaShows(whole, c.doubleSize, offset);
                ++checkedAtEnd;
            }
            if (offset < previous) break;
            previous = offset;
        }
        EXPECT_GT(checkedAtEnd, 0) << "the scroll reached the text's end";
    }
}

TEST_F(TitleLineTest, ScrollingOffKeepsTheTitleAtItsStart) {
    setTitle("A title long enough to need scrolling in the main window of the host player");
    display::buildTitleStrips(app::titleOf(s()));
    // The title is long enough to scroll, so the offset stays at 0 because of the setting.
    s().settings.Scroll = 0;
    markTitleArea();
    for (int i = 0; i < 5; ++i) scrollTick();
    EXPECT_EQ(s().display.scroll.offset, 0);
    // The marks stand for a drawing of the host's: the tick puts the title back over it.
    const display::DisplayArea& t = s().display.geometry.normal.title;
    testsupport::WindowPixels p = capture();
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            ASSERT_EQ(p.at(t.left + x, t.top + y), GetPixel(strip(), x, y)) << "(" << x << ", " << y << ")";
}

}  // namespace
}  // namespace titletest
