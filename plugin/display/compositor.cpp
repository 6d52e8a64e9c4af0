#include "plugin/display/compositor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/win32/dib.h"
#include "plugin/core/handles.h"
#include "plugin/core/plugin_message.h"
#include "plugin/display/pixel_pass.h"
#include "plugin/display/time_display.h"

namespace display {

namespace {

constexpr int kLargestSide = 1 << 14;

// Only the info fields and the digits take a shadow.
bool takesShadow(BackgroundArea area) { return area != BackgroundArea::Title && area != BackgroundArea::TitleDouble; }

bool validBackground(Background b) { return !b.shadow || takesShadow(b.area); }

// The shadow's colour: the text background under the info fields, the numbers' under
// the digits.
bool underInfoFields(BackgroundArea area) {
    return area == BackgroundArea::Bitrate || area == BackgroundArea::SampleRate;
}

// Once per plug-in run. The flag is set before the box opens: its message loop runs
// the display timer and paints, which compose again.
void reportCreationFailure(const DisplayContext& c) {
    if (c.state.compositionFailureReported) return;
    c.state.compositionFailureReported = true;
    core::showPluginMessage(c.mainWindow, "failed", MB_OK | MB_ICONWARNING);
}

// A colour as a pixel of a 32-bit top-down DIB section (0x00RRGGBB).
uint32_t pixelOf(COLORREF colour) { return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF); }

// Row j of w x h pixels starts at first + j * stride (negative for a bottom-up image).
struct PixelView {
    const uint32_t* first = nullptr;
    ptrdiff_t stride = 0;
    const uint32_t* row(int j) const { return first + j * stride; }
};

// Where a background area comes from, and its slot in the cache (-1 for the
// time grids: they are composed into themselves, once per skin).
struct BackgroundSource {
    const handles::Surface* picture;
    int left, top, width, height;
    bool stretched;
    int cacheSlot;
};

BackgroundSource backgroundSource(const DisplayContext& c, BackgroundArea area, int w, int h) {
    const DisplaySurfaces& s = c.state.surfaces;
    const DisplayArea& title = c.state.geometry.normal.title;
    const handles::Surface* main = &s.mainSurface;
    switch (area) {
    case BackgroundArea::Title:
        return {main, title.left, title.top, w, h, false, 0};
    case BackgroundArea::Bitrate:
        return {main, 111, 43, 16, 7, true, 1};
    case BackgroundArea::SampleRate:
        return {main, 156, 43, 11, 7, true, 2};
    case BackgroundArea::TimeGrid:
        return {&s.timeGrid, 0, 0, w, h, false, -1};
    case BackgroundArea::TitleDouble:
        return {main, title.left, title.top, title.width, c.state.geometry.doubled.title.height / 2, true, 3};
    case BackgroundArea::TimeDisplay:
        return {main, 48, 26, 52, 14, true, 4};
    case BackgroundArea::TimeGridDouble:
        return {&s.timeGridDouble, 0, 0, w, h, false, -1};
    }
    return {nullptr, 0, 0, 0, 0, false, -1};
}

// The background into (left, top, w, h) of dc.
void drawBackground(const BackgroundSource& b, HDC dc, int left, int top, int w, int h) {
    if (!b.picture) return;
    if (b.stretched)
        StretchBlt(dc, left, top, w, h, b.picture->dc(), b.left, b.top, b.width, b.height, SRCCOPY);
    else
        BitBlt(dc, left, top, w, h, b.picture->dc(), b.left, b.top, SRCCOPY);
}

// The work image with room for w x rows pixels, grown when needed; null when it cannot be
// made (the image already there stays for smaller compositions).
uint32_t* workImage(CompositorScratch& scratch, int w, int rows) {
    if (w > kLargestSide || rows > 3 * kLargestSide) return nullptr;
    if (scratch.surface && scratch.pixels && scratch.width >= w && scratch.height >= rows) return scratch.pixels;
    if (!scratch.surface && !scratch.surface.create(nullptr)) return nullptr;
    int width = w > scratch.width ? w : scratch.width;
    int height = rows > scratch.height ? rows : scratch.height;
    uint32_t* pixels = nullptr;
    handles::Bitmap image(createImage32(width, height, &pixels));
    if (!image || !pixels) return nullptr;
    scratch.surface.setBitmap(image.detach());
    SetStretchBltMode(scratch.surface.dc(), COLORONCOLOR);
    scratch.pixels = pixels;
    scratch.width = width;
    scratch.height = height;
    return pixels;
}

// Larger backgrounds (only hostile offsets make them) are drawn on every composition.
constexpr long long kLargestCachedBackground = 1 << 20;

// A background area as w x h pixels: the cached copy while it still shows
// the same, else drawn into the work image at row `top` and, when cachable, kept.
PixelView backgroundPixels(const DisplayContext& c, BackgroundArea area, int w, int h, int top) {
    CompositorScratch& scratch = c.state.compositorScratch;
    BackgroundSource b = backgroundSource(c, area, w, h);
    PixelView drawn = {scratch.pixels + static_cast<ptrdiff_t>(top) * scratch.width, scratch.width};
    if (b.cacheSlot < 0 || static_cast<long long>(w) * h > kLargestCachedBackground) {
        drawBackground(b, scratch.surface.dc(), 0, top, w, h);
        GdiFlush();
        return drawn;
    }
    const DisplayState& d = c.state;
    BackgroundKey key;
    key.area = static_cast<int>(area);
    key.left = b.left;
    key.top = b.top;
    key.width = b.width;
    key.height = b.height;
    key.w = w;
    key.h = h;
    key.pictureStamp = b.picture->pictureStamp();
    key.compatibleDepth = d.compatible ? d.displayBitsPerPixel : 0;
    CachedBackground& cached = scratch.backgrounds[b.cacheSlot];
    if (!(cached.key == key)) {
        drawBackground(b, scratch.surface.dc(), 0, top, w, h);
        GdiFlush();
        // Without memory for the copy, the background drawn this time serves once.
        if (!cached.pixels.resize(static_cast<size_t>(w) * h)) {
            cached.key = BackgroundKey();
            return drawn;
        }
        for (int j = 0; j < h; ++j)
            memcpy(&cached.pixels[static_cast<size_t>(j) * w], drawn.row(j), sizeof(uint32_t) * w);
        cached.key = key;
    }
    return {cached.pixels.data(), w};
}

// The pixels of src's bitmap when that is a 32-bit DIB section: its top row first,
// width and height; otherwise first is null. GetObject reports a top-down section's
// height as positive too, so rows are taken bottom-up.
struct SectionPixels {
    PixelView rows;
    int width = 0, height = 0;
};

SectionPixels sectionPixels(HDC src) {
    HGDIOBJ bitmap = GetCurrentObject(src, OBJ_BITMAP);
    DIBSECTION dib = {};
    if (!bitmap || GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib) return {};
    const BITMAP& bm = dib.dsBm;
    if (!bm.bmBits || bm.bmBitsPixel != 32 || dib.dsBmih.biCompression != BI_RGB) return {};
    const ptrdiff_t stride = bm.bmWidthBytes / 4;
    const uint32_t* bits = static_cast<const uint32_t*>(bm.bmBits);
    return {{bits + (bm.bmHeight - 1) * stride, -stride}, bm.bmWidth, bm.bmHeight};
}

bool holdsArea(int width, int height, int sx, int sy, int w, int h) {
    return sx >= 0 && sy >= 0 && static_cast<long long>(sx) + w <= width && static_cast<long long>(sy) + h <= height;
}

// The source area straight from src's bitmap when that is a 32-bit DIB section holding
// the whole area; otherwise empty, and the caller copies the area first.
PixelView directPixels(HDC src, int sx, int sy, int w, int h) {
    SectionPixels section = sectionPixels(src);
    if (!section.rows.first || !holdsArea(section.width, section.height, sx, sy, w, h)) return {};
    GdiFlush();
    return {section.rows.row(sy) + sx, section.rows.stride};
}

// Gaps between glyphs narrower than this stay inside a span: copying a short gap on its
// own costs more than sweeping it.
constexpr int kSpanGap = 16;

// Column i of a row whose spans start at spans[rowFirst] joins the row's last span when
// the gap to it is narrow, else opens a span of its own.
// False when the memory for a new span is not there.
bool addToSpans(memory::Buffer<CoverageSpan>& spans, size_t rowFirst, int i) {
    if (spans.size() > rowFirst && i - spans.back().right < kSpanGap) {
        spans.back().right = i + 1;
        return true;
    }
    return spans.push_back({i, i + 1});
}

// Row j of a strip composed in advance, from column sx on, w pixels over background into out.
ShownSpanRow shownSpanRowOf(const uint32_t* shown, int stripWidth, const memory::Buffer<CoverageSpan>& spans,
                            const memory::Buffer<uint32_t>& rowSpans, int j, int sx, const uint32_t* background,
                            uint32_t* out, int w) {
    ShownSpanRow r = {};
    r.shown = shown + static_cast<size_t>(j) * stripWidth + sx;
    r.background = background;
    r.out = out;
    r.width = w;
    r.first = sx;
    r.spansEnd = spans.data() + rowSpans[j + 1];
    // The first span that reaches column sx or beyond.
    r.spans = std::upper_bound(spans.data() + rowSpans[j], r.spansEnd, sx,
                               [](int column, const CoverageSpan& s) { return column < s.right; });
    return r;
}

// What the strip's pixel i of a row shows, composed as keyPixel composes it.
uint32_t shownOf(const KeyRow& r, int i) {
    uint32_t s = r.source[i];
    bool transparent = (s & kRgbBits) == r.key;
    bool shaded = r.above && i > 0 && (r.above[i - 1] & kRgbBits) != r.key;
    uint32_t v = transparent ? (shaded ? r.shadow : r.keyAfter) : s;
    return (v & kRgbBits) == r.keyAfter ? 0 : (v & kRgbBits) | kShown;
}

void composeKeyedStrip(const handles::Surface& strip, const KeyRow& colours, bool shadow, KeyedStrip& k) {
    k.known = true;
    k.stripStamp = strip.pictureStamp();
    k.key = colours.key;
    k.keyAfter = colours.keyAfter;
    k.shadowColour = colours.shadow;
    k.shadow = shadow;
    k.shown.clear();
    k.spans.clear();
    k.rowSpans.clear();
    SectionPixels section = sectionPixels(strip.dc());
    k.top = section.rows.first;
    k.stride = section.rows.stride;
    k.width = section.width;
    k.height = section.height;
    if (!k.top) return;
    GdiFlush();
    // Out of memory, the strip is composed as any other source until its next picture.
    if (!k.rowSpans.push_back(0) || !k.shown.resize(static_cast<size_t>(k.width) * k.height)) {
        k.top = nullptr;
        return;
    }
    KeyRow row = colours;
    for (int j = 0; j < k.height; ++j) {
        row.source = section.rows.row(j);
        row.above = shadow && j > 0 ? section.rows.row(j - 1) : nullptr;
        uint32_t* shown = &k.shown[static_cast<size_t>(j) * k.width];
        size_t rowFirst = k.spans.size();
        for (int i = 0; i < k.width; ++i) {
            shown[i] = shownOf(row, i);
            if (shown[i] && !addToSpans(k.spans, rowFirst, i)) {
                k.top = nullptr;
                return;
            }
        }
        if (!k.rowSpans.push_back(static_cast<uint32_t>(k.spans.size()))) {
            k.top = nullptr;
            return;
        }
    }
}

// The strip composed in advance when src is a title strip read in place that holds the
// area: made on the first composition of each picture with these colours.
const KeyedStrip* keyedStripOf(const DisplayContext& c, HDC src, const KeyRow& colours, bool shadow, int sx, int sy,
                               int w, int h) {
    const DisplaySurfaces& s = c.state.surfaces;
    const int slot = src == s.titleStrip.dc() ? 0 : src == s.titleStripDouble.dc() ? 1 : -1;
    if (slot < 0) return nullptr;
    const handles::Surface& strip = slot == 0 ? s.titleStrip : s.titleStripDouble;
    KeyedStrip& k = c.state.compositorScratch.keyedStrips[slot];
    if (!k.known || k.stripStamp != strip.pictureStamp() || k.key != colours.key || k.keyAfter != colours.keyAfter ||
        k.shadowColour != colours.shadow || k.shadow != shadow)
        composeKeyedStrip(strip, colours, shadow, k);
    if (!k.top || !holdsArea(k.width, k.height, sx, sy, w, h)) return nullptr;
    return &k;
}

// The w x h source area at (sx, sy) as pixels: read in place, or copied into the work
// image at row `top`.
PixelView sourcePixels(CompositorScratch& scratch, HDC src, int sx, int sy, int w, int h, int top) {
    PixelView direct = directPixels(src, sx, sy, w, h);
    if (direct.first) return direct;
    BitBlt(scratch.surface.dc(), 0, top, w, h, src, sx, sy, SRCCOPY);
    GdiFlush();
    return {scratch.pixels + static_cast<ptrdiff_t>(top) * scratch.width, scratch.width};
}

// The work image at rows 0 to h - 1 receives the composition; below it, rows h to 2h - 1
// hold a copied source and rows 2h to 3h - 1 a background drawn for this call.
constexpr int kWorkRows = 3;

uint32_t* workImageOrReport(const DisplayContext& c, int w, int h) {
    uint32_t* pixels = workImage(c.state.compositorScratch, w, kWorkRows * h);
    if (!pixels) reportCreationFailure(c);
    return pixels;
}

// The composition, rows 0 to h - 1 of the work image, to dst at (x, y). Straight from
// the pixels: cheaper than a BitBlt from the work image's context.
void copyOut(const CompositorScratch& scratch, HDC dst, int x, int y, int w, int h) {
    BITMAPINFO info = win32::topDownBitmapInfo(scratch.width, h);
    SetDIBitsToDevice(dst, x, y, w, h, 0, 0, 0, h, scratch.pixels, &info, DIB_RGB_COLORS);
}

}  // namespace

