// The MMX rows: two pixels at a time. Compiled for MMX function by function; called only
// when the processor has it. Each row ends with EMMS so that floating-point code after
// it finds its registers free.
#include <mmintrin.h>

#include <cstring>

#include "plugin/display/pixel_pass.h"

namespace display {
namespace pixelpass {

namespace {

__attribute__((target("mmx"))) inline __m64 select(__m64 mask, __m64 whenSet, __m64 otherwise) {
    return _mm_or_si64(_mm_and_si64(mask, whenSet), _mm_andnot_si64(mask, otherwise));
}

__attribute__((target("mmx"))) inline __m64 load(const uint32_t* p) {
    __m64 v;
    memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((target("mmx"))) inline void store(uint32_t* p, __m64 v) { memcpy(p, &v, sizeof v); }

// b x (256 - a) / 256 per byte, for four bytes widened to 16 bits (the product stays
// below 2^16).
__attribute__((target("mmx"))) inline __m64 scaleHalf(__m64 b16, __m64 a16) {
    return _mm_srli_pi16(_mm_mullo_pi16(b16, _mm_sub_pi16(_mm_set1_pi16(256), a16)), 8);
}

}  // namespace

__attribute__((target("mmx"))) void keyRowMmx(const KeyRow& row) {
    const KeyRow r = row;  // a copy the stores to out cannot alias
    const __m64 rgb = _mm_set1_pi32(static_cast<int>(kRgbBits));
    const __m64 key = _mm_set1_pi32(static_cast<int>(r.key));
    const __m64 keyAfter = _mm_set1_pi32(static_cast<int>(r.keyAfter));
    const __m64 shadow = _mm_set1_pi32(static_cast<int>(r.shadow));
    int i = 0;
    if (r.above && r.width > 0) {
        r.out[0] = keyPixel(r, 0);
        i = 1;
    }
    for (; i + 2 <= r.width; i += 2) {
        if (showsBackground(r, i) && showsBackground(r, i + 1)) {
            r.out[i] = r.background[i];
            r.out[i + 1] = r.background[i + 1];
            continue;
        }
        __m64 s = load(r.source + i);
        __m64 transparent = _mm_cmpeq_pi32(_mm_and_si64(s, rgb), key);
        __m64 fill = keyAfter;
        if (r.above) {
            __m64 aboveTransparent = _mm_cmpeq_pi32(_mm_and_si64(load(r.above + i - 1), rgb), key);
            fill = select(aboveTransparent, keyAfter, shadow);
        }
        __m64 v = select(transparent, fill, s);
        __m64 show = _mm_cmpeq_pi32(_mm_and_si64(v, rgb), keyAfter);
        store(r.out + i, select(show, load(r.background + i), v));
    }
    _mm_empty();
    for (; i < r.width; ++i) r.out[i] = keyPixel(r, i);
}

// Two pixels no glyph covers are a plain copy of the background, two inside a glyph one
// of its colour; the test needs no MMX register.
__attribute__((target("mmx"))) void coverageRowMmx(const CoverageRow& row) {
    const CoverageRow r = row;  // a copy the stores to out cannot alias
    const __m64 zero = _mm_setzero_si64();
    int i = 0;
    for (; i + 2 <= r.width; i += 2) {
        uint32_t a0 = r.coverage[i], a1 = r.coverage[i + 1];
        if (a0 == kUncovered && a1 == kUncovered) {
            r.out[i] = r.background[i];
            r.out[i + 1] = r.background[i + 1];
        } else if (a0 == kFullyCovered && a1 == kFullyCovered) {
            r.out[i] = r.colour[i];
            r.out[i + 1] = r.colour[i + 1];
        } else {
            __m64 b = load(r.background + i);
            __m64 a = load(r.coverage + i);
            __m64 low = scaleHalf(_mm_unpacklo_pi8(b, zero), _mm_unpacklo_pi8(a, zero));
            __m64 high = scaleHalf(_mm_unpackhi_pi8(b, zero), _mm_unpackhi_pi8(a, zero));
            store(r.out + i, _mm_adds_pu8(load(r.colour + i), _mm_packs_pu16(low, high)));
        }
    }
    _mm_empty();
    for (; i < r.width; ++i) r.out[i] = coveragePixel(r, i);
}

__attribute__((target("mmx"))) void shownSpanRowMmx(const ShownSpanRow& row) {
    const ShownSpanRow r = row;  // a copy the stores to out cannot alias
    const __m64 rgb = _mm_set1_pi32(static_cast<int>(kRgbBits));
    const CoverageSpan* span = r.spans;
    int done = 0, left = 0, right = 0;
    for (;;) {
        bool more = nextStretch(r, span, done, &left, &right);
        int end = more ? left : r.width;
        int i = done;
        for (; i + 2 <= end; i += 2) store(r.out + i, load(r.background + i));
        for (; i < end; ++i) r.out[i] = r.background[i];
        if (!more) break;
        for (i = left; i + 2 <= right; i += 2) {
            __m64 v = load(r.shown + i);
            store(r.out + i, select(_mm_srai_pi32(v, 31), _mm_and_si64(v, rgb), load(r.background + i)));
        }
        for (; i < right; ++i) r.out[i] = shownPixel(r.shown[i], r.background[i]);
        done = right;
    }
    _mm_empty();
}

// The listed edge pixels blended one at a time, in the low half of a register.
__attribute__((target("mmx"))) void spanRowMmx(const SpanRow& spanRow) {
    const SpanRow r = spanRow;
    shownSpanRowMmx(r.shown);
    const uint32_t* background = r.shown.background;
    uint32_t* out = r.shown.out;
    const __m64 zero = _mm_setzero_si64();
    for (int k = 0; k < r.blendedCount; ++k) {
        int i = r.blended[k] - r.shown.first;
        __m64 a = _mm_cvtsi32_si64(static_cast<int>(r.blendedCoverage[k]));
        __m64 b = _mm_cvtsi32_si64(static_cast<int>(background[i]));
        __m64 c = _mm_cvtsi32_si64(static_cast<int>(r.blendedColour[k]));
        __m64 scaled = scaleHalf(_mm_unpacklo_pi8(b, zero), _mm_unpacklo_pi8(a, zero));
        out[i] = static_cast<uint32_t>(_mm_cvtsi64_si32(_mm_adds_pu8(c, _mm_packs_pu16(scaled, zero))));
    }
    _mm_empty();
}

}  // namespace pixelpass
}  // namespace display
