#include "plugin/display/title_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/text/shift_jis.h"
#include "plugin/core/handles.h"
#include "plugin/core/host_interface.h"
#include "plugin/core/plugin_state.h"
#include "plugin/display/compositor.h"
#include "plugin/playlist/plugin_playlist.h"
#include "plugin/zoradevo/look_up_triggers.h"

namespace display {

namespace {

constexpr int kPadNormal = 3;
constexpr int kPadDouble = 6;
constexpr int kBandCount = 6;

DisplayContext contextOf(core::PluginState& s) { return DisplayContext{s.display, s.settings, s.mainWindow}; }

enum class Suffix { None, Plain, Paused, Stopped };

// The first of the host's suffixes found, most specific first.
Suffix findSuffix(const char* text, const char** at) {
    if ((*at = strstr(text, host::kTitleSuffixStopped))) return Suffix::Stopped;
    if ((*at = strstr(text, host::kTitleSuffixPaused))) return Suffix::Paused;
    if ((*at = strstr(text, host::kTitleSuffix))) return Suffix::Plain;
    return Suffix::None;
}

// The first `length` bytes of source (cut on a character boundary) into destination.
void copyPrefix(char* destination, size_t size, const char* source, size_t length) {
    size_t n = text::characterBoundary(source, std::min(length, size - 1));
    memcpy(destination, source, n);
    destination[n] = '\0';
}

HFONT createTitleFont(int height, int bold, int italic, const char* face) {
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
}

SIZE measureText(HDC dc, HFONT font, const char* displayText, int length) {
    handles::SelectGuard select(dc, font);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, displayText, length, &size);
    if (size.cy < 1) size.cy = 1;
    return size;
}

void fillRect(HDC dc, int w, int h, COLORREF colour) {
    RECT r = {0, 0, w, h};
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    SetBkColor(dc, previous);
}

// What one strip is rendered with.
struct StripRender {
    HFONT font;
    const char* displayText;
    int length;
    const StripMetrics* metrics;
    int pad;
    bool doubleSize;
    int shadow;
};

// Draws the whole text in one band's colour, its shadow layers first.
void drawBandText(HDC work, const StripRender& r, const settings::FontSettings& f, int band) {
    SetTextColor(work, f.TextBackground);
    for (int k = 0; k < r.shadow; ++k) {
        if (r.doubleSize) {
            TextOutA(work, 2 * k + 1, 2 * k + 1, r.displayText, r.length);
            TextOutA(work, 2 * k + 2, 2 * k + 2, r.displayText, r.length);
        } else {
            TextOutA(work, k + 1, k + 1, r.displayText, r.length);
        }
    }
    SetTextColor(work, f.TextColours[band]);
    TextOutA(work, 0, 0, r.displayText, r.length);
}

// The text is drawn once per band change, and each finished band's rows go to the strip.
void renderBands(HDC work, HDC strip, const StripRender& r, const settings::FontSettings& f) {
    handles::SelectGuard select(work, r.font);
    SetBkMode(work, TRANSPARENT);
    const StripMetrics& m = *r.metrics;
    int copyWidth = m.cx + r.pad;
    int current = -1;
    int first = 0;
    for (int y = 0; y < m.stripHeight; ++y) {
        int band = titleBand(y, m.cy);
        if (band == current) continue;
        if (band != 0) BitBlt(strip, r.pad, first, copyWidth, y - first, work, 0, first, SRCCOPY);
        drawBandText(work, r, f, band);
        current = band;
        first = y;
    }
    BitBlt(strip, r.pad, first, copyWidth, m.stripHeight - first, work, 0, first, SRCCOPY);
    if (m.needsScrolling) BitBlt(strip, r.pad + m.period, 0, copyWidth, m.stripHeight, strip, r.pad, 0, SRCCOPY);
}

// Strips larger than this (only hostile fonts and titles make them) keep no coverage and
// are composed by their key colour.
constexpr long long kLargestCoverage = 1 << 22;

// The strip rendered once more, on black, with the given colours for its shadow layers
// and its text; the pixels go to out.
void renderMask(HDC work, const handles::Surface& target, const uint32_t* bits, const StripRender& r,
                settings::FontSettings colours, COLORREF shadow, COLORREF text, std::vector<uint32_t>& out) {
    const StripMetrics& m = *r.metrics;
    colours.TextBackground = shadow;
    for (COLORREF& band : colours.TextColours) band = text;
    fillRect(work, m.stripWidth, m.stripHeight, RGB(0, 0, 0));
    fillRect(target.dc(), m.stripWidth, m.stripHeight, RGB(0, 0, 0));
    renderBands(work, target.dc(), r, colours);
    GdiFlush();
    out.assign(bits, bits + static_cast<size_t>(m.stripWidth) * m.stripHeight);
}

// The strip's coverage for the transparent title. Two masks, white on black: the text
// alone, and the shadow layers where the text leaves them showing; per channel, so that
// subpixel edges keep their colour fringes. The colour of a pixel is then the text's
// band colour and the shadow colour weighted by those masks, which keeps a smoothed edge
// between them and the picture whatever curve the system blends its glyphs with; crisp
// glyphs get full coverage and exactly the colour the strip shows.
void renderCoverage(HDC work, const handles::Surface& strip, const StripRender& r, const settings::FontSettings& f,
                    StripCoverage& out) {
    out = StripCoverage();
    const StripMetrics& m = *r.metrics;
    if (static_cast<long long>(m.stripWidth) * m.stripHeight > kLargestCoverage) return;
    handles::Surface target;
    uint32_t* bits = nullptr;
    if (!target.create(work)) return;
    target.setBitmap(createImage32(m.stripWidth, m.stripHeight, &bits));
    if (!bits) return;
    const COLORREF white = RGB(0xFF, 0xFF, 0xFF), black = RGB(0, 0, 0);
    std::vector<uint32_t> text, shadow;
    renderMask(work, target, bits, r, f, black, white, text);
    if (r.shadow > 0) renderMask(work, target, bits, r, f, white, black, shadow);
    out.colour.resize(text.size());
    out.coverage.resize(text.size());
    for (int y = 0; y < m.stripHeight; ++y) {
        COLORREF band = f.TextColours[titleBand(y, m.cy)];
        for (int x = 0; x < m.stripWidth; ++x) {
            size_t i = static_cast<size_t>(y) * m.stripWidth + x;
            uint32_t colour = 0, coverage = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                int t = (text[i] >> shift) & 0xFF;
                int s = shadow.empty() ? 0 : std::min<int>((shadow[i] >> shift) & 0xFF, 255 - t);
                // The DIB holds blue in the low byte, a COLORREF red.
                int channel = 16 - shift;
                int value = (t * ((band >> channel) & 0xFF) + s * ((f.TextBackground >> channel) & 0xFF) + 127) / 255;
                colour |= static_cast<uint32_t>(value) << shift;
                coverage |= static_cast<uint32_t>(t + s) << shift;
            }
            out.colour[i] = colour;
            out.coverage[i] = coverage;
        }
    }
    out.width = m.stripWidth;
    out.height = m.stripHeight;
    out.stripStamp = strip.pictureStamp();
    out.key = f.KeyColour;
}