HBITMAP createImage32(int width, int height, uint32_t** bits) { return createDib32(width, -height, bits); }

HBITMAP createSourceImage32(int width, int height) {
    uint32_t* bits = nullptr;
    return createDib32(width, height, &bits);
}

HBITMAP createDib32(int width, int height, uint32_t** bits) {
    BITMAPINFO info = win32::bitmapInfo(width, height, 32);
    void* pixels = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<uint32_t*>(pixels);
    return image;
}

namespace {

// composeTransparent's sweep into rows 0 to h - 1 of the work image; false, composing
// nothing, without a work image.
bool composeTransparentImage(const DisplayContext& c, int w, int h, HDC src, int sx, int sy, COLORREF key,
                             Background background) {
    uint32_t* out = workImageOrReport(c, w, h);
    if (!out) return false;
    const settings::FontSettings& f = c.effective();
    CompositorScratch& scratch = c.state.compositorScratch;
    const int stride = scratch.width;

    // The shadow is read from the source's upper-left neighbours in the same sweep; the
    // source itself is left as it is, so composing it again gives the same picture.
    const bool shadow = background.shadow;
    KeyRow row = {};
    row.width = w;
    row.key = pixelOf(key);
    row.shadow = pixelOf(underInfoFields(background.area) ? f.TextBackground : f.NumbersBackground);
    row.keyAfter = shadow ? pixelOf(f.KeyColour) : row.key;
    // A title strip is composed once and read where it lies; any other source as it comes.
    const KeyedStrip* strip = keyedStripOf(c, src, row, shadow, sx, sy, w, h);
    PixelView source = strip ? PixelView{strip->top + sy * strip->stride + sx, strip->stride}
                             : sourcePixels(scratch, src, sx, sy, w, h, h);
    PixelView under = backgroundPixels(c, background.area, w, h, 2 * h);
    for (int j = 0; j < h; ++j) {
        row.source = source.row(j);
        row.above = shadow && j > 0 ? source.row(j - 1) : nullptr;
        row.background = under.row(j);
        row.out = out + static_cast<ptrdiff_t>(j) * stride;
        // The composed strip gave its pixels the shadow of the row above the area, and of
        // the column left of it; the area's first row and column take none.
        if (!strip || (shadow && j == 0 && sy > 0)) {
            keyRow(row);
            continue;
        }
        shownSpanRow(shownSpanRowOf(strip->shown.data(), strip->width, strip->spans, strip->rowSpans, sy + j, sx,
                                    row.background, row.out, w));
        if (shadow && sx > 0) row.out[0] = pixelpass::keyPixel(row, 0);
    }
    return true;
}

// Whether composeCoverage can compose the area at all.
bool coverageHolds(int w, int h, const StripCoverage& strip, int sx, Background background) {
    return !background.shadow && sx >= 0 && static_cast<long long>(sx) + w <= strip.width && h <= strip.height;
}

// composeCoverage's sweep of a held area (w, h > 0) into rows 0 to h - 1 of the work
// image; false, composing nothing, without a work image.
bool composeCoverageImage(const DisplayContext& c, int w, int h, const StripCoverage& strip, int sx,
                          Background background) {
    uint32_t* out = workImageOrReport(c, w, h);
    if (!out) return false;
    CompositorScratch& scratch = c.state.compositorScratch;
    const int stride = scratch.width;
    PixelView under = backgroundPixels(c, background.area, w, h, 2 * h);
    const bool spansFound = strip.rowSpans.size() == static_cast<size_t>(strip.height) + 1 &&
                            strip.rowBlended.size() == strip.rowSpans.size() &&
                            strip.shown.size() == strip.coverage.size();
    for (int j = 0; j < h; ++j) {
        size_t first = static_cast<size_t>(j) * strip.width + sx;
        CoverageRow row = {};
        row.colour = &strip.colour[first];
        row.coverage = &strip.coverage[first];
        row.background = under.row(j);
        row.out = out + static_cast<ptrdiff_t>(j) * stride;
        row.width = w;
        if (!spansFound) {
            coverageRow(row);
            continue;
        }
        SpanRow spanned = {};
        spanned.shown = shownSpanRowOf(strip.shown.data(), strip.width, strip.spans, strip.rowSpans, j, sx,
                                       row.background, row.out, w);
        const int* blended = strip.blended.data();
        spanned.blended = std::lower_bound(blended + strip.rowBlended[j], blended + strip.rowBlended[j + 1], sx);
        spanned.blendedCount = static_cast<int>(
            std::lower_bound(spanned.blended, blended + strip.rowBlended[j + 1], sx + w) - spanned.blended);
        spanned.blendedColour = &strip.blendedColour[spanned.blended - blended];
        spanned.blendedCoverage = &strip.blendedCoverage[spanned.blended - blended];
        spanRow(spanned);
    }
    return true;
}

}  // namespace

