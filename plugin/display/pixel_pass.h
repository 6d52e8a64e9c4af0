// The compositor's per-row pixel work, in three builds that give identical pixels: a
// scalar one for any processor, one for MMX and one for SSE2. The SSE2 and
// MMX rows are compiled for those extensions alone and reached only through the choice
// made at run time, so the rest of the plug-in keeps to the base processor.
#ifndef GLYPHORA_PLUGIN_DISPLAY_PIXEL_PASS_H
#define GLYPHORA_PLUGIN_DISPLAY_PIXEL_PASS_H

#include <cstdint>

namespace display {

enum class PixelPass { Scalar, Mmx, Sse2 };

// The best pass this processor and system can run: SSE2 where the system says it saves
// those registers, MMX where the processor has it, else scalar.
PixelPass detectedPixelPass();
// The pass compositions use: the detected one unless forced (tests and benchmarks run
// each pass on the same inputs). Forcing a pass the processor lacks is the caller's risk.
PixelPass activePixelPass();
void forcePixelPass(PixelPass pass);
void unforcePixelPass();

constexpr uint32_t kRgbBits = 0xFFFFFF;
// The coverage of a pixel no glyph touches, and of one a glyph covers wholly.
constexpr uint32_t kUncovered = 0xFF000000u;
constexpr uint32_t kFullyCovered = 0xFFFFFFFFu;

// One row of a key-colour composition. A source pixel whose colour is not key is
// opaque; with shadow, a transparent pixel whose upper-left neighbour (in above, one
// column to the left) is opaque takes the shadow colour, and every other transparent
// pixel becomes keyAfter. The result shows the background wherever it equals keyAfter.
// Without shadow, above is null and keyAfter is key.
struct KeyRow {
    const uint32_t* source;
    const uint32_t* above;  // the source row above, or null for the first row / no shadow
    const uint32_t* background;
    uint32_t* out;
    int width;
    uint32_t key, shadow, keyAfter;
};

// One row of a coverage composition: per byte, out = colour + background x (256 -
// coverage) / 256, saturated. colour is premultiplied by its coverage, so a pixel no
// glyph covers shows the background as it is and a glyph's inside shows its colour:
// the passes take those two without the arithmetic.
struct CoverageRow {
    const uint32_t* colour;
    const uint32_t* coverage;
    const uint32_t* background;
    uint32_t* out;
    int width;
};

void keyRow(const KeyRow& r);
void coverageRow(const CoverageRow& r);

// Columns left to right - 1 of one row of a strip: where its glyphs cover it or, for a
// strip composed by its key colour, where its opaque pixels and their shadow lie.
struct CoverageSpan {
    int left, right;
};

// A top byte that marks a pixel of a strip composed in advance as shown: its colour,
// not the background, goes out.
constexpr uint32_t kShown = 0xFF000000u;

// A row of a strip composed in advance: per pixel, 0 where the background shows, else
// its colour with kShown; per row, the spans of the columns shown (and short gaps
// between them). Outside the spans the background is copied; inside, every pixel takes
// the background or its colour by a select on its top bit, with no branch per pixel in
// the MMX and SSE2 passes. Pixel 0 of the row is the strip's column first; spans are
// counted in the strip, and may reach outside the row.
struct ShownSpanRow {
    const uint32_t* shown;
    const uint32_t* background;
    uint32_t* out;
    int width;
    int first;
    const CoverageSpan* spans;
    const CoverageSpan* spansEnd;
};

void shownSpanRow(const ShownSpanRow& r);

// A coverage row from a strip that knows where its glyphs are: the select of a shown
// span row (a pixel is shown when a glyph covers it at all), then the listed pixels,
// the glyphs' smoothed edges, are blended: the only arithmetic. Their colour and
// coverage (as in CoverageRow) come in lists of their own, so that the row's colour
// and coverage are not read at all.
struct SpanRow {
    ShownSpanRow shown;
    const int* blended;  // the strip's columns in [first, first + width) to blend
    const uint32_t* blendedColour;
    const uint32_t* blendedCoverage;
    int blendedCount;
};

void spanRow(const SpanRow& r);

namespace pixelpass {

inline uint32_t maskIf(bool condition) { return 0u - static_cast<uint32_t>(condition); }

// Pixel i of a key row, without branches: glyph edges come at no pattern a branch could learn.
inline uint32_t keyPixel(const KeyRow& r, int i) {
    uint32_t s = r.source[i];
    uint32_t transparent = maskIf((s & kRgbBits) == r.key);
    uint32_t aboveOpaque = r.above && i > 0 ? maskIf((r.above[i - 1] & kRgbBits) != r.key) : 0;
    uint32_t fill = (r.shadow & aboveOpaque) | (r.keyAfter & ~aboveOpaque);
    uint32_t v = (fill & transparent) | (s & ~transparent);
    uint32_t show = maskIf((v & kRgbBits) == r.keyAfter);
    return (r.background[i] & show) | (v & ~show);
}

// A transparent pixel with no shadow falling on it shows the background: the bulk of a
// strip, in runs long enough for a branch on it to be learnt.
inline bool showsBackground(const KeyRow& r, int i) {
    return (r.source[i] & kRgbBits) == r.key && (!r.above || i == 0 || (r.above[i - 1] & kRgbBits) == r.key);
}

// One byte of the blend: colour + background x (256 - coverage) / 256, saturated. Exact
// at the ends: no coverage gives the background, full coverage the colour.
inline uint32_t blendByte(uint32_t colour, uint32_t background, uint32_t coverage) {
    uint32_t sum = colour + ((background * (256 - coverage)) >> 8);
    uint32_t overflow = maskIf(sum > 255);
    return ((sum & ~overflow) | (255 & overflow)) & 0xFF;
}

inline uint32_t blendPixel(uint32_t c, uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= blendByte((c >> shift) & 0xFF, (b >> shift) & 0xFF, (a >> shift) & 0xFF) << shift;
    return out;
}

// blendPixel for a grey coverage (the same in every colour channel; the top byte 0xFF),
// two channels to a multiplication: each product stays below 2^16, so that none reaches
// its neighbour. The saturating add is made per byte from the sums of the low seven
// bits and the carries out of the top one.
inline uint32_t blendGreyPixel(uint32_t c, uint32_t grey, uint32_t b) {
    const uint32_t m = 256 - grey;
    uint32_t scaled = ((((b & 0xFF00FFu) * m) >> 8) & 0xFF00FFu) | ((((b & 0xFF00u) * m) >> 8) & 0xFF00u);
    uint32_t low = (c & 0x7F7F7F7Fu) + (scaled & 0x7F7F7F7Fu);
    uint32_t sum = low ^ ((c ^ scaled) & 0x80808080u);
    uint32_t carry = ((c & scaled) | ((c ^ scaled) & low)) & 0x80808080u;
    return sum | ((carry >> 7) * 0xFF);
}

inline bool isGrey(uint32_t coverage) { return ((coverage ^ (coverage >> 8)) & 0xFFFF) == 0; }

// Most of a title is picture without text, and most of a glyph is its inside.
inline uint32_t coveragePixel(const CoverageRow& r, int i) {
    uint32_t a = r.coverage[i];
    if (a == kUncovered) return r.background[i];
    if (a == kFullyCovered) return r.colour[i];
    return blendPixel(r.colour[i], a, r.background[i]);
}

// The next stretch of a span row from column done on: false when none is left, else
// [*left, *right) is to be selected, after a copy of the background up to *left. Each
// stretch is rounded up to whole steps of four pixels where the row allows: the pixels
// added are composed like any other, and the passes' single-pixel tails come only at
// the row's end.
inline bool nextStretch(const ShownSpanRow& r, const CoverageSpan*& span, int done, int* left, int* right) {
    for (; span != r.spansEnd; ++span) {
        if (span->left - r.first >= r.width) return false;
        int l = span->left - r.first > done ? span->left - r.first : done;
        int rightEnd = span->right - r.first;
        if (rightEnd <= l) continue;
        int end = l + ((rightEnd - l + 3) & ~3);
        *left = l;
        *right = end < r.width ? end : r.width;
        ++span;
        return true;
    }
    return false;
}

// A pixel of a strip composed in advance: its colour where kShown marks it, else the
// background.
inline uint32_t shownPixel(uint32_t shown, uint32_t background) {
    return shown & kShown ? shown & kRgbBits : background;
}

void keyRowScalar(const KeyRow& r);
void coverageRowScalar(const CoverageRow& r);
void keyRowMmx(const KeyRow& r);
void coverageRowMmx(const CoverageRow& r);
void keyRowSse2(const KeyRow& r);
void coverageRowSse2(const CoverageRow& r);
void spanRowScalar(const SpanRow& r);
void spanRowMmx(const SpanRow& r);
void spanRowSse2(const SpanRow& r);
void shownSpanRowScalar(const ShownSpanRow& r);
void shownSpanRowMmx(const ShownSpanRow& r);
void shownSpanRowSse2(const ShownSpanRow& r);

}  // namespace pixelpass

}  // namespace display

#endif