// The normal title grows downwards to fit the font; the double one to an even bottom.
void autoAdjust(DisplayGeometry& g, const settings::FontSettings& f, int cy, int cy2) {
    if (!f.AutoAdjust) return;
    DisplayArea& normal = g.normal.title;
    if (normal.top + cy > normal.bottom) {
        normal.bottom = normal.top + cy;
        normal.height = cy + f.Shadow;
    }
    DisplayArea& doubled = g.doubled.title;
    if (doubled.top + cy2 > doubled.bottom) {
        doubled.bottom = doubled.top + cy2;
        if (doubled.bottom % 2) doubled.bottom += 1;
        doubled.height = doubled.bottom + 2 * f.Shadow - doubled.top;
    }
}

// The looping strip repeats the text every period pixels: a window that runs past the
// strip's end shows the same pixels a whole number of periods earlier. A step larger
// than the period needs more than one period back.
void wrapScroll(ScrollState& scroll, const StripMetrics& strip, int areaWidth) {
    int excess = scroll.offset + areaWidth - strip.stripWidth;
    if (excess <= 0) return;
    int period = std::max(strip.period, 1);
    scroll.offset -= (excess + period - 1) / period * period;
    if (scroll.offset < 0) scroll.offset = 0;
}

}  // namespace

void formatDisplayText(char* out, size_t size, const char* title, int lengthSeconds) {
    text::copyBounded(out, size, title);
    if (lengthSeconds < 0) return;
    char length[32];
    snprintf(length, sizeof length, " <%d:%02d>", lengthSeconds / 60, lengthSeconds % 60);
    text::appendBounded(out, size, length);
}