const handles::Surface& currentTitleStrip(const DisplayContext& c) {
    return c.state.doubleSize ? c.state.surfaces.titleStripDouble : c.state.surfaces.titleStrip;
}

TitleImage composeTitleImage(const DisplayContext& c, int offset) {
    bool doubleSize = c.state.doubleSize;
    const DisplayArea& title = c.currentGeometry().title;
    const handles::Surface& strip = currentTitleStrip(c);
    const settings::FontSettings& f = c.effective();
    if (!f.Transparent) return TitleImage::Strip;
    if (title.width <= 0 || title.height <= 0) return TitleImage::None;
    const Background background{doubleSize ? BackgroundArea::TitleDouble : BackgroundArea::Title};
    StripCoverage& coverage = doubleSize ? c.state.titleCoverageDouble : c.state.titleCoverage;
    // The coverage is used only while it belongs to the picture in the strip; a strip
    // drawn some other way is composed by its key colour.
    bool current = coverage.stripStamp == strip.pictureStamp() && coverage.key == f.KeyColour;
    if (current && coverageHolds(title.width, title.height, coverage, offset, background)) {
        // Once per strip: a scroll step only moves the offset.
        if (coverage.rowSpans.empty()) findCoverageSpans(coverage);
        if (composeCoverageImage(c, title.width, title.height, coverage, offset, background))
            return TitleImage::Composed;
    }
    if (!strip.dc()) return TitleImage::None;
    // Without its work image the composition cannot mix; the strip itself still shows.
    return composeTransparentImage(c, title.width, title.height, strip.dc(), offset, 0, f.KeyColour, background)
               ? TitleImage::Composed
               : TitleImage::Strip;
}

