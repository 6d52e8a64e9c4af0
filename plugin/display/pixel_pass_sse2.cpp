// The SSE2 rows: four pixels at a time. Compiled for SSE2 function by function; called
// only when the run-time choice says the system can run them.
#include <emmintrin.h>

#include "plugin/display/pixel_pass.h"

namespace display {
namespace pixelpass {

namespace {

__attribute__((target("sse2"))) inline __m128i select(__m128i mask, __m128i whenSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
}

__attribute__((target("sse2"))) inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("sse2"))) inline void store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Two pixels in the low half of a register.
__attribute__((target("sse2"))) inline __m128i pair(uint32_t first, uint32_t second) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)), _mm_cvtsi32_si128(static_cast<int>(second)));
}

// Two neighbouring pixels of a list in the low half of a register.
__attribute__((target("sse2"))) inline __m128i loadPair(const uint32_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// b x (256 - a) / 256 per byte, for eight bytes widened to 16 bits: b placed in the high
// byte of each lane, so that the high half of the product is the quotient.
__attribute__((target("sse2"))) inline __m128i scaleHalf(__m128i bHigh, __m128i a16) {
    const __m128i k256 = _mm_set1_epi16(256);
    return _mm_mulhi_epu16(bHigh, _mm_sub_epi16(k256, a16));
}

}  // namespace

__attribute__((target("sse2"))) void keyRowSse2(const KeyRow& row) {
    const KeyRow r = row;  // a copy the stores to out cannot alias
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbBits));
    const __m128i key = _mm_set1_epi32(static_cast<int>(r.key));
    const __m128i keyAfter = _mm_set1_epi32(static_cast<int>(r.keyAfter));
    const __m128i shadow = _mm_set1_epi32(static_cast<int>(r.shadow));
    int i = 0;
    // The first pixel has no upper-left neighbour.
    if (r.above && r.width > 0) {
        r.out[0] = keyPixel(r, 0);
        i = 1;
    }
    const __m128i all = _mm_cmpeq_epi32(rgb, rgb);
    for (; i + 4 <= r.width; i += 4) {
        __m128i s = load(r.source + i);
        __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(s, rgb), key);
        __m128i aboveTransparent = r.above ? _mm_cmpeq_epi32(_mm_and_si128(load(r.above + i - 1), rgb), key) : all;
        __m128i background = load(r.background + i);
        __m128i result = background;
        // Four transparent pixels with no shadow falling on them: the bulk of a strip.
        if (_mm_movemask_epi8(_mm_and_si128(transparent, aboveTransparent)) != 0xFFFF) {
            __m128i v = select(transparent, select(aboveTransparent, keyAfter, shadow), s);
            __m128i show = _mm_cmpeq_epi32(_mm_and_si128(v, rgb), keyAfter);
            result = select(show, background, v);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r.out + i), result);
    }
    for (; i < r.width; ++i) r.out[i] = keyPixel(r, i);
}

// Four pixels no glyph covers are a plain copy of the background, four inside a glyph
// one of its colour.
__attribute__((target("sse2"))) void coverageRowSse2(const CoverageRow& row) {
    const CoverageRow r = row;  // a copy the stores to out cannot alias
    const __m128i zero = _mm_setzero_si128();
    const __m128i uncovered = _mm_set1_epi32(static_cast<int>(kUncovered));
    const __m128i full = _mm_set1_epi32(static_cast<int>(kFullyCovered));
    int i = 0;
    for (; i + 4 <= r.width; i += 4) {
        __m128i a = load(r.coverage + i);
        __m128i result;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, uncovered)) == 0xFFFF) {
            result = load(r.background + i);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
            result = load(r.colour + i);
        } else {
            __m128i b = load(r.background + i);
            __m128i low = scaleHalf(_mm_unpacklo_epi8(zero, b), _mm_unpacklo_epi8(a, zero));
            __m128i high = scaleHalf(_mm_unpackhi_epi8(zero, b), _mm_unpackhi_epi8(a, zero));
            result = _mm_adds_epu8(load(r.colour + i), _mm_packus_epi16(low, high));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r.out + i), result);
    }
    for (; i < r.width; ++i) r.out[i] = coveragePixel(r, i);
}

// The background copied eight pixels a step between the spans, four pixels a step
// selected inside them.
__attribute__((target("sse2"))) void shownSpanRowSse2(const ShownSpanRow& row) {
    const ShownSpanRow r = row;  // a copy the stores to out cannot alias
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbBits));
    const CoverageSpan* span = r.spans;
    int done = 0, left = 0, right = 0;
    for (;;) {
        bool more = nextStretch(r, span, done, &left, &right);
        int end = more ? left : r.width;
        int i = done;
        for (; i + 8 <= end; i += 8) {
            store(r.out + i, load(r.background + i));
            store(r.out + i + 4, load(r.background + i + 4));
        }
        for (; i < end; ++i) r.out[i] = r.background[i];
        if (!more) break;
        for (i = left; i + 4 <= right; i += 4) {
            // A pixel not shown is 0 in the strip: its colour bits add nothing to the background.
            __m128i v = load(r.shown + i);
            __m128i background = _mm_andnot_si128(_mm_srai_epi32(v, 31), load(r.background + i));
            store(r.out + i, _mm_or_si128(_mm_and_si128(v, rgb), background));
        }
        for (; i < right; ++i) r.out[i] = shownPixel(r.shown[i], r.background[i]);
        done = right;
    }
}

// The listed edge pixels blended two at a time, gathered into the low half of a register.
__attribute__((target("sse2"))) void spanRowSse2(const SpanRow& spanRow) {
    const SpanRow r = spanRow;
    shownSpanRowSse2(r.shown);
    const uint32_t* background = r.shown.background;
    uint32_t* out = r.shown.out;
    const __m128i zero = _mm_setzero_si128();
    int k = 0;
    for (; k + 2 <= r.blendedCount; k += 2) {
        int i = r.blended[k] - r.shown.first, n = r.blended[k + 1] - r.shown.first;
        __m128i a = loadPair(r.blendedCoverage + k);
        __m128i b = pair(background[i], background[n]);
        __m128i scaled = scaleHalf(_mm_unpacklo_epi8(zero, b), _mm_unpacklo_epi8(a, zero));
        __m128i v = _mm_adds_epu8(loadPair(r.blendedColour + k), _mm_packus_epi16(scaled, zero));
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
        out[n] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 4)));
    }
    if (k < r.blendedCount) {
        int i = r.blended[k] - r.shown.first;
        __m128i a = pair(r.blendedCoverage[k], 0);
        __m128i b = pair(background[i], 0);
        __m128i scaled = scaleHalf(_mm_unpacklo_epi8(zero, b), _mm_unpacklo_epi8(a, zero));
        __m128i v = _mm_adds_epu8(pair(r.blendedColour[k], 0), _mm_packus_epi16(scaled, zero));
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    }
}

}  // namespace pixelpass
}  // namespace display