int titleBand(int row, int textHeight) {
    long long c = textHeight < 1 ? 1 : textHeight;
    long long band = (6 * (row * 1000000LL / c) + 4) / 1000000;
    return static_cast<int>(std::min<long long>(band, kBandCount - 1));
}

StripMetrics measureStrip(int cx, int cy, int areaWidth, int areaHeight, int pad) {
    StripMetrics m;
    m.cx = cx;
    m.cy = std::max(cy, 1);
    m.textEnd = cx + pad;
    m.period = cx + 3 * pad;
    m.needsScrolling = areaWidth < cx + pad;
    m.stripWidth = std::max(m.needsScrolling ? 2 * cx + 5 * pad : areaWidth, 1);
    m.stripHeight = std::max(areaHeight, 1);
    return m;
}

bool advanceScroll(ScrollState& scroll, const StripMetrics& strip, const ScrollRules& rules) {
    if (++scroll.tickCounter < rules.scrollSpan) return false;
    scroll.tickCounter = 0;
    int old = scroll.offset;
    if (!scroll.forward) {
        scroll.offset -= rules.step;
        if (scroll.offset < 0) {
            scroll.offset = 0;
            scroll.forward = true;
            scroll.tickCounter = -5;
        }
    } else {
        scroll.offset += rules.step;
        if (rules.scrollType == 1) {
            wrapScroll(scroll, strip, rules.areaWidth);
        } else if (scroll.offset + rules.areaWidth > strip.textEnd) {
            scroll.offset = std::max(strip.textEnd - rules.areaWidth, 0);
            scroll.forward = false;
            scroll.tickCounter = -5;
        }
    }
    return scroll.offset != old;
}

void buildTitleStrips(core::PluginState& s) {
    DisplayState& d = s.display;
    TitleState& t = s.title;
    const settings::FontSettings& f = s.settings.effectiveFonts;
    d.scroll.offset = 0;

    handles::Font font(createTitleFont(f.FontSize, f.FontBold, f.FontItalic, f.FontFace));
    handles::Font fontDouble(createTitleFont(f.FontSizeDouble, f.FontBoldDouble, f.FontItalicDouble, f.FontFaceDouble));
    COLORREF background = f.Transparent ? f.KeyColour : f.TextBackground;

    t.songLengthSeconds = static_cast<int>(SendMessageA(s.mainWindow, host::kRequest, 1, host::kRequestPosition));
    t.songLengthMs = 1000LL * t.songLengthSeconds;

    char displayText[core::kTitleText];
    formatDisplayText(displayText, sizeof displayText, s.titleText, t.songLengthSeconds);
    int length = static_cast<int>(strlen(displayText));

    handles::WindowDc screen(s.mainWindow);
    handles::MemoryDc work(screen.get());
    if (!screen || !work) return;
    SIZE normalSize = measureText(work.get(), font.get(), displayText, length);
    SIZE doubleSize = measureText(work.get(), fontDouble.get(), displayText, length);
    autoAdjust(d.geometry, f, normalSize.cy, doubleSize.cy);
    const DisplayArea& area = d.geometry.normal.title;
    const DisplayArea& areaDouble = d.geometry.doubled.title;
    t.normal = measureStrip(normalSize.cx, normalSize.cy, area.width, area.height, kPadNormal);
    t.doubled = measureStrip(doubleSize.cx, doubleSize.cy, areaDouble.width, areaDouble.height, kPadDouble);

    handles::Surface& strip = d.surfaces.titleStrip;
    handles::Surface& stripDouble = d.surfaces.titleStripDouble;
    if (!strip || !stripDouble) return;
    // The transparent title composes straight from their pixels.
    strip.setBitmap(createSourceImage32(t.normal.stripWidth, t.normal.stripHeight));
    stripDouble.setBitmap(createSourceImage32(t.doubled.stripWidth, t.doubled.stripHeight));
    // Large enough for either strip: a normal-size font may be chosen larger than the
    // double-size one.
    handles::Bitmap workBitmap(CreateCompatibleBitmap(screen.get(),
                                                      std::max(t.normal.stripWidth, t.doubled.stripWidth),
                                                      std::max(t.normal.stripHeight, t.doubled.stripHeight)));
    if (!workBitmap) return;
    handles::SelectGuard selectWork(work.get(), workBitmap.get());

    const StripRender normal{font.get(), displayText, length, &t.normal, kPadNormal, false, f.Shadow};
    const StripRender doubled{fontDouble.get(), displayText, length, &t.doubled, kPadDouble, true, f.Shadow};
    fillRect(work.get(), t.normal.stripWidth, t.normal.stripHeight, background);
    fillRect(strip.dc(), t.normal.stripWidth, t.normal.stripHeight, background);
    renderBands(work.get(), strip.dc(), normal, f);

    fillRect(stripDouble.dc(), t.doubled.stripWidth, t.doubled.stripHeight, background);
    fillRect(work.get(), std::max(t.normal.stripWidth, t.doubled.stripWidth),
             std::max(t.normal.stripHeight, t.doubled.stripHeight), background);
    renderBands(work.get(), stripDouble.dc(), doubled, f);

    d.titleCoverage = StripCoverage();
    d.titleCoverageDouble = StripCoverage();
    if (!f.Transparent) return;
    renderCoverage(work.get(), strip, normal, f, d.titleCoverage);
    renderCoverage(work.get(), stripDouble, doubled, f, d.titleCoverageDouble);
}