void copyTitle(const DisplayContext& c, HDC dst, TitleImage image, int offset) {
    const DisplayArea& title = c.currentGeometry().title;
    const handles::Surface& strip = currentTitleStrip(c);
    if (image == TitleImage::Composed)
        copyOut(c.state.compositorScratch, dst, title.left, title.top, title.width, title.height);
    else if (image == TitleImage::Strip)
        BitBlt(dst, title.left, title.top, title.width, title.height, strip.dc(), offset, 0, SRCCOPY);
}

int composeTransparent(const DisplayContext& c, HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy,
                       COLORREF key, Background background) {
    if (!dst || !src || !validBackground(background)) return 0;
    if (w <= 0 || h <= 0) return 1;
    if (composeTransparentImage(c, w, h, src, sx, sy, key, background))
        copyOut(c.state.compositorScratch, dst, x, y, w, h);
    else
        BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
    return 1;
}

int composeCoverage(const DisplayContext& c, HDC dst, int x, int y, int w, int h, const StripCoverage& strip, int sx,
                    Background background) {
    if (!dst || background.shadow) return 0;
    if (w <= 0 || h <= 0) return 1;
    if (!coverageHolds(w, h, strip, sx, background) || !composeCoverageImage(c, w, h, strip, sx, background)) return 0;
    copyOut(c.state.compositorScratch, dst, x, y, w, h);
    return 1;
}

