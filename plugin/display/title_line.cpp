#include "plugin/display/title_line.h"
#include "common/text/bounded_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "common/memory/buffer.h"

#include "common/text/shift_jis.h"
#include "plugin/core/font_face.h"
#include "plugin/core/handles.h"
#include "plugin/display/compositor.h"

namespace display {

namespace {

constexpr int kPadNormal = 3;
constexpr int kPadDouble = 6;
constexpr int kBandCount = 6;

HFONT createTitleFont(int height, int bold, int italic, const char* face) {
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                       core::installedFace(face));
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
// and its text; the pixels go to out. False when out cannot hold them.
bool renderMask(HDC work, const handles::Surface& target, const uint32_t* bits, const StripRender& r,
                settings::FontSettings colours, COLORREF shadow, COLORREF text, memory::Buffer<uint32_t>& out) {
    const StripMetrics& m = *r.metrics;
    colours.TextBackground = shadow;
    for (COLORREF& band : colours.TextColours) band = text;
    fillRect(work, m.stripWidth, m.stripHeight, RGB(0, 0, 0));
    fillRect(target.dc(), m.stripWidth, m.stripHeight, RGB(0, 0, 0));
    renderBands(work, target.dc(), r, colours);
    GdiFlush();
    return out.assign(bits, bits + static_cast<size_t>(m.stripWidth) * m.stripHeight);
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
    memory::Buffer<uint32_t> text, shadow;
    // Without the memory for it the title has no coverage and is composed by its key colour.
    if (!renderMask(work, target, bits, r, f, black, white, text) ||
        (r.shadow > 0 && !renderMask(work, target, bits, r, f, white, black, shadow)) ||
        !out.colour.resize(text.size()) || !out.coverage.resize(text.size())) {
        out = StripCoverage();
        return;
    }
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
    if (cy > normal.height) normal.height = cy + f.Shadow;
    DisplayArea& doubled = g.doubled.title;
    if (cy2 > doubled.height) {
        int bottom = doubled.top + cy2;
        if (bottom % 2) bottom += 1;
        doubled.height = bottom + 2 * f.Shadow - doubled.top;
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
    text::formatInto(length, sizeof length, " <%d:%02d>", lengthSeconds / 60, lengthSeconds % 60);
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

void buildTitleStrips(const TitleContext& c) {
    DisplayState& d = c.display.state;
    TitleState& t = c.title;
    const settings::FontSettings& f = c.display.effective();
    d.scroll.offset = 0;

    handles::Font font(createTitleFont(f.FontSize, f.FontBold, f.FontItalic, f.FontFace));
    handles::Font fontDouble(createTitleFont(f.FontSizeDouble, f.FontBoldDouble, f.FontItalicDouble, f.FontFaceDouble));
    COLORREF background = f.Transparent ? f.KeyColour : f.TextBackground;

    char displayText[kTitleText];
    formatDisplayText(displayText, sizeof displayText, c.titleText, t.songLengthSeconds);
    int length = static_cast<int>(strlen(displayText));

    handles::WindowDc screen(c.display.mainWindow);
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
    handles::Bitmap workBitmap(CreateCompatibleBitmap(screen.get(), std::max(t.normal.stripWidth, t.doubled.stripWidth),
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

void refreshTitle(const TitleContext& c) {
    buildTitleStrips(c);
    invalidateTitle(c.display);
    invalidateInfoFields(c.display);
}

bool scrollTitleStep(const TitleContext& c, bool buttonHeld) {
    const settings::PluginSettings& set = c.display.settings;
    if (!set.Scroll || buttonHeld) return false;
    DisplayState& d = c.display.state;
    const StripMetrics& strip = c.title.forSize(d.doubleSize);
    if (!strip.needsScrolling) return false;
    ScrollRules rules;
    rules.areaWidth = d.geometry.forSize(d.doubleSize).title.width;
    rules.step = set.scrollStep;
    rules.scrollSpan = set.ScrollSpan;
    rules.scrollType = set.ScrollType;
    return advanceScroll(d.scroll, strip, rules);
}

}  // namespace display