void refreshTitle(core::PluginState& s) {
    buildTitleStrips(s);
    DisplayContext c = contextOf(s);
    invalidateTitle(c);
    invalidateInfoFields(c);
}

const char* onMainWindowSetText(core::PluginState& s, const char* text) {
    if (!text) return text;
    TitleState& t = s.title;
    const char* at = nullptr;
    Suffix suffix = findSuffix(text, &at);
    if (suffix == Suffix::None) return text;

    // The tail is kept whole when it fits; the title before it is cut to the buffer.
    text::copyBounded(t.suffix, sizeof t.suffix, at);
    copyPrefix(s.givenText, sizeof s.givenText, text, static_cast<size_t>(at - text));
    switch (suffix) {
    case Suffix::Stopped:
        t.playbackActive = false;
        t.setTextCounter = 2;
        break;
    case Suffix::Paused:
        t.setTextCounter = 2;
        break;
    default:
        t.playbackActive = true;
        ++t.setTextCounter;
        break;
    }
    if (t.setTextCounter != 2) return text;
    t.setTextCounter = 0;

    // The skin may have changed with the song (the host picks random skins): ZoraDevo
    // looks it up and applies a known one before the title is rendered for it.
    zoradevo::lookUpOnTitleChange(s);
    text::copyBounded(s.titleText, sizeof s.titleText, s.givenText);
    playlist::applyRiffTitle(s);
    refreshTitle(s);

    // The suffix always survives: the title gives way when both do not fit.
    size_t suffixLength = strlen(t.suffix);
    copyPrefix(s.handedText, sizeof s.handedText - suffixLength, s.titleText, strlen(s.titleText));
    text::appendBounded(s.handedText, sizeof s.handedText, t.suffix);
    return s.handedText;
}

void scrollTitleStep(core::PluginState& s) {
    if (!s.settings.Scroll || s.buttonHeld) return;
    bool doubleSize = s.display.doubleSize;
    const StripMetrics& strip = s.title.forSize(doubleSize);
    if (!strip.needsScrolling) return;
    ScrollRules rules;
    rules.areaWidth = s.display.geometry.forSize(doubleSize).title.width;
    rules.step = s.settings.scrollStep;
    rules.scrollSpan = s.settings.ScrollSpan;
    rules.scrollType = s.settings.ScrollType;
    if (advanceScroll(s.display.scroll, strip, rules)) drawTitle(contextOf(s), s.display.scroll.offset);
}

}  // namespace display