namespace {

bool fillCoverageSpans(StripCoverage& strip) {
    if (!strip.shown.resize(strip.coverage.size())) return false;
    for (size_t i = 0; i < strip.coverage.size(); ++i)
        strip.shown[i] = strip.coverage[i] == kUncovered ? 0 : strip.colour[i] | kShown;
    strip.spans.clear();
    strip.rowSpans.clear();
    strip.blended.clear();
    strip.blendedColour.clear();
    strip.blendedCoverage.clear();
    strip.rowBlended.clear();
    if (!strip.rowSpans.push_back(0) || !strip.rowBlended.push_back(0)) return false;
    for (int j = 0; j < strip.height; ++j) {
        const uint32_t* coverage = &strip.coverage[static_cast<size_t>(j) * strip.width];
        const uint32_t* colour = &strip.colour[static_cast<size_t>(j) * strip.width];
        size_t rowFirst = strip.spans.size();
        for (int i = 0; i < strip.width; ++i) {
            if (coverage[i] == kUncovered) continue;
            if (coverage[i] != kFullyCovered &&
                !(strip.blended.push_back(i) && strip.blendedColour.push_back(colour[i]) &&
                  strip.blendedCoverage.push_back(coverage[i])))
                return false;
            if (!addToSpans(strip.spans, rowFirst, i)) return false;
        }
        if (!strip.rowSpans.push_back(static_cast<uint32_t>(strip.spans.size())) ||
            !strip.rowBlended.push_back(static_cast<uint32_t>(strip.blended.size())))
            return false;
    }
    return true;
}

}  // namespace

