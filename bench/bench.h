// Benchmark helpers: best-of-N timing and ratio printing.
#ifndef MORVA_BENCH_H
#define MORVA_BENCH_H

#include <windows.h>

#include <cstdio>

namespace morvabench {

inline volatile long long sink;
inline void Keep(long long v) { sink = v; }

// The best of several runs, in seconds.
template <class F> double Seconds(F f, int runs = 7)
{
    LARGE_INTEGER freq, a, b;
    QueryPerformanceFrequency(&freq);
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QueryPerformanceCounter(&a);
        f();
        QueryPerformanceCounter(&b);
        double s = double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
        if (s < best)
            best = s;
    }
    return best;
}

// The best of several runs of f, each after an untimed setup and followed
// by an untimed teardown.
template <class S, class F, class T> double Seconds(S setup, F f, T teardown, int runs = 7)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        setup();
        double s = Seconds(f, 1);
        teardown();
        if (s < best)
            best = s;
    }
    return best;
}

inline void Ratio(const char* what, double measured, double baseline)
{
    std::printf("%-60s ratio %.2f  (%.3f ms / %.3f ms)\n", what, baseline > 0 ? measured / baseline : 0.0,
                measured * 1e3, baseline * 1e3);
}

}  // namespace morvabench

#endif
