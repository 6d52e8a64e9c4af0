// Timing for the benchmarks that run under Wine: the performance counter in seconds,
// and the mean time of one operation over a short trial with GDI's batch flushed.
#ifndef GLYPHORA_BENCH_WIN_TIMING_H
#define GLYPHORA_BENCH_WIN_TIMING_H

#include <windows.h>

namespace benchtiming {

inline double now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Seconds per operation over `operations` calls of operation(i).
template <typename Operation>
double trial(int operations, Operation operation) {
    GdiFlush();
    double start = now();
    for (int i = 0; i < operations; ++i) operation(i);
    GdiFlush();
    return (now() - start) / operations;
}

}  // namespace benchtiming

#endif