void findCoverageSpans(StripCoverage& strip) {
    if (fillCoverageSpans(strip)) return;
    // Out of memory: no spans, and the composition sweeps every pixel of the strip.
    strip.shown.reset();
    strip.spans.reset();
    strip.rowSpans.reset();
    strip.blended.reset();
    strip.blendedColour.reset();
    strip.blendedCoverage.reset();
    strip.rowBlended.reset();
}

void composeTitle(const DisplayContext& c, HDC dst, int offset) {
    if (!dst) return;
    copyTitle(c, dst, composeTitleImage(c, offset), offset);
}

void drawTitle(const DisplayContext& c, int offset) {
    if (!c.state.displayActive) return;
    // Composed first: the window's context is taken only around the copy to the screen.
    TitleImage image = composeTitleImage(c, offset);
    if (image == TitleImage::None) return;
    handles::WindowDc dc(c.mainWindow);
    if (!dc) return;
    copyTitle(c, dc.get(), image, offset);
}

LRESULT onMainWindowPaint(const DisplayContext& c, WNDPROC hostProcedure, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    RECT update = {};
    GetUpdateRect(window, &update, FALSE);
    LRESULT result = CallWindowProcA(hostProcedure, window, message, wParam, lParam);

    const SizeGeometry& g = c.currentGeometry();
    const DisplayArea& t = g.title;
    const DisplayArea& b = g.bitrateRepaint;
    const DisplayArea& s = g.sampleRateRepaint;
    // Every comparison includes equality: touching an area's edge redraws it.
    if (update.right < t.left) return result;
    if (update.left <= t.right() && update.top <= t.bottom() && update.bottom >= t.top)
        drawTitle(c, c.state.scroll.offset);
    if (update.left <= s.right() && update.top <= b.bottom() && update.bottom >= b.top) drawInfoFields(c);
    return result;
}

