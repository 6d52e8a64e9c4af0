/*
 * Draws the time digits in the TimePanel and makes the host's bitrate and sample-rate fields
 * transparent. On a display tick timeStep asks the host for the position, works out what to show
 * (elapsed time, remaining time, or nothing in the off phase of a pause) and skips the drawing
 * when that value is already on the panel. drawTime copies prepared cells from the time grids or,
 * in compatible mode, composes the digits over the background. DisplayState remembers which digits
 * stand on the panel, so code that paints over them must forget them. drawInfoFields works apart
 * from this, on pixels the host has already drawn.
 */
#include "plugin/display/time_display.h"

#include <cstdlib>

#include "plugin/core/handles.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/compositor.h"
#include "plugin/display/display_keeper.h"
#include "plugin/display/skin_bitmaps.h"

namespace display {

namespace {

// Most seconds change only the last digit: the others, still on the panel, stay.
void drawTimeFromGrid(DisplayState& d, HDC panel, const int digits[4]) {
    const SizeGeometry& g = d.geometry.forSize(d.doubleSize);
    HDC grid = d.doubleSize ? d.surfaces.timeGridDouble.dc() : d.surfaces.timeGrid.dc();
    // Remembered digits hold for one size only; after a switch all four cells are drawn again.
    if (d.timePanelDigitsDouble != d.doubleSize) {
        forgetTimePanelDigits(d);
        d.timePanelDigitsDouble = d.doubleSize;
    }
    for (int i = 0; i < 4; ++i) {
        if (d.timePanelDigits[i] == digits[i]) continue;
        // The grid has a column for each digit value and a row for each of the four positions. At
        // 12:34 the 4 comes from column 4, row 3; a second later only that last cell is copied.
        BitBlt(panel, g.timeDigitX[i], 0, g.digitCellWidth, g.digitCellHeight, grid, g.digitCellWidth * digits[i],
               g.digitCellHeight * i, SRCCOPY);
        d.timePanelDigits[i] = digits[i];
    }
}

void drawTimeComposed(const DisplayContext& c, HDC panel, const int digits[4]) {
    DisplayState& d = c.state;
    // This path repaints the whole panel, so nothing remembered for the grid path holds any more.
    forgetTimePanelDigits(d);
    const settings::FontSettings& f = c.effective();
    const SizeGeometry& g = d.geometry.forSize(d.doubleSize);
    const DisplayArea& area = g.timePanel;
    handles::MemoryDc work(panel);
    // The bitmap is made to match the panel, not the work DC: a new memory DC holds a monochrome
    // bitmap, and one made to match it would have no colours. The doubled measures leave room for
    // either size.
    handles::Bitmap bitmap(
        CreateCompatibleBitmap(panel, d.geometry.doubled.timePanel.width, d.geometry.doubled.timePanel.height));
    if (!work || !bitmap) return;
    handles::SelectGuard select(work.get(), bitmap.get());
    // COLORONCOLOR repeats pixels without blending them, so an enlarged digit gets no mixed shades
    // that would miss the key colour.
    SetStretchBltMode(work.get(), COLORONCOLOR);
    RECT r = {0, 0, area.width, area.height};
    handles::Brush key(CreateSolidBrush(f.KeyColour));
    FillRect(work.get(), &r, key.get());

    // Glyphs are measured in normal size even when shown doubled, because digitGrid holds them
    // once and StretchBlt enlarges them.
    int glyphWidth = d.geometry.normal.digitGlyphWidth;
    int glyphHeight = std::abs(d.digitBitmapHeader.biHeight);
    HDC digitsDc = d.surfaces.digitGrid.dc();
    for (int i = 0; i < 4; ++i) {
        if (d.doubleSize)
            StretchBlt(work.get(), g.timeDigitX[i], 0, 2 * glyphWidth, 2 * glyphHeight, digitsDc,
                       glyphWidth * digits[i], 0, glyphWidth, glyphHeight, SRCCOPY);
        else
            BitBlt(work.get(), g.timeDigitX[i], 0, glyphWidth, glyphHeight, digitsDc, glyphWidth * digits[i], 0,
                   SRCCOPY);
    }
    composeTransparent(c, panel, 0, 0, area.width, area.height, work.get(), 0, 0, f.KeyColour,
                       Background{BackgroundArea::TimeDisplay, f.ShadowInfo != 0});
}

// The top-right pixel's colour must fill the field's last column; the host then drew
// the field on a plain background that can be made transparent.
bool lastColumnUniform(HDC scratch, const DisplayArea& field, bool doubleSize, COLORREF* colour) {
    int x = field.width - 1;
    *colour = GetPixel(scratch, x, 0);
    // In double size the pixels come in pairs, so every second row is enough: rows 0, 2, 4 and so
    // on.
    int step = doubleSize ? 2 : 1;
    for (int y = step; y < field.height; y += step)
        if (GetPixel(scratch, x, y) != *colour) return false;
    return true;
}

void composeField(const DisplayContext& c, HDC window, HDC scratch, const DisplayArea& field, int margin,
                  COLORREF colour, Background background) {
    // The fill comes before the copy so that the margin right of and below the field holds the
    // background colour and counts as transparent, which leaves room for a shadow beyond the
    // field. The composition runs in scratch, and the window receives one finished copy.
    RECT all = {0, 0, 54, 14};
    handles::Brush brush(CreateSolidBrush(colour));
    FillRect(scratch, &all, brush.get());
    BitBlt(scratch, 0, 0, field.width, field.height, window, field.left, field.top, SRCCOPY);
    int w = field.width + margin;
    int h = field.height + margin;
    composeTransparent(c, scratch, 0, 0, w, h, scratch, 0, 0, colour, background);
    BitBlt(window, field.left, field.top, w, h, scratch, 0, 0, SRCCOPY);
}

}  // namespace

void timeDigits(int seconds, int digits[4]) {
    // Minutes beyond 99 keep their last two digits, as the host's own display does (it
    // draws a hundreds digit of its own left of the panel).
    int minutes = seconds / 60 % 100;
    // seconds must not be negative; drawTime handles such values before it calls this. 6125 is 102
    // minutes and 5 seconds and gives 0 2 0 5. The last digit needs no % 60, as 60 is a multiple
    // of 10.
    digits[0] = minutes / 10;
    digits[1] = minutes % 10;
    digits[2] = seconds % 60 / 10;
    digits[3] = seconds % 10;
}

int shownTimeSeconds(int elapsed, int lengthSeconds, bool remaining) {
    if (!remaining || lengthSeconds <= 0) return elapsed;
    // A position past the reported length, say 200 of 198, shows 2 and not -2, which drawTime
    // would take as a request to blank the panel.
    int left = lengthSeconds - elapsed;
    return left < 0 ? -left : left;
}

// The count is 1 on the first paused tick, so ticks 1 to 5 show the time, 6 to 11 blank it and 12
// to 17 show it again.
bool pausedTimeBlankedOut(int pausedTicks) { return pausedTicks / kPausedBlinkTicks % 2 == 1; }

int paintTimePanelBackground(DisplayState& d) {
    // The digits are forgotten even when there is no panel, so that one created later is drawn in
    // full.
    forgetTimePanelDigits(d);
    d.timePanelShowsDigits = false;
    if (!d.timePanel) return 0;
    handles::WindowDc panel(d.timePanel);
    if (!panel) return 1;
    HDC main = d.surfaces.mainSurface.dc();
    const DisplayArea& normal = d.geometry.normal.timePanel;
    if (!d.doubleSize) {
        BitBlt(panel.get(), 0, 0, normal.width, normal.height, main, normal.left, normal.top, SRCCOPY);
        return 1;
    }
    // mainSurface holds main.bmp in normal size, so the source is the normal rectangle. Stretching
    // off-screen lets the panel change in a single copy.
    const DisplayArea& doubled = d.geometry.doubled.timePanel;
    handles::MemoryDc work(panel.get());
    handles::Bitmap bitmap(CreateCompatibleBitmap(panel.get(), doubled.width, doubled.height));
    if (!work || !bitmap) return 1;
    handles::SelectGuard select(work.get(), bitmap.get());
    SetStretchBltMode(work.get(), COLORONCOLOR);
    StretchBlt(work.get(), 0, 0, doubled.width, doubled.height, main, normal.left, normal.top, normal.width,
               normal.height, SRCCOPY);
    BitBlt(panel.get(), 0, 0, doubled.width, doubled.height, work.get(), 0, 0, SRCCOPY);
    return 1;
}

void drawTime(const DisplayContext& c, int seconds) {
    DisplayState& d = c.state;
    if (!d.displayActive || !d.timePanel) return;
    if (seconds < 0) {
        paintTimePanelBackground(d);
        return;
    }
    int digits[4];
    timeDigits(seconds, digits);
    handles::WindowDc panel(d.timePanel);
    if (!panel) return;
    SetStretchBltMode(panel.get(), COLORONCOLOR);
    if (d.compatible)
        drawTimeComposed(c, panel.get(), digits);
    else
        drawTimeFromGrid(d, panel.get(), digits);
    // showTimeOfTick reads this flag to tell whether an unchanged time may be skipped.
    d.timePanelShowsDigits = true;
}

namespace {

// wParam selects the variant of a request: for the position, 0 gives milliseconds and 1 the song's
// length in seconds. SendMessage returns only once the host has answered.
LRESULT askHost(HWND mainWindow, WPARAM wParam, LPARAM request) {
    return SendMessageA(mainWindow, winamp::kRequest, wParam, request);
}

// The digits of this tick: the time (the length read afresh, as the host does, since a
// decoder may still be refining it), or none while a paused time blinks off.
void showTimeOfTick(const TimeContext& c, int second) {
    const DisplayContext& display = c.display;
    DisplayState& d = display.state;
    TimeState& t = c.time;
    bool paused = askHost(display.mainWindow, 0, winamp::kRequestPlayingState) == winamp::kPlayingStatePaused;
    // A tick that is not paused restarts the count, so each pause begins with the time shown.
    t.pausedTicks = paused ? t.pausedTicks + 1 : 0;
    if (paused && pausedTimeBlankedOut(t.pausedTicks)) {
        // The flag is cleared by this paint, so an off phase paints the background once and not on
        // each tick.
        if (d.timePanelShowsDigits) paintTimePanelBackground(d);
        return;
    }
    bool remaining = display.settings.timeLeftMode != 0;
    int length = remaining ? static_cast<int>(askHost(display.mainWindow, 1, winamp::kRequestPosition)) : 0;
    int shown = shownTimeSeconds(second, length, remaining);
    // Comparing the value alone is not enough: after an off phase the same time must be drawn
    // again, and the cleared flag says so.
    if (shown == t.lastShownSecond && d.timePanelShowsDigits) return;
    t.lastShownSecond = shown;
    drawTime(display, shown);
}

}  // namespace

bool timeStep(const TimeContext& c, int& positionSeconds) {
    const DisplayContext& display = c.display;
    if (!display.state.timePanel) return false;
    TimeState& t = c.time;
    const settings::PluginSettings& set = display.settings;
    // The cast to int keeps a 32-bit -1 negative, and the wide type makes the subtraction from the
    // song's length below run in more than int.
    long long p = static_cast<int>(askHost(display.mainWindow, 0, winamp::kRequestPosition));
    int second = static_cast<int>(p / 1000);
    // The first second shows no digits: -1 ms and 999 ms both give 0 here and go to the blanking
    // below.
    if (second > 0) {
        showTimeOfTick(c, second);
        // The flag belongs to the caller and is only set here, so the title is redrawn once until
        // the flag is cleared elsewhere.
        if (set.ForceRedrawDisplay && !c.nearEndRedrawn && !set.Scroll &&
            c.title.songLengthMs - p < set.outputBufferThreshold) {
            drawTitle(display, display.state.scroll.offset);
            c.nearEndRedrawn = true;
        }
        // Normal play moves the position by 0 or 1 second; 10 to 12 or 10 to 8 is a jump, and the
        // title is drawn anew.
        if (second - t.lastPositionSecond > 1 || t.lastPositionSecond - second > 1)
            drawTitle(display, display.state.scroll.offset);
    }
    // -1 marks the panel as blanked, so a stopped host costs one paint and not one per tick. No
    // shown time equals -1, so the next digits are sure to be drawn.
    if (second <= 0 && t.lastShownSecond >= 0) {
        paintTimePanelBackground(display.state);
        t.lastShownSecond = -1;
    }
    t.lastPositionSecond = second;
    positionSeconds = second;
    return true;
}

void drawInfoFields(const DisplayContext& c) {
    DisplayState& d = c.state;
    const settings::FontSettings& f = c.effective();
    if (!d.displayActive || !f.Transparent || !f.TransparentInfo || !d.playbackActive) return;
    handles::WindowDc window(c.mainWindow);
    if (!window) return;
    const SizeGeometry& g = d.geometry.forSize(d.doubleSize);
    const DisplayArea& bitrate = g.bitrateField;
    const DisplayArea& sampleRate = g.sampleRateField;
    const Background bitrateBackground{BackgroundArea::Bitrate, f.ShadowInfo != 0};
    const Background sampleRateBackground{BackgroundArea::SampleRate, f.ShadowInfo != 0};

    if (d.compatible) {
        HDC dc = window.get();
        // The corner pixel is read before the replacement, which would turn it into the key
        // colour. The bitrate field's colour stands for both fields, and both are composed in
        // place, with the window as source and target.
        COLORREF colour = GetPixel(dc, bitrate.right() - 1, bitrate.top);
        RECT b = toRect(bitrate);
        RECT r = toRect(sampleRate);
        replaceColourInRect(dc, colour, b, f.KeyColour);
        replaceColourInRect(dc, colour, r, f.KeyColour);
        composeTransparent(c, dc, bitrate.left, bitrate.top, bitrate.width, bitrate.height, dc, bitrate.left,
                           bitrate.top, f.KeyColour, bitrateBackground);
        composeTransparent(c, dc, sampleRate.left, sampleRate.top, sampleRate.width, sampleRate.height, dc,
                           sampleRate.left, sampleRate.top, f.KeyColour, sampleRateBackground);
        rememberInfoFields(c, dc);
        return;
    }

    HDC scratch = d.surfaces.infoScratch.dc();
    if (!scratch) return;
    BitBlt(scratch, 0, 0, bitrate.width, bitrate.height, window.get(), bitrate.left, bitrate.top, SRCCOPY);
    COLORREF colour = 0;
    // With a mixed last column both fields stay as the host drew them. Otherwise the colour found
    // in the bitrate field serves as the transparent one for the sample rate too.
    if (lastColumnUniform(scratch, bitrate, d.doubleSize, &colour)) {
        int margin = d.doubleSize ? 2 : 1;
        composeField(c, window.get(), scratch, bitrate, margin, colour, bitrateBackground);
        composeField(c, window.get(), scratch, sampleRate, margin, colour, sampleRateBackground);
    }
    // Either way what the fields show now is not to be composed again (a second pass
    // over a composed field would shadow its shadow) until the host draws them anew.
    rememberInfoFields(c, window.get());
}

}  // namespace display
