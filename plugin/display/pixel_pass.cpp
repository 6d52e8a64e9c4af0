#include "plugin/display/pixel_pass.h"

#include <cstring>

#include <windows.h>

#include <cpuid.h>

namespace display {

namespace {

// Windows 95 and NT 4.0 have no IsProcessorFeaturePresent, and they do not save the
// SSE registers on a task switch: without the function there is no SSE2.
bool systemSavesSse2() {
    using QueryFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return false;
    auto query =
        reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsProcessorFeaturePresent")));
    return query && query(PF_XMMI64_INSTRUCTIONS_AVAILABLE);
}

// MMX state lives in the floating-point registers, which every system saves.
bool processorHasMmx() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_MMX);
}

bool forced = false;
PixelPass forcedPass = PixelPass::Scalar;

}  // namespace

PixelPass detectedPixelPass() {
    static const PixelPass detected = systemSavesSse2()   ? PixelPass::Sse2
                                      : processorHasMmx() ? PixelPass::Mmx
                                                          : PixelPass::Scalar;
    return detected;
}

PixelPass activePixelPass() { return forced ? forcedPass : detectedPixelPass(); }

void forcePixelPass(PixelPass pass) {
    forced = true;
    forcedPass = pass;
}

void unforcePixelPass() { forced = false; }

namespace {

// Each row runs in the pass chosen for this processor and system.
template <typename Row>
void dispatchRow(const Row& r, void (*sse2)(const Row&), void (*mmx)(const Row&), void (*scalar)(const Row&)) {
    switch (activePixelPass()) {
    case PixelPass::Sse2:
        sse2(r);
        break;
    case PixelPass::Mmx:
        mmx(r);
        break;
    case PixelPass::Scalar:
        scalar(r);
        break;
    }
}

}  // namespace

void keyRow(const KeyRow& r) { dispatchRow(r, pixelpass::keyRowSse2, pixelpass::keyRowMmx, pixelpass::keyRowScalar); }

void coverageRow(const CoverageRow& r) {
    dispatchRow(r, pixelpass::coverageRowSse2, pixelpass::coverageRowMmx, pixelpass::coverageRowScalar);
}

void spanRow(const SpanRow& r) {
    dispatchRow(r, pixelpass::spanRowSse2, pixelpass::spanRowMmx, pixelpass::spanRowScalar);
}

void shownSpanRow(const ShownSpanRow& r) {
    dispatchRow(r, pixelpass::shownSpanRowSse2, pixelpass::shownSpanRowMmx, pixelpass::shownSpanRowScalar);
}

namespace pixelpass {

void keyRowScalar(const KeyRow& row) {
    const KeyRow r = row;  // a copy the stores to out cannot alias
    for (int i = 0; i < r.width; ++i) r.out[i] = showsBackground(r, i) ? r.background[i] : keyPixel(r, i);
}

void coverageRowScalar(const CoverageRow& row) {
    const CoverageRow r = row;  // a copy the stores to out cannot alias
    for (int i = 0; i < r.width; ++i) r.out[i] = coveragePixel(r, i);
}

// Not vectorised even where the compiler could (the 64-bit build): this is the pass of
// processors without MMX, and the benchmarks measure it as such. Inside the spans, shown
// pixels and the background come in runs a branch learns: the select as a mask (no
// branch) measured slower. The copies between the spans are left to memcpy.
__attribute__((optimize("no-tree-vectorize"))) void shownSpanRowScalar(const ShownSpanRow& row) {
    const ShownSpanRow r = row;  // a copy the stores to out cannot alias
    const CoverageSpan* span = r.spans;
    int done = 0, left = 0, right = 0;
    for (;;) {
        bool more = nextStretch(r, span, done, &left, &right);
        int end = more ? left : r.width;
        memcpy(r.out + done, r.background + done, sizeof(uint32_t) * (end - done));
        if (!more) break;
        for (int i = left; i < right; ++i) r.out[i] = shownPixel(r.shown[i], r.background[i]);
        done = right;
    }
}

void spanRowScalar(const SpanRow& spanRow) {
    const SpanRow r = spanRow;
    shownSpanRowScalar(r.shown);
    const uint32_t* background = r.shown.background;
    uint32_t* out = r.shown.out;
    // Edges smoothed in grey (the usual kind) blend all channels at once.
    for (int k = 0; k < r.blendedCount; ++k) {
        int i = r.blended[k] - r.shown.first;
        uint32_t a = r.blendedCoverage[k], c = r.blendedColour[k];
        out[i] = isGrey(a) ? blendGreyPixel(c, a & 0xFF, background[i]) : blendPixel(c, a, background[i]);
    }
}

}  // namespace pixelpass

}  // namespace display