void invalidateTitle(const DisplayContext& c) {
    const DisplayArea& t = c.currentGeometry().title;
    RECT r = toRect(t);
    InvalidateRect(c.mainWindow, &r, FALSE);
}

void invalidateInfoFields(const DisplayContext& c) {
    const SizeGeometry& g = c.currentGeometry();
    RECT bitrate = toRect(g.bitrateRepaint);
    RECT sampleRate = toRect(g.sampleRateRepaint);
    InvalidateRect(c.mainWindow, &bitrate, FALSE);
    InvalidateRect(c.mainWindow, &sampleRate, FALSE);
}

void eraseTitleArea(const DisplayContext& c) {
    handles::WindowDc dc(c.mainWindow);
    if (!dc) return;
    SetStretchBltMode(dc.get(), COLORONCOLOR);
    const DisplayArea& t = c.currentGeometry().title;
    const settings::FontSettings& f = c.effective();
    if (f.Transparent) {
        // The title's background drawn straight to the screen, without any text.
        BackgroundArea area = c.state.doubleSize ? BackgroundArea::TitleDouble : BackgroundArea::Title;
        drawBackground(backgroundSource(c, area, t.width, t.height), dc.get(), t.left, t.top, t.width, t.height);
    } else {
        RECT r = toRect(t);
        handles::Brush brush(CreateSolidBrush(f.TextBackground));
        FillRect(dc.get(), &r, brush.get());
    }
}

}  // namespace display
